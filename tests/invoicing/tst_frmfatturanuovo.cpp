// A new document on the invoice editor window itself: numbered and dated on
// its own, its date kept inside its sequence when the box is left, and the
// customer chosen in the box bringing its charges into the lines.
#include "support/FattureReverseDiProva.h"
#include "support/FinestraFatturaDiProva.h"
#include "support/PilotaDialoghi.h"

#include "einvoice/support/CertificatiDiProva.h"

#include "common/Orologio.h"
#include "common/ValoriSessione.h"
#include "database/mDittaInLinea.h"
#include "framework/GrigliaRighe.h"
#include "framework/tqExplorerBar.h"
#include "invoicing/EditorRigheFattura.h"
#include "invoicing/ImportazioneReverse.h"
#include "support/RaccoltaProve.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace tst_frmfatturanuovo {

namespace md = mDittaInLinea;

namespace {

// The fixed "today" of these tests. The year decides which stored numbers count, and the expected
// "10/06/2025" repeats it, so the dates in the data rows and checks move with it.
const QDate Oggi(2025, 6, 10);

} // namespace

// Each test fills the archive through the helpers, opens the editor, acts on its boxes by object
// name and then reads back the boxes, the lines, the state and the messages recorded by the
// fixture. The order matters: stored documents, customers and charges go in first, then the series
// is set, the window opened and the new document started. Answers to questions are queued before
// the action that raises them, because the editor asks while the box is being left or the button
// clicked. The two pro-forma tests skip the add command, since a session value makes the editor
// start the document by itself.
class TestFatturaNuovo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void nuovoDocumento_data();
    void nuovoDocumento();
    void dataFuoriSequenza_data();
    void dataFuoriSequenza();
    void clienteCaricaAddebiti_data();
    void clienteCaricaAddebiti();
    void daProFormaSoloIsuoiAddebiti();
    void daProFormaChiedeIlBollo();
    void asteriscoImportaFatturaRicevuta();
    void asteriscoFirmaNonValida_data();
    void asteriscoFirmaNonValida();
    void scontoCassaLasciatoRicalcola();

private:
    // The editor of invoices opened with a new document on its card.
    FatturaRegistrata *apriNuovo();
    // A stored document of the window's series or another.
    void documento(int numero, const QString &data, int sezionale = 0, int segno = 1);
    void cliente(int codice, const QString &nome);
    // Both ids at 0 mean a charge still free to be billed; a non-zero idFattura marks it as
    // already invoiced, a non-zero idProForma ties it to that pro-forma.
    void addebito(int cliente, const QString &riga, int euro, int idFattura = 0, int idProForma = 0);
    // The box left: its text typed, the focus moved to another box.
    void digita(QLineEdit *box, const QString &testo, QWidget *poi);
    // The object name and the class T must both match a child of the window, otherwise findChild
    // gives null. The tests use the result directly, so a control renamed in the form must be
    // renamed here too.
    template <typename T> T *controllo(const char *nome) const
    {
        return m_w->findChild<T *>(QString::fromLatin1(nome));
    }

    // Holds the archive, the folders, the recorded messages and the window's opening for one test
    // run; it is built anew for every data row.
    std::unique_ptr<FinestraFatturaDiProva> m_prova;
    // Borrowed from m_prova->apri() and never deleted here; it must not be used once m_prova is
    // reset.
    FatturaRegistrata *m_w = nullptr;
};

// QtTest calls this before each data row, so no row sees documents or charges stored by another.
void TestFatturaNuovo::init()
{
    // The clock is pinned before the fixture is built, so whatever is created from here on sees
    // the same day.
    Orologio::Imposta([] { return QDateTime(Oggi, QTime(9, 0)); });
    m_prova = std::make_unique<FinestraFatturaDiProva>();
    // The 22 per cent code that addebito() writes on its charges.
    m_prova->esegui(QStringLiteral("INSERT INTO SigleIva (Codice, Descrizione, Aliquota) VALUES ('22', 'Iva', ?)"),
                    {QVariant::fromValue(Currency::daUnita(22))});
}

// Runs after a failed test as well, since a failing check only returns from the test function.
void TestFatturaNuovo::cleanup()
{
    // The fixture goes first, while the clock is still pinned; the clock function is dropped last.
    m_prova.reset();
    m_w = nullptr;
    Orologio::Imposta({});
}

// Gives null when the window does not open or does not become active in time, so callers wrap it
// in QVERIFY. The number is already in its box on return, so stored documents must be inserted
// before the call.
FatturaRegistrata *TestFatturaNuovo::apriNuovo()
{
    m_prova->serie(QStringLiteral("FatturaImmediata"));
    m_w = m_prova->apri();
    // digita() waits for real keyboard focus, which a box gets only in an active window.
    if (!m_w || !QTest::qWaitForWindowActive(m_w))
        return nullptr;
    m_prova->comando(QStringLiteral("#CMD:Aggiungi"));
    return m_w;
}

// Every document goes to customer code 1 with a zero amount: only number, date, series and sign
// matter to the sequence.
void TestFatturaNuovo::documento(int numero, const QString &data, int sezionale, int segno)
{
    m_prova->esegui(QStringLiteral("INSERT INTO FattureEmesse (codRubrica, NumeroDocumento, DataDocumento, "
                                   "Sezionale, SegnoMovimento, Importo) VALUES (1, ?, ?, ?, ?, 0)"),
                    {numero, data, sezionale, segno});
}

// Not a private person and with a zero withholding rate. The search key is the name in capitals.
void TestFatturaNuovo::cliente(int codice, const QString &nome)
{
    m_prova->esegui(QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale, ChiaveRicerca, ClientePrivato, "
                                   "AlqRitAcconto) VALUES (?, ?, ?, 0, 0)"),
                    {codice, nome, nome.toUpper()});
}

// Quantity is always 1, so the same amount serves as total and unit price. The two ids are the
// last parameters but the first values bound: addebito(7, "Già fatturato", 80, 99) stores 99 in
// IDFatturaEmessa and 0 in IDFatturaProForma.
void TestFatturaNuovo::addebito(int cliente, const QString &riga, int euro, int idFattura, int idProForma)
{
    const QVariant importo = Currency::daUnita(euro).comeVariant();
    m_prova->esegui(QStringLiteral("INSERT INTO ImportiDaFatturare (IDFatturaEmessa, IDFatturaProForma, codRubrica, "
                                   "codSiglaPrestazione, CodSiglaIva, CodPianoDeiConti, RigaInFattura, Importo, "
                                   "AliquotaIva, Quantita, ImportoUnitario, TipoAddebito, DataSistema, InizioPeriodo, "
                                   "FinePeriodo) VALUES (?, ?, ?, 'PAGHE', '22', 'R01', ?, ?, ?, 1, ?, 0, "
                                   "'2025-06-01 08:00:00', '2025-05-01', '2025-05-31')"),
                    {idFattura, idProForma, cliente, riga, importo, Currency::daUnita(22).comeVariant(), importo});
}

// Types key by key, as a user would, where setText() would change the text without keyboard input.
// Selecting all first makes the typed text replace the old one, such as the date a new document
// already carries.
void TestFatturaNuovo::digita(QLineEdit *box, const QString &testo, QWidget *poi)
{
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    box->selectAll();
    QTest::keyClicks(box, testo);
    // Taking the focus away is what sets off the box's own checks. Callers read the recorded
    // messages straight after, so they rely on those checks having run before this call returns.
    poi->setFocus();
}

void TestFatturaNuovo::nuovoDocumento_data()
{
    QTest::addColumn<QStringList>("archivio"); // "numero data sezionale segno"
    QTest::addColumn<QString>("numero");
    QTest::newRow("primo dell'anno") << QStringList() << QStringLiteral("1");
    // Numbers are stored out of order on purpose: the highest is 7, so 8 is expected, while
    // counting the rows or following the last one inserted would both give 4.
    QTest::newRow("segue il più alto") << QStringList{QStringLiteral("1 2025-01-10 0 1"),
                                                      QStringLiteral("7 2025-05-02 0 1"),
                                                      QStringLiteral("3 2025-02-01 0 1")}
                                       << QStringLiteral("8");
    // Other years, series and signs run their own sequences.
    QTest::newRow("altre sequenze") << QStringList{QStringLiteral("2 2025-03-01 0 1"),
                                                   QStringLiteral("40 2024-12-30 0 1"),
                                                   QStringLiteral("30 2025-03-01 1 1"),
                                                   QStringLiteral("20 2025-03-01 0 -1")}
                                    << QStringLiteral("3");
}

void TestFatturaNuovo::nuovoDocumento()
{
    QFETCH(QStringList, archivio);
    QFETCH(QString, numero);
    for (const QString &d : archivio) {
        // Single blanks part the four fields: "7 2025-05-02 0 1" becomes number 7, 2 May 2025,
        // series 0, sign 1. A row must give all four, as they are read by position.
        const QStringList p = d.split(QLatin1Char(' '));
        documento(p[0].toInt(), p[1], p[2].toInt(), p[3].toInt());
    }
    QVERIFY(apriNuovo());
    QCOMPARE(controllo<QLineEdit>("txtNumero")->text(), numero);
    QCOMPARE(controllo<QLineEdit>("txtData")->text(), QStringLiteral("10/06/2025"));
    auto *nominativo = controllo<QLineEdit>("txtNominativo");
    QVERIFY(nominativo->text().isEmpty());
    // The box's name is passed as the failure text, since the loop would otherwise not tell which
    // one was disabled.
    for (const char *nome : {"txtNumero", "txtData", "txtNominativo"})
        QVERIFY2(controllo<QLineEdit>(nome)->isEnabled(), nome);
    // isHidden() asks whether the check box itself was hidden, whatever the state of its parents.
    QVERIFY(controllo<QCheckBox>("chkModifica")->isHidden());
    QVERIFY(!controllo<QCheckBox>("chkModifica")->isChecked());
    QCOMPARE(controllo<QComboBox>("cmbEsigibilitaIva")->currentIndex(), 0);
    QCOMPARE(controllo<GrigliaRighe>("grdInput0")->Righe(), 0);
    // The state must know it is inserting, not editing a stored document.
    QVERIFY(m_w->Stato().lInserimento);
    QVERIFY(m_prova->messaggi.testi().isEmpty());
}

void TestFatturaNuovo::dataFuoriSequenza_data()
{
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("data");
    // With number 1 on 1 March and number 3 on 1 May, number 2 may be dated from 01/03/2025 to
    // 01/05/2025, both ends included.
    QTest::addColumn<QString>("messaggio"); // "" accepted
    QTest::newRow("prima del numero precedente") << QStringLiteral("2") << QStringLiteral("28/02/2025")
                                                 << QStringLiteral("Valore minimo consentito: 01/03/2025");
    QTest::newRow("dopo il numero seguente") << QStringLiteral("2") << QStringLiteral("02/05/2025")
                                             << QStringLiteral("Valore massimo consentito: 01/05/2025");
    // Equal to the date of number 3, so this row proves that the upper limit itself is allowed.
    QTest::newRow("fra i due") << QStringLiteral("2") << QStringLiteral("01/05/2025") << QString();
    // Number 4 has no document after it, so only the lower limit applies, and the day of number 3
    // satisfies it.
    QTest::newRow("ultimo, stesso giorno") << QStringLiteral("4") << QStringLiteral("01/05/2025") << QString();
}

void TestFatturaNuovo::dataFuoriSequenza()
{
    QFETCH(QString, numero);
    QFETCH(QString, data);
    QFETCH(QString, messaggio);
    // Number 2 is left free between these two, so that a row can type it and have a neighbour on
    // either side.
    documento(1, QStringLiteral("2025-03-01"));
    documento(3, QStringLiteral("2025-05-01"));
    cliente(1, QStringLiteral("Rossi"));
    QVERIFY(apriNuovo());
    // The proposal follows the highest number and does not fill the gap at 2.
    QCOMPARE(controllo<QLineEdit>("txtNumero")->text(), QStringLiteral("4"));
    auto *dataBox = controllo<QLineEdit>("txtData");
    auto *sconto = controllo<QLineEdit>("txtImportoScontoCassa");
    controllo<QLineEdit>("txtNumero")->setText(numero);
    // A customer is given too, because the confirmation at the end must complain of the date
    // alone.
    controllo<QLineEdit>("txtNominativo")->setText(QStringLiteral("1"));
    // Drops anything recorded while opening, so that the lists below hold only what leaving the
    // date box raised.
    m_prova->messaggi.azzera();
    digita(dataBox, data, sconto);
    // An accepted date raises no message and lets the focus stay on the next box; the rest of the
    // test is about refusals.
    if (messaggio.isEmpty()) {
        QVERIFY2(m_prova->messaggi.testi().isEmpty(), qPrintable(m_prova->messaggi.testi().join(u'|')));
        QTRY_VERIFY(sconto->hasFocus());
        return;
    }
    QCOMPARE(m_prova->messaggi.testi(), QStringList{messaggio});
    QCOMPARE(m_prova->messaggi.ultima().stile, int(tqSistema::vbCritical));
    // The message is titled with the label of the card that holds the date.
    QCOMPARE(m_prova->messaggi.ultima().titolo, m_w->tqExplorerBar1()->aDati(1).Etichetta());
    // The refusal sends the focus back to the date box; the wait allows for it to arrive through
    // the event loop.
    QTRY_VERIFY(dataBox->hasFocus());
    // The whole card is refused the same way when it is confirmed.
    bool annulla = false;
    // Without clearing, the message from leaving the box would be counted again in the comparison
    // below.
    m_prova->messaggi.azzera();
    // The argument starts false and comes back true when the card is refused.
    m_w->tqExplorerBar1()->DatiValidate(annulla);
    QVERIFY(annulla);
    QCOMPARE(m_prova->messaggi.testi(), QStringList{messaggio});
}

void TestFatturaNuovo::clienteCaricaAddebiti_data()
{
    // A data row takes only values of its column's exact type, hence the quint8 casts on the two
    // answers.
    QTest::addColumn<quint8>("risposta");
    QTest::addColumn<QStringList>("righe"); // "text amount"
    // Lines are expected in the order in which the charges were stored.
    QTest::newRow("sì") << quint8(tqSistema::vbYes)
                        << QStringList{QStringLiteral("Paghe maggio 100"), QStringLiteral("Consulenza 50")};
    QTest::newRow("no") << quint8(tqSistema::vbNo) << QStringList();
}

// Of the four charges stored, two qualify: the third already belongs to invoice 99 and the fourth
// is customer 8's. Answering No must leave the lines empty, though the customer is still accepted
// and its name shown.
void TestFatturaNuovo::clienteCaricaAddebiti()
{
    QFETCH(quint8, risposta);
    QFETCH(QStringList, righe);
    cliente(7, QStringLiteral("Bianchi Srl"));
    addebito(7, QStringLiteral("Paghe maggio"), 100);
    addebito(7, QStringLiteral("Consulenza"), 50);
    addebito(7, QStringLiteral("Già fatturato"), 80, 99);
    addebito(8, QStringLiteral("Di un altro"), 70);
    QVERIFY(apriNuovo());
    auto *nominativo = controllo<QLineEdit>("txtNominativo");
    m_prova->messaggi.azzera();
    // The answer must be waiting before the box is left, because the question comes up inside
    // digita().
    m_prova->messaggi.rispondi({risposta});
    digita(nominativo, QStringLiteral("7"), controllo<QLineEdit>("txtData"));
    QCOMPARE(m_prova->messaggi.conteggio(), 1);
    // Only the opening sentence is compared, leaving the rest of the question free to change.
    QVERIFY(m_prova->messaggi.ultima().testo.startsWith(
        QStringLiteral("A questo cliente sono stati addebitati importi non ancora fatturati.")));
    QCOMPARE(controllo<QLabel>("etcLabel11")->text(), QStringLiteral("Bianchi Srl"));
    QStringList trovate;
    // The "0" format drops the decimals, so a 100 euro charge reads "Paghe maggio 100" as in the
    // data rows.
    for (const RigaFattura &r : m_w->Righe()->Righe())
        trovate << r.cDescrizione + QLatin1Char(' ') + r.nImporto.formatta(QStringLiteral("0"));
    // Both sides must agree: a zero total exactly when no lines are expected.
    QCOMPARE(trovate, righe);
    // The totals follow the lines loaded.
    QCOMPARE(m_w->Totali().totali.nImporto.isZero(), righe.isEmpty());
    QCOMPARE(controllo<QLabel>("etcLabel3")->text().trimmed(),
             m_w->Totali().totali.nImporto.formatta(QStringLiteral("#,##0.00")));
}

void TestFatturaNuovo::daProFormaSoloIsuoiAddebiti()
{
    cliente(7, QStringLiteral("Bianchi Srl"));
    m_prova->esegui(QStringLiteral("INSERT INTO FattureProForma (codRubrica, NumeroDocumento, DataDocumento, "
                                   "PartitaChiusa, ImportoScontoCassa) VALUES (7, 1, '2025-06-01', 0, ?)"),
                    {Currency::daUnita(5).comeVariant()});
    // The archive assigns the ID, so it is read back; the only pro-forma in a fresh archive has
    // the highest one.
    const int proForma = m_prova->valore(QStringLiteral("SELECT max(ID) FROM FattureProForma")).toInt();
    addebito(7, QStringLiteral("Sulla pro-forma"), 100, 0, proForma);
    // Same customer but no pro-forma: this is the charge that must stay out of the lines.
    addebito(7, QStringLiteral("Libero"), 50);
    // Set before the window opens, since the editor picks it up while starting.
    md::ValoreSessione(QStringLiteral("IDProForma"), proForma);
    m_prova->serie(QStringLiteral("FatturaImmediata"));
    m_w = m_prova->apri();
    QVERIFY(m_w);
    // The new document starts by itself with the pro-forma's customer, locked,
    // and only the pro-forma's charges; no question is asked.
    QCOMPARE(md::ValoriSessione(QStringLiteral("IDProForma")).toInt(), 0);
    // The session value is back to 0 by now, so a later new document does not start from the same
    // pro-forma; the id lives on in the window's state, checked below.
    auto *nominativo = controllo<QLineEdit>("txtNominativo");
    QCOMPARE(nominativo->text(), QStringLiteral("7"));
    QVERIFY(!nominativo->isEnabled());
    QCOMPARE(controllo<QLineEdit>("txtImportoScontoCassa")->text(), QStringLiteral("5,00"));
    // isVisibleTo() does not depend on the window being on screen, and this test does not wait for
    // that.
    QVERIFY(controllo<QLabel>("etcLabel11")->isVisibleTo(m_w));
    QCOMPARE(controllo<QLabel>("etcLabel11")->text(), QStringLiteral("Bianchi Srl"));
    const std::vector<RigaFattura> righe = m_w->Righe()->Righe();
    QCOMPARE(righe.size(), size_t(1));
    QCOMPARE(righe[0].cDescrizione, QStringLiteral("Sulla pro-forma"));
    QCOMPARE(m_w->Stato().nIDProForma, proForma);
    QVERIFY(m_prova->messaggi.testi().isEmpty());
}

void TestFatturaNuovo::daProFormaChiedeIlBollo()
{
    // A pro-forma turned into an invoice by itself: its exempt amount above
    // 77,47 gets the editor's question on the OK, and Yes stores the stamp.
    m_prova->esegui(QStringLiteral("INSERT INTO SigleIva (Codice, Descrizione, Aliquota, Natura, NuovaNatura) "
                                   "VALUES ('N4', 'Esente art. 10', 0, 4, 'N4')"));
    cliente(7, QStringLiteral("Bianchi Srl"));
    m_prova->esegui(QStringLiteral("INSERT INTO FattureProForma (codRubrica, NumeroDocumento, DataDocumento, "
                                   "PartitaChiusa) VALUES (7, 1, '2025-06-01', 0)"));
    const int proForma = m_prova->valore(QStringLiteral("SELECT max(ID) FROM FattureProForma")).toInt();
    addebito(7, QStringLiteral("Prestazione esente"), 100, 0, proForma);
    // addebito() always writes code 22, so the charge is turned into an exempt one here. No WHERE
    // is needed, as it is the only charge stored, but it must happen before the editor loads it.
    m_prova->esegui(QStringLiteral("UPDATE ImportiDaFatturare SET CodSiglaIva = 'N4', AliquotaIva = 0"));
    md::ValoreSessione(QStringLiteral("IDProForma"), proForma);
    m_prova->serie(QStringLiteral("FatturaImmediata"));
    m_w = m_prova->apri();
    QVERIFY(m_w && QTest::qWaitForWindowActive(m_w));
    // Cleared and answered just before the OK, so the comparison below accepts only the stamp
    // question: 100,00 exempt is above the 77,47 threshold.
    m_prova->messaggi.azzera();
    m_prova->messaggi.rispondi({tqSistema::vbYes});
    m_w->findChild<QAbstractButton *>(QStringLiteral("cmdButton0"))->click();

    QCOMPARE(
        m_prova->messaggi.testi(),
        QStringList(QStringLiteral(
            "Attenzione!\r\nIl documento contiene importi esenti (€ 100,00), ma non è stato inserito l'importo del "
            "Bollo virtuale.\r\nVuoi inserire il bollo adesso?")));
    // Flag and amount are joined into one string to check both with a single read. A missing row
    // or a null in either column would not give the expected text. The amount is compared as the
    // archive stores it, not as euros.
    QCOMPARE(m_prova
                 ->valore(QStringLiteral("SELECT e.BolloAssolto || '|' || e.BolloImporto FROM FattureElettroniche e "
                                         "JOIN FattureEmesse f ON f.ID = e.IDFatturaEmessa WHERE f.codRubrica = 7"))
                 .toString(),
             QStringLiteral("1|20000"));
}

void TestFatturaNuovo::asteriscoImportaFatturaRicevuta()
{
    // The company the received invoice is addressed to.
    md::DatiAziendaInLinea dati = md::DatiAzienda();
    FattureReverseDiProva::Fattura ricevuta;
    // The company takes the code of the invoice's addressee, so that the received invoice is one
    // of its own.
    dati.IdCodiceAzienda = ricevuta.idCodiceCessionario;
    md::AggiornaDatiAzienda(dati, QStringLiteral("Studio Rossi"));
    const QString percorso = m_prova->cartelle.radice() + QStringLiteral("IT02345678901_00017.xml");
    QVERIFY(FattureReverseDiProva::Scrivi(ricevuta, percorso));
    // Stands in for the file dialog, which would otherwise wait for a user. The path is captured
    // by copy.
    ImportazioneReverse::ImpostaDialogoFile([percorso](QWidget *) { return percorso; });

    m_prova->serie(QStringLiteral("FatturaImmediata3"));
    m_w = m_prova->apri();
    QVERIFY(m_w && QTest::qWaitForWindowActive(m_w));
    m_prova->comando(QStringLiteral("#CMD:Aggiungi"));
    // This label shows while the asterisk can still be used and is gone after the import, as
    // checked below.
    QVERIFY(controllo<QLabel>("etcLabel79")->isVisibleTo(m_w));
    auto *nominativo = controllo<QLineEdit>("txtNominativo");
    // Must exist before the asterisk is typed, because the viewer comes up while the box is being
    // left.
    PilotaDialoghi pilota; // the viewer of the received invoice is closed as it comes up
    m_prova->messaggi.azzera();
    m_prova->messaggi.rispondi({tqSistema::vbYes});
    digita(nominativo, QStringLiteral("*"), controllo<QLineEdit>("txtData"));
    // The replacement outlives the test, so it is removed before the comparisons, any of which may
    // end the function early.
    ImportazioneReverse::ImpostaDialogoFile(nullptr);

    // Exactly one window is expected, the viewer; the confirmation is counted apart, among the
    // messages.
    QCOMPARE(pilota.inattese.size(), 1);
    QCOMPARE(m_prova->messaggi.conteggio(), 1);
    QVERIFY(m_prova->messaggi.ultima().testo.contains(QStringLiteral("Confermi?")));
    // The supplier entered in the register is the counterpart, locked.
    const QString codice =
        m_prova->valore(QStringLiteral("SELECT Codice FROM Rubrica WHERE RagioneSociale = ?"), {ricevuta.denominazione})
            .toString();
    // No customer was inserted by this test, so a code found under this name was written by the
    // import.
    QVERIFY(!codice.isEmpty());
    QCOMPARE(nominativo->text(), codice);
    QVERIFY(!nominativo->isEnabled());
    QCOMPARE(controllo<QLabel>("etcLabel11")->text(), ricevuta.denominazione);
    QVERIFY(!controllo<QLabel>("etcLabel79")->isVisibleTo(m_w));
    QCOMPARE(controllo<QLineEdit>("txtCausaleDocumento")->text(),
             QStringLiteral("Integrazione Fattura art. 17 c. 6 lett. a DPR 633/72"));
    auto *riferimenti = controllo<GrigliaRighe>("grdInput3");
    QCOMPARE(riferimenti->Righe(), 1);
    QCOMPARE(riferimenti->TestoCella(1, 1), QStringLiteral("Fatture Collegate"));
    QCOMPARE(riferimenti->TestoCella(1, 2), ricevuta.numero);
    // Later than the pinned day, so it cannot be the new document's own date.
    QCOMPARE(riferimenti->TestoCella(1, 3), QStringLiteral("10/03/2026"));
    const std::vector<RigaFattura> righe = m_w->Righe()->Righe();
    QCOMPARE(righe.size(), size_t(1));
    QCOMPARE(righe[0].cDescrizione, QStringLiteral("Posa in opera pavimenti"));
    QCOMPARE(righe[0].nImporto, Currency::daUnita(1000));
    // The state keeps the path of the chosen file, linking the new document to it.
    QCOMPARE(m_w->Stato().cFileFatturaCollegata, percorso);
}

void TestFatturaNuovo::asteriscoFirmaNonValida_data()
{
    // Both faults must end in the same refusal: a truncated file and one whose content was
    // changed.
    QTest::addColumn<CertificatiDiProva::Guasto>("guasto");
    QTest::newRow("troncata") << CertificatiDiProva::Guasto::Troncato;
    QTest::newRow("contenuto alterato") << CertificatiDiProva::Guasto::ContenutoAlterato;
}

void TestFatturaNuovo::asteriscoFirmaNonValida()
{
    // A signed received invoice whose signature does not hold is refused
    // before it is shown: the card stays as it was, its customer box empty.
    QFETCH(CertificatiDiProva::Guasto, guasto);
    md::DatiAziendaInLinea dati = md::DatiAzienda();
    FattureReverseDiProva::Fattura ricevuta;
    dati.IdCodiceAzienda = ricevuta.idCodiceCessionario;
    md::AggiornaDatiAzienda(dati, QStringLiteral("Studio Rossi"));
    // The plain invoice is written first, then wrapped into the signed file with the fault; only
    // the signed one is offered to the import.
    const QString xml = m_prova->cartelle.radice() + QStringLiteral("originale.xml");
    QVERIFY(FattureReverseDiProva::Scrivi(ricevuta, xml));
    CertificatiDiProva certificati(m_prova->cartelle.radice() + QStringLiteral("certificati"));
    QVERIFY2(certificati.Crea(), qPrintable(certificati.Errore()));
    const QString percorso = m_prova->cartelle.radice() + QStringLiteral("IT02345678901_00017.xml.p7m");
    // The two price texts have the same length, so replacing one with the other changes the amount
    // without changing the size of the content.
    QVERIFY2(certificati.P7mGuasto(xml, percorso, guasto, false, "<PrezzoTotale>1000.00", "<PrezzoTotale>9000.00"),
             qPrintable(certificati.Errore()));
    ImportazioneReverse::ImpostaDialogoFile([percorso](QWidget *) { return percorso; });

    m_prova->serie(QStringLiteral("FatturaImmediata3"));
    m_w = m_prova->apri();
    QVERIFY(m_w && QTest::qWaitForWindowActive(m_w));
    m_prova->comando(QStringLiteral("#CMD:Aggiungi"));
    auto *nominativo = controllo<QLineEdit>("txtNominativo");
    PilotaDialoghi pilota; // a viewer that came up would be recorded and closed
    m_prova->messaggi.azzera();
    // No question should come, but Yes is ready in case one does: an import that wrongly went on
    // would then be carried through and caught by the checks below.
    m_prova->messaggi.rispondi({tqSistema::vbYes, tqSistema::vbYes});
    digita(nominativo, QStringLiteral("*"), controllo<QLineEdit>("txtData"));
    ImportazioneReverse::ImpostaDialogoFile(nullptr);

    QCOMPARE(pilota.inattese.size(), 0);
    // Further messages are tolerated, provided the refusal comes first and none of them asks for
    // confirmation.
    QVERIFY(m_prova->messaggi.conteggio() >= 1);
    QCOMPARE(m_prova->messaggi.testi().constFirst(),
             QStringLiteral("La firma del file non è valida o non è verificabile\r\nFile: ") + percorso +
                 QStringLiteral("\r\nLa fattura non può essere importata."));
    for (const QString &testo : m_prova->messaggi.testi())
        QVERIFY2(!testo.contains(QLatin1String("Confermi?")), qPrintable(testo));
    // The refusal must come before the supplier is entered in the register.
    QCOMPARE(
        m_prova
            ->valore(QStringLiteral("SELECT COUNT(*) FROM Rubrica WHERE RagioneSociale = ?"), {ricevuta.denominazione})
            .toInt(),
        0);
    // The asterisk is removed and the box stays enabled, so a customer can still be typed.
    QCOMPARE(nominativo->text(), QString());
    QVERIFY(nominativo->isEnabled());
    QCOMPARE(m_w->Stato().cFileFatturaCollegata, QString());
    QVERIFY(m_w->Righe()->Righe().empty());
}

void TestFatturaNuovo::scontoCassaLasciatoRicalcola()
{
    QVERIFY(apriNuovo());
    StatoFattura &s = m_w->Stato();
    // Fund and withholding rates are set to zero through the window's live state, so the total is
    // only the line plus its VAT.
    s.nAlqCassa1 = s.nAlqCassa2 = s.nAlqRitenuta = s.nAlqAltraRitenuta = Currency();
    RigaFattura riga;
    riga.cDescrizione = QStringLiteral("Consulenza");
    riga.nImporto = Currency::daUnita(100);
    riga.nAliquotaIva = Currency::daUnita(22);
    riga.cSiglaIva = QStringLiteral("22");
    // Lines placed directly on the grid need an explicit recalculation: 100 plus 22 per cent gives
    // 122.
    m_w->Righe()->MostraRighe({riga});
    m_w->CalcolaTotali();
    QCOMPARE(m_w->Totali().totali.nImporto, Currency::daUnita(122));
    // Leaving the cash discount box takes it off the amount to collect.
    digita(controllo<QLineEdit>("txtImportoScontoCassa"), QStringLiteral("10"), controllo<QLineEdit>("txtData"));
    // 122 less the discount of 10. No recalculation is called here, so the change must come from
    // leaving the box.
    QCOMPARE(m_w->Totali().totali.nImporto, Currency::daUnita(112));
    QCOMPARE(controllo<QLabel>("etcLabel3")->text().trimmed(), QStringLiteral("112,00"));
}

PROVA_MAIN(TestFatturaNuovo)
} // namespace tst_frmfatturanuovo

#include "tst_frmfatturanuovo.moc"
