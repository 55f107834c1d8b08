// The clients-to-SdI run on the hub fixture with real zips and the real
// openssl: supply names and the control file byte for byte; a run over
// delegated, test and skipped packages through the window (delivered files
// decrypted and verified back to the supply); packages left waiting with
// their reason; names already taken; a failing signature.
#include "support/FinestraDiProva.h"
#include "support/HubDiProva.h"

#include "einvoice/support/CertificatiDiProva.h"
#include "einvoice/support/FattureDiProva.h"
#include "einvoice/support/ZipDiProva.h"

#include "common/Errore.h"
#include "common/Impostazioni.h"
#include "common/Orologio.h"
#include "common/tqSistema.h"
#include "einvoice/mCifraFirma.h"
#include "framework/tqExplorerBar.h"
#include "sdihub/AcquisizioneClienti.h"
#include "sdihub/CartelleScambio.h"
#include "sdihub/HubSdi.h"
#include "sdihub/frmGestioneSDIAcquisizioneClienti.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_acquisizioneclienti {

namespace ac = AcquisizioneClienti;

namespace {

// Fixes what goes into names: 1 March 2019 is day 31 + 28 + 1 = 60, giving 2019060, and the time
// gives 0905. The seconds don't enter the name, but they do show in the control file's creation
// time.
const QDateTime Adesso(QDate(2019, 3, 1), QTime(9, 5, 7));
const QString Alfa = QStringLiteral("01234567897");
// The start of every supply name at that moment: FI, the hub's node, year and day of the year,
// hours and minutes. The three digits of the supply follow.
const QString Prefisso = QStringLiteral("FI.01234567890.2019060.0905.");

// An invoice of Alfa to a customer, as its file's bytes.
QByteArray fattura(const QString &numero, const QString &cedente = Alfa)
{
    FattureDiProva::Fattura f;
    f.numero = numero;
    f.partitaIvaCedente = cedente;
    return FattureDiProva::Byte(f);
}

// The package letter keeps file names apart between packages: fatture("A", 5) gives
// IT01234567897_A1.xml to IT01234567897_A5.xml, holding invoices numbered 1 to 5.
QList<ZipDiProva::Voce> fatture(const QString &pacchetto, int quante, const QString &cedente = Alfa)
{
    QList<ZipDiProva::Voce> voci;
    for (int i = 1; i <= quante; ++i)
        voci << ZipDiProva::File(QStringLiteral("IT%1_%2%3.xml").arg(cedente, pacchetto).arg(i),
                                 fattura(QString::number(i), cedente));
    return voci;
}

// A file that can't be opened reads as empty, so the tests check separately that a file exists
// wherever that matters.
QByteArray leggi(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each test, and each row of a data-driven one, gets a new hub, certificates and a fixed clock
// from init(), and gives them back in cleanup(). Most tests call the run directly through
// esegui(), so its result and its exceptions reach them; corsa() and the lock test go through the
// window to cover its page and messages too.
class TestAcquisizioneClienti : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void nomi_data();
    void nomi();
    void fileQuadratura();
    void corsa();
    void provaMinuscola();
    void inAttesa_data();
    void inAttesa();
    void pacchettoCollegamento();
    void nomeOccupato();
    void giaInFornitura();
    void firmaFallita();
    void copiaFallita();
    void bloccoEScambioIrraggiungibile();

private:
    // A delegation of the client with one flow (fields by name) in force.
    qint32 delega(const QString &cf, const AziendaDiProva::Riga &flusso = {})
    {
        // Tax code and VAT number are the same here, and the delegation starts on 1 January 2019,
        // before the fixed date, so it is in force unless a field given by the caller says
        // otherwise.
        const qint32 d = m_h->delega(cf, cf, QStringLiteral("Azienda ") + cf);
        AziendaDiProva::Riga r{{"DataDelega", QDate(2019, 1, 1)},
                               {"PathCartella", "C001"},
                               {"TipoFlussoMittente", 1},
                               {"TipoFlussoDestinatario", 2}};
        // The caller's fields are applied last: they replace a default, such as
        // TipoFlussoMittente, or add a field that has none, such as ScadenzaDelega.
        for (auto i = flusso.cbegin(); i != flusso.cend(); ++i)
            r.insert(i.key(), i.value());
        m_h->flusso(d, r);
        return d;
    }
    QString attesa(const QString &nome) const { return m_h->radiceSdiLocale() + "TempDatiDaClienti/" + nome; }
    ac::Risultato esegui() const
    {
        // Preparation and validity use the same fixed moment, so names and expiry checks agree. No
        // window stands between, so an Errore goes straight to the test.
        return ac::Esegui(m_h->hub(), ac::Prepara(Adesso, HubDiProva::Nodo), Adesso.date());
    }

    std::unique_ptr<HubDiProva> m_h;
};

void TestAcquisizioneClienti::init()
{
    m_h = std::make_unique<HubDiProva>();
    // On failure certificati() still holds the object that failed, so the message can carry the
    // cause given by openssl.
    QVERIFY2(m_h->creaCertificati(), qPrintable(m_h->certificati()->Errore()));
    // Makes the window's own run produce names that start with Prefisso. The rows written by
    // pacchettoCliente() still take the real time unless a date is passed.
    Orologio::Imposta([] { return Adesso; });
}

// Runs after a failed test as well, which is why the clock and the default locale, changed for the
// whole process, are put back here and not at the end of the tests that change them.
void TestAcquisizioneClienti::cleanup()
{
    Orologio::Imposta({});
    QLocale::setDefault(QLocale::c());
    m_h.reset();
}

void TestAcquisizioneClienti::nomi_data()
{
    QTest::addColumn<QDateTime>("adesso");
    QTest::addColumn<int>("contatore");
    QTest::addColumn<bool>("prova");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("creazione");
    // A leap year, so the last day is number 366, and a time whose hour and minutes need no
    // padding.
    const QDateTime fineAnno(QDate(2020, 12, 31), QTime(23, 59, 0));
    QTest::newRow("1 marzo, primo") << Adesso << 1 << false << "FI.01234567890.2019060.0905.001"
                                    << "2019-03-01T09:05:07";
    // A test supply is numbered from 900 but shares the counter with the others: counter 2 gives
    // 900 + 2 - 1 = 901, and counter 7 in the next row gives 906.
    QTest::newRow("secondo, di prova") << Adesso << 2 << true << "FI.01234567890.2019060.0905.901"
                                       << "2019-03-01T09:05:07";
    QTest::newRow("settimo, di prova") << Adesso << 7 << true << "FI.01234567890.2019060.0905.906"
                                       << "2019-03-01T09:05:07";
    // The number keeps three digits, so counter 1000 wraps round to 000 instead of growing to
    // four.
    QTest::newRow("millesimo") << Adesso << 1000 << false << "FI.01234567890.2019060.0905.000"
                               << "2019-03-01T09:05:07";
    QTest::newRow("31 dicembre bisestile") << fineAnno << 3 << false << "FI.01234567890.2020366.2359.003"
                                           << "2020-12-31T23:59:00";
}

void TestAcquisizioneClienti::nomi()
{
    QFETCH(QDateTime, adesso);
    QFETCH(int, contatore);
    QFETCH(bool, prova);
    QFETCH(QString, nome);
    QFETCH(QString, creazione);
    // A locale whose time separator is "." changes nothing.
    QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));
    const ac::Preparazione p = ac::Prepara(adesso, HubDiProva::Nodo);
    QCOMPARE(p.prefisso + ac::Progressivo(contatore, prova), nome);
    QCOMPARE(p.dataOraCreazione, creazione);
    // The outcome file's name is the supply's with FI replaced by EO and .xml added after dropping
    // .zip: EO.01234567890.2019060.0905.001.xml for the first row. mid(3) skips "FI.".
    QCOMPARE(ac::NomeEsito(nome + ".zip"), QStringLiteral("EO.") + nome.mid(3) + QStringLiteral(".xml"));
}

void TestAcquisizioneClienti::fileQuadratura()
{
    // Compared as bytes, so the CRLF ends, the last one included, are part of the contract. The
    // name is passed without its extension and .zip is added inside; the number counts the
    // invoices and not the control file itself.
    QCOMPARE(ac::FileQuadratura(HubDiProva::Nodo, QStringLiteral("2019-03-01T09:05:07"), Prefisso + "001", 5),
             QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                        "<ns2:FileQuadraturaFTP xmlns:ns2=\"http://www.fatturapa.gov.it/sdi/ftp/v2.0\" "
                        "versione=\"2.0\">\r\n"
                        "<IdentificativoNodo>01234567890</IdentificativoNodo>\r\n"
                        "<DataOraCreazione>2019-03-01T09:05:07</DataOraCreazione>\r\n"
                        "<NomeSupporto>FI.01234567890.2019060.0905.001.zip</NomeSupporto>\r\n"
                        "<NumeroFile>\r\n"
                        "<File>\r\n"
                        "<Tipo>FA</Tipo>\r\n"
                        "<Numero>5</Numero>\r\n"
                        "</File>\r\n"
                        "</NumeroFile>\r\n"
                        "</ns2:FileQuadraturaFTP>\r\n"));
}

void TestAcquisizioneClienti::corsa()
{
    // Four delegations, of which the first alone lets a package through on 1 March: the second is
    // suspended, the third expired the day before, and the fourth has sender and destination flow
    // types swapped.
    delega(Alfa);
    delega(QStringLiteral("09876543217"), {{"Sospensione", true}});
    delega(QStringLiteral("11111111115"), {{"ScadenzaDelega", QDate(2019, 2, 28)}});
    delega(QStringLiteral("RSSMRA80A01H501U"), {{"TipoFlussoMittente", 2}, {"TipoFlussoDestinatario", 1}});
    // Packages that can go and packages that must wait are mixed in this order so that the
    // numbering can be checked: the waiting ones must not use up a number.
    const qint32 primo = m_h->pacchettoCliente(QStringLiteral("IT01234567897_00001.ZIP"), fatture("A", 5));
    const qint32 sospeso =
        m_h->pacchettoCliente("IT09876543217_00001.ZIP", fatture("B", 1, QStringLiteral("09876543217")));
    // The suffix _TEST in capitals sends a package to the test folder and into the 900 range.
    const qint32 prova = m_h->pacchettoCliente(QStringLiteral("IT01234567897_00002.ZIP_TEST"), fatture("T", 1));
    const qint32 senzaFile = m_h->pacchettoCliente(QStringLiteral("IT01234567897_00009.ZIP"), fatture("M", 1));
    // The row stays while its file is gone, which makes the case of a package announced but
    // missing.
    QFile::remove(attesa(QStringLiteral("IT01234567897_00009.ZIP")));
    const qint32 copia = m_h->copiaFatturaEmessa(QStringLiteral("01234567897.001.IT01234567897_1.zip"), Alfa);
    const qint32 terzo = m_h->pacchettoCliente(QStringLiteral("IT01234567897_00003.ZIP"), fatture("C", 2));
    const qint32 scaduto =
        m_h->pacchettoCliente("IT11111111115_00001.ZIP", fatture("D", 1, QStringLiteral("11111111115")));
    const qint32 versoClienti = m_h->pacchettoCliente("ITRSSMRA80A01H501U_1.ZIP", fatture("E", 1));

    // The page is a template read by the window, so it has to be in place before the window opens.
    m_h->copiaPagine({QStringLiteral("mnuGestioneSDIAcquisizioneClienti.HTM")});
    FinestraDiProva<frmGestioneSDIAcquisizioneClienti> f(&m_h->messaggi);
    f.apri();
    QCOMPARE(f.messaggiAvvio(), QStringList());
    QCOMPARE(f.frame()->Visualizza(), 2);
    // The page lists every waiting row, kind E too, each skipped one with its reason.
    const QString pagina = QString::fromUtf8(leggi(frmGestioneSDIAcquisizioneClienti::FilePagina()));
    QVERIFY2(pagina.startsWith(QStringLiteral("File da elaborare:<BR>\r\nIT01234567897_00001.ZIP<BR>\r\n")),
             qPrintable(pagina));
    // The accepted test package is followed directly by the line break, while the others go on
    // with a bracket and their reason.
    for (const QString &n : {QStringLiteral("IT01234567897_00002.ZIP_TEST<BR>"),
                             QStringLiteral("IT09876543217_00001.ZIP (") + ac::MotivoSenzaDelega,
                             QStringLiteral("IT01234567897_00009.ZIP (") + ac::MotivoFileAssente,
                             QStringLiteral("01234567897.001.IT01234567897_1.zip (") + ac::MotivoCopiaFattura})
        QVERIFY2(pagina.contains(n), qPrintable(n));

    f.ok();
    QCOMPARE(m_h->messaggi.testi(), QStringList());
    // The run must let go of the flow lock when it ends, or the next transfer would find it taken.
    QVERIFY(!HubSdi::VerificaBloccoFlussi());

    // Delivered: 001 and 003 to SdI, 901 to SdI's test folder, as ".zip"
    // holding the encrypted bytes; the history keeps the plain zip.
    const QString locale = m_h->radiceSdiLocale() + "DatiVersoSdI/";
    const QString scambio = m_h->radiceScambio();
    // Beside them, the hub's mark of SdI's folders.
    QCOMPARE(QDir(scambio + "DatiVersoSdI").entryList(QDir::Files | QDir::Hidden),
             (QStringList{CartelleScambio::FileSegno, Prefisso + "001.zip", Prefisso + "003.zip"}));
    QCOMPARE(QDir(scambio + "DatiVersoSdITest").entryList(QDir::Files | QDir::Hidden),
             (QStringList{CartelleScambio::FileSegno, Prefisso + "901.zip"}));
    // The order is that of the packages: counters 1, 2 and 3 become 001, 901 and 003. The
    // suspended package between the first two has not taken number 2.
    for (const QString &nnn : {QStringLiteral("001"), QStringLiteral("901"), QStringLiteral("003")}) {
        const QString zip = Prefisso + nnn + ".zip";
        const QString consegnato = scambio + (nnn == "901" ? "DatiVersoSdITest/" : "DatiVersoSdI/") + zip;
        // The local folder keeps the signed and encrypted file under its long name, and the
        // delivered file has the same bytes under the plain .zip name. The listings above have
        // already shown that the delivered files are there.
        QCOMPARE(leggi(consegnato), leggi(locale + zip + ".p7m.enc"));
        // Decrypted with the test key and verified against the test CA, it is the supply.
        QTemporaryDir verifica;
        const QString c = verifica.path() + "/";
        // Gets its long extension back because the decrypting and verifying functions work from
        // the file name.
        QVERIFY(QFile::copy(consegnato, c + zip + ".p7m.enc"));
        // Set again so that the check uses the fixture's keys whatever the run has left in the
        // setting.
        Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, mCifraFirma::ImpostazioneCartellaCertificati,
                                  m_h->certificati()->Cartella());
        // Decrypting has to come first: verification works on the signed file that it leaves in
        // the folder, and produces the zip compared below.
        QVERIFY2(mCifraFirma::DecifraFile(zip + ".p7m.enc", c, true).riuscito, qPrintable(mCifraFirma::UltimoErrore()));
        QVERIFY2(mCifraFirma::VerificaFile(zip + ".p7m.enc", c, true).riuscito,
                 qPrintable(mCifraFirma::UltimoErrore()));
        QCOMPARE(leggi(c + zip), leggi(m_h->radiceSdiLocale() + "StoricoDatiVersoSdI/" + zip));
    }
    // The first: five invoices and the control file, whose Numero is 5.
    const QString primoZip = m_h->radiceSdiLocale() + "StoricoDatiVersoSdI/" + Prefisso + "001.zip";
    // Sorted because the order of entries in a zip is not part of the check. Six entries are the
    // five invoices plus the control file.
    QStringList voci = tqSistema::VociZip(primoZip);
    voci.sort();
    QCOMPARE(voci.size(), 6);
    QVERIFY(voci.contains(Prefisso + "001.xml"));
    QTemporaryDir estratti;
    tqSistema::EstraiZip(estratti.path(), primoZip, Prefisso + "001.xml");
    // The expected bytes come from the function whose exact output fileQuadratura() has already
    // pinned down, so what is tested here is the name, the time and the count handed to it.
    QCOMPARE(leggi(estratti.path() + "/" + Prefisso + "001.xml"),
             ac::FileQuadratura(HubDiProva::Nodo, "2019-03-01T09:05:07", Prefisso + "001", 5));

    // Journalled: a supply and a detail per package, the package rows marked, the packages gone.
    QCOMPARE(m_h->valoreHub("SELECT group_concat(NomeFileSDI, ',') FROM (SELECT NomeFileSDI FROM "
                            "DiarioFlussiGestioneSDI WHERE TipoFlussoSDI = 1 AND TrattatoVersoCliente = 0 ORDER BY ID)")
                 .toString(),
             QStringList({Prefisso + "001.zip", Prefisso + "901.zip", Prefisso + "003.zip"}).join(','));
    // The join reaches each detail through its supply, so a detail without a valid supply would be
    // missing from the list. The identifier is the client's, also for the test package.
    QCOMPARE(m_h->valoreHub("SELECT group_concat(NomeFileCliente || '/' || IdentificativoFiscaleCliente, ',') FROM "
                            "(SELECT d.NomeFileCliente, d.IdentificativoFiscaleCliente FROM "
                            "DiarioFlussiGestioneSDIDettagli d JOIN DiarioFlussiGestioneSDI s ON "
                            "s.ID = d.IDDiarioFlussiGestioneSDI ORDER BY d.ID)")
                 .toString(),
             QStringLiteral("IT01234567897_00001.ZIP/01234567897,IT01234567897_00002.ZIP_TEST/01234567897,"
                            "IT01234567897_00003.ZIP/01234567897"));
    // Two flags and a name joined into one string, so "11FI...001.zip" proves in one comparison
    // that the row is marked handled and signed and names its own supply.
    for (const auto &[id, nnn] : {std::pair{primo, "001"}, std::pair{prova, "901"}, std::pair{terzo, "003"}}) {
        QCOMPARE(m_h->valoreHub("SELECT TrattatoVersoSDI || FirmatoCifrato || NomeFileSDIWeb FROM DiarioFlussiWeb "
                                "WHERE ID = ?",
                                {id})
                     .toString(),
                 QStringLiteral("11") + Prefisso + nnn + ".zip");
    }
    for (const char *n : {"IT01234567897_00001.ZIP", "IT01234567897_00002.ZIP_TEST", "IT01234567897_00003.ZIP"})
        QVERIFY(!QFile::exists(attesa(QString::fromLatin1(n))));
    // The invoices are unpacked into a common folder, for test packages too: A5 is the last of the
    // first package, T1 the one of the test package.
    QVERIFY(QFile::exists(m_h->radiceSdiLocale() + "XMLDaClienti/IT01234567897_A5.xml"));
    QVERIFY(QFile::exists(m_h->radiceSdiLocale() + "XMLDaClienti/IT01234567897_T1.xml"));

    // Untouched: the suspended, expired, towards-client-only, missing-file and kind-E rows.
    for (qint32 id : {sospeso, senzaFile, copia, scaduto, versoClienti})
        QCOMPARE(m_h->valoreHub("SELECT TrattatoVersoSDI || FirmatoCifrato || ifnull(NomeFileSDIWeb, '') FROM "
                                "DiarioFlussiWeb WHERE ID = ?",
                                {id})
                     .toString(),
                 QStringLiteral("00"));
    // A skipped package must keep its file, since it will be tried again at the next run.
    QVERIFY(QFile::exists(attesa("IT09876543217_00001.ZIP")));
    // The page now tells what was sent and what still waits.
    const QString dopo = QString::fromUtf8(leggi(frmGestioneSDIAcquisizioneClienti::FilePagina()));
    // The page is rewritten after the run. The last supply must be named, and the first package
    // must no longer appear among the waiting ones.
    QVERIFY2(dopo.contains(Prefisso + "003.zip") && !dopo.contains("IT01234567897_00001.ZIP"), qPrintable(dopo));
}

void TestAcquisizioneClienti::provaMinuscola()
{
    // Without the signing setting, the working share's CERTS folder is used.
    Impostazioni::Elimina(Impostazioni::ChiaveProgramma, mCifraFirma::ImpostazioneCartellaCertificati);
    delega(Alfa);
    // The suffix is case sensitive: with _test in small letters the package counts as a normal
    // one, so it gets 001 and goes to DatiVersoSdI, not 901 and the test folder.
    m_h->pacchettoCliente(QStringLiteral("IT01234567897_00001.ZIP_test"), fatture("A", 1));
    const ac::Risultato r = esegui();
    QCOMPARE(r.forniture, QStringList{Prefisso + "001"});
    QVERIFY(QFile::exists(m_h->radiceScambio() + "DatiVersoSdI/" + Prefisso + "001.zip"));
    // The fallback folder must not be left behind in the setting: it is still empty after the run.
    QCOMPARE(mCifraFirma::CartellaCertificati(), QString());
}

// A package that cannot be taken waits, untouched, with its reason.
void TestAcquisizioneClienti::inAttesa_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QStringList>("voci"); // entry names; "link:" a symbolic link
    QTest::addColumn<QString>("cedente");
    QTest::addColumn<QString>("motivo"); // a part of it
    // The one valid entry, used where the fault lies elsewhere: in the package name or in the
    // invoice's supplier.
    const QStringList una{QStringLiteral("IT01234567897_A1.xml")};
    // Without the underscore there is no mark of where the client's identifier ends in the package
    // name.
    QTest::newRow("nome senza _") << "IT01234567897.ZIP" << una << Alfa << "manca \"_\"";
    // Entries must lie at the top of the zip. A subfolder is refused like the parent folder in the
    // next row, even though the file name itself is valid.
    QTest::newRow("voce in una cartella")
        << "IT01234567897_1.ZIP" << QStringList{"sub/IT01234567897_A1.xml"} << Alfa << "voce non ammessa";
    QTest::newRow("voce ..") << "IT01234567897_1.ZIP" << QStringList{"../IT01234567897_A1.xml"} << Alfa
                             << "voce non ammessa";
    QTest::newRow("collegamento") << "IT01234567897_1.ZIP" << QStringList{"link:IT01234567897_A1.xml"} << Alfa
                                  << "non estraibile";
    // The file name carries the delegating company's number, but the invoice inside was issued by
    // another one. The content decides, not the name.
    QTest::newRow("fattura di un'altra azienda") << "IT01234567897_1.ZIP" << una << "09876543217"
                                                 << "non riguarda l'azienda delegante";
    QTest::newRow("non è una fattura") << "IT01234567897_1.ZIP" << QStringList{"nota.txt"} << Alfa
                                       << "non è una fattura elettronica";
}

void TestAcquisizioneClienti::inAttesa()
{
    QFETCH(QString, nome);
    QFETCH(QStringList, voci);
    QFETCH(QString, cedente);
    QFETCH(QString, motivo);
    delega(Alfa);
    QList<ZipDiProva::Voce> zip;
    // Rebuilds each entry from its name: "link:" is cut off with mid(5) and becomes a symbolic
    // link to an existing system file, a name in .xml gets a real invoice and the rest plain text.
    for (const QString &v : voci) {
        if (v.startsWith("link:"))
            zip << ZipDiProva::Collegamento(v.mid(5), "/etc/passwd");
        else
            zip << ZipDiProva::File(v, v.endsWith(".xml") ? fattura("1", cedente) : QByteArray("testo"));
    }
    const qint32 id = m_h->pacchettoCliente(nome, zip);
    const ac::Risultato r = esegui();
    QCOMPARE(r.forniture, QStringList());
    QCOMPARE(r.inAttesa.size(), 1);
    QVERIFY2(r.inAttesa.first().motivo.contains(motivo), qPrintable(r.inAttesa.first().motivo));
    // From here on the test looks for traces: the row unmarked, no supply journalled, the package
    // still waiting and no file left among the client's XML, not even a partly unpacked one.
    QCOMPARE(m_h->valoreHub("SELECT TrattatoVersoSDI FROM DiarioFlussiWeb WHERE ID = ?", {id}).toInt(), 0);
    QCOMPARE(m_h->righeHub("DiarioFlussiGestioneSDI"), 0);
    QVERIFY(QFile::exists(attesa(nome)));
    QCOMPARE(QDir(m_h->radiceSdiLocale() + "XMLDaClienti").entryList(QDir::Files), QStringList());
    QVERIFY(!QFile::exists("/etc/passwd.zip"));
    // The page tells why, escaped.
    QList<ac::Pacchetto> p = r.inAttesa;
    // The reason can hold characters that mean something in HTML: the quotes in manca "_" must
    // appear as &quot; in the page.
    QVERIFY(ac::Pagina(p).contains(r.inAttesa.first().motivo.toHtmlEscaped()));
}

void TestAcquisizioneClienti::pacchettoCollegamento()
{
    delega(Alfa);
    // The package in the waiting folder is a link to a file elsewhere: never followed.
    const QString nome = QStringLiteral("IT01234567897_00001.ZIP");
    const qint32 id = m_h->pacchettoCliente(nome, fatture("A", 1));
    // The real package is moved away and a link with its old name is put in its place, so a plain
    // check for existence would still find it.
    const QString altrove = m_h->cartelle.radice() + QStringLiteral("altrove.zip");
    QVERIFY(QFile::rename(attesa(nome), altrove));
    QVERIFY(QFile::link(altrove, attesa(nome)));
    const ac::Risultato r = esegui();
    QCOMPARE(r.forniture, QStringList());
    // A link is reported like a file that is absent, and the file it points to must remain where
    // it is.
    QCOMPARE(r.inAttesa.first().motivo, ac::MotivoFileAssente);
    QCOMPARE(m_h->valoreHub("SELECT TrattatoVersoSDI FROM DiarioFlussiWeb WHERE ID = ?", {id}).toInt(), 0);
    QVERIFY(QFile::exists(altrove));
}

void TestAcquisizioneClienti::nomeOccupato()
{
    delega(Alfa);
    // 001 is in the local DatiVersoSdI from an earlier run, 002 in the journal.
    QFile vecchio(m_h->radiceSdiLocale() + "DatiVersoSdI/" + Prefisso + "001.zip");
    QVERIFY(vecchio.open(QIODevice::WriteOnly));
    vecchio.write("vecchio");
    vecchio.close();
    // The two sources of taken names are tried separately: number 001 has a file but no journal
    // row, 002 a journal row but no file.
    m_h->riga("DiarioFlussiGestioneSDI", {{"TipoFlussoSDI", 1}, {"NomeFileSDI", Prefisso + "002.zip"}});
    m_h->pacchettoCliente(QStringLiteral("IT01234567897_00001.ZIP"), fatture("A", 1));
    m_h->pacchettoCliente(QStringLiteral("IT01234567897_00002.ZIP"), fatture("B", 1));
    const ac::Risultato r = esegui();
    // Each taken number is passed over, so the first package gets 003. The counter goes on from
    // there and the second gets 004.
    QCOMPARE(r.forniture, (QStringList{Prefisso + "003", Prefisso + "004"}));
    // Nothing was added to or written over the old file.
    QCOMPARE(leggi(m_h->radiceSdiLocale() + "DatiVersoSdI/" + Prefisso + "001.zip"), QByteArray("vecchio"));
}

void TestAcquisizioneClienti::giaInFornitura()
{
    delega(Alfa);
    // A run stopped after journalling this package: it is never a second supply.
    const qint32 s = m_h->riga("DiarioFlussiGestioneSDI", {{"TipoFlussoSDI", 1}, {"NomeFileSDI", "FI.x.zip"}});
    // The detail row is what ties the package to a supply. The package's own row, written below,
    // is still unmarked, as after a run that stopped between the two steps.
    m_h->riga("DiarioFlussiGestioneSDIDettagli",
              {{"IDDiarioFlussiGestioneSDI", s}, {"NomeFileCliente", "IT01234567897_00001.ZIP"}});
    m_h->pacchettoCliente(QStringLiteral("IT01234567897_00001.ZIP"), fatture("A", 1));
    const ac::Risultato r = esegui();
    QCOMPARE(r.forniture, QStringList());
    QCOMPARE(r.inAttesa.first().motivo, ac::MotivoGiaInFornitura);
    // The one row is the supply inserted above; the run has added none.
    QCOMPARE(m_h->righeHub("DiarioFlussiGestioneSDI"), 1);
}

void TestAcquisizioneClienti::firmaFallita()
{
    delega(Alfa);
    // The package itself is in order, so the missing key is the one thing that can stop the run.
    const qint32 id = m_h->pacchettoCliente(QStringLiteral("IT01234567897_00001.ZIP"), fatture("A", 1));
    // The signing key is gone.
    QVERIFY(QFile::remove(m_h->certificati()->Cartella() + "FIRMA.PEM"));
    try {
        (void)esegui();
        // Reached when nothing is thrown. The handler below catches Errore, so the failure
        // reported here is not mistaken for the expected one.
        QFAIL("eseguita");
    } catch (const Errore &e) {
        // The text names the package and the step that failed. What follows is left out of the
        // check because it comes from openssl.
        QVERIFY2(e.Descrizione().startsWith("Pacchetto IT01234567897_00001.ZIP: la firma non riuscita"),
                 qPrintable(e.Descrizione()));
    }
    // Nothing journalled, nothing delivered, the package still waiting.
    QCOMPARE(m_h->righeHub("DiarioFlussiGestioneSDI"), 0);
    // Both flags still 0 and the file still in place mean the package can be taken again once the
    // key is back.
    QCOMPARE(
        m_h->valoreHub("SELECT TrattatoVersoSDI || FirmatoCifrato FROM DiarioFlussiWeb WHERE ID = ?", {id}).toString(),
        QStringLiteral("00"));
    QVERIFY(QFile::exists(attesa("IT01234567897_00001.ZIP")));
    // Hidden files are listed too, so even the mark that corsa() finds beside the delivered
    // supplies must be absent here.
    QCOMPARE(QDir(m_h->radiceScambio() + "DatiVersoSdI").entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestAcquisizioneClienti::copiaFallita()
{
    // The history folder is gone: the run stops on the copy and says the
    // system's cause in Italian, never the C library's English.
    delega(Alfa);
    m_h->pacchettoCliente(QStringLiteral("IT01234567897_00001.ZIP"), fatture("A", 1));
    // Removed after init() has made it, so everything before the copy still works and the run
    // reaches that step.
    QVERIFY(QDir(m_h->radiceSdiLocale() + QStringLiteral("StoricoDatiVersoSdI")).removeRecursively());
    // Stays empty if the run throws nothing, and then the comparison below fails.
    QString descrizione;
    try {
        (void)esegui();
    } catch (const Errore &e) {
        descrizione = e.Descrizione();
    }
    // The message has two parts divided by a CRLF: the package with its failed step, then the
    // system's cause.
    QCOMPARE(descrizione, QStringLiteral("Pacchetto IT01234567897_00001.ZIP: la copia nello storico non riuscita.\r\n"
                                         "file o cartella inesistente"));
    // The history copy comes before the journal, so a failure here leaves no supply recorded and
    // the package free for the next run.
    QCOMPARE(m_h->righeHub("DiarioFlussiGestioneSDI"), 0);
    QVERIFY(QFile::exists(attesa("IT01234567897_00001.ZIP")));
}

void TestAcquisizioneClienti::bloccoEScambioIrraggiungibile()
{
    delega(Alfa);
    m_h->pacchettoCliente(QStringLiteral("IT01234567897_00001.ZIP"), fatture("A", 1));
    m_h->copiaPagine({QStringLiteral("mnuGestioneSDIAcquisizioneClienti.HTM")});
    {
        // The web transfer job holds the lock: OK warns and does nothing.
        QVERIFY(HubSdi::ImpostaBloccoFlussi(QStringLiteral("Trasferimento")));
        // Created in a scope of its own so that this window is gone before the second one opens
        // further down.
        FinestraDiProva<frmGestioneSDIAcquisizioneClienti> f(&m_h->messaggi);
        f.apri();
        f.ok();
        QCOMPARE(m_h->messaggi.testi(), QStringList{HubSdi::TestoBloccoFlussi()});
        QCOMPARE(m_h->righeHub("DiarioFlussiGestioneSDI"), 0);
        // The lock belongs to someone else and must still be held after OK: the window may release
        // just a lock it has taken itself. The test then frees it on the next line.
        QVERIFY(HubSdi::VerificaBloccoFlussi());
        HubSdi::RimuoviBloccoFlussi();
        // Emptied so that the second half compares its messages from a clean start.
        m_h->messaggi.azzera();
    }
    // The exchange server cannot be reached: said, no page, OK refused.
    QVERIFY(QDir(m_h->radiceScambio() + "DatiVersoSdI").removeRecursively());
    // The first window has left its page behind. Without this removal the check below couldn't
    // show that the second window writes none.
    QFile::remove(frmGestioneSDIAcquisizioneClienti::FilePagina());
    FinestraDiProva<frmGestioneSDIAcquisizioneClienti> f(&m_h->messaggi);
    f.apri();
    QCOMPARE(f.messaggiAvvio(), QStringList{QStringLiteral("Accedere a SCAMBIOSDI")});
    QVERIFY(!QFile::exists(frmGestioneSDIAcquisizioneClienti::FilePagina()));
    f.ok();
    // The message of OK is counted apart from the one given at opening, which is held by
    // messaggiAvvio(), so a single entry is expected here.
    QCOMPARE(m_h->messaggi.testi(), QStringList{QStringLiteral("Accedere a SCAMBIOSDI")});
    QCOMPARE(m_h->righeHub("DiarioFlussiGestioneSDI"), 0);
    // A refused run must leave no lock behind, or it would block the transfers that follow.
    QVERIFY(!HubSdi::VerificaBloccoFlussi());
}

PROVA_MAIN(TestAcquisizioneClienti)
} // namespace tst_acquisizioneclienti

#include "tst_acquisizioneclienti.moc"
