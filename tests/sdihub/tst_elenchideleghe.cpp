// The delegation lists of a client number: the DatiCF file byte for byte
// (which flows, names made safe, never an empty name), written whole and only
// after the overwrite question; the printed list read back from its PDF
// (landscape A4, title, last update, rows with their dates, footer on every
// page, the 24th company on page 2); the lookup of client numbers.
#include "support/FinestraDiProva.h"
#include "support/HubDiProva.h"
#include "support/ParolePdf.h"

#include "common/Orologio.h"
#include "framework/tqExplorerBar.h"
#include "sdihub/ArchivioDeleghe.h"
#include "sdihub/ElenchiDeleghe.h"
#include "sdihub/frmGestioneSDIDelegheDettagli.h"
#include "sdihub/frmSDINumeriRegistrazioneF4.h"
#include "support/RaccoltaProve.h"
#include "support/StampaDiProva.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

namespace tst_elenchideleghe {

namespace {

// The day every test in this class counts from: init() sets the clock to it, and the rows build
// their dates from it, so Oggi.addDays(1) is 21 March 2024 and Oggi.addDays(-1) is 19 March.
const QDate Oggi(2024, 3, 20);

// A file that cannot be opened comes back as an empty array, the same as an empty file; a
// comparison with a known text then simply does not match.
QByteArray leggi(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and each data row, so every run
// gets its own hub and the same clock. The tests go from the plain text builder, through the
// window commands, to the printed PDF and the lookup window.
class TestElenchiDeleghe : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void delegaInVigore_data();
    void delegaInVigore();
    void datiCF();
    void elencoXml_data();
    void elencoXml();
    void sovrascrittura_data();
    void sovrascrittura();
    void stampa();
    void stampaSenzaDeleghe();
    void numeriRegistrazione();
    void ricercaNumero();

private:
    // A company with a flow into the client number (fields by name).
    qint32 azienda(const QString &cf, const QString &nome, const AziendaDiProva::Riga &flusso,
                   const QString &nome2 = QString())
    {
        // The same code is passed twice, which is why the printed rows show it both under Codice
        // Fiscale and under Partita Iva. What is returned is the ID of the delegation, not of its
        // flow: aggiungi() takes it to hang further flows on the same company.
        const qint32 d = m_h->delega(cf, cf, nome, nome2);
        aggiungi(d, flusso);
        return d;
    }
    // Returns the ID of the new flow, the one PosizionaRecord() needs to select it in a window.
    qint32 aggiungi(qint32 d, const AziendaDiProva::Riga &flusso)
    {
        // The defaults describe a flow that belongs in the lists of C001: type 1 to type 2, with
        // no date and no suspension. A test names just the fields in which its case differs.
        AziendaDiProva::Riga r{{"PathCartella", "C001"},
                               {"NominativoInvio", "Studio Uno"},
                               {"SiglaProgramma", "Velmorasti"},
                               {"TipoFlussoMittente", 1},
                               {"TipoFlussoDestinatario", 2}};
        // insert() replaces the value of a key already there, so the caller's fields win over the
        // defaults. With {"TipoFlussoMittente", 2} and {"TipoFlussoDestinatario", 1} the default
        // direction 1 to 2 becomes 2 to 1.
        for (auto i = flusso.cbegin(); i != flusso.cend(); ++i)
            r.insert(i.key(), i.value());
        return m_h->flusso(d, r);
    }
    // Ends with "/", so file names are appended to it directly.
    QString elenchi() const { return m_h->cartellaDeleghe() + QStringLiteral("ElenchiDaInviare/"); }

    // Made in init() and dropped in cleanup(); the tests read the messages, the folders and the
    // hub's tables through it, so it must outlive any window opened on it.
    std::unique_ptr<HubDiProva> m_h;
};

void TestElenchiDeleghe::init()
{
    m_h = std::make_unique<HubDiProva>();
    m_h->copiaPagine(
        {QStringLiteral("mnuGestioneSDIDelegheDettagli.HTM"), QStringLiteral("mnuSDINumeriRegistrazioneF4.HTM")});
    // The function returns a constant, so each reading of the clock within a test gives 20 March
    // 2024 at 10:00, whatever the real day is. Without it the rows dated from Oggi would change
    // their meaning as time passes.
    Orologio::Imposta([] { return QDateTime(Oggi, QTime(10, 0)); });
}

void TestElenchiDeleghe::cleanup()
{
    // Takes the constant clock away again, so that it does not outlast the test that needed it.
    Orologio::Imposta({});
    m_h.reset();
}

// Both ends of the period are included: a delegation that starts today or ends today is in force,
// one that starts tomorrow or ended yesterday is not. An empty date leaves its side open, within
// the limits tested in the last row and in the test itself.
void TestElenchiDeleghe::delegaInVigore_data()
{
    QTest::addColumn<QDate>("inizio");
    QTest::addColumn<QDate>("fine");
    QTest::addColumn<bool>("valida");
    QTest::newRow("senza date") << QDate() << QDate() << true;
    QTest::newRow("da oggi") << Oggi << QDate() << true;
    QTest::newRow("da domani") << Oggi.addDays(1) << QDate() << false;
    QTest::newRow("fino a oggi") << QDate() << Oggi << true;
    QTest::newRow("finita ieri") << QDate() << Oggi.addDays(-1) << false;
    // The empty end stands for 31/12/2040.
    QTest::newRow("dopo il 2040, fine vuota") << QDate(2041, 1, 1) << QDate() << false;
}

void TestElenchiDeleghe::delegaInVigore()
{
    QFETCH(QDate, inizio);
    QFETCH(QDate, fine);
    QFETCH(bool, valida);
    // The day to judge is the third argument, so the same function can be asked about today and,
    // below, about a day in 2017.
    QCOMPARE(ElenchiDeleghe::DelegaInVigore(inizio, fine, Oggi), valida);
    // Before 2018 an empty start is not yet in force.
    QVERIFY(!ElenchiDeleghe::DelegaInVigore(QDate(), QDate(), QDate(2017, 12, 31)));
}

// Eight flows of seven companies are entered and four lines must come out. Left out are the one
// that starts tomorrow, the one in direction 2 to 1, the suspended one and the one of C002; the
// two flows of the first company give two equal lines.
void TestElenchiDeleghe::datiCF()
{
    // Entered without a date: its line in the expected text shows that an undated flow counts as
    // in force.
    const qint32 alfa = azienda("01234567897", "Società & C.", {});
    aggiungi(alfa, {{"DataDelega", QDate(2024, 1, 1)}}); // a second flow: a second line
    azienda("09876543217", "Futura", {{"DataDelega", Oggi.addDays(1)}});
    azienda("11111111115", "Ricevente", {{"TipoFlussoMittente", 2}, {"TipoFlussoDestinatario", 1}});
    azienda("RSSMRA80A01H501U", "Sospesa", {{"Sospensione", true}});
    // With the first name empty, the second one must be used; its quotation marks also test the
    // escaping, coming out as &quot;.
    azienda("GMMGNN70A41F205Z", "", {}, "Gamma \"Velmorasti\"");
    // Both names are empty here, so the code itself is expected as the text of the element.
    azienda("BTEBTE70A01H501H", "", {});
    azienda("00000000000", "Altro numero", {{"PathCartella", "C002"}});
    ArchivioDeleghe a;
    // The whole text is compared, CR LF line ends included. The accent goes first and the escaping
    // follows: "Società" becomes "Societa'" and then "Societa&apos;". The prefix CF keeps the
    // element names legal, as an XML name may not begin with a digit. The lines come in the order
    // of entry, not sorted by name as in the printed list.
    QCOMPARE(ElenchiDeleghe::TestoDatiCF(a.FlussiNumero("C001", QDate()), Oggi),
             QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                            "<DatiCF>\r\n"
                            "<CF01234567897>Societa&apos; &amp; C.</CF01234567897>\r\n"
                            "<CF01234567897>Societa&apos; &amp; C.</CF01234567897>\r\n"
                            "<CFGMMGNN70A41F205Z>Gamma &quot;Velmorasti&quot;</CFGMMGNN70A41F205Z>\r\n"
                            "<CFBTEBTE70A01H501H>BTEBTE70A01H501H</CFBTEBTE70A01H501H>\r\n"
                            "</DatiCF>\r\n"));
    // Only flows from SdI: the declaration and the root alone.
    QCOMPARE(ElenchiDeleghe::TestoDatiCF(a.FlussiNumero("C999", QDate()), Oggi),
             QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<DatiCF>\r\n</DatiCF>\r\n"));
}

// The command "ElencoXml" on the flow selected in the list.
void TestElenchiDeleghe::elencoXml_data()
{
    // The column "messaggio" holds just the end of the text, because the success message starts
    // with the folder of the fixture, which the row cannot know.
    QTest::addColumn<QString>("programma");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<bool>("scritto");
    QTest::newRow("Velmorasti") << "Velmorasti"
                                << "creato con successo!" << true;
    QTest::newRow("Norvel") << "Norvel"
                            << "Elenco non disponibile per i programmi Norvel e Quintar!" << false;
    QTest::newRow("Quintar") << "Quintar"
                             << "Elenco non disponibile per i programmi Norvel e Quintar!" << false;
}

void TestElenchiDeleghe::elencoXml()
{
    QFETCH(QString, programma);
    QFETCH(QString, messaggio);
    QFETCH(bool, scritto);
    const qint32 d = m_h->delega("01234567897", "01234567897", "Alfa");
    // The program is a field of the flow, so the refusal depends on the row selected in the list
    // and not on the company.
    const qint32 id = aggiungi(d, {{"SiglaProgramma", programma}});
    FinestraDiProva<frmGestioneSDIDelegheDettagli> f(&m_h->messaggi);
    f.apri();
    // The command works on the selected flow, so the row has to be chosen before it is sent.
    QVERIFY(f.frame()->PosizionaRecord(id));
    f.comando(QStringLiteral("#CMD:ElencoXml"));
    // A single message also shows that no overwrite question came up, since C001.xml did not exist
    // yet.
    QCOMPARE(m_h->messaggi.testi().size(), 1);
    QVERIFY2(m_h->messaggi.testi().first().endsWith(messaggio), qPrintable(m_h->messaggi.testi().first()));
    QCOMPARE(m_h->messaggi.ultima().stile, int(tqSistema::vbInformation));
    // A refused program must leave no file behind, not even an empty one.
    QCOMPARE(QFile::exists(elenchi() + "C001.xml"), scritto);
    if (scritto)
        QCOMPARE(m_h->messaggi.testi().first(), "File " + elenchi() + "C001.xml creato con successo!");
}

void TestElenchiDeleghe::sovrascrittura_data()
{
    QTest::addColumn<quint8>("risposta");
    QTest::addColumn<bool>("sovrascritto");
    QTest::newRow("Sì") << quint8(tqSistema::vbYes) << true;
    QTest::newRow("No") << quint8(tqSistema::vbNo) << false;
}

void TestElenchiDeleghe::sovrascrittura()
{
    QFETCH(quint8, risposta);
    QFETCH(bool, sovrascritto);
    // azienda() gives the ID of the delegation, so the ID of its one flow is looked up further
    // down before the row can be selected.
    const qint32 id = azienda("01234567897", "Alfa", {});
    QFile vecchio(elenchi() + "C001.xml");
    QVERIFY(vecchio.open(QIODevice::WriteOnly));
    vecchio.write("vecchio");
    // Closing writes the buffered text to disk; the command must find the complete old file at the
    // path it is going to write.
    vecchio.close();
    FinestraDiProva<frmGestioneSDIDelegheDettagli> f(&m_h->messaggi);
    f.apri();
    QVERIFY(
        f.frame()->PosizionaRecord(m_h->valoreHub("SELECT ID FROM DelegheDettagli WHERE IDDelega = ?", {id}).toInt()));
    // The answer has to be queued before the command is sent, because the question is asked while
    // the command is still running.
    m_h->messaggi.rispondi({risposta});
    f.comando(QStringLiteral("#CMD:ElencoXml"));
    QCOMPARE(m_h->messaggi.testi().first(), "File " + elenchi() + "C001.xml già esistente! Vuoi sovrascrivere?");
    // The second button, No, is the default, so pressing Enter by habit keeps the old file.
    QCOMPARE(m_h->messaggi.richieste().first().stile,
             int(tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2));
    // Compares two truths: after No the old text must still be there (true and true), after Yes it
    // must be gone (false and false).
    QCOMPARE(leggi(elenchi() + "C001.xml") == "vecchio", !sovrascritto);
    // Holds for both answers: neither a completed nor a declined writing may leave the temporary
    // file next to the list.
    QVERIFY(!QFile::exists(elenchi() + "C001.xml.tmp"));
}

void TestElenchiDeleghe::stampa()
{
    // Declared before the window and therefore destroyed after it, so it is in place for as long
    // as the window can print.
    const StampaDiProva stampa;
    // 24 companies of a Quintar client, named so that they sort 01 to 24; the
    // first with a flow from the client (issued) and one from SdI (received).
    const qint32 primo = m_h->delega("01234567897", "01234567897", "Azienda 01");
    // The two dates end up in different columns of one row: direction 1 to 2 gives Fatture Emesse
    // (01/02/24), direction 2 to 1 gives Fatture Ricevute (15/03/24). The later one is also the
    // last update expected in the heading.
    aggiungi(primo, {{"SiglaProgramma", "Quintar"}, {"DataDelega", QDate(2024, 2, 1)}});
    aggiungi(primo, {{"SiglaProgramma", "Quintar"},
                     {"DataDelega", QDate(2024, 3, 15)},
                     {"TipoFlussoMittente", 2},
                     {"TipoFlussoDestinatario", 1}});
    // The numbers are padded to two digits, so 2 becomes "02"; unpadded, "Azienda 10" would sort
    // before "Azienda 2" and the expected positions 23 and 24 would be wrong.
    for (int i = 2; i <= 24; ++i)
        azienda(QStringLiteral("CF%1").arg(i, 2, 10, QLatin1Char('0')),
                QStringLiteral("Azienda %1").arg(i, 2, 10, QLatin1Char('0')),
                {{"SiglaProgramma", "Quintar"}, {"TipoFlussoMittente", 2}, {"TipoFlussoDestinatario", 2}});
    FinestraDiProva<frmGestioneSDIDelegheDettagli> f(&m_h->messaggi);
    f.apri();
    f.comando(QStringLiteral("#CMD:Stampa1"));
    // The command does not print at once: it leads to view 4, where the number is entered, and the
    // printing starts with OK.
    QCOMPARE(f.frame()->Visualizza(), 4);
    f.controllo<QLineEdit>("txtNumReg")->setText("C001");
    bool cancel = false;
    // setText() moves no focus, so the check that belongs to leaving the field is called by hand.
    // It must not set cancel, and it fills the label beside the number with the client's name.
    f.frame()->DatiValidate(cancel, 0);
    QVERIFY(!cancel);
    QCOMPARE(f.controllo<QLabel>("etcLabel1")->text(), QStringLiteral("Studio Uno"));
    f.controllo<QCheckBox>("chkCompleta")->setChecked(true);
    f.ok();
    const QString pdf = elenchi() + "C001.pdf";
    // The complete list of messages is compared, so no question or warning may have come before
    // the success.
    QCOMPARE(m_h->messaggi.testi(), QStringList{"File " + elenchi() + "C001.pdf creato con successo!"});
    QVERIFY(QFile::exists(pdf));
    // Landscape A4.
    const QString info = ParolePdf::Esegui(QStringLiteral("pdfinfo"), {pdf});
    // A4 is 297 x 210 mm; at 72 points to the inch that is 297 / 25.4 * 72 = 841.89 and 210 / 25.4
    // * 72 = 595.276. The width comes first in landscape. Whole points are accepted too.
    QVERIFY2(info.contains(QStringLiteral("841.89 x 595.276")) || info.contains(QStringLiteral("842 x 595")),
             qPrintable(info));
    // The words read from the PDF are put together again into lines, page by page, with one space
    // between them; the expected texts are therefore written with single spaces, whatever the
    // distance between the columns.
    const QList<ParolePdf::Parola> parole = ParolePdf::Parole(pdf);
    const QStringList p1 = ParolePdf::LineeDellaPagina(parole, 1);
    const QStringList p2 = ParolePdf::LineeDellaPagina(parole, 2);
    const QString t1 = p1.join('\n');
    for (const QString &atteso : {QStringLiteral("ELENCO AZIENDE CON DELEGA MANDATO"),
                                  QStringLiteral("(Ultimo Aggiornamento deleghe: 15/03/2024)"),
                                  QStringLiteral("QUINTAR - Numero Registrazione C001 intestata a: Studio Uno"),
                                  QStringLiteral("Progr. Descrizione Codice Fiscale Partita Iva Fatture Ricevute "
                                                 "Fatture Emesse"),
                                  QStringLiteral("1) Azienda 01 01234567897 01234567897 15/03/24 01/02/24"),
                                  QStringLiteral("23) Azienda 23 CF23 CF23")})
        QVERIFY2(t1.contains(atteso), qPrintable(atteso + "\n---\n" + t1));
    const QString t2 = p2.join('\n');
    QVERIFY2(t2.contains(QStringLiteral("24) Azienda 24 CF24 CF24")), qPrintable(t2));
    // Together with the two checks above this sets the page break: row 23 is on page 1 and row 24
    // on page 2 alone.
    QVERIFY(!t1.contains(QStringLiteral("24) Azienda")));
    const QString piede = QStringLiteral("Nelle ultime due colonne, la data, se presente, indica il giorno in cui la "
                                         "delega è stata attivata");
    QVERIFY(t1.contains(piede));
    QVERIFY(t2.contains(piede));
}

// C001 does have a flow, but it starts on 21 March and the clock says 20 March, so nothing is left
// to print. The answer must be the critical message and no file of either kind.
void TestElenchiDeleghe::stampaSenzaDeleghe()
{
    const StampaDiProva stampa;
    // The number's only flow starts tomorrow.
    azienda("01234567897", "Alfa", {{"DataDelega", Oggi.addDays(1)}});
    FinestraDiProva<frmGestioneSDIDelegheDettagli> f(&m_h->messaggi);
    f.apri();
    f.comando(QStringLiteral("#CMD:Stampa1"));
    f.controllo<QLineEdit>("txtNumReg")->setText("C001");
    f.controllo<QCheckBox>("chkCompleta")->setChecked(true);
    f.ok();
    QCOMPARE(m_h->messaggi.testi(), QStringList{QStringLiteral("Nessuna delega presente!")});
    QCOMPARE(m_h->messaggi.ultima().stile, int(tqSistema::vbCritical));
    QVERIFY(!QFile::exists(elenchi() + "C001.pdf"));
    QVERIFY(!QFile::exists(elenchi() + "C001.xml"));
}

// Four flows must give two rows: C001 appears once although two flows carry it, under "Studio
// Uno", which was entered before "Altro nome", and the flow with an empty number gives no row.
void TestElenchiDeleghe::numeriRegistrazione()
{
    const qint32 d = m_h->delega("01234567897", "01234567897", "Alfa");
    aggiungi(d, {{"PathCartella", "C002"}, {"NominativoInvio", "Studio Due"}});
    aggiungi(d, {{"PathCartella", "C001"}, {"NominativoInvio", "Studio Uno"}});
    aggiungi(d, {{"PathCartella", "C001"}, {"NominativoInvio", "Altro nome"}});
    aggiungi(d, {{"PathCartella", ""}, {"NominativoInvio", "Senza numero"}});
    FinestraDiProva<frmSDINumeriRegistrazioneF4> f(&m_h->messaggi);
    f.apri();
    QStringList righe = f.righe(QStringLiteral("dbgElenco"), {0, 1});
    // Sorted here so that the comparison does not depend on the order of the rows in the grid.
    righe.sort();
    QCOMPARE(righe, (QStringList{QStringLiteral("C001|Studio Uno"), QStringLiteral("C002|Studio Due")}));
}

void TestElenchiDeleghe::ricercaNumero()
{
    // F4 in a client-number field: the lookup hands back the number and its name.
    const qint32 d = m_h->delega("01234567897", "01234567897", "Alfa");
    aggiungi(d, {{"PathCartella", "C001"}, {"NominativoInvio", "Studio Uno"}});
    const qint32 c002 = aggiungi(d, {{"PathCartella", "C002"}, {"NominativoInvio", "Studio Due"}});
    QLineEdit codice;
    QLabel nome;
    FinestraDiProva<frmSDINumeriRegistrazioneF4> f(&m_h->messaggi);
    // Created but not opened, because Ricerca() below runs the window itself and comes back when
    // the choice is made.
    auto *w = f.crea();
    // Must be set up before Ricerca(), which does not return until the window is answered: the
    // zero timer fires once events are processed inside it. With w as context the call is dropped
    // if the window is gone.
    QTimer::singleShot(0, w, [&f, c002] {
        // The order matters: the row can be looked for after the window has started, and || stops
        // at the first failure, so OK is pressed with C002 really selected.
        if (!f.attendiAvvio() || !f.frame()->PosizionaRecord(c002))
            return;
        f.ok();
    });
    // A result other than zero means that a row was chosen; the two fields passed in must then
    // hold its number and its name. C002 is taken so that a lookup returning merely the lowest
    // number would fail.
    QVERIFY(f.frame()->Ricerca(1, &codice, &nome) != 0);
    QCOMPARE(codice.text(), QStringLiteral("C002"));
    QCOMPARE(nome.text(), QStringLiteral("Studio Due"));
}

PROVA_MAIN(TestElenchiDeleghe)
} // namespace tst_elenchideleghe

#include "tst_elenchideleghe.moc"
