// The invoice editor's commands through its window: the print cards with and
// without a document, the slip refused for credit notes, an e-invoice started
// from the keys on a stored document, and the document the register of
// e-invoices sends the user to.
#include "support/FinestraFatturaDiProva.h"
#include "support/PilotaDialoghi.h"

#include "common/ValoriSessione.h"
#include "framework/tqExplorerBar.h"
#include "invoicing/ComandiFattura.h"
#include "invoicing/ServiziFatturazione.h"
#include "support/RaccoltaProve.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace tst_frmfatturacomandi {

namespace md = mDittaInLinea;

// Each test builds its own window through m_prova. In place of the print and e-invoice services,
// init installs functions that only write their name and an ID into m_chiamate, so a test checks
// which service was reached and for which document without printing or opening a register.
class TestComandiFinestraFattura : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void schedeStampa_data();
    void schedeStampa();
    void bollettinoNotaCreditoRifiutato();
    void titoloElenco_data();
    void titoloElenco();
    void creaFEDaTastiera();
    void vaiAFatturaEmessa();
    void fatturaCollegata_data();
    void fatturaCollegata();

private:
    // Customer 345 and its document n. 12 of 15/03/2024 of 122,00 in the window's first series.
    qint32 documento();
    // Chooses the series and then opens the editor, in that order, because the window takes its
    // series from the session while it opens. The tests check the result for null before they use
    // it.
    FatturaRegistrata *apri(const QString &serie = QStringLiteral("FatturaImmediata"));

    // Made anew in init and destroyed in cleanup, so the window, the database rows and the
    // recorded messages of one data row do not reach the next.
    std::unique_ptr<FinestraFatturaDiProva> m_prova;
    // What the later subsystems were asked.
    QStringList m_chiamate;
};

void TestComandiFinestraFattura::init()
{
    m_prova = std::make_unique<FinestraFatturaDiProva>();
    m_chiamate.clear();
    auto &s = ServiziFatturazione::Attivi();
    // The three print services record different names, so a document sent to the wrong layout
    // shows up as a different string in m_chiamate instead of passing as "something was printed".
    s.StampaFatturaStandard = [this](const ServiziFatturazione::StampaDocumento &d) {
        m_chiamate << QStringLiteral("StampaFatturaStandard(%1)").arg(d.nID);
    };
    s.StampaFatturaRitenute = [this](const ServiziFatturazione::StampaDocumento &d) {
        m_chiamate << QStringLiteral("StampaFatturaRitenute(%1)").arg(d.nID);
    };
    s.StampaFattura = [this](const ServiziFatturazione::StampaDocumento &d) {
        m_chiamate << QStringLiteral("StampaFattura(%1)").arg(d.nID);
    };
    s.ApriFatturaElettronica = [this] {
        m_chiamate << QStringLiteral("ApriFatturaElettronica");
        return true;
    };
    // Records the session's document ID at the moment of the call, not the flag it receives. The
    // ID must therefore be in the session before the register's card is asked for; set later, the
    // entry would not carry the document's ID.
    s.AggiungiSchedaFatturaElettronica = [this](bool) {
        m_chiamate << QStringLiteral("AggiungiScheda(%1)")
                          .arg(md::ValoriSessione(QStringLiteral("IDFatturaEmessaElettronica")).toInt());
        return true;
    };
}

// The window goes first, while the functions installed by init still exist. Ripristina then drops
// those functions, which hold this test object. The session value and the creation guard live
// outside the window: creaFEDaTastiera ends with the guard up, and the keys of a later test would
// be ignored if it stayed so.
void TestComandiFinestraFattura::cleanup()
{
    m_prova.reset();
    ServiziFatturazione::Ripristina();
    md::ValoreSessione(QStringLiteral("IDVaiFatturaEmessa"), 0);
    mFatturaImmediata::ImpostaCreazioneFEInCorso(false);
}

qint32 TestComandiFinestraFattura::documento()
{
    // The customer is inserted only while the register is empty, so a test can call documento()
    // twice, as vaiAFatturaEmessa does, and get two documents of one customer.
    m_prova->esegui(QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale, ChiaveRicerca) SELECT 345, "
                                   "'Studio Alfa', 'STUDIO ALFA' WHERE NOT EXISTS (SELECT 1 FROM Rubrica)"));
    // Sezionale 0 with SegnoMovimento 1 puts the document in the series opened by default.
    // Repeated calls store the same number and date, so the ID is what tells the documents apart.
    m_prova->esegui(QStringLiteral("INSERT INTO FattureEmesse (codRubrica, NumeroDocumento, DataDocumento, Importo, "
                                   "SegnoMovimento, Sezionale, Cassa1, Cassa2, RitenutaAcconto, AltraRitenuta) "
                                   "VALUES (345, 12, ?, ?, 1, 0, 0, 0, 0, 0)"),
                    {QDate(2024, 3, 15), Currency::daUnita(122).comeVariant()});
    // Read straight after the insert: the highest ID is taken to be that of the row just added.
    return m_prova->valore(QStringLiteral("SELECT MAX(ID) FROM FattureEmesse")).toInt();
}

FatturaRegistrata *TestComandiFinestraFattura::apri(const QString &serie)
{
    m_prova->serie(serie);
    return m_prova->apri();
}

void TestComandiFinestraFattura::schedeStampa_data()
{
    QTest::addColumn<bool>("conDocumento");
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QStringList>("messaggi");
    QTest::addColumn<bool>("ok");           // ButtonOK shown
    QTest::addColumn<QStringList>("campi"); // txtEuro, txtCausale, txtRiga after the card is shown
    // The expected calls hold %1 for the document's ID, which is known only once the test has
    // inserted the document. The slip's rows leave the list empty, as that card is not confirmed
    // here.
    QTest::addColumn<QStringList>("stampe");
    QTest::newRow("documento, nessun documento")
        << false << "#CMD:Stampa1" << QStringList{ComandiFattura::MessaggioNessunaStampa} << false
        << QStringList{"", "", ""} << QStringList{};
    QTest::newRow("bollettino, nessun documento")
        << false << "#CMD:Stampa2" << QStringList{ComandiFattura::MessaggioNessunaStampa} << false
        << QStringList{"", "", ""} << QStringList{};
    QTest::newRow("documento") << true << "#CMD:Stampa1" << QStringList{} << true << QStringList{"", "", ""}
                               << QStringList{"StampaFattura(%1)"};
    // The slip card is filled from the document: the amount 122 becomes "122,00", and number 12
    // with date 2024-03-15 becomes "Ft. n° 12 del 15/03/2024".
    QTest::newRow("bollettino") << true << "#CMD:Stampa2" << QStringList{} << true
                                << QStringList{"122,00", "Ft. n° 12 del 15/03/2024", "55"} << QStringList{};
}

void TestComandiFinestraFattura::schedeStampa()
{
    QFETCH(bool, conDocumento);
    QFETCH(QString, comando);
    QFETCH(QStringList, messaggi);
    QFETCH(bool, ok);
    QFETCH(QStringList, campi);
    QFETCH(QStringList, stampe);
    // Inserted before the window opens, so that the list already holds the document when the
    // command runs. Without a document the ID stays 0 and is not used, because the test returns
    // before the confirmation.
    const qint32 id = conDocumento ? documento() : 0;
    FatturaRegistrata *w = apri();
    QVERIFY(w);
    tqExplorerBar *frame = w->tqExplorerBar1();
    m_prova->comando(comando);
    // The print card comes up in all four rows. Without a document the command still shows it, but
    // with a message, empty fields and no ButtonOK.
    QCOMPARE(frame->Visualizza(), tqFrame::Vista::SchedaStampa);
    QCOMPARE(m_prova->messaggi.testi(), messaggi);
    // isVisibleTo asks whether the button would show if the window did, so the result does not
    // depend on the window itself being on screen.
    QCOMPARE(frame->ButtonOK()->isVisibleTo(w), ok);
    QStringList letti;
    for (const char *nome : {"txtEuro", "txtCausale", "txtRiga"})
        letti << w->findChild<QLineEdit *>(QLatin1String(nome))->text();
    QCOMPARE(letti, campi);
    if (!ok)
        return;
    // The document's card prints it in its layout when confirmed: the slip
    // card's required amount, on the card not shown, stops nothing.
    if (comando.endsWith(QLatin1Char('1'))) {
        frame->ButtonOK()->click();
        QCOMPARE(m_prova->messaggi.testi(), QStringList());
        for (QString &s : stampe)
            s = s.arg(id);
        QCOMPARE(m_chiamate, stampe);
    }
}

// The list is titled with the document title, followed in series 6 and
// above by the number suffix of the series.
void TestComandiFinestraFattura::titoloElenco_data()
{
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QString>("titolo");
    QTest::newRow("prima numerazione") << "FatturaImmediata"
                                       << "Parcella";
    QTest::newRow("TD16") << "FatturaImmediata3"
                          << "Fattura di Integrazione/TD16";
}

void TestComandiFinestraFattura::titoloElenco()
{
    QFETCH(QString, comando);
    QFETCH(QString, titolo);
    FatturaRegistrata *w = apri(comando);
    QVERIFY(w);
    // The view is checked before the caption, because the same title label also serves the input
    // card.
    QCOMPARE(w->tqExplorerBar1()->Visualizza(), tqFrame::Vista::Elenco);
    QCOMPARE(w->tqExplorerBar1()->EtichettaTitolo()->text(), titolo);
}

// No document is stored here, yet the message is the one for an operation not allowed, not the one
// for nothing to print. The series is thus judged before the document, and the view stays on the
// list where the other series would go to the print card.
void TestComandiFinestraFattura::bollettinoNotaCreditoRifiutato()
{
    FatturaRegistrata *w = apri(QStringLiteral("FatturaImmediata2"));
    QVERIFY(w);
    m_prova->comando(QStringLiteral("#CMD:Stampa2"));
    QCOMPARE(m_prova->messaggi.testi(), QStringList{ComandiFattura::MessaggioOperazioneNonConsentita});
    QCOMPARE(w->tqExplorerBar1()->Visualizza(), tqFrame::Vista::Elenco);
}

void TestComandiFinestraFattura::creaFEDaTastiera()
{
    const qint32 id = documento();
    m_prova->esegui(QStringLiteral("INSERT INTO DatiFatturaElettronica (IdCodice) VALUES ('01234567890')"));
    FatturaRegistrata *w = apri();
    QVERIFY(w);
    auto *elenco = w->findChild<QTableView *>(QStringLiteral("dbgElenco"));
    QVERIFY(elenco);
    // The list stands on the stored document without being moved, and this is the record the key
    // will act on.
    QCOMPARE(w->tqExplorerBar1()->IDRecord(), id);
    elenco->setFocus();
    // Alt+P: the e-invoice to be made and packed; the mode reaches the register.
    QTest::keyClick(elenco, Qt::Key_P, Qt::AltModifier);
    QCOMPARE(m_prova->messaggi.testi(), QStringList());
    // The whole list is compared: one call to add the card, with the document's ID, and none to
    // ApriFatturaElettronica.
    QCOMPARE(m_chiamate, QStringList{QStringLiteral("AggiungiScheda(%1)").arg(id)});
    // Mode 1, the one of Alt+P, is handed over through the session. The window's own copy is back
    // to 0 just after, so that it does not carry over to the next creation.
    QCOMPARE(md::ValoriSessione(QStringLiteral("FEApriCreaZip")).toInt(), 1);
    QCOMPARE(w->Stato().nModoCreaFE, quint8(0));
    QCOMPARE(m_prova->valore(QStringLiteral("SELECT COUNT(*) FROM FattureElettroniche WHERE IDFatturaEmessa = ?"), {id})
                 .toInt(),
             1);
    // The register is open: the keys wait for it.
    QVERIFY(mFatturaImmediata::CreazioneFEInCorso());
    QTest::keyClick(elenco, Qt::Key_F, Qt::AltModifier);
    QCOMPARE(m_chiamate.size(), 1);
}

void TestComandiFinestraFattura::vaiAFatturaEmessa()
{
    // A first document with the same number and date, so that the requested ID has to choose
    // between two records.
    documento();
    const qint32 id = documento();
    // Set by the register just before the editor's list shows.
    md::ValoreSessione(QStringLiteral("IDVaiFatturaEmessa"), id);
    FatturaRegistrata *w = apri();
    QVERIFY(w);
    tqExplorerBar *frame = w->tqExplorerBar1();
    // The card opens once the list has shown.
    QCoreApplication::processEvents();
    // The change of view is queued while the list is shown, so before the events are processed the
    // card would not be there yet.
    QCOMPARE(frame->Visualizza(), tqFrame::Vista::SchedaInput);
    QCOMPARE(frame->IDRecord(), id);
    // The card's title, not the list's.
    QCOMPARE(frame->EtichettaTitolo()->text(), QStringLiteral("Parcella"));
    // The request is used up once served. Left in the session, it would send the next opening of
    // the editor to the same document.
    QCOMPARE(md::ValoriSessione(QStringLiteral("IDVaiFatturaEmessa")).toInt(), 0);
}

void TestComandiFinestraFattura::fatturaCollegata_data()
{
    QTest::addColumn<bool>("conFile");
    QTest::addColumn<QStringList>("finestre");
    QTest::newRow("fattura ricevuta") << true << QStringList{"frmFEStampa"};
    QTest::newRow("nessun file") << false << QStringList{};
}

void TestComandiFinestraFattura::fatturaCollegata()
{
    QFETCH(bool, conFile);
    QFETCH(QStringList, finestre);
    FatturaRegistrata *w = apri();
    QVERIFY(w);
    if (conFile) {
        const QString file = m_prova->cartelle.radice() + QStringLiteral("IT01234567890_00001.xml");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<p:FatturaElettronica versione=\"FPR12\" "
                "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\">"
                "<FatturaElettronicaHeader/><FatturaElettronicaBody/></p:FatturaElettronica>");
        // Closed before the click, so that the whole text is on disk when the viewer reads it.
        f.close();
        w->Stato().cFileFatturaCollegata = file;
    }
    // One click shows the received invoice once.
    PilotaDialoghi pilota;
    QTest::mouseClick(w->findChild<QLabel *>(QStringLiteral("etcLabel80")), Qt::LeftButton);
    QCOMPARE(pilota.inattese, finestre);
}

PROVA_MAIN(TestComandiFinestraFattura)
} // namespace tst_frmfatturacomandi

#include "tst_frmfatturacomandi.moc"
