// A new line in the invoice window as a new user adds it: a service chosen
// from the services list with F4 gives the same whole line as its code typed
// and confirmed with Enter, amounts show in the grid's money format as soon
// as they are confirmed, and what a cell's lookup decodes is never drawn on
// the window.
#include "support/FinestraFatturaDiProva.h"
#include "support/PilotaDialoghi.h"

#include "framework/GrigliaRighe.h"
#include "framework/GrigliaRigheCalcoli.h"
#include "framework/cDataGrid.h"
#include "framework/tqExplorerBar.h"
#include "invoicing/EditorRigheFattura.h"
#include "invoicing/frmInputQuantita.h"
#include "services/frmPrestazioni.h"
#include "shell/RegistroFinestre.h"
#include "shell/frmMain.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_righeinserimento {

using E = EditorRigheFattura;

namespace {

QString importo(Currency c)
{
    return GrigliaRigheCalcoli::TestoSemplice(c);
}

// The visible cells of a grid row: "Descrizione|Importo|Iva".
QString celle(const GrigliaRighe *g, int r)
{
    return QStringList(
               {g->TestoCella(r, E::ColDescrizione), g->TestoCella(r, E::ColImporto), g->TestoCella(r, E::ColSiglaIva)})
        .join(QLatin1Char('|'));
}

// The quantity dialog answered with a quantity, the unit price as proposed.
void quantita(QWidget *w, const QString &q)
{
    auto *d = qobject_cast<frmInputQuantita *>(w);
    QVERIFY(d);
    d->txtQuantita()->selectAll();
    QTest::keyClicks(d->txtQuantita(), q);
    QTest::keyClick(d->txtQuantita(), Qt::Key_Return);
    QTest::keyClick(d->txtImporto(), Qt::Key_Return);
}

// The visible labels of a window that show the text.
QStringList etichetteVisibili(QWidget *w, const QString &testo)
{
    QStringList trovate;
    for (QLabel *l : w->findChildren<QLabel *>())
        if (l->isVisible() && l->text() == testo)
            trovate << l->objectName();
    return trovate;
}

} // namespace

class TestRigheInserimento : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void servizioScelto_data();
    void servizioScelto();
    void importoConfermato_data();
    void importoConfermato();
    void nessunaEtichettaDisegnata();

private:
    // A new document of customer 1 on the card, its rates 0, the grid with
    // the focus and a new line open at its description.
    GrigliaRighe *nuovoDocumento();
    // The window active again, once a list or a dialog is gone.
    void riattiva();
    // The services list, when it comes up, chooses the service of that id
    // with its OK button (scelto then set).
    static void sceltaDaElenco(PilotaDialoghi &pilota, qint32 id, bool &scelto);
    // F4 in the open description cell.
    static void f4();
    // Enter in the control with the focus.
    void invio();

    std::unique_ptr<FinestraFatturaDiProva> m_prova;
    std::unique_ptr<frmMain> m_main;
    FatturaRegistrata *m_w = nullptr;
    QHash<QString, qint32> m_servizi;
};

void TestRigheInserimento::init()
{
    m_prova = std::make_unique<FinestraFatturaDiProva>();
    m_prova->copiaPagine({QStringLiteral("mnuPrestazioni.HTM")});
    m_prova->esegui(QStringLiteral("INSERT INTO SigleIva (Codice, Descrizione, Aliquota) VALUES ('22', 'Iva 22%', ?)"),
                    {Currency::daUnita(22).comeVariant()});
    const auto servizio = [this](const QString &sigla, const QString &descrizione, const QString &riga, int importo,
                                 bool quantita) {
        m_prova->esegui(QStringLiteral("INSERT INTO Programmi (SiglaProgramma, Descrizione, RigaInFattura, "
                                       "Importo00, RichiestaQuantita, TipoAddebito, CodSiglaIva) "
                                       "VALUES (?, ?, ?, ?, ?, 0, '22')"),
                        {sigla, descrizione, riga, Currency::daUnita(importo).comeVariant(), quantita});
        m_servizi.insert(
            sigla, m_prova->valore(QStringLiteral("SELECT ID FROM Programmi WHERE SiglaProgramma=?"), {sigla}).toInt());
    };
    servizio(QStringLiteral("ASS"), QStringLiteral("Assistenza"), QStringLiteral("Assistenza fiscale annuale"), 450,
             false);
    servizio(QStringLiteral("ORE"), QStringLiteral("Consulenza"), QStringLiteral("Consulenza a ore"), 75, true);
    RegistroFinestre::Registra(QStringLiteral("frmPrestazioni"),
                               [](QWidget *proprietario) -> QWidget * { return new frmPrestazioni(proprietario); });
    // The lists of the grid's cells are the main window's.
    m_main = std::make_unique<frmMain>();
}

void TestRigheInserimento::cleanup()
{
    m_w = nullptr;
    m_prova.reset();
    m_main.reset();
    m_servizi.clear();
}

GrigliaRighe *TestRigheInserimento::nuovoDocumento()
{
    auto *g = m_prova->nuovaFattura();
    m_w = m_prova->finestra();
    if (!g)
        return nullptr;
    g->setFocus();
    if (!QTest::qWaitFor([this] { return m_w->Righe()->objGridFattura().RigaInModifica(); }))
        return nullptr;
    return g;
}

void TestRigheInserimento::riattiva()
{
    if (!m_w->isActiveWindow()) {
        m_w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_w));
    }
}

void TestRigheInserimento::sceltaDaElenco(PilotaDialoghi &pilota, qint32 id, bool &scelto)
{
    pilota.poi(QStringLiteral("frmPrestazioni"), [&scelto, id](QWidget *w) {
        auto *f = w->findChild<tqExplorerBar *>(QStringLiteral("tqExplorerBar1"));
        QVERIFY(f);
        QVERIFY(QTest::qWaitFor([f] { return f->Inizializzato(); }));
        QVERIFY(f->InRicerca());
        QVERIFY(f->PosizionaRecord(id));
        scelto = true;
        QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    });
}

void TestRigheInserimento::f4()
{
    QWidget *box = QApplication::focusWidget();
    QVERIFY(box);
    QCOMPARE(box->objectName(), QStringLiteral("grdInput0TextBox1"));
    QTest::keyClick(box, Qt::Key_F4);
}

void TestRigheInserimento::invio()
{
    QWidget *fuoco = QApplication::focusWidget();
    QVERIFY(fuoco);
    QTest::keyClick(fuoco, Qt::Key_Return);
}

void TestRigheInserimento::servizioScelto_data()
{
    QTest::addColumn<QString>("codice");
    // "codice": the code typed and Enter; "casella": F4 in the open
    // description cell; "griglia": F4 on the grid's entry row (the window's key).
    QTest::addColumn<QString>("via");
    QTest::addColumn<QString>("quantita");
    // The cell whose box is open once the description is confirmed.
    QTest::addColumn<QString>("casella");
    QTest::addColumn<QString>("cellePrima");
    QTest::addColumn<QString>("linea");
    QTest::addColumn<QString>("celleDopo");
    for (const char *via : {"codice", "casella", "griglia"}) {
        QTest::addRow("servizio, %s", via) << "ASS" << via << QString() << "grdInput0TextBox2"
                                           << "Assistenza fiscale annuale|450,00|22"
                                           << "Assistenza fiscale annuale|450|22|22|0|ASS|-|0|0"
                                           << "Assistenza fiscale annuale|450,00|22";
        // The amount of a service priced by quantity comes from the dialog,
        // and the line goes on to its VAT code.
        QTest::addRow("servizio a quantità, %s", via) << "ORE" << via << "3"
                                                      << "grdInput0TextBox13"
                                                      << "Consulenza a ore|225,00|22"
                                                      << "Consulenza a ore|225|22|22|0|ORE|Q|3|75"
                                                      << "Consulenza a ore|225,00|22";
    }
}

void TestRigheInserimento::servizioScelto()
{
    QFETCH(QString, codice);
    QFETCH(QString, via);
    QFETCH(QString, quantita);
    QFETCH(QString, casella);
    QFETCH(QString, cellePrima);
    QFETCH(QString, linea);
    QFETCH(QString, celleDopo);
    GrigliaRighe *g = nuovoDocumento();
    QVERIFY(g);
    cDataGrid &o = m_w->Righe()->objGridFattura();
    PilotaDialoghi pilota;
    bool scelto = false;
    if (via != QLatin1String("codice"))
        sceltaDaElenco(pilota, m_servizi.value(codice), scelto);
    if (!quantita.isEmpty())
        pilota.poi(QStringLiteral("frmInputQuantita"),
                   [&quantita](QWidget *w) { tst_righeinserimento::quantita(w, quantita); });
    if (via == QLatin1String("codice")) {
        QTest::keyClicks(QApplication::focusWidget(), codice);
        invio();
    } else if (via == QLatin1String("casella")) {
        f4();
        QVERIFY(scelto);
    } else {
        // The new line left with Esc: F4 on the entry row opens it again and runs the list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!o.RigaInModifica());
        QCOMPARE(QApplication::focusWidget(), g);
        g->RigaCorrente(g->Righe());
        QTest::keyClick(g, Qt::Key_F4);
        QVERIFY(scelto);
    }
    QCOMPARE(pilota.rimaste(), 0);
    QCOMPARE(pilota.inattese, QStringList());
    riattiva();
    // The whole line at once, the editing gone on to the next cell.
    QCOMPARE(celle(g, 1), cellePrima);
    QVERIFY(o.RigaInModifica());
    QCOMPARE(o.objText()->objectName(), casella);
    QCOMPARE(QApplication::focusWidget(), o.objText());
    // Enter to the end of the line.
    for (int i = 0; i < 3 && o.RigaInModifica(); ++i)
        invio();
    QVERIFY(!o.RigaInModifica());
    QCOMPARE(g->Righe(), 2);
    QCOMPARE(FinestraFatturaDiProva::TestoRiga(m_w->Righe()->Righe().at(0)), linea);
    QCOMPARE(celle(g, 1), celleDopo);
    QCOMPARE(m_prova->messaggi.conteggio(), 0);
}

void TestRigheInserimento::importoConfermato_data()
{
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("cella");
    QTest::addColumn<QString>("importo");
    QTest::newRow("intero") << "450"
                            << "450,00"
                            << "450";
    QTest::newRow("piccolo") << "75"
                             << "75,00"
                             << "75";
    QTest::newRow("migliaia") << "1250"
                              << "1.250,00"
                              << "1250";
    QTest::newRow("un decimale") << "12,5"
                                 << "12,50"
                                 << "12,5";
}

void TestRigheInserimento::importoConfermato()
{
    QFETCH(QString, digitato);
    QFETCH(QString, cella);
    QFETCH(QString, importo);
    GrigliaRighe *g = nuovoDocumento();
    QVERIFY(g);
    cDataGrid &o = m_w->Righe()->objGridFattura();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Consulenza"));
    invio();
    QCOMPARE(o.objText()->objectName(), QStringLiteral("grdInput0TextBox2"));
    QTest::keyClicks(QApplication::focusWidget(), digitato);
    invio();
    // Shown in money form while the line is still typed, and after.
    QCOMPARE(g->TestoCella(1, E::ColImporto), cella);
    invio();
    QVERIFY(!o.RigaInModifica());
    QCOMPARE(g->TestoCella(1, E::ColImporto), cella);
    QCOMPARE(tst_righeinserimento::importo(m_w->Righe()->Righe().at(0).nImporto), importo);
    // A second line keeps the first in the same form.
    g->RigaCorrente(g->Righe());
    g->setFocus();
    QTest::keyClicks(g, QStringLiteral("Altro"));
    QTRY_VERIFY(o.RigaInModifica());
    invio();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0,125"));
    invio();
    invio();
    QCOMPARE(g->TestoCella(1, E::ColImporto), cella);
    // Its own decimals beyond the money format are kept, the first line's are not widened.
    QCOMPARE(g->TestoCella(2, E::ColImporto), QStringLiteral("0,125"));
    QCOMPARE(tst_righeinserimento::importo(m_w->Righe()->Righe().at(1).nImporto), QStringLiteral("0,125"));
}

void TestRigheInserimento::nessunaEtichettaDisegnata()
{
    GrigliaRighe *g = nuovoDocumento();
    QVERIFY(g);
    cDataGrid &o = m_w->Righe()->objGridFattura();
    QLabel *etichetta = m_w->findChild<QLabel *>(QStringLiteral("cDataGridLabel"));
    QVERIFY(etichetta);
    // A service chosen from its list: the list shows its description label,
    // which is the grid's.
    PilotaDialoghi pilota;
    bool scelto = false;
    sceltaDaElenco(pilota, m_servizi.value(QStringLiteral("ASS")), scelto);
    f4();
    QVERIFY(scelto);
    riattiva();
    QVERIFY(!etichetta->isVisible());
    // A VAT code typed: its check decodes it into the label, handed to the host.
    invio();
    QCOMPARE(o.objText()->objectName(), QStringLiteral("grdInput0TextBox13"));
    o.objText()->selectAll();
    QTest::keyClicks(o.objText(), QStringLiteral("22"));
    invio();
    QVERIFY(!o.RigaInModifica());
    QCOMPARE(etichetta->text(), QStringLiteral("Iva 22%"));
    QVERIFY(!etichetta->isVisible());
    QCOMPARE(etichetteVisibili(m_w, QStringLiteral("Iva 22%")), QStringList());
    QCOMPARE(etichetteVisibili(m_w, QStringLiteral("Assistenza fiscale annuale")), QStringList());
}

PROVA_MAIN(TestRigheInserimento)
} // namespace tst_righeinserimento

#include "tst_righeinserimento.moc"
