// The invoice window stays where the user left it, maximised over the main
// window: the services list of a line (F4) belongs to it and, chosen from or
// left, gives it back active and raised above the main window; following the
// "Fattura Elettronica" link of a document whose e-invoice file exists opens
// the register over the invoice window, which stays open behind it.
#include "support/FinestraFatturaDiProva.h"
#include "support/PilotaDialoghi.h"
#include "support/RegistroAlzate.h"

#include "framework/GrigliaRighe.h"
#include "framework/cDataGrid.h"
#include "framework/tqExplorerBar.h"
#include "invoicing/EditorRigheFattura.h"
#include "invoicing/ServiziFatturazione.h"
#include "invoicing/frmFatturaImmediata.h"
#include "services/frmPrestazioni.h"
#include "shell/RegistroFinestre.h"
#include "shell/frmMain.h"
#include "support/RaccoltaProve.h"

#include <QWindow>
#include <QtTest>

namespace tst_ordinefinestre {

class TestOrdineFinestreFattura : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void elencoRestituisceLaFattura_data();
    void elencoRestituisceLaFattura();
    void collegamentoFatturaElettronica();

private:
    // The invoice window opened from the menu, maximised over the main window and active.
    FatturaRegistrata *apriFattura();

    std::unique_ptr<FinestraFatturaDiProva> m_prova;
    std::unique_ptr<frmMain> m_main;
    RegistroAlzate m_registro;
};

void TestOrdineFinestreFattura::init()
{
    m_prova = std::make_unique<FinestraFatturaDiProva>();
    m_prova->copiaPagine({QStringLiteral("mnuPrestazioni.HTM")});
    m_prova->esegui(QStringLiteral("INSERT INTO SigleIva (Codice, Descrizione, Aliquota) VALUES ('22', 'Iva 22%', ?)"),
                    {Currency::daUnita(22).comeVariant()});
    m_prova->esegui(QStringLiteral("INSERT INTO Programmi (SiglaProgramma, Descrizione, RigaInFattura, Importo00, "
                                   "RichiestaQuantita, TipoAddebito, CodSiglaIva) VALUES ('ASS', 'Assistenza', "
                                   "'Assistenza fiscale annuale', ?, 0, 0, '22')"),
                    {Currency::daUnita(450).comeVariant()});
    RegistroFinestre::Registra(QStringLiteral("frmPrestazioni"),
                               [](QWidget *proprietario) -> QWidget * { return new frmPrestazioni(proprietario); });
    m_main = std::make_unique<frmMain>();
    m_main->show();
    QTRY_COMPARE(QApplication::activeWindow(), m_main.get());
    qApp->installEventFilter(&m_registro);
}

void TestOrdineFinestreFattura::cleanup()
{
    qApp->removeEventFilter(&m_registro);
    m_prova.reset();
    m_main.reset();
    ServiziFatturazione::Ripristina();
    mFatturaImmediata::ImpostaCreazioneFEInCorso(false);
}

FatturaRegistrata *TestOrdineFinestreFattura::apriFattura()
{
    m_prova->serie(QStringLiteral("FatturaImmediata"));
    FatturaRegistrata *w = m_prova->apri();
    if (!w)
        return nullptr;
    w->showMaximized();
    w->raise();
    w->activateWindow();
    if (!QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }))
        return nullptr;
    return w;
}

void TestOrdineFinestreFattura::elencoRestituisceLaFattura_data()
{
    QTest::addColumn<bool>("scelta"); // a service chosen with OK, else the list closed
    QTest::newRow("servizio scelto") << true;
    QTest::newRow("elenco chiuso") << false;
}

void TestOrdineFinestreFattura::elencoRestituisceLaFattura()
{
    QFETCH(bool, scelta);
    FatturaRegistrata *w = apriFattura();
    QVERIFY(w);
    m_prova->comando(QStringLiteral("#CMD:Aggiungi"));
    w->findChild<QLineEdit *>(QStringLiteral("txtNominativo"))->setText(QStringLiteral("1"));
    auto *g = w->findChild<GrigliaRighe *>(QStringLiteral("grdInput0"));
    QVERIFY(g);
    g->setFocus();
    QVERIFY(QTest::qWaitFor([w] { return w->Righe()->objGridFattura().RigaInModifica(); }));

    PilotaDialoghi pilota;
    QWidget *genitore = nullptr;
    bool attiva = false;
    pilota.poi(QStringLiteral("frmPrestazioni"), [&](QWidget *elenco) {
        auto *f = elenco->findChild<tqExplorerBar *>(QStringLiteral("tqExplorerBar1"));
        QVERIFY(f);
        QVERIFY(QTest::qWaitFor([f] { return f->Inizializzato(); }));
        genitore = elenco->parentWidget();
        attiva = QApplication::activeWindow() == elenco;
        m_registro.alzate.clear();
        if (scelta)
            QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
        else
            elenco->close();
    });
    QWidget *casella = QApplication::focusWidget();
    QVERIFY(casella);
    QTest::keyClick(casella, Qt::Key_F4);
    QCOMPARE(pilota.rimaste(), 0);
    QCOMPARE(pilota.inattese, QStringList());

    // The list was the invoice window's, above it.
    QCOMPARE(genitore, w);
    QVERIFY(attiva);
    // Closed, it gave the invoice window back: raised last and active.
    QVERIFY(!m_registro.alzate.isEmpty());
    QCOMPARE(m_registro.alzate.last(), w->objectName());
    QVERIFY(!m_registro.alzate.contains(m_main->objectName()));
    QTRY_COMPARE(QApplication::activeWindow(), w);
    QVERIFY(w->isMaximized());
}

void TestOrdineFinestreFattura::collegamentoFatturaElettronica()
{
    m_prova->esegui(QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale, ChiaveRicerca) "
                                   "VALUES (345, 'Studio Alfa', 'STUDIO ALFA')"));
    m_prova->esegui(QStringLiteral("INSERT INTO FattureEmesse (codRubrica, NumeroDocumento, DataDocumento, Importo, "
                                   "SegnoMovimento, Sezionale, Cassa1, Cassa2, RitenutaAcconto, AltraRitenuta) "
                                   "VALUES (345, 12, ?, ?, 1, 0, 0, 0, 0, 0)"),
                    {QDate(2024, 3, 15), Currency::daUnita(122).comeVariant()});
    const qint32 id = m_prova->valore(QStringLiteral("SELECT MAX(ID) FROM FattureEmesse")).toInt();
    m_prova->esegui(QStringLiteral("INSERT INTO DatiFatturaElettronica (IdCodice) VALUES ('01234567890')"));
    m_prova->esegui(QStringLiteral("INSERT INTO FattureElettroniche (IDFatturaEmessa, NomeFile, CausaleDocumento) "
                                   "VALUES (?, 'IT01234567890_00002.xml', '')"),
                    {id});
    // The register, as the dispatcher opens it: a window of the main window's, shown over the others.
    RegistroFinestre::Registra(QStringLiteral("frmFatturaElettronicaArchivio"),
                               [](QWidget *proprietario) { return new QWidget(proprietario, Qt::Window); });
    ServiziFatturazione::Attivi().ApriFatturaElettronica = [this] {
        return RegistroFinestre::Mostra(QStringLiteral("frmFatturaElettronicaArchivio"), m_main.get()) != nullptr;
    };

    QPointer<FatturaRegistrata> w = apriFattura();
    QVERIFY(w);
    QCOMPARE(w->tqExplorerBar1()->IDRecord(), id);
    m_registro.alzate.clear();
    m_prova->comando(QStringLiteral("#Cmd:CreaFE"));
    QCOMPARE(m_prova->messaggi.testi(), QStringList());
    QWidget *registro = RegistroFinestre::Aperta(QStringLiteral("frmFatturaElettronicaArchivio"));
    QVERIFY(registro);
    QTRY_COMPARE(QApplication::activeWindow(), registro);
    // The invoice window is still open, maximised, behind the register.
    QCoreApplication::processEvents();
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QVERIFY(w->isMaximized());
    delete registro;
}

PROVA_MAIN(TestOrdineFinestreFattura)
} // namespace tst_ordinefinestre

#include "tst_ordinefinestre.moc"
