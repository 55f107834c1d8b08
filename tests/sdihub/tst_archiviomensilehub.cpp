// The hub's monthly archive: the month lists, the month prefix of the detail
// windows, the month folder made ready, and the move of one month of
// journals with their files on the hub fixture (two months, rows of both
// directions), including what stays, refusals and a move stopped midway.
#include "support/HubDiProva.h"

#include "einvoice/support/ZipDiProva.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "sdihub/ArchivioMensileHub.h"
#include "sdihub/HubSdi.h"
#include "support/RaccoltaProve.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_archiviomensilehub {

namespace tg = tqGestioneTabelle;
namespace am = ArchivioMensileHub;

namespace {

// The third field is the year and the day of the year: 2020015 is 15 January 2020, the day given
// to its journal row. The month of a supply can thus be told from its name.
const QString FiGen = QStringLiteral("FI.01234567890.2020015.0900.001.zip");
// The outcome's name matches its supply's except for the prefix and the extension.
const QString EoGen = QStringLiteral("EO.01234567890.2020015.0900.001.xml");
const QString FoGen = QStringLiteral("FO.01234567890.2020020.1000.004.zip");
// Day 40 of 2020 is 9 February (31 + 9), so this supply lies outside January.
const QString FiFeb = QStringLiteral("FI.01234567890.2020040.0900.002.zip");
const QString PacchettoGen = QStringLiteral("IT01234567890_00001.ZIP");
const QString PacchettoFeb = QStringLiteral("IT01234567890_00002.ZIP");
const QString ZipClienteGen = QStringLiteral("IT01234567890_FO_0001.zip");

// Writes a file, creating its folders first because QFile does not make them. The file is closed,
// and so flushed, when the function returns. A failed QVERIFY leaves only this helper, with the
// test already marked as failed.
void scrivi(const QString &percorso, const QByteArray &contenuto)
{
    QDir().mkpath(QFileInfo(percorso).absolutePath());
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenuto);
}

} // namespace

// Most tests of the move start from duemesi, run CopiaMese on January 2020 and then compare three
// places: the working journals, the month's own database and the files on both sides. Each of the
// three must agree with the others after a success and after a stop.
class TestArchivioMensileHub : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void elencoMesi();
    void prefissoMese_data();
    void prefissoMese();
    void creaStruttura();
    void copiaMese();
    void secondaCopia();
    void righeUguali_data();
    void righeUguali();
    void registroCambiato();
    void flussiIncompleti_data();
    void flussiIncompleti();
    void bloccoOccupato();
    void copiaFallitaERipresa();
    void spostaFile_data();
    void spostaFile();

private:
    // January 2020: a client package sent with its supply and outcome, a
    // supply from SdI routed to a client; February: one more package; and a
    // package not yet in a supply.
    void duemesi();
    // Looks up the list entry of a month given as yyyy-mm.
    am::VoceMese mese(const QString &cartella) const;
    // Ends with a slash because subfolder and file names are appended to it directly.
    QString cartellaMese(const QString &nome) const { return HubSdi::ArchivioSdI() + nome + QLatin1Char('/'); }
    // Opens the database inside the month's folder, separate from the hub's, so the folder must
    // have been made ready first.
    std::shared_ptr<tg::Connessione> archivio(const QString &nome) const
    {
        return tg::Connessione::Apri(cartellaMese(nome) + QStringLiteral("GestioneSDI.db"));
    }
    std::unique_ptr<HubDiProva> m_h;
    // ID of the January supply from SdI, set by duemesi. It lets a test attach a further detail to
    // that supply, and has no use before duemesi has run.
    qint32 m_idGestioneFo = 0;
};

void TestArchivioMensileHub::init()
{
    m_h = std::make_unique<HubDiProva>();
}

void TestArchivioMensileHub::cleanup()
{
    m_h.reset();
}

// The list is asked as of 10 March 2020, so it reaches from January 2019 to March 2020. Its
// folders end with a slash, hence the one added for the comparison. A month outside that span
// gives a default entry.
am::VoceMese TestArchivioMensileHub::mese(const QString &cartella) const
{
    for (const am::VoceMese &v : am::ElencoMesi(QDate(2020, 3, 10), am::VoceZeroCopia))
        if (v.cartella == cartella + QLatin1Char('/'))
            return v;
    return {};
}

// Leaves 4 client rows (two of January, one of February, one without a supply), 3 supply rows (two
// of January, one of February) and 3 details, all of January. The counts expected in the tests
// follow from these.
void TestArchivioMensileHub::duemesi()
{
    const QString sdi = m_h->radiceSdiLocale();
    // January: the package, its listed files (the second one gone already), supply and outcome.
    ZipDiProva::Scrivi(sdi + QStringLiteral("StoricoDatiDaClienti/") + PacchettoGen,
                       {ZipDiProva::File(QStringLiteral("IT01234567890_A0001.xml"), "<a/>"),
                        ZipDiProva::File(QStringLiteral("IT01234567890_A0002.xml"), "<b/>")});
    scrivi(sdi + QStringLiteral("XMLDaClienti/IT01234567890_A0001.xml"), "<a/>");
    // Neither a journal row nor a package names this file, so the move must leave it where it is.
    scrivi(sdi + QStringLiteral("XMLDaClienti/IT09999999999_Z0001.xml"), "<z/>");
    scrivi(sdi + QStringLiteral("StoricoDatiVersoSdI/") + FiGen, "fornitura gennaio");
    // No journal row names the outcome, yet it has to follow its supply into the archive.
    scrivi(sdi + QStringLiteral("EsitiFlussi/") + EoGen, "<esito/>");
    // Complete by the flags the move looks at: handled towards SdI and signed. The delete mark is
    // set on purpose, to see that it does not reach the archive.
    m_h->riga(QStringLiteral("DiarioFlussiWeb"),
              {{QStringLiteral("DataOraWeb"), QDateTime(QDate(2020, 1, 15), QTime(8, 0))},
               {QStringLiteral("TipoFlussoCliente"), 2},
               {QStringLiteral("NomeFileClienteWeb"), PacchettoGen},
               {QStringLiteral("NomeFileSDIWeb"), FiGen},
               {QStringLiteral("IdentificativoFiscaleClienteWeb"), "01234567890"},
               {QStringLiteral("NumeroEmesseWeb"), 2},
               {QStringLiteral("TrattatoVersoSDI"), true},
               {QStringLiteral("FirmatoCifrato"), true},
               {QStringLiteral("FlagElimina"), true}});
    // The new row's ID is the link for the detail below. The outcome is filled in because a supply
    // without one would block the whole month.
    const qint32 idFi = m_h->riga(QStringLiteral("DiarioFlussiGestioneSDI"),
                                  {{QStringLiteral("DataOraSDI"), QDateTime(QDate(2020, 1, 15), QTime(9, 0))},
                                   {QStringLiteral("TipoFlussoSDI"), 1},
                                   {QStringLiteral("NomeFileSDI"), FiGen},
                                   {QStringLiteral("NumeroEmesse"), 2},
                                   {QStringLiteral("EsitoFlusso"), "ES01"}});
    m_h->riga(QStringLiteral("DiarioFlussiGestioneSDIDettagli"),
              {{QStringLiteral("IDDiarioFlussiGestioneSDI"), idFi},
               {QStringLiteral("NomeFileCliente"), PacchettoGen},
               {QStringLiteral("IdentificativoFiscaleCliente"), "01234567890"}});
    // January from SdI: the supply zip, one invoice routed to the client, a notification whose file is gone.
    scrivi(sdi + QStringLiteral("StoricoDatiDaSdI.zip/") + FoGen, "fornitura da sdi");
    // Only the invoice exists on disk; the notification listed among the details below has no
    // file.
    scrivi(sdi + QStringLiteral("FileFOXml/IT01234567890_B0001.xml"), "<fattura/>");
    scrivi(sdi + QStringLiteral("StoricoDatiVersoClienti/") + ZipClienteGen, "zip cliente");
    m_idGestioneFo = m_h->riga(QStringLiteral("DiarioFlussiGestioneSDI"),
                               {{QStringLiteral("DataOraSDI"), QDateTime(QDate(2020, 1, 20), QTime(10, 0))},
                                {QStringLiteral("TipoFlussoSDI"), 2},
                                {QStringLiteral("NomeFileSDI"), FoGen},
                                {QStringLiteral("NumeroRicevute"), 1},
                                {QStringLiteral("TrattatoVersoCliente"), true},
                                {QStringLiteral("FlagElimina"), true}});
    // Two details under the same header: the invoice, with an empty label, and its RC
    // notification. The move must archive both rows, though only the first has a file to carry.
    for (const auto &[originale, sigla] :
         {std::pair{"IT01234567890_B0001.xml", ""}, std::pair{"IT01234567890_B0001_RC_001.xml", "RC"}})
        m_h->riga(QStringLiteral("DiarioFlussiGestioneSDIDettagli"),
                  {{QStringLiteral("IDDiarioFlussiGestioneSDI"), m_idGestioneFo},
                   {QStringLiteral("NomeFileCliente"), ZipClienteGen},
                   {QStringLiteral("NomeFileOriginaleSDI"), QString::fromLatin1(originale)},
                   {QStringLiteral("IdentificativoFiscaleCliente"), "01234567890"},
                   {QStringLiteral("SiglaNotifica"), QString::fromLatin1(sigla)},
                   {QStringLiteral("IdentificativoSdI"), "4711"}});
    // A row towards the client, complete because it is marked as sent. It shares its supply's name
    // with the header above, which places it in January.
    m_h->riga(QStringLiteral("DiarioFlussiWeb"),
              {{QStringLiteral("DataOraWeb"), QDateTime(QDate(2020, 1, 20), QTime(10, 5))},
               {QStringLiteral("TipoFlussoCliente"), 1},
               {QStringLiteral("NomeFileClienteWeb"), ZipClienteGen},
               {QStringLiteral("NomeFileSDIWeb"), FoGen},
               {QStringLiteral("IdentificativoFiscaleClienteWeb"), "01234567890"},
               {QStringLiteral("InviatoACliente"), true}});
    // February.
    ZipDiProva::Scrivi(sdi + QStringLiteral("StoricoDatiDaClienti/") + PacchettoFeb,
                       {ZipDiProva::File(QStringLiteral("IT01234567890_A0003.xml"), "<c/>")});
    scrivi(sdi + QStringLiteral("XMLDaClienti/IT01234567890_A0003.xml"), "<c/>");
    scrivi(sdi + QStringLiteral("StoricoDatiVersoSdI/") + FiFeb, "fornitura febbraio");
    // No date is set on the February rows: only the day in the supply's name tells their month.
    m_h->riga(QStringLiteral("DiarioFlussiWeb"), {{QStringLiteral("TipoFlussoCliente"), 2},
                                                  {QStringLiteral("NomeFileClienteWeb"), PacchettoFeb},
                                                  {QStringLiteral("NomeFileSDIWeb"), FiFeb},
                                                  {QStringLiteral("TrattatoVersoSDI"), true},
                                                  {QStringLiteral("FirmatoCifrato"), true}});
    m_h->riga(QStringLiteral("DiarioFlussiGestioneSDI"), {{QStringLiteral("TipoFlussoSDI"), 1},
                                                          {QStringLiteral("NomeFileSDI"), FiFeb},
                                                          {QStringLiteral("EsitoFlusso"), "ES01"}});
    // A package not in a supply yet: in no month.
    m_h->pacchettoCliente(QStringLiteral("IT01234567890_00003.ZIP"),
                          {ZipDiProva::File(QStringLiteral("IT01234567890_A0004.xml"), "<d/>")});
    // Only January's folder is made ready; a test that moves another month has to create that one
    // itself.
    am::CreaStruttura(cartellaMese(QStringLiteral("2020-01")));
}

// The two zero entries differ only in their text, so the same checks hold for both lists.
void TestArchivioMensileHub::elencoMesi()
{
    for (const QString &zero : {am::VoceZeroCopia, am::VoceZeroSelezione}) {
        const QList<am::VoceMese> mesi = am::ElencoMesi(QDate(2020, 3, 10), zero);
        // One zero entry, the twelve months of 2019 and three of 2020.
        QCOMPARE(mesi.size(), 16);
        QCOMPARE(mesi.at(0).testo, zero);
        // An empty folder tells the zero entry apart from a real month.
        QVERIFY(mesi.at(0).cartella.isEmpty());
        QCOMPARE(mesi.at(1).testo, QStringLiteral("2019-01 (Gennaio 2019)"));
        QCOMPARE(mesi.at(1).cartella, QStringLiteral("2019-01/"));
        // First and last day use the same year and day-of-year form as the supply names, so a
        // name's date can be compared with them directly.
        QCOMPARE(mesi.at(1).primoGiorno, QStringLiteral("2019001"));
        QCOMPARE(mesi.at(1).ultimoGiorno, QStringLiteral("2019031"));
        QCOMPARE(mesi.at(12).testo, QStringLiteral("2019-12 (Dicembre 2019)"));
        QCOMPARE(mesi.at(12).ultimoGiorno, QStringLiteral("2019365"));
        QCOMPARE(mesi.at(14).testo, QStringLiteral("2020-02 (Febbraio 2020)"));
        // 31 days of January plus 1.
        QCOMPARE(mesi.at(14).primoGiorno, QStringLiteral("2020032"));
        // 31 + 29, since 2020 is a leap year.
        QCOMPARE(mesi.at(14).ultimoGiorno, QStringLiteral("2020060"));
        QCOMPARE(mesi.at(15).testo, QStringLiteral("2020-03 (Marzo 2020)"));
        // 31 + 29 + 31 = 91: the current month runs to its last day even though the list is asked
        // on the 10th.
        QCOMPARE(mesi.at(15).ultimoGiorno, QStringLiteral("2020091"));
    }
    // In the first year only its months so far.
    QCOMPARE(am::ElencoMesi(QDate(2019, 1, 1), am::VoceZeroCopia).size(), 2);
}

void TestArchivioMensileHub::prefissoMese_data()
{
    QTest::addColumn<QString>("cartella");
    QTest::addColumn<QString>("prefisso");
    // The month is read from the last folder of the path, and the trailing separator must not hide
    // it.
    QTest::newRow("gennaio") << "/srv/Tespola/ArchivioSdI/2019-01/"
                             << "Gennaio 2019 - ";
    // A network path with backslashes has to give the same result as one with slashes.
    QTest::newRow("dicembre, separatore Windows") << "\\\\HOST\\Tespola\\ArchivioSdI\\2020-12\\"
                                                  << "Dicembre 2020 - ";
    // Dashes in the folders above must not be mistaken for the one between year and month.
    QTest::newRow("cartella con trattini") << "/srv/hub-sdi/archivio-mesi/2021-07/"
                                           << "Luglio 2021 - ";
    // No folder means the current data, whose windows carry no month prefix.
    QTest::newRow("dati correnti") << ""
                                   << "";
    // The form is right but there is no month 13, so the result is empty rather than an error.
    QTest::newRow("mese impossibile") << "/srv/2020-13/"
                                      << "";
}

void TestArchivioMensileHub::prefissoMese()
{
    QFETCH(QString, cartella);
    // QTEST takes the expected value from the column of that name by itself, so it needs no
    // QFETCH.
    QTEST(am::PrefissoMese(cartella), "prefisso");
}

// A month not used by the other tests, so that the folder is missing at first and the check before
// the creation means something.
void TestArchivioMensileHub::creaStruttura()
{
    const QString c = cartellaMese(QStringLiteral("2019-05"));
    QVERIFY(!am::StrutturaEsiste(c));
    am::CreaStruttura(c);
    QVERIFY(am::StrutturaEsiste(c));
    // The list comes from the code under test, so a subfolder added there is checked here without
    // any change.
    for (const QString &s : am::SottoCartelle())
        QVERIFY2(QFileInfo(c + s).isDir(), qPrintable(s));
    const auto db = archivio(QStringLiteral("2019-05"));
    for (const char *t : {"DiarioFlussiWeb", "DiarioFlussiGestioneSDI", "DiarioFlussiGestioneSDIDettagli"})
        QVERIFY2(db->EsisteTabella(QString::fromLatin1(t)), t);
    // The archive holds the journals only; the delegation register stays in the hub.
    QVERIFY(!db->EsisteTabella(QStringLiteral("Deleghe")));
}

// The complete move of a month: what the run reports, what the archive holds, which files went and
// what stays behind.
void TestArchivioMensileHub::copiaMese()
{
    duemesi();
    // Archive IDs differ from the working ones.
    archivio(QStringLiteral("2020-01"))
        ->Esegui(QStringLiteral("INSERT INTO DiarioFlussiGestioneSDI (ID) VALUES (500)"));
    // The row is deleted again but its ID stays used, so the archive's new headers are numbered
    // above 500. Details copied with their old header ID would then point at nothing.
    archivio(QStringLiteral("2020-01"))->Esegui(QStringLiteral("DELETE FROM DiarioFlussiGestioneSDI"));
    QStringList avanzamento;
    // The progress texts are collected to check their order and their count.
    const am::EsitoCopia e =
        am::CopiaMese(m_h->hub(), mese(QStringLiteral("2020-01")), cartellaMese(QStringLiteral("2020-01")),
                      [&](const QString &t) { avanzamento << t; });
    QCOMPARE(e.righeWeb, 2);
    QCOMPARE(e.righeGestione, 2);
    // Client rows go before supplies, and the counter starts again for each table.
    QCOMPARE(avanzamento, QStringList({"1)DiarioFlussiWeb 1 di 2", "1)DiarioFlussiWeb 2 di 2",
                                       "2)DiarioFlussiGestioneSDI 1 di 2", "2)DiarioFlussiGestioneSDI 2 di 2"}));
    // The run takes the flow lock and must release it when it ends.
    QVERIFY(!HubSdi::VerificaBloccoFlussi());

    const auto a = archivio(QStringLiteral("2020-01"));
    QCOMPARE(a->Valore(QStringLiteral("SELECT count(*) FROM DiarioFlussiWeb")).toInt(), 2);
    // Both a client row and a supply row carried the delete mark in the working data; neither may
    // be marked in the archive.
    QCOMPARE(a->Valore(QStringLiteral("SELECT count(*) FROM DiarioFlussiWeb WHERE FlagElimina")).toInt(), 0);
    QCOMPARE(a->Valore(QStringLiteral("SELECT NumeroEmesseWeb FROM DiarioFlussiWeb WHERE NomeFileSDIWeb=?"), {FiGen})
                 .toInt(),
             2);
    // Date and time must come through the copy unchanged, including the hour.
    QCOMPARE(a->Valore(QStringLiteral("SELECT DataOraWeb FROM DiarioFlussiWeb WHERE NomeFileSDIWeb=?"), {FiGen})
                 .toDateTime(),
             QDateTime(QDate(2020, 1, 15), QTime(8, 0)));
    QCOMPARE(a->Valore(QStringLiteral("SELECT count(*) FROM DiarioFlussiGestioneSDI WHERE FlagElimina")).toInt(), 0);
    QCOMPARE(a->Valore(QStringLiteral("SELECT EsitoFlusso FROM DiarioFlussiGestioneSDI WHERE NomeFileSDI=?"), {FiGen})
                 .toString(),
             QStringLiteral("ES01"));
    // Details re-pointed at the archive's own header IDs.
    const qint64 idFo =
        a->Valore(QStringLiteral("SELECT ID FROM DiarioFlussiGestioneSDI WHERE NomeFileSDI=?"), {FoGen}).toLongLong();
    // Confirms that the header got a new ID; only then does the next check prove anything about
    // the details.
    QVERIFY(idFo > 500);
    // The invoice and the RC notification, both under the new header.
    QCOMPARE(a->Valore(QStringLiteral("SELECT count(*) FROM DiarioFlussiGestioneSDIDettagli WHERE "
                                      "IDDiarioFlussiGestioneSDI=? AND IdentificativoSdI='4711'"),
                       {idFo})
                 .toInt(),
             2);
    // Those two plus the single detail of the January supply to SdI.
    QCOMPARE(a->Valore(QStringLiteral("SELECT count(*) FROM DiarioFlussiGestioneSDIDettagli")).toInt(), 3);

    // Files moved, missing ones passed over, others left.
    const QString sdi = m_h->radiceSdiLocale();
    const QString arc = cartellaMese(QStringLiteral("2020-01"));
    // Seven files, found by different routes: names in the journal rows, the outcome that goes
    // with a supply, and the invoices listed inside the client's package.
    const QStringList spostati = {QStringLiteral("StoricoDatiVersoSdI/") + FiGen,
                                  QStringLiteral("StoricoDatiDaClienti/") + PacchettoGen,
                                  QStringLiteral("XMLDaClienti/IT01234567890_A0001.xml"),
                                  QStringLiteral("EsitiFlussi/") + EoGen,
                                  QStringLiteral("StoricoDatiDaSdI.zip/") + FoGen,
                                  QStringLiteral("StoricoDatiVersoClienti/") + ZipClienteGen,
                                  QStringLiteral("FileFOXml/IT01234567890_B0001.xml")};
    // Each file must be in the archive and no longer in the share: a move, not a copy.
    for (const QString &f : spostati) {
        QVERIFY2(QFileInfo(arc + f).isFile(), qPrintable(f));
        QVERIFY2(!QFileInfo::exists(sdi + f), qPrintable(f));
    }
    // Only files really moved are counted. The package's second invoice and the RC notification
    // were missing, and they neither add to the count nor stop the run.
    QCOMPARE(e.fileSpostati, spostati.size());
    QFile fornitura(arc + QStringLiteral("StoricoDatiVersoSdI/") + FiGen);
    QVERIFY(fornitura.open(QIODevice::ReadOnly));
    QCOMPARE(fornitura.readAll(), QByteArray("fornitura gennaio"));
    // The file no journal row mentions and everything that belongs to February.
    for (const QString &f :
         {QStringLiteral("XMLDaClienti/IT09999999999_Z0001.xml"),
          QStringLiteral("XMLDaClienti/IT01234567890_A0003.xml"), QStringLiteral("StoricoDatiVersoSdI/") + FiFeb,
          QStringLiteral("StoricoDatiDaClienti/") + PacchettoFeb})
        QVERIFY2(QFileInfo(sdi + f).isFile(), qPrintable(f));
    // Temporary names begin with a dot, so they are listed only with the Hidden filter.
    QVERIFY(QDir(arc).entryList({QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden).isEmpty());

    // The working data keep February and the package without a supply; no marks left.
    QCOMPARE(m_h->righeHub(QStringLiteral("DiarioFlussiWeb")), 2);
    QCOMPARE(m_h->righeHub(QStringLiteral("DiarioFlussiGestioneSDI")), 1);
    // The details go together with their headers; all three belonged to January.
    QCOMPARE(m_h->righeHub(QStringLiteral("DiarioFlussiGestioneSDIDettagli")), 0);
    // A row without a supply may hold either Null or an empty string, so both are accepted.
    QCOMPARE(m_h->valoreHub(QStringLiteral("SELECT count(*) FROM DiarioFlussiWeb WHERE NomeFileSDIWeb IS NULL OR "
                                           "NomeFileSDIWeb=''"))
                 .toInt(),
             1);
    // One supply is left, so the query needs no condition.
    QCOMPARE(m_h->valoreHub(QStringLiteral("SELECT NomeFileSDI FROM DiarioFlussiGestioneSDI")).toString(), FiFeb);
}

void TestArchivioMensileHub::secondaCopia()
{
    duemesi();
    // The entry holds just the month's text, folder and limits, so it can serve several runs.
    const am::VoceMese gennaio = mese(QStringLiteral("2020-01"));
    (void)am::CopiaMese(m_h->hub(), gennaio, cartellaMese(QStringLiteral("2020-01")));
    // Nothing new: nothing added.
    am::EsitoCopia e = am::CopiaMese(m_h->hub(), gennaio, cartellaMese(QStringLiteral("2020-01")));
    // The result counts the rows of this run alone, not what the archive already holds.
    QCOMPARE(e.righeWeb + e.righeGestione, 0);
    // A row of January arrived since: appended.
    m_h->riga(QStringLiteral("DiarioFlussiWeb"), {{QStringLiteral("TipoFlussoCliente"), 1},
                                                  {QStringLiteral("NomeFileClienteWeb"), "IT01234567890_FO_0002.zip"},
                                                  {QStringLiteral("NomeFileSDIWeb"), FoGen},
                                                  {QStringLiteral("InviatoACliente"), true}});
    // The added row has no date; the day 2020020 in its supply's name is what puts it in January.
    e = am::CopiaMese(m_h->hub(), gennaio, cartellaMese(QStringLiteral("2020-01")));
    QCOMPARE(e.righeWeb, 1);
    // The two rows of the first run plus the new one: a later run appends and does not replace.
    QCOMPARE(
        archivio(QStringLiteral("2020-01"))->Valore(QStringLiteral("SELECT count(*) FROM DiarioFlussiWeb")).toInt(), 3);
    // The current month (nothing there) moves without complaint.
    am::CreaStruttura(cartellaMese(QStringLiteral("2020-03")));
    // An empty month is a success with zero rows, not an error.
    e = am::CopiaMese(m_h->hub(), mese(QStringLiteral("2020-03")), cartellaMese(QStringLiteral("2020-03")));
    QCOMPARE(e.righeWeb + e.righeGestione, 0);
}

void TestArchivioMensileHub::righeUguali_data()
{
    QTest::addColumn<QString>("tabella");
    QTest::addColumn<AziendaDiProva::Riga>("riga");
    // Client rows expected in the archive: the two of duemesi, plus one when the extra row goes
    // into that journal.
    QTest::addColumn<int>("web");
    // Details expected in the archive: the three of duemesi, plus one when the extra row is a
    // detail.
    QTest::addColumn<int>("dettagli");
    // Same values as the client row written by duemesi, so the two differ only in their ID.
    QTest::newRow("due righe verso il cliente uguali")
        << "DiarioFlussiWeb"
        << AziendaDiProva::Riga{{"DataOraWeb", QDateTime(QDate(2020, 1, 20), QTime(10, 5))},
                                {"TipoFlussoCliente", 1},
                                {"NomeFileClienteWeb", ZipClienteGen},
                                {"NomeFileSDIWeb", FoGen},
                                {"IdentificativoFiscaleClienteWeb", "01234567890"},
                                {"InviatoACliente", true}}
        << 3 << 3;
    // The header's ID is left out because it is known only after duemesi has run; the test adds
    // it.
    QTest::newRow("due dettagli della fornitura uguali")
        << "DiarioFlussiGestioneSDIDettagli"
        << AziendaDiProva::Riga{{"NomeFileCliente", ZipClienteGen},
                                {"NomeFileOriginaleSDI", "IT01234567890_B0001.xml"},
                                {"IdentificativoFiscaleCliente", "01234567890"},
                                {"SiglaNotifica", ""},
                                {"IdentificativoSdI", "4711"}}
        << 2 << 4;
}

// Equal rows of the working journals are each archived: none is lost when
// the working rows go.
void TestArchivioMensileHub::righeUguali()
{
    QFETCH(QString, tabella);
    QFETCH(AziendaDiProva::Riga, riga);
    QFETCH(int, web);
    QFETCH(int, dettagli);
    duemesi();
    // Without the header's ID the extra detail would not belong to the January supply.
    if (tabella == QLatin1String("DiarioFlussiGestioneSDIDettagli"))
        riga.insert(QStringLiteral("IDDiarioFlussiGestioneSDI"), m_idGestioneFo);
    m_h->riga(tabella, riga);
    const am::EsitoCopia e =
        am::CopiaMese(m_h->hub(), mese(QStringLiteral("2020-01")), cartellaMese(QStringLiteral("2020-01")));
    QCOMPARE(e.righeWeb, web);
    const auto a = archivio(QStringLiteral("2020-01"));
    QCOMPARE(a->Valore(QStringLiteral("SELECT count(*) FROM DiarioFlussiWeb")).toInt(), web);
    QCOMPARE(a->Valore(QStringLiteral("SELECT count(*) FROM DiarioFlussiGestioneSDIDettagli")).toInt(), dettagli);
    // The join counts only details whose header exists in the archive and is the supply from SdI.
    // One detail belongs to the other supply, hence the total minus one: 2 of 3, or 3 of 4.
    QCOMPARE(a->Valore(QStringLiteral("SELECT count(*) FROM DiarioFlussiGestioneSDIDettagli d JOIN "
                                      "DiarioFlussiGestioneSDI g ON g.ID=d.IDDiarioFlussiGestioneSDI WHERE "
                                      "g.NomeFileSDI=?"),
                       {FoGen})
                 .toInt(),
             dettagli - 1);
    // The working rows of January are gone, the extra one included; February's and the one without
    // a supply remain.
    QCOMPARE(m_h->righeHub(QStringLiteral("DiarioFlussiWeb")), 2);
    QCOMPARE(m_h->righeHub(QStringLiteral("DiarioFlussiGestioneSDIDettagli")), 0);
}

// Another PC changes the month's journal while the files move: nothing of
// the step is committed, and a run again archives every row once.
void TestArchivioMensileHub::registroCambiato()
{
    duemesi();
    const QString arc = cartellaMese(QStringLiteral("2020-01"));
    // A connection of its own, so that the deletion comes from outside the one running the move.
    const auto altroPc = m_h->altroPcHub();
    // The progress callback is the way into the middle of the run. At the first of the two client
    // rows it deletes the second, which the run has already counted.
    const auto avanzamento = [&](const QString &testo) {
        if (testo == QLatin1String("1)DiarioFlussiWeb 1 di 2"))
            altroPc->Esegui(QStringLiteral("DELETE FROM DiarioFlussiWeb WHERE NomeFileClienteWeb=?"), {ZipClienteGen});
    };
    try {
        (void)am::CopiaMese(m_h->hub(), mese(QStringLiteral("2020-01")), arc, avanzamento);
        QFAIL("registro cambiato non segnalato");
    } catch (const Errore &e) {
        QVERIFY2(e.Descrizione().contains(QStringLiteral("cambiate durante l'archiviazione")),
                 qPrintable(e.Descrizione()));
    }
    // The lock is released after an error as well, otherwise no later run could start.
    QVERIFY(!HubSdi::VerificaBloccoFlussi());
    const auto a = archivio(QStringLiteral("2020-01"));
    // Not even the first row, whose turn had already come, is in the archive: the step is
    // committed whole or not at all.
    QCOMPARE(a->Valore(QStringLiteral("SELECT count(*) FROM DiarioFlussiWeb")).toInt(), 0);
    // For the same reason the first row is still in the working journal.
    QCOMPARE(
        m_h->valoreHub(QStringLiteral("SELECT count(*) FROM DiarioFlussiWeb WHERE NomeFileSDIWeb=?"), {FiGen}).toInt(),
        1);
    // The rows were held back but this file had already moved, and it is not brought back. The
    // next run must therefore accept that it is no longer in the share.
    QVERIFY(QFileInfo(arc + QStringLiteral("StoricoDatiVersoSdI/") + FiGen).isFile());
    const am::EsitoCopia e = am::CopiaMese(m_h->hub(), mese(QStringLiteral("2020-01")), arc);
    // One row and not two: the other PC removed the second for good.
    QCOMPARE(e.righeWeb, 1);
    QCOMPARE(e.righeGestione, 2);
    // The interrupted attempt leaves no second copy of the row.
    QCOMPARE(a->Valore(QStringLiteral("SELECT count(*) FROM DiarioFlussiWeb WHERE NomeFileSDIWeb=?"), {FiGen}).toInt(),
             1);
    QCOMPARE(a->Valore(QStringLiteral("SELECT count(*) FROM DiarioFlussiGestioneSDIDettagli")).toInt(), 3);
}

void TestArchivioMensileHub::flussiIncompleti_data()
{
    QTest::addColumn<QString>("tabella");
    QTest::addColumn<AziendaDiProva::Riga>("riga");
    // The name the error must mention: the client's file for client rows, the supply for the
    // others.
    QTest::addColumn<QString>("nome");
    // Day 25 of 2020, so the added rows fall in January.
    const QString fi = QStringLiteral("FI.01234567890.2020025.0900.009.zip");
    const QString fo = QStringLiteral("FO.01234567890.2020025.0900.010.zip");
    // Handled but not signed and encrypted: one flag out of two is not enough to count as
    // delivered.
    QTest::newRow("pacchetto non consegnato") << "DiarioFlussiWeb"
                                              << AziendaDiProva::Riga{{"TipoFlussoCliente", 2},
                                                                      {"NomeFileClienteWeb", "IT01234567890_00009.ZIP"},
                                                                      {"NomeFileSDIWeb", fi},
                                                                      {"TrattatoVersoSDI", true},
                                                                      {"FirmatoCifrato", false}}
                                              << "IT01234567890_00009.ZIP";
    QTest::newRow("fornitura senza esito (Null)")
        << "DiarioFlussiGestioneSDI" << AziendaDiProva::Riga{{"TipoFlussoSDI", 1}, {"NomeFileSDI", fi}} << fi;
    // An empty outcome blocks the month just like a Null one.
    QTest::newRow("fornitura senza esito (vuoto)")
        << "DiarioFlussiGestioneSDI"
        << AziendaDiProva::Riga{{"TipoFlussoSDI", 1}, {"NomeFileSDI", fi}, {"EsitoFlusso", ""}} << fi;
    QTest::newRow("fornitura da SdI non smistata")
        << "DiarioFlussiGestioneSDI"
        << AziendaDiProva::Riga{{"TipoFlussoSDI", 2}, {"NomeFileSDI", fo}, {"TrattatoVersoCliente", false}} << fo;
    QTest::newRow("file per il cliente non inviato")
        << "DiarioFlussiWeb"
        << AziendaDiProva::Riga{{"TipoFlussoCliente", 1},
                                {"NomeFileClienteWeb", "IT01234567890_FO_0009.zip"},
                                {"NomeFileSDIWeb", fo},
                                {"InviatoACliente", false}}
        << "IT01234567890_FO_0009.zip";
    // The row goes towards SdI, but its copy for the client is still due: asked for and not yet
    // sent.
    QTest::newRow("copia di fattura emessa non inviata")
        << "DiarioFlussiWeb"
        << AziendaDiProva::Riga{{"TipoFlussoCliente", 2},
                                {"NomeFileClienteWeb", "IT01234567890_CP_0001.zip"},
                                {"NomeFileSDIWeb", fo},
                                {"FEVersoCliente", true},
                                {"FEInviatoCliente", false}}
        << "IT01234567890_CP_0001.zip";
}

// One unfinished flow stops the whole month. The refusal comes before anything is moved, so rows,
// files and archive must be as they were.
void TestArchivioMensileHub::flussiIncompleti()
{
    QFETCH(QString, tabella);
    QFETCH(AziendaDiProva::Riga, riga);
    QFETCH(QString, nome);
    // All the January rows written here are complete, so the added one is the only one the message
    // can count.
    duemesi();
    m_h->riga(tabella, riga);
    // Taken after the extra row was stored, so the check below covers that row too.
    const int web = m_h->righeHub(QStringLiteral("DiarioFlussiWeb"));
    try {
        (void)am::CopiaMese(m_h->hub(), mese(QStringLiteral("2020-01")), cartellaMese(QStringLiteral("2020-01")));
        QFAIL("mese con flussi non conclusi archiviato");
    } catch (const Errore &e) {
        // The message gives the number of unfinished flows first, then names them.
        QVERIFY2(e.Descrizione().startsWith(QStringLiteral("Il mese contiene 1 flussi non conclusi:")),
                 qPrintable(e.Descrizione()));
        QVERIFY2(e.Descrizione().contains(nome), qPrintable(e.Descrizione()));
    }
    QCOMPARE(m_h->righeHub(QStringLiteral("DiarioFlussiWeb")), web);
    QVERIFY(QFileInfo(m_h->radiceSdiLocale() + QStringLiteral("StoricoDatiVersoSdI/") + FiGen).isFile());
    QCOMPARE(
        archivio(QStringLiteral("2020-01"))->Valore(QStringLiteral("SELECT count(*) FROM DiarioFlussiWeb")).toInt(), 0);
    // A refused run must not keep the flow lock.
    QVERIFY(!HubSdi::VerificaBloccoFlussi());
}

void TestArchivioMensileHub::bloccoOccupato()
{
    duemesi();
    // Takes the lock on behalf of another operation; the result is true because nobody holds it
    // yet.
    QVERIFY(HubSdi::ImpostaBloccoFlussi(QStringLiteral("Trasferimento")));
    try {
        (void)am::CopiaMese(m_h->hub(), mese(QStringLiteral("2020-01")), cartellaMese(QStringLiteral("2020-01")));
        QFAIL("archiviazione con il blocco altrui");
    } catch (const Errore &e) {
        // The user reads the lock's own text, which the lock supplies itself.
        QCOMPARE(e.Descrizione(), HubSdi::TestoBloccoFlussi());
    }
    QVERIFY(HubSdi::VerificaBloccoFlussi()); // not ours: left
    // All four client rows, so nothing was archived without the lock.
    QCOMPARE(m_h->righeHub(QStringLiteral("DiarioFlussiWeb")), 4);
}

// The first client row is archived and the second fails on its file. Unlike a journal changed by
// another PC, this failure keeps the work already finished, and a new run takes up the rest.
void TestArchivioMensileHub::copiaFallitaERipresa()
{
    duemesi();
    const QString arc = cartellaMese(QStringLiteral("2020-01"));
    // The supply zip from SdI cannot be written in the archive: a folder holds its name.
    QVERIFY(QDir().mkpath(arc + QStringLiteral("StoricoDatiDaSdI.zip/") + FoGen + QStringLiteral("/x")));
    try {
        (void)am::CopiaMese(m_h->hub(), mese(QStringLiteral("2020-01")), arc);
        QFAIL("copia non riuscita non segnalata");
    } catch (const Errore &e) {
        // The error names the file that could not be written, so the user knows what to clear
        // away.
        QVERIFY2(e.Descrizione().contains(FoGen), qPrintable(e.Descrizione()));
    }
    QVERIFY(!HubSdi::VerificaBloccoFlussi());
    // The first row went; the row of the failed file is untouched, its file still in the share.
    QCOMPARE(
        m_h->valoreHub(QStringLiteral("SELECT count(*) FROM DiarioFlussiWeb WHERE NomeFileSDIWeb=?"), {FoGen}).toInt(),
        1);
    // Already archived and removed from the working journal before the failure.
    QCOMPARE(
        m_h->valoreHub(QStringLiteral("SELECT count(*) FROM DiarioFlussiWeb WHERE NomeFileSDIWeb=?"), {FiGen}).toInt(),
        0);
    // The source must survive a failed move, since the archive has no good copy of it.
    QVERIFY(QFileInfo(m_h->radiceSdiLocale() + QStringLiteral("StoricoDatiDaSdI.zip/") + FoGen).isFile());
    // Run again once the way is free: every row once in the archive.
    QVERIFY(QDir(arc + QStringLiteral("StoricoDatiDaSdI.zip/") + FoGen).removeRecursively());
    // As if the stopped run had written its archive row before stopping.
    const auto a = archivio(QStringLiteral("2020-01"));
    // Equal to the row still waiting in the working journal, which is the state left when a run
    // stops after writing the archive and before deleting the original.
    a->Esegui(QStringLiteral("INSERT INTO DiarioFlussiWeb (DataOraWeb, TipoFlussoCliente, NomeFileClienteWeb, "
                             "NomeFileSDIWeb, IdentificativoFiscaleClienteWeb, InviatoACliente) VALUES (?, 1, ?, ?, "
                             "'01234567890', 1)"),
              {QDateTime(QDate(2020, 1, 20), QTime(10, 5)), ZipClienteGen, FoGen});
    (void)am::CopiaMese(m_h->hub(), mese(QStringLiteral("2020-01")), arc);
    // The supply to SdI from the first run and the row inserted above. The second run has to
    // recognise that row as already archived; adding it again would give 3.
    QCOMPARE(a->Valore(QStringLiteral("SELECT count(*) FROM DiarioFlussiWeb")).toInt(), 2);
    QCOMPARE(a->Valore(QStringLiteral("SELECT count(*) FROM DiarioFlussiGestioneSDI")).toInt(), 2);
    QVERIFY(QFileInfo(arc + QStringLiteral("StoricoDatiDaSdI.zip/") + FoGen).isFile());
}

void TestArchivioMensileHub::spostaFile_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("stesso file system") << "stesso";
    QTest::newRow("altro file system: copia verificata") << "altro";
    QTest::newRow("sostituisce il file archiviato") << "sostituisce";
    QTest::newRow("file assente: passato oltre") << "assente";
    QTest::newRow("collegamento: rifiutato") << "collegamento";
    QTest::newRow("nome con cartella: passato oltre") << "cartella";
}

// Calls SpostaFile alone, outside a month's move. It has three possible results: true when the
// file was moved, false when it was passed over, and an Errore when it is refused.
void TestArchivioMensileHub::spostaFile()
{
    QFETCH(QString, caso);
    const QString origine = m_h->cartelle.radice() + QStringLiteral("origine/");
    QString destinazione = m_h->cartelle.radice() + QStringLiteral("archivio/");
    // Declared outside the branch because QTemporaryDir deletes its folder when destroyed, and the
    // checks at the end still need it.
    std::unique_ptr<QTemporaryDir> altro;
    if (caso == QLatin1String("altro")) {
        // On Linux this is normally a file system in memory, separate from the one of the test
        // folders. A plain rename cannot cross between the two, so the file has to be copied and
        // then removed.
        altro = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/velmorasti-XXXXXX"));
        // Where that path does not exist the case is skipped, not failed.
        if (!altro->isValid())
            QSKIP("nessun secondo file system disponibile");
        destinazione = altro->path() + QStringLiteral("/archivio/");
    }
    QDir().mkpath(origine);
    QDir().mkpath(destinazione);
    QString nome = QStringLiteral("IT01234567890_A0001.xml");
    const QByteArray contenuto(100000, 'f');
    if (caso != QLatin1String("assente"))
        scrivi(origine + nome, contenuto);
    // An older file of the same name, with other content and length, to be replaced by the new
    // one.
    if (caso == QLatin1String("sostituisce"))
        scrivi(destinazione + nome, "vecchio");
    if (caso == QLatin1String("collegamento")) {
        // The link points to an existing regular file, so the refusal is due to the link itself
        // and not to a missing target.
        QVERIFY(QFile::link(origine + nome, origine + QStringLiteral("link.xml")));
        nome = QStringLiteral("link.xml");
    }
    // The path leads back to the real file in the source folder. It exists, so passing it over is
    // due to the folder in the name and not to absence.
    if (caso == QLatin1String("cartella"))
        nome = QStringLiteral("../origine/") + nome;
    bool spostato = false;
    try {
        spostato = am::SpostaFile(nome, origine, destinazione);
        // Reaching this line with the link means that it was not refused.
        QVERIFY(caso != QLatin1String("collegamento"));
    } catch (const Errore &e) {
        // An error in any of the other cases fails the test here.
        QCOMPARE(caso, QStringLiteral("collegamento"));
        QVERIFY2(e.Descrizione().contains(QStringLiteral("non è un file regolare")), qPrintable(e.Descrizione()));
        // The refusal leaves the link in place and writes nothing in the archive.
        QVERIFY(QFileInfo(origine + nome).isSymLink());
        QVERIFY(!QFileInfo::exists(destinazione + nome));
        return;
    }
    // The three cases that move a file; the absent file and the name with a folder must give
    // false.
    const bool atteso =
        caso == QLatin1String("stesso") || caso == QLatin1String("altro") || caso == QLatin1String("sostituisce");
    QCOMPARE(spostato, atteso);
    if (!atteso) {
        // Nothing was put in the destination in these two cases, which began with an empty one.
        QVERIFY(QDir(destinazione).isEmpty());
        return;
    }
    QVERIFY(!QFileInfo::exists(origine + nome));
    QFile f(destinazione + nome);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Comparing all 100000 bytes shows both a complete copy across file systems and the
    // replacement of the old content.
    QCOMPARE(f.readAll(), contenuto);
    // The file must be alone in the folder: hidden names are listed too, so a temporary file left
    // behind would show up.
    QCOMPARE(QDir(destinazione).entryList(QDir::Files | QDir::Hidden), QStringList{nome});
}

PROVA_MAIN(TestArchivioMensileHub)
} // namespace tst_archiviomensilehub

#include "tst_archiviomensilehub.moc"
