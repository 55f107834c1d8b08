// The way back from SdI on the hub fixture, with supplies made as SdI makes
// them (a zip of real invoices and notifications, signed by the test signer,
// encrypted to the hub) and the real openssl: the decision for each file as
// a table; zip names; the fetch into the working folders (journal row, the
// summary page); a tampered supply; the routing run (client zips read back
// with an independent zip reader, journal rows, copies of issued invoices,
// outcomes booked); the window in both modes.
#include "support/FinestraDiProva.h"
#include "support/HubDiProva.h"

#include "einvoice/support/CertificatiDiProva.h"
#include "einvoice/support/FattureDiProva.h"
#include "einvoice/support/ZipDiProva.h"

#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/ValoriSessione.h"
#include "einvoice/mCifraFirma.h"
#include "framework/tqExplorerBar.h"
#include "sdihub/AcquisizioneSdI.h"
#include "sdihub/CartelleScambio.h"
#include "sdihub/HubSdi.h"
#include "sdihub/frmGestioneSDIAcquisizioneSDI.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_acquisizionesdi {

namespace as = AcquisizioneSdI;

namespace {

// The moment every test runs at, handed in as the clock's value and as the argument of the fetch
// and of the routing. It agrees with the supply names: 2019060 is day 60 of 2019, 31 + 28 + 1, so
// 1 March, and 0905 is the time. The delegation dates in the channel tests lie around this day.
const QDateTime Adesso(QDate(2019, 3, 1), QTime(9, 5, 7));
// The two clients differ in kind: Alfa is known by an 11-digit number that its file names carry,
// Beta by a 16-character code that must be looked up from the VAT number in the invoice.
const QString Alfa = QStringLiteral("01234567897");
const QString Beta = QStringLiteral("BTTLGU80A01H501X");
const QString Fornitura1 = QStringLiteral("FO.01234567890.2019060.0905.001.zip");
const QString Fornitura2 = QStringLiteral("FO.01234567890.2019060.0905.002.zip");
// The supply the hub sent to SdI earlier. The outcome files name it inside their XML, and that is
// how an outcome finds the journal row it belongs to.
const QString Inviata = QStringLiteral("FI.01234567890.2019050.1000.001.zip");
const QString Esito = QStringLiteral("EO.01234567890.2019050.1000.001.xml");

// A file that cannot be opened reads as empty, with no error of its own; the comparison with the
// expected bytes has to show it.
QByteArray leggi(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The files of a folder, hidden ones too, but the hub's mark of SdI's folders.
QStringList file(const QString &cartella)
{
    // Sorted by name, so expected lists must be in that order too. A folder that does not exist
    // gives an empty list, the same as an empty one. Hidden files count, so a temporary file left
    // behind makes the comparison fail.
    QStringList f = QDir(cartella).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    f.removeAll(CartelleScambio::FileSegno);
    return f;
}

// The file's modification time set to that moment, as SdI's server stamps a delivery.
void impostaOra(const QString &percorso, const QDateTime &ora)
{
    // The file must be open for its time to be set, and ReadWrite keeps its content, where
    // WriteOnly would empty it. A QVERIFY that fails here ends only this helper: the failure is
    // recorded, but the calling test goes on.
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(ora, QFileDevice::FileModificationTime));
}

// The entries of a zip as python's zipfile reads them.
QStringList vociPython(const QString &zip)
{
    // The path goes in as an argument and not into the script's text, so no character in it needs
    // escaping. If python fails, nothing comes out on standard output and the list is empty, which
    // no caller accepts as the content of a zip.
    QProcess p;
    p.start(QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys,zipfile;print('\\n'.join(zipfile.ZipFile(sys.argv[1]).namelist()))"), zip});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The default recipient is the VAT number that the tests register for Beta, so an invoice made
// with a number alone is routed to Beta. Passing 11111111115 instead gives a recipient who is not
// in the register.
QByteArray fattura(const QString &numero, const QString &partitaIvaCessionario = QStringLiteral("09876543210"))
{
    FattureDiProva::Fattura f;
    f.numero = numero;
    f.partitaIvaCessionario = partitaIvaCessionario;
    return FattureDiProva::Byte(f);
}

// The notification carries the name of the invoice it answers and SdI's identifier. The routing
// test reads the identifier back from the journal's detail rows.
QByteArray notificaRC(const QString &fatturaInviata, const QString &identificativoSdi)
{
    FattureDiProva::Notifica n;
    n.nomeFile = fatturaInviata;
    n.identificativoSdI = identificativoSdi;
    return FattureDiProva::Byte(n);
}

// Whatever the outcome code, the XML names the supply in Inviata. Only a journal row with that
// file name can therefore receive the outcome.
QByteArray esitoFornitura(const QString &esito)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ns2:EsitoFile "
                           "xmlns:ns2=\"http://www.fatturapa.gov.it/sdi/ftp/v2.0\" versione=\"2.0\">"
                           "<NomeSupporto>") +
            Inviata + QStringLiteral("</NomeSupporto><Esito>") + esito + QStringLiteral("</Esito></ns2:EsitoFile>"))
        .toUtf8();
}

} // namespace

// Each test follows the same road: a supply is put in SdI's folder, Preleva brings it into the
// working folders and journals it, and Instrada unpacks it into one zip per client file and books
// the rows. The tests then look at the folders, the journal tables and the lists both calls
// return. The window tests do the same through the window's command and its OK button, which also
// take the lock. The hub is built anew for each test, so no folder or row passes from one to the
// next.
class TestAcquisizioneSdI : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void decisione_data();
    void decisione();
    void nomi_data();
    void nomi();
    void prelievoEInstradamento();
    void fornituraManomessa();
    void fornituraRipetuta_data();
    void fornituraRipetuta();
    void segnoNonScritto();
    void copiaSenzaCanale_data();
    void copiaSenzaCanale();
    void fornituraDiAltroNodo();
    void corsaInterrotta();
    void fornituraConCollegamento();
    void fornituraDanneggiata_data();
    void fornituraDanneggiata();
    void finestra();
    void finestraProvaEIrraggiungibile();
    void finestraCartellaNonRiconosciuta_data();
    void finestraCartellaNonRiconosciuta();

private:
    // A supply as SdI leaves it: zipped, signed by the test signer, encrypted
    // to the hub, in SdI's folder (test folder when prova).
    void fornituraSdI(const QString &nomeZip, const QList<ZipDiProva::Voce> &voci, bool prova = false)
    {
        // The intermediate files are built outside SdI's folder, so that only the finished one is
        // delivered there: name.zip becomes name.zip.p7m and then name.zip.p7m.enc. A fetch must
        // not find the first two.
        QTemporaryDir t;
        const QString c = t.path() + QLatin1Char('/');
        ZipDiProva::Scrivi(c + nomeZip, voci);
        QVERIFY2(m_h->certificati()->FirmaP7m(c + nomeZip, c + nomeZip + ".p7m"),
                 qPrintable(m_h->certificati()->Errore()));
        QVERIFY2(mCifraFirma::CifraFile(nomeZip + ".p7m", c, true).riuscito, qPrintable(mCifraFirma::UltimoErrore()));
        // QFile::copy does not overwrite, so a second delivery under the same name works only
        // after a fetch has taken the first one away.
        QVERIFY(QFile::copy(c + nomeZip + ".p7m.enc", sorgente(prova) + nomeZip + ".p7m.enc"));
    }
    void fileSdI(const QString &nome, const QByteArray &contenuto)
    {
        // Writes the bytes just as given, with no signature or encryption. It serves for the
        // outcome files, and for delivering again the exact bytes of an earlier supply.
        QFile f(sorgente(false) + nome);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenuto);
    }
    QString sorgente(bool prova) const
    {
        // The trailing slash is part of the result, because callers append the file name directly.
        return m_h->radiceScambio() + (prova ? QStringLiteral("DatiDaSdITest/") : QStringLiteral("DatiDaSdI/"));
    }
    QString locale(const QString &cartella) const { return m_h->radiceSdiLocale() + cartella + QLatin1Char('/'); }
    // A client-to-client channel of the sender (fields by name over one in force).
    void canaleCopia(const QString &cf, const AziendaDiProva::Riga &diverso = {})
    {
        // The same code serves as the client's key and as its VAT number, so the file names and
        // the register agree on who the sender is.
        const qint32 d = m_h->delega(cf, cf, QStringLiteral("Azienda ") + cf);
        // A channel in force at Adesso, with flow type 1 on both sides. This combination gives the
        // sender a copy of the issued invoice; the rows of copiaSenzaCanale each change one field
        // and lose the copy.
        AziendaDiProva::Riga r{{"DataDelega", QDate(2019, 1, 1)},
                               {"PathCartella", "C001"},
                               {"TipoFlussoMittente", 1},
                               {"TipoFlussoDestinatario", 1}};
        // A field in diverso replaces the default of the same name or is added. For instance
        // DataDelega 2 March 2019 takes the place of 1 January 2019, while Sospensione is added to
        // the four.
        for (auto i = diverso.cbegin(); i != diverso.cend(); ++i)
            r.insert(i.key(), i.value());
        m_h->flusso(d, r);
    }
    as::EsitoInstradamento instrada() const { return as::Instrada(m_h->hub(), Adesso.date(), Adesso); }
    // A fetch stopped right after the step passo, as by a power cut.
    void prelievoFermato(const QString &passo, const QDateTime &adesso)
    {
        // The observer is told the name of each step as it is reached. Throwing from it leaves the
        // files and rows as they are at that point, which is the state the next fetch must recover
        // from.
        const HubSdi::OsservatorePassi prima = HubSdi::ImpostaOsservatorePassi([&](const QString &p) {
            if (p == passo)
                throw Errore(0, QStringLiteral("fermata a ") + p);
        });
        try {
            (void)as::Preleva(m_h->hub(), sorgente(false), adesso);
            // The earlier observer is put back on both ways out. The lambda refers to this
            // function's parameter, so it must not stay installed after the return, and it would
            // also stop the fetch that follows.
            HubSdi::ImpostaOsservatorePassi(prima);
            QFAIL("non fermata");
        } catch (const Errore &e) {
            HubSdi::ImpostaOsservatorePassi(prima);
            // The text is checked because the fetch can raise an Errore for other causes, and
            // those must not pass for the intended stop.
            QCOMPARE(e.Descrizione(), QStringLiteral("fermata a ") + passo);
        }
    }
    // The marks of fetches under way, in all the folders of the marks.
    static QStringList segni()
    {
        // Hidden and system files are included and the subfolders are walked, since the marks are
        // kept in one subfolder for each source folder, such as DatiDaSdI. No folder at all gives
        // an empty list.
        QStringList nomi;
        QDirIterator i(as::CartellaPrelievoInCorso(), QDir::Files | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
        while (i.hasNext())
            nomi << i.next();
        return nomi;
    }

    // Created in init and destroyed in cleanup. The helpers above use it without a check, so they
    // can be called only from within a test.
    std::unique_ptr<HubDiProva> m_h;
};

void TestAcquisizioneSdI::init()
{
    // The order matters: the certificates belong to the new hub and must exist before any supply
    // is signed or encrypted.
    m_h = std::make_unique<HubDiProva>();
    QVERIFY2(m_h->creaCertificati(), qPrintable(m_h->certificati()->Errore()));
    Orologio::Imposta([] { return Adesso; });
    // The session value outlives a test, and finestraProvaEIrraggiungibile sets it to true.
    // Without this reset the windows of later tests would open in test mode and read the other
    // source folder.
    mDittaInLinea::ValoreSessione(QStringLiteral("AcquisizioneSDITest"), false);
}

void TestAcquisizioneSdI::cleanup()
{
    // An empty function takes the place of the fixed clock, so that nothing running after the test
    // gets Adesso from it.
    Orologio::Imposta({});
    m_h.reset();
}

void TestAcquisizioneSdI::decisione_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("inXmlDaClienti");
    QTest::addColumn<int>("azione");
    QTest::addColumn<QString>("identificativo");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("mittente");

    // The actions travel through the table as int, so the columns need no registration of the enum
    // with Qt's type system. The test turns its own result into int in the same way.
    const int zip = int(as::Azione::ZipCliente), fo = int(as::Azione::SoloFileFO), fe = int(as::Azione::FEDaInviare);
    // Two invoices that differ in the recipient's VAT number: the lookup given to Decidi knows
    // 09876543210 and answers Beta, and gives an empty string for 11111111115.
    const QString registrata = QString::fromUtf8(fattura("1", QStringLiteral("09876543210")));
    const QString altra = QString::fromUtf8(fattura("1", QStringLiteral("11111111115")));
    QString conCf = altra;
    // The code is inserted with a space on either side, while the row expects it without:
    // RSSMRA80A01H501U must come out trimmed, since it becomes part of a zip's name.
    conCf.replace(QStringLiteral("</IdFiscaleIVA>"), QStringLiteral("</IdFiscaleIVA><CodiceFiscale> RSSMRA80A01H501U "
                                                                    "</CodiceFiscale>"));
    // Only the recipient's block counts: the supplier has its own IdCodice.
    QString senza = altra;
    senza.replace(QStringLiteral("<IdCodice>11111111115</IdCodice>"), QString());

    // For a notification the client comes from the file name: in IT01234567897_00001_RC_001.xml it
    // is what stands between the two country letters and the first underscore. The XML column is
    // empty because the decision does not need it here. The sender is filled in, and so a copy is
    // possible, only because the invoice is found in the hub.
    QTest::newRow("RC, fattura del cliente nell'hub") << "IT01234567897_00001_RC_001.xml"
                                                      << "" << true << zip << Alfa << "RC" << Alfa;
    QTest::newRow("MC, fattura del cliente nell'hub") << "IT01234567897_00001_MC_001.xml"
                                                      << "" << true << zip << Alfa << "MC" << Alfa;
    // Same name as the first row, but the invoice is not in the hub. The notification still gets
    // its client zip; only the sender stays empty, so there is nothing to copy.
    QTest::newRow("RC, fattura non passata dall'hub") << "IT01234567897_00001_RC_001.xml"
                                                      << "" << false << zip << Alfa << "RC"
                                                      << "";
    // The invoice would be found if it were asked for, yet an NS gives no sender. The row fixes
    // that the type decides before the hub is searched.
    QTest::newRow("NS: nessuna copia") << "IT01234567897_00001_NS_001.xml"
                                       << "" << true << zip << Alfa << "NS"
                                       << "";
    // An MT file is kept in FileFOXml and makes no client zip, although the client's code is still
    // read from its name.
    QTest::newRow("MT: solo FileFOXml") << "IT01234567897_00001_MT_001.xml"
                                        << "" << false << fo << Alfa << "MT"
                                        << "";
    // The file name carries Alfa's number, but an invoice goes to its recipient. The VAT number in
    // the XML, 09876543210, is turned into Beta by the register.
    QTest::newRow("fattura, partita IVA in registro")
        << "IT01234567897_A1.xml" << registrata << false << zip << Beta << ""
        << "";
    // The VAT number is not in the register, so the recipient's CodiceFiscale is taken in
    // preference to the bare IdCodice 11111111115.
    QTest::newRow("fattura, codice fiscale") << "IT01234567897_A1.xml" << conCf << false << zip << "RSSMRA80A01H501U"
                                             << ""
                                             << "";
    // Last resort: with no register entry and no CodiceFiscale, the VAT number itself identifies
    // the client.
    QTest::newRow("fattura, solo IdCodice") << "IT01234567897_A1.xml" << altra << false << zip << "11111111115"
                                            << ""
                                            << "";
    // The supplier's number is still in the XML, and must not be used in place of the missing
    // recipient: the invoice would go to the wrong client. The file is set aside in FEDaInviare.
    QTest::newRow("fattura senza identificativi") << "IT01234567897_A1.xml" << senza << false << fe << ""
                                                  << ""
                                                  << "";
    QTest::newRow("file FO") << "FO.01234567890.2019060.0905.001.xml"
                             << "" << false << fo << ""
                             << ""
                             << "";
    QTest::newRow("altro file") << "leggimi.txt"
                                << "" << false << fe << ""
                                << ""
                                << "";
    // The code taken from the name ends up in file names and in the journal, so it is checked
    // first. Lower case letters are refused and the file is set aside, with no client.
    QTest::newRow("identificativo minuscolo") << "ITabc_00001_NS_001.xml"
                                              << "" << false << fe << ""
                                              << ""
                                              << "";
    // The invoice is marked as present in the hub on purpose. A code with an apostrophe must be
    // refused before that question is asked, and the check at the end of the test proves that it
    // was not.
    QTest::newRow("identificativo con apice") << "IT0123'X_00001_RC_001.xml"
                                              << "" << true << fe << ""
                                              << ""
                                              << "";
    // With the next row this fixes the longest code accepted: 28 characters pass, 29 send the file
    // to FEDaInviare.
    QTest::newRow("identificativo di 29") << "IT" + QString(29, QLatin1Char('1')) + "_00001_NS_001.xml"
                                          << "" << false << fe << ""
                                          << ""
                                          << "";
    QTest::newRow("identificativo di 28") << "IT" + QString(28, QLatin1Char('1')) + "_00001_NS_001.xml"
                                          << "" << false << zip << QString(28, QLatin1Char('1')) << "NS"
                                          << "";
}

void TestAcquisizioneSdI::decisione()
{
    QFETCH(QString, nome);
    QFETCH(QString, xml);
    QFETCH(bool, inXmlDaClienti);
    QFETCH(int, azione);
    QFETCH(QString, identificativo);
    QFETCH(QString, tipo);
    QFETCH(QString, mittente);
    // Records the invoice names Decidi asks for, so the test can also check when it asks and not
    // only what it decides.
    QStringList chieste;
    // Decidi receives its three sources as functions: the file's XML, whether an issued invoice is
    // in the hub, and the client registered under a VAT number. This lets the decision be tested
    // with no folder and no database.
    const as::Decisione d = as::Decidi(
        nome, [&] { return xml; },
        [&](const QString &f) {
            chieste << f;
            return inXmlDaClienti;
        },
        [](const QString &piva) { return piva == QLatin1String("09876543210") ? Beta : QString(); });
    QCOMPARE(int(d.azione), azione);
    QCOMPARE(d.identificativo, identificativo);
    // A file that is set aside is not routed by its type, so the table says nothing about the type
    // in those rows.
    if (d.azione != as::Azione::FEDaInviare)
        QCOMPARE(d.tipo, tipo);
    QCOMPARE(d.mittente, mittente);
    // The issued invoice's name is the notification's name without its type and number:
    // IT01234567897_00001_RC_001.xml gives IT01234567897_00001.xml. A sender without this name
    // would leave nothing to copy.
    if (!mittente.isEmpty())
        QCOMPARE(d.fatturaEmessa, QStringLiteral("IT01234567897_00001.xml"));
    // The hub's invoices are looked for only for RC and MC of a valid client.
    QVERIFY(chieste.isEmpty() || tipo == "RC" || tipo == "MC");
}

void TestAcquisizioneSdI::nomi_data()
{
    QTest::addColumn<QString>("ottenuto");
    QTest::addColumn<QString>("atteso");
    // The client's code and a three-digit number take the place of FO and the node. The rest of
    // the supply's name follows, so 2019060.0905.001 still tells which supply the zip came from.
    QTest::newRow("xml") << as::NomeZipCliente(Fornitura1, HubDiProva::Nodo, Beta, 1, "IT01234567897_A1.xml")
                         << "BTTLGU80A01H501X.001.2019060.0905.001.zip";
    // A signed file is marked by two underscores before the extension, so 0905.001 becomes
    // 0905.001__.
    QTest::newRow("p7m") << as::NomeZipCliente(Fornitura1, HubDiProva::Nodo, Alfa, 3, "IT01234567897_A1.xml.p7m")
                         << "01234567897.003.2019060.0905.001__.zip";
    // The signed extension is recognised in upper case as well, and the number 12 is padded to
    // 012.
    QTest::newRow("P7M maiuscolo") << as::NomeZipCliente(Fornitura1, HubDiProva::Nodo, Alfa, 12, "X.XML.P7M")
                                   << "01234567897.012.2019060.0905.001__.zip";
    // A copy is named after the invoice and not after the supply: the sender's code, then the part
    // of the invoice name after the underscore, here 00001, with the extension in capitals.
    QTest::newRow("copia") << as::NomeZipCopia(Alfa, "IT01234567897_00001.xml") << "01234567897.00001.ZIP";
    // The part taken from the invoice name is put in upper case: a0b1c gives A0B1C.
    QTest::newRow("copia, lettere") << as::NomeZipCopia("RSSMRA80A01H501U", "ITRSSMRA80A01H501U_a0b1c.xml")
                                    << "RSSMRA80A01H501U.A0B1C.ZIP";
    // The answer is turned into a number so that it fits the text columns of this table: 1 for
    // yes, 0 for no.
    QTest::newRow("del nodo") << QString::number(as::FornituraDelNodo(Fornitura1, HubDiProva::Nodo)) << "1";
    QTest::newRow("altro nodo") << QString::number(
                                       as::FornituraDelNodo("FO.99999999999.2019060.0905.001.zip", HubDiProva::Nodo))
                                << "0";
    // The hub's node is the beginning of 012345678901, so a comparison of the first characters
    // alone would accept this name. The dot after the node has to be matched too.
    QTest::newRow("nodo senza punto") << QString::number(
                                             as::FornituraDelNodo("FO.012345678901.2019060.zip", HubDiProva::Nodo))
                                      << "0";
}

void TestAcquisizioneSdI::nomi()
{
    QFETCH(QString, ottenuto);
    QFETCH(QString, atteso);
    QCOMPARE(ottenuto, atteso);
}

void TestAcquisizioneSdI::prelievoEInstradamento()
{
    // Links the VAT number in the invoices to Beta's code. Without it these invoices would be
    // routed to the bare number 09876543210.
    m_h->delega(Beta, QStringLiteral("09876543210"), QStringLiteral("Beta"));
    canaleCopia(Alfa);
    // Alfa's invoice went to SdI through the hub.
    {
        // The name must be the one derived from the RC notification below, because its presence in
        // this folder is what makes the sender due a copy.
        QFile f(locale("XMLDaClienti") + "IT01234567897_00001.xml");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(fattura("1"));
    }
    // The supplies: fixtures valid against the official schemas.
    QTemporaryDir t;
    const QByteArray rc = notificaRC(QStringLiteral("IT01234567897_00001.xml"), QStringLiteral("4455667"));
    const QByteArray fb = fattura("2");
    {
        QFile f(t.path() + "/rc.xml"), g(t.path() + "/f.xml");
        QVERIFY(f.open(QIODevice::WriteOnly) && g.open(QIODevice::WriteOnly));
        f.write(rc);
        g.write(fb);
    }
    QString errori;
    QVERIFY2(FattureDiProva::ValidaSchema(t.path() + "/rc.xml", FattureDiProva::SchemaMessaggi(), &errori),
             qPrintable(errori));
    VERIFICA_SCHEMA(t.path() + "/f.xml");
    // Only the inner invoice is signed here, giving a signed file inside a supply that is itself
    // signed. To find its recipient the routing has to reach the XML within the signature.
    QVERIFY(m_h->certificati()->FirmaP7m(t.path() + "/f.xml", t.path() + "/f.p7m"));
    // One entry for each treatment: the FO file and the MT are only kept, the RC yields two zips
    // because of Alfa's copy channel, the plain and the signed invoice yield one each, and the
    // text file is set aside.
    fornituraSdI(Fornitura1, {ZipDiProva::File("FO.01234567890.2019060.0905.001.xml", "<Controllo/>"),
                              ZipDiProva::File("IT01234567897_00001_RC_001.xml", rc),
                              ZipDiProva::File("IT01234567897_A0001.xml", fb),
                              ZipDiProva::File("IT01234567897_A0001_MT_001.xml", "<Metadati/>"),
                              ZipDiProva::File("IT01234567897_A0002.xml.p7m", leggi(t.path() + "/f.p7m")),
                              ZipDiProva::File("leggimi.txt", "testo")});
    // The recipient is not registered, so its VAT number names the zip. Being in another supply,
    // its number starts again from 001.
    fornituraSdI(Fornitura2, {ZipDiProva::File("IT01234567897_A0003.xml", fattura("3", "11111111115")),
                              ZipDiProva::File("IT01234567897_A0003_MT_001.xml", "<Metadati/>")});
    // A supply not named FO is decrypted and stored like the others, but gets no journal row, no
    // copy in StoricoDatiDaSdI.zip and no place among the supplies returned.
    fornituraSdI(QStringLiteral("NOTA.zip"), {ZipDiProva::File("nota.txt", "nota")});
    // The two outcomes part ways in the fetch: the EO file loses its .run and waits in
    // TempDatiDaSdI to be booked, while the ER file goes to DatiDaSdI.ER with its name unchanged.
    fileSdI(Esito + ".run", esitoFornitura("ET01"));
    fileSdI("ER.01234567890.2019050.1000.002.xml.run", esitoFornitura("ER01"));
    // The row of the supply sent ten days before, with flow type 1. It carries the file name that
    // the EO outcome quotes, and it must not be counted among the received supplies, which have
    // type 2.
    const qint32 inviata = m_h->riga("DiarioFlussiGestioneSDI", {{"DataOraSDI", Adesso.addDays(-10)},
                                                                 {"TipoFlussoSDI", 1},
                                                                 {"NomeFileSDI", Inviata},
                                                                 {"TrattatoVersoCliente", false}});

    const QStringList ricevuti{Fornitura1 + ".p7m.enc", Fornitura2 + ".p7m.enc", "NOTA.zip.p7m.enc", Esito + ".run",
                               "ER.01234567890.2019050.1000.002.xml.run"};
    const as::EsitoPrelievo p = as::Preleva(m_h->hub(), sorgente(false), Adesso);
    QCOMPARE(p.problemi, QStringList());
    QCOMPARE(p.forniture, (QStringList{Fornitura1, Fornitura2}));
    QCOMPARE(file(sorgente(false)), QStringList());
    // The list is sorted because the folder listing it is compared with comes out in name order.
    QStringList storico = ricevuti;
    storico.sort();
    QCOMPARE(file(locale("StoricoDatiDaSdI")), storico);
    // Every stage of the decryption stays in the folder: the received .enc, the signed .p7m and
    // the opened zip. The routing later removes the opened zip and leaves the .enc.
    QStringList temp{Fornitura1, Fornitura1 + ".p7m", Fornitura1 + ".p7m.enc",
                     Fornitura2, Fornitura2 + ".p7m", Fornitura2 + ".p7m.enc",
                     "NOTA.zip", "NOTA.zip.p7m",      "NOTA.zip.p7m.enc",
                     Esito};
    temp.sort();
    QCOMPARE(file(locale("TempDatiDaSdI")), temp);
    QCOMPARE(file(locale("StoricoDatiDaSdI.zip")), (QStringList{Fornitura1, Fornitura2}));
    QCOMPARE(leggi(locale("StoricoDatiDaSdI.zip") + Fornitura2), leggi(locale("TempDatiDaSdI") + Fornitura2));
    QCOMPARE(file(locale("DatiDaSdI.ER")), QStringList{"ER.01234567890.2019050.1000.002.xml.run"});
    QCOMPARE(m_h->valoreHub("SELECT count(*) FROM DiarioFlussiGestioneSDI WHERE TipoFlussoSDI = 2 "
                            "AND NOT TrattatoVersoCliente AND DataOraSDI IS NOT NULL")
                 .toInt(),
             2);
    // The summary shows what is still to be done, so it lists the two FO supplies and the EO
    // outcome, but neither NOTA.zip nor the ER file, which has been put aside.
    QCOMPARE(as::Riepilogo(m_h->hub()), "File FO da elaborare:<BR>\r\n" + Fornitura1 + "<BR>\r\n" + Fornitura2 +
                                            "<BR>\r\nFile EO-ER (Esiti) da elaborare:<BR>\r\n" + Esito + "<BR>\r\n");

    const as::EsitoInstradamento r = instrada();
    // The numbers count the client zips made from the supply, the sender's copy included. The copy
    // is number 1 although its name does not show it, so the RC is 002 and the two invoices are
    // 003 and 004. The FO file and the MT take no number.
    const QString b1 = Beta + ".003.2019060.0905.001.zip", p7 = Beta + ".004.2019060.0905.001__.zip",
                  rcZip = Alfa + ".002.2019060.0905.001.zip", copia = Alfa + ".00001.ZIP",
                  f2 = "11111111115.001.2019060.0905.002.zip";
    QCOMPARE(r.zip, (QStringList{copia, rcZip, b1, p7, f2}));
    QCOMPARE(r.esiti, QStringList{Esito});
    // A sorted copy for comparing with the folders. The returned order must stay as it is, because
    // the loop below pairs the zips with their contents by position.
    QStringList zip = r.zip;
    zip.sort();
    QCOMPARE(file(locale("TempDatiVersoClienti")), zip);
    QCOMPARE(file(locale("StoricoDatiVersoClienti")), zip);
    // In the order of r.zip. Each client zip holds exactly one file, under the name it had in the
    // supply; the first is the issued invoice taken from the hub.
    const QStringList dentro{"IT01234567897_00001.xml", "IT01234567897_00001_RC_001.xml", "IT01234567897_A0001.xml",
                             "IT01234567897_A0002.xml.p7m", "IT01234567897_A0003.xml"};
    for (int i = 0; i < r.zip.size(); ++i)
        QCOMPARE(vociPython(locale("TempDatiVersoClienti") + r.zip.at(i)), QStringList{dentro.at(i)});
    // Every file of the supplies in FileFOXml; the unattributed one in FEDaInviare.
    QCOMPARE(file(locale("FileFOXml")).size(), 8);
    // This file is in both folders: it is kept with the rest of its supply, and also set aside
    // because no client could be found for it.
    QCOMPARE(file(locale("FEDaInviare")), QStringList{"leggimi.txt"});
    // The journals.
    QCOMPARE(m_h->valoreHub("SELECT count(*) FROM DiarioFlussiGestioneSDI WHERE TipoFlussoSDI = 2 "
                            "AND TrattatoVersoCliente")
                 .toInt(),
             2);
    // Each row is read back as one text. In SQL a NULL makes the whole joined text NULL, so the
    // columns that may be NULL are replaced by a visible word, and a NULL in one of the others
    // makes the comparison fail.
    const QString web = QStringLiteral(
        "SELECT TipoFlussoCliente || '|' || NomeFileClienteWeb || '|' || ifnull(FENomeFileClienteWeb, 'null') || '|' "
        "|| FEVersoCliente || '|' || NomeFileSDIWeb || '|' || IdentificativoFiscaleClienteWeb || '|' || "
        "TrattatoVersoSDI || InviatoACliente || Notifica || FEInviatoCliente || '|' || "
        "ifnull(NumeroEmesseWeb, 'null') || ifnull(FirmatoCifrato, 'null') FROM DiarioFlussiWeb "
        "WHERE NomeFileClienteWeb = ? AND DataOraWeb IS NOT NULL");
    // The copy is told apart by flow type 2, by its own name repeated in the second name column
    // and by FEVersoCliente at 1. Of the four flags none is set.
    QCOMPARE(m_h->valoreHub(web, {copia}).toString(),
             "2|" + copia + "|" + copia + "|1|" + Fornitura1 + "|" + Alfa + "|0000|00");
    // A notification has type 1 and only the third flag, Notifica, set: 0010. An invoice, in the
    // next check, has type 1 and 0000.
    QCOMPARE(m_h->valoreHub(web, {rcZip}).toString(), "1|" + rcZip + "||0|" + Fornitura1 + "|" + Alfa + "|0010|00");
    QCOMPARE(m_h->valoreHub(web, {b1}).toString(), "1|" + b1 + "||0|" + Fornitura1 + "|" + Beta + "|0000|00");
    // The join ties each detail to the supply it came from, so a detail hung on the wrong journal
    // row gives no result.
    const QString dettaglio = QStringLiteral(
        "SELECT NomeFileOriginaleSDI || '|' || IdentificativoFiscaleCliente || '|' || SiglaNotifica || '|' || "
        "IdentificativoSdI FROM DiarioFlussiGestioneSDIDettagli d JOIN DiarioFlussiGestioneSDI s "
        "ON s.ID = d.IDDiarioFlussiGestioneSDI WHERE d.NomeFileCliente = ? AND s.NomeFileSDI = ?");
    // The copy's detail names the issued invoice as its original file, yet carries the type and
    // SdI's identifier of the RC that caused it.
    QCOMPARE(m_h->valoreHub(dettaglio, {copia, Fornitura1}).toString(),
             "IT01234567897_00001.xml|" + Alfa + "|RC|4455667");
    QCOMPARE(m_h->valoreHub(dettaglio, {rcZip, Fornitura1}).toString(),
             "IT01234567897_00001_RC_001.xml|" + Alfa + "|RC|4455667");
    // An invoice brings no notification, so both the type and SdI's identifier are stored as empty
    // text and not as NULL, which would empty the whole result.
    QCOMPARE(m_h->valoreHub(dettaglio, {p7, Fornitura1}).toString(), "IT01234567897_A0002.xml.p7m|" + Beta + "||");
    QCOMPARE(m_h->righeHub("DiarioFlussiGestioneSDIDettagli"), 5);
    QCOMPARE(m_h->righeHub("DiarioFlussiWeb"), 5);
    // The verified contents are gone; the outcome booked and moved.
    QVERIFY(!QFile::exists(locale("TempDatiDaSdI") + Fornitura1));
    QVERIFY(!QFile::exists(locale("TempDatiDaSdI") + Esito));
    QVERIFY(QFile::exists(locale("TempDatiDaSdI") + Fornitura1 + ".p7m.enc"));
    QCOMPARE(file(locale("EsitiFlussi")), QStringList{Esito});
    // The outcome's code is written on the row of the supply it names, the one sent earlier, and
    // not on a received one.
    QCOMPARE(m_h->valoreHub("SELECT EsitoFlusso FROM DiarioFlussiGestioneSDI WHERE ID = ?", {inviata}).toString(),
             QStringLiteral("ET01"));

    // Nothing left: a second run changes nothing.
    QCOMPARE(instrada().zip, QStringList());
    QCOMPARE(m_h->righeHub("DiarioFlussiWeb"), 5);
    QCOMPARE(as::Riepilogo(m_h->hub()),
             QStringLiteral("Nessun File FO da elaborare!<BR>\r\nNessun File Esiti EO o ER da elaborare!<BR>\r\n"));
}

void TestAcquisizioneSdI::fornituraManomessa()
{
    m_h->delega(Beta, QStringLiteral("09876543210"), QStringLiteral("Beta"));
    fornituraSdI(Fornitura1, {ZipDiProva::File("IT01234567897_A0001.xml", fattura("1"))});
    // One byte of the encrypted supply changed on its way.
    QByteArray b = leggi(sorgente(false) + Fornitura1 + ".p7m.enc");
    // Flips one bit in the middle of the file. The size and the name stay the same, so only
    // opening the supply can reveal the change.
    b[b.size() / 2] = char(b.at(b.size() / 2) ^ 0x20);
    {
        QFile f(sorgente(false) + Fornitura1 + ".p7m.enc");
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    }
    fornituraSdI(Fornitura2, {ZipDiProva::File("IT01234567897_A0002.xml", fattura("2"))});
    const as::EsitoPrelievo p = as::Preleva(m_h->hub(), sorgente(false), Adesso);
    // A supply that cannot be opened becomes a line in problemi and not an exception, so the
    // supplies after it are still fetched.
    QCOMPARE(p.problemi.size(), 1);
    QVERIFY2(p.problemi.first().startsWith("File " + Fornitura1 + ".p7m.enc: "), qPrintable(p.problemi.first()));
    // The fetch went on; the spoilt one stays listed and untreated.
    QCOMPARE(p.forniture, (QStringList{Fornitura1, Fornitura2}));
    // No opened zip is left for the spoilt supply, and none goes into the history of opened
    // supplies. This is what keeps the routing from working on it.
    QVERIFY(!QFile::exists(locale("TempDatiDaSdI") + Fornitura1));
    QCOMPARE(file(locale("StoricoDatiDaSdI.zip")), QStringList{Fornitura2});
    const as::EsitoInstradamento r = instrada();
    QCOMPARE(r.zip, QStringList{Beta + ".001.2019060.0905.002.zip"});
    // The journal row of the spoilt supply remains untreated, so it still shows in the summary and
    // waits for a readable delivery.
    QCOMPARE(
        m_h->valoreHub("SELECT NomeFileSDI FROM DiarioFlussiGestioneSDI WHERE NOT TrattatoVersoCliente").toString(),
        Fornitura1);
    QVERIFY(as::Riepilogo(m_h->hub()).startsWith("File FO da elaborare:<BR>\r\n" + Fornitura1 + "<BR>\r\n"));
}

void TestAcquisizioneSdI::fornituraRipetuta_data()
{
    QTest::addColumn<bool>("smistataPrima");  // the first delivery was routed before the second came
    QTest::addColumn<bool>("primaManomessa"); // the first delivery could not be decrypted
    QTest::addColumn<bool>("stessiByte");     // SdI delivers the very same bytes again
    QTest::addColumn<int>("fermato");         // the fetch (1 or 2) stopped once at the step passo, then run again
    QTest::addColumn<QString>("passo");
    QTest::addColumn<QString>("avviso"); // what the second fetch tells ("": nothing, its row is the stopped fetch's)
    // The end of the message expected from the second fetch. The test puts the received file's
    // name and the word fornitura before it.
    const QString ripetuta = QStringLiteral("già acquisita, registrata come ripetuta");
    QTest::newRow("dopo lo smistamento") << true << false << false << 0 << "" << ripetuta;
    QTest::newRow("prima dello smistamento") << false << false << false << 0 << "" << ripetuta;
    // The first delivery has a row but no content. The second is still journalled as a repeat, but
    // it supplies the readable file, so the invoice reaches the client for the first time.
    QTest::newRow("la prima illeggibile") << false << true << false << 0 << ""
                                          << "già acquisita ma non ancora leggibile";
    QTest::newRow("stessi byte dopo lo smistamento") << true << false << true << 0 << "" << ripetuta;
    QTest::newRow("stessi byte prima dello smistamento") << false << false << true << 0 << "" << ripetuta;
    // Stopped with its mark written and no row: the next fetch journals the repeat.
    QTest::newRow("stessi byte, fermata prima della riga") << true << false << true << 2 << "segnata" << ripetuta;
    // Stopped with its repeat row written: the next fetch only takes it away.
    QTest::newRow("stessi byte, fermata dopo la riga") << true << false << true << 2 << "registrata"
                                                       << "";
    // The first fetch stopped with the supply gone from SdI's folder and its
    // mark left: the supply SdI then delivers again is a repeat all the same.
    QTest::newRow("stessi byte dopo una prima fermata")
        << true << false << true << 1 << "tolta dalla cartella di SDI" << ripetuta;
}

// SdI delivers the same supply twice: the second delivery is journalled as a
// repeat and its files reach the clients once, also when it holds the same
// bytes as the first and when a fetch is stopped half way.
void TestAcquisizioneSdI::fornituraRipetuta()
{
    QFETCH(bool, smistataPrima);
    QFETCH(bool, primaManomessa);
    QFETCH(bool, stessiByte);
    QFETCH(int, fermato);
    QFETCH(QString, passo);
    QFETCH(QString, avviso);
    m_h->delega(Beta, QStringLiteral("09876543210"), QStringLiteral("Beta"));
    const QList<ZipDiProva::Voce> voci{ZipDiProva::File("IT01234567897_A0001.xml", fattura("1"))};
    // Expected in every row: the repeat must not produce a second zip, nor one with a number other
    // than 001.
    const QString zip = Beta + ".001.2019060.0905.001.zip";
    const QString ricevuto = Fornitura1 + ".p7m.enc";
    fornituraSdI(Fornitura1, voci);
    if (primaManomessa) {
        QByteArray b = leggi(sorgente(false) + ricevuto);
        b[b.size() / 2] = char(b.at(b.size() / 2) ^ 0x20);
        QFile f(sorgente(false) + ricevuto);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    }
    // Taken before the fetch, which empties SdI's folder. These are the bytes delivered again when
    // the row asks for an identical supply.
    const QByteArray consegnato = leggi(sorgente(false) + ricevuto);
    // The first delivery is stamped at Adesso and an identical second one a minute later. Name,
    // size and content being equal, this time is the only difference the test gives the two files.
    impostaOra(sorgente(false) + ricevuto, Adesso);
    // Only the stopped fetch runs here, and the routing below still finds the supply: by the time
    // it is gone from SdI's folder, its content is opened and its row is written.
    if (fermato == 1)
        prelievoFermato(passo, Adesso);
    else
        QCOMPARE(as::Preleva(m_h->hub(), sorgente(false), Adesso).forniture, QStringList{Fornitura1});
    // Text that is no zip at all. It replaces what the first routing produced, so if the repeat
    // wrote the client's zip again, the later comparison would no longer find it.
    const QByteArray inviato("zip già trasferito al cliente");
    if (smistataPrima) {
        QCOMPARE(instrada().zip, QStringList{zip});
        // What the client got stays as it is: a rewrite would show.
        for (const QString &cartella : {locale("TempDatiVersoClienti"), locale("StoricoDatiVersoClienti")}) {
            QFile f(cartella + zip);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(inviato);
        }
    }

    if (stessiByte) {
        fileSdI(ricevuto, consegnato);
        impostaOra(sorgente(false) + ricevuto, Adesso.addSecs(60));
    } else {
        fornituraSdI(Fornitura1, voci);
    }
    // The fetch is stopped and then run once more below. That second run must complete the work
    // begun, without taking the interrupted repeat for yet another delivery.
    if (fermato == 2)
        prelievoFermato(passo, Adesso.addSecs(60));
    const as::EsitoPrelievo p = as::Preleva(m_h->hub(), sorgente(false), Adesso.addSecs(60));
    // A repeat is not returned among the new supplies; it appears in ripetute and, with its
    // message, in problemi.
    QCOMPARE(p.forniture, QStringList());
    // When the stopped fetch had already written the repeat's row, the next one has nothing to
    // report. A second report would go with a third journal row, which the check at the end
    // excludes.
    if (avviso.isEmpty()) {
        QCOMPARE(p.ripetute, QStringList());
        QCOMPARE(p.problemi, QStringList());
    } else {
        QCOMPARE(p.ripetute, QStringList{Fornitura1});
        QCOMPARE(p.problemi.size(), 1);
        QVERIFY2(p.problemi.first().startsWith("File " + ricevuto + ": fornitura " + avviso),
                 qPrintable(p.problemi.first()));
    }
    QCOMPARE(file(sorgente(false)), QStringList());
    // A mark left behind would be read by the next fetch as work under way, so a completed fetch
    // must remove every one.
    QCOMPARE(segni(), QStringList());
    QCOMPARE(file(locale("StoricoDatiDaSdI")), QStringList{ricevuto});

    const as::EsitoInstradamento r = instrada();
    // If the first delivery was routed, the repeat gives nothing more. If it was not, this run
    // makes the zip, and makes it once for the two deliveries.
    QCOMPARE(r.zip, smistataPrima ? QStringList() : QStringList{zip});
    if (smistataPrima) {
        QCOMPARE(leggi(locale("TempDatiVersoClienti") + zip), inviato);
        QCOMPARE(leggi(locale("StoricoDatiVersoClienti") + zip), inviato);
    } else {
        QCOMPARE(vociPython(locale("TempDatiVersoClienti") + zip), QStringList{"IT01234567897_A0001.xml"});
    }
    // One zip for the web transfer, one detail; the journal holds both deliveries, the second as a repeat.
    QCOMPARE(m_h->valoreHub("SELECT group_concat(NomeFileClienteWeb, ',') FROM DiarioFlussiWeb").toString(), zip);
    QCOMPARE(m_h->righeHub("DiarioFlussiGestioneSDIDettagli"), 1);
    // The first row has no outcome and the time 09:05:07, the second has RIPET and 09:06:07, a
    // minute later. Both are marked as treated, which keeps the repeat out of the routing. The
    // inner query orders by ID because the joined text follows the order of the rows it is given.
    QCOMPARE(
        m_h->valoreHub("SELECT group_concat(NomeFileSDI || '|' || ifnull(EsitoFlusso, '') || '|' || "
                       "TrattatoVersoCliente || '|' || DataOraSDI, ',') FROM (SELECT * FROM "
                       "DiarioFlussiGestioneSDI ORDER BY ID)")
            .toString(),
        QStringList({Fornitura1 + "||1|2019-03-01 09:05:07", Fornitura1 + "|RIPET|1|2019-03-01 09:06:07"}).join(','));
    QVERIFY(!QFile::exists(locale("TempDatiDaSdI") + Fornitura1));
    QCOMPARE(as::Riepilogo(m_h->hub()),
             QStringLiteral("Nessun File FO da elaborare!<BR>\r\nNessun File Esiti EO o ER da elaborare!<BR>\r\n"));
}

// The mark of a supply cannot be written: the fetch stops naming the file
// and the cause, with no row; the supply waits in SdI's folder for the next.
void TestAcquisizioneSdI::segnoNonScritto()
{
    const QString ricevuto = Fornitura1 + ".p7m.enc";
    fornituraSdI(Fornitura1, {ZipDiProva::File("IT01234567897_A0001.xml", fattura("1"))});
    const QString radice = as::CartellaPrelievoInCorso();
    // No fetch has run yet in this hub, so the test makes the working folder itself before putting
    // the obstacle in place.
    QVERIFY(QDir().mkpath(locale("TempDatiDaSdI")));
    {
        // The path of the marks' folder ends with a slash. Without it the same path names a plain
        // file, and where a file stands no folder can be created, so the first mark cannot be
        // written.
        QFile ostacolo(radice.chopped(1));
        QVERIFY(ostacolo.open(QIODevice::WriteOnly));
    }
    try {
        (void)as::Preleva(m_h->hub(), sorgente(false), Adesso);
        QFAIL("eseguito");
    } catch (const Errore &e) {
        // The message names the received file first and then the folder that could not be created:
        // the marks of each source are kept in a subfolder with the source's name, here DatiDaSdI.
        QCOMPARE(e.Descrizione(), "File " + ricevuto +
                                      ": la scrittura del segno di prelievo non riuscita.\r\nImpossibile creare la "
                                      "cartella " +
                                      radice + "DatiDaSdI/.");
    }
    // The mark comes before the row and before the removal from SdI's folder. A failure at this
    // point therefore leaves the delivery whole, and the fetch after the obstacle is gone takes it
    // as new, with a single row.
    QCOMPARE(m_h->righeHub("DiarioFlussiGestioneSDI"), 0);
    QCOMPARE(file(sorgente(false)), QStringList{ricevuto});
    QVERIFY(QFile::remove(radice.chopped(1)));
    QCOMPARE(as::Preleva(m_h->hub(), sorgente(false), Adesso).forniture, QStringList{Fornitura1});
    QCOMPARE(file(sorgente(false)), QStringList());
    QCOMPARE(m_h->righeHub("DiarioFlussiGestioneSDI"), 1);
}

void TestAcquisizioneSdI::copiaSenzaCanale_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QVariant>("valore");
    QTest::newRow("sospeso") << "Sospensione" << QVariant(true);
    // The routing runs on 1 March 2019. This channel ended the day before, and the next row's
    // starts the day after, so each misses by a single day.
    QTest::newRow("scaduto") << "ScadenzaDelega" << QVariant(QDate(2019, 2, 28));
    QTest::newRow("non ancora in vigore") << "DataDelega" << QVariant(QDate(2019, 3, 2));
    QTest::newRow("verso SDI") << "TipoFlussoDestinatario" << QVariant(2);
}

void TestAcquisizioneSdI::copiaSenzaCanale()
{
    QFETCH(QString, campo);
    QFETCH(QVariant, valore);
    // The channel is the valid one with a single field changed, so the missing copy can only be
    // due to that field.
    canaleCopia(Alfa, {{campo, valore}});
    {
        // The issued invoice is in the hub and would be copied if the channel allowed it. The test
        // would prove nothing without this file.
        QFile f(locale("XMLDaClienti") + "IT01234567897_00001.xml");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(fattura("1"));
    }
    fornituraSdI(Fornitura1,
                 {ZipDiProva::File("IT01234567897_00001_RC_001.xml", notificaRC("IT01234567897_00001.xml", "1"))});
    QCOMPARE(as::Preleva(m_h->hub(), sorgente(false), Adesso).problemi, QStringList());
    // With no copy made, the notification is the first zip of the supply and takes number 001; in
    // prelievoEInstradamento the copy came first and the notification was 002.
    QCOMPARE(instrada().zip, QStringList{Alfa + ".001.2019060.0905.001.zip"});
    QCOMPARE(m_h->righeHub("DiarioFlussiWeb"), 1);
}

void TestAcquisizioneSdI::fornituraDiAltroNodo()
{
    // The name carries another node in place of the hub's, while the supply itself is properly
    // signed and encrypted to the hub. Only the name can cause the refusal.
    const QString altro = QStringLiteral("FO.99999999999.2019060.0905.001.zip");
    fornituraSdI(altro, {ZipDiProva::File("IT01234567897_A0001.xml", fattura("1"))});
    const as::EsitoPrelievo p = as::Preleva(m_h->hub(), sorgente(false), Adesso);
    // The fetch reports the wrong node but still journals the supply. That is why the routing
    // meets it again, and lists it as not routed instead of sending its invoice to a client.
    QCOMPARE(p.problemi.size(), 1);
    QVERIFY2(p.problemi.first().contains("non intestata al nodo"), qPrintable(p.problemi.first()));
    const as::EsitoInstradamento r = instrada();
    QCOMPARE(r.zip, QStringList());
    QCOMPARE(r.nonInstradate.size(), 1);
    QVERIFY(r.nonInstradate.first().startsWith(altro));
    QCOMPARE(m_h->righeHub("DiarioFlussiWeb"), 0);
    QCOMPARE(file(locale("TempDatiVersoClienti")), QStringList());
}

void TestAcquisizioneSdI::corsaInterrotta()
{
    m_h->delega(Beta, QStringLiteral("09876543210"), QStringLiteral("Beta"));
    fornituraSdI(Fornitura1, {ZipDiProva::File("IT01234567897_A0001.xml", fattura("1")),
                              ZipDiProva::File("IT01234567897_A0002.xml", fattura("2", "11111111115"))});
    QCOMPARE(as::Preleva(m_h->hub(), sorgente(false), Adesso).problemi, QStringList());
    // The history copy of the second zip cannot be written: the run stops
    // there, naming the file; no row, the supply untreated, the lock gone.
    const QString secondo = "11111111115.002.2019060.0905.001.zip";
    // A folder with something in it stands where the history copy should go, so no file can be
    // written under that name. The first zip of the supply has no such obstacle and is made before
    // the stop.
    QVERIFY(QDir().mkpath(locale("StoricoDatiVersoClienti") + secondo + "/ostacolo"));
    m_h->copiaPagine({QStringLiteral("mnuGestioneSDIAcquisizioneSDI.HTM")});
    FinestraDiProva<frmGestioneSDIAcquisizioneSDI> f(&m_h->messaggi);
    f.apri();
    f.ok();
    QCOMPARE(m_h->messaggi.conteggio(), 1);
    QVERIFY2(m_h->messaggi.testi().first().startsWith("File " + secondo + ": la copia non riuscita."),
             qPrintable(m_h->messaggi.testi().first()));
    QVERIFY(!HubSdi::VerificaBloccoFlussi());
    // There is no row even for the first zip, already written to its folder. The rows of a supply
    // are booked together or not at all, otherwise the repeated run would book the first zip
    // twice.
    QCOMPARE(m_h->righeHub("DiarioFlussiWeb"), 0);
    QCOMPARE(m_h->righeHub("DiarioFlussiGestioneSDIDettagli"), 0);
    // The opened supply is removed only once it is fully routed. It is still needed here, as the
    // next run starts again from it.
    QVERIFY(QFile::exists(locale("TempDatiDaSdI") + Fornitura1));
    // Once the obstacle is gone the supply is routed again, each row once.
    QVERIFY(QDir(locale("StoricoDatiVersoClienti") + secondo).removeRecursively());
    m_h->messaggi.azzera();
    // The same window is used again: the error did not leave it, or the lock, in a state that
    // prevents another run. The first zip is simply made again under the same name.
    f.ok();
    QCOMPARE(m_h->messaggi.testi(), QStringList());
    QCOMPARE(m_h->valoreHub("SELECT group_concat(NomeFileClienteWeb, ',') FROM DiarioFlussiWeb").toString(),
             Beta + ".001.2019060.0905.001.zip," + secondo);
    QCOMPARE(m_h->righeHub("DiarioFlussiGestioneSDIDettagli"), 2);
    QCOMPARE(vociPython(locale("TempDatiVersoClienti") + Beta + ".001.2019060.0905.001.zip"),
             QStringList{"IT01234567897_A0001.xml"});
    // Nothing pending: a run takes and gives back the lock, and changes nothing.
    f.ok();
    QCOMPARE(m_h->messaggi.testi(), QStringList());
    QVERIFY(!HubSdi::VerificaBloccoFlussi());
    QCOMPARE(m_h->righeHub("DiarioFlussiWeb"), 2);
}

void TestAcquisizioneSdI::fornituraConCollegamento()
{
    m_h->delega(Beta, QStringLiteral("09876543210"), QStringLiteral("Beta"));
    // A supply holding a link is never unpacked; the next one is routed.
    fornituraSdI(Fornitura1, {ZipDiProva::File("IT01234567897_A0001.xml", fattura("1")),
                              ZipDiProva::Collegamento("IT01234567897_A0002.xml", "/etc/passwd")});
    fornituraSdI(Fornitura2, {ZipDiProva::File("IT01234567897_A0003.xml", fattura("3"))});
    // The fetch has nothing to object to: the supply opens and its signature holds. The link is
    // found only when the routing looks into the zip.
    QCOMPARE(as::Preleva(m_h->hub(), sorgente(false), Adesso).problemi, QStringList());
    const as::EsitoInstradamento r = instrada();
    QCOMPARE(r.zip, QStringList{Beta + ".001.2019060.0905.002.zip"});
    QCOMPARE(r.nonInstradate.size(), 1);
    QVERIFY2(r.nonInstradate.first().startsWith(Fornitura1 + " ("), qPrintable(r.nonInstradate.first()));
    // The supply is refused as a whole. Its first entry, an ordinary invoice, is not unpacked
    // either, so a refused supply leaves no part of itself among the kept files.
    QCOMPARE(file(locale("FileFOXml")), QStringList{"IT01234567897_A0003.xml"});
    QCOMPARE(
        m_h->valoreHub("SELECT NomeFileSDI FROM DiarioFlussiGestioneSDI WHERE NOT TrattatoVersoCliente").toString(),
        Fornitura1);
}

void TestAcquisizioneSdI::fornituraDanneggiata_data()
{
    QTest::addColumn<QStringList>("nomi"); // the entries, each an invoice but the last one when byte is set
    QTest::addColumn<qint64>("byte");      // the last entry's size (0: an invoice)
    QTest::addColumn<bool>("mentita");     // the last entry declares 10 bytes in both its headers
    QTest::addColumn<QString>("doppio");   // the name written over the last entry's in the zip's bytes
    QTest::addColumn<QString>("motivo");   // a part of the report
    const QString a = QStringLiteral("IT01234567897_A0001.xml");
    const QString troppo = QString::number(as::LimiteFileFornitura + 1024 * 1024);
    // The zip is written with two different names and the second is then overwritten with the
    // first. The two names have the same length, so no position inside the zip moves.
    QTest::newRow("due file con lo stesso nome")
        << QStringList{a, QStringLiteral("IT01234567897_A0009.xml")} << qint64(0) << false << a
        << "contiene più volte il file \"" + a + "\". L'archivio non è stato estratto.";
    // On a file system that ignores case the second entry would overwrite the first, so these
    // names count as the same. The message quotes the second one.
    QTest::newRow("nomi diversi solo per le maiuscole")
        << QStringList{a, QStringLiteral("it01234567897_a0001.xml")} << qint64(0) << false << QString()
        << "contiene più volte il file \"it01234567897_a0001.xml\"";
    // One byte over the limit, declared truthfully. The size in the zip's headers is enough to
    // refuse it, and the message says that the archive was not extracted.
    QTest::newRow("file oltre il limite")
        << QStringList{a, QStringLiteral("IT01234567897_A0002.xml")} << as::LimiteFileFornitura + 1 << false
        << QString()
        << "Il file \"IT01234567897_A0002.xml\" dell'archivio \"" + Fornitura1 +
               "\" supera la dimensione massima consentita per un file (50,0 MB): l'archivio non è "
               "stato estratto.";
    // The headers say 10 bytes and so pass the first check. The limit must also hold on the bytes
    // really written, and the message differs accordingly: extraction was begun and then
    // interrupted.
    QTest::newRow("dimensione dichiarata falsa")
        << QStringList{a, QStringLiteral("IT01234567897_A0002.xml")} << as::LimiteFileFornitura + 1024 * 1024 << true
        << QString()
        << "Il file \"IT01234567897_A0002.xml\" dell'archivio \"" + Fornitura1 +
               "\" supera la dimensione massima consentita per un file (50,0 MB): l'estrazione è stata interrotta.";
    // The name climbs out of the destination folder. The whole supply is refused for it, including
    // the first entry, which has a proper name.
    QTest::newRow("nome fuori dalla cartella")
        << QStringList{a, QStringLiteral("../IT01234567897_A0002.xml")} << qint64(0) << false << QString()
        << "verrebbe estratto fuori dalla cartella di destinazione";
}

// A supply that would lose a file, or unpack a file no SdI file can be, is
// reported and left unrouted; the next one is routed.
void TestAcquisizioneSdI::fornituraDanneggiata()
{
    QFETCH(QStringList, nomi);
    QFETCH(qint64, byte);
    QFETCH(bool, mentita);
    QFETCH(QString, doppio);
    QFETCH(QString, motivo);
    m_h->delega(Beta, QStringLiteral("09876543210"), QStringLiteral("Beta"));
    QList<ZipDiProva::Voce> voci;
    // With a size given, the last entry is filled with that many spaces. The others are invoices
    // numbered by their position, starting from 1.
    for (const QString &n : nomi)
        voci << ZipDiProva::File(n, byte > 0 && n == nomi.last() ? QByteArray(byte, ' ')
                                                                 : fattura(QString::number(voci.size() + 1)));
    QTemporaryDir t;
    const QString zip = t.path() + QLatin1Char('/') + Fornitura1;
    ZipDiProva::Scrivi(zip, voci);
    QByteArray dati = leggi(zip);
    const QByteArray ultimo = nomi.last().toUtf8();
    // The name follows the local header's 30 bytes and the central entry's 46.
    for (const auto &[intestazione, posizione] :
         {std::pair{dati.indexOf(ultimo) - 30, 22}, std::pair{dati.lastIndexOf(ultimo) - 46, 24}}) {
        if (mentita) {
            // The number 10 in four bytes, lowest first, as the zip format stores sizes. Four
            // bytes replace four, so everything after them stays where it was.
            const char dieci[4] = {10, 0, 0, 0};
            dati.replace(intestazione + posizione, 4, dieci, 4);
        }
        // The search starts from this header, so it finds this header's own copy of the name. The
        // new name must be as long as the old one, since the name's length in the header is not
        // changed.
        if (!doppio.isEmpty())
            dati.replace(dati.indexOf(ultimo, intestazione), ultimo.size(), doppio.toUtf8());
    }
    {
        QFile f(zip);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(dati);
    }
    // The zip is altered before it is signed, so its signature is valid and the fetch accepts it.
    // The defect must be caught by the unpacking and by nothing earlier.
    QVERIFY(m_h->certificati()->FirmaP7m(zip, zip + ".p7m"));
    QVERIFY(mCifraFirma::CifraFile(Fornitura1 + ".p7m", t.path() + QLatin1Char('/'), true).riuscito);
    QVERIFY(QFile::copy(zip + ".p7m.enc", sorgente(false) + Fornitura1 + ".p7m.enc"));
    fornituraSdI(Fornitura2, {ZipDiProva::File("IT01234567897_A0003.xml", fattura("3"))});

    QCOMPARE(as::Preleva(m_h->hub(), sorgente(false), Adesso).problemi, QStringList());
    const as::EsitoInstradamento r = instrada();
    QCOMPARE(r.nonInstradate.size(), 1);
    QVERIFY2(r.nonInstradate.first().startsWith(Fornitura1 + " (") && r.nonInstradate.first().contains(motivo),
             qPrintable(r.nonInstradate.first()));
    // Nothing of it reached a folder or the journal; nothing over the cap was left in the work folder.
    QCOMPARE(r.zip, QStringList{Beta + ".001.2019060.0905.002.zip"});
    QCOMPARE(file(locale("FileFOXml")), QStringList{"IT01234567897_A0003.xml"});
    QCOMPARE(file(locale("TempDatiVersoClienti")), QStringList{Beta + ".001.2019060.0905.002.zip"});
    // The work folder must be empty also after an extraction that was interrupted half way: the
    // partial file and the entries unpacked before it are removed.
    QCOMPARE(QDir(HubSdi::CartellaFESDI()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(
        m_h->valoreHub("SELECT NomeFileSDI FROM DiarioFlussiGestioneSDI WHERE NOT TrattatoVersoCliente").toString(),
        Fornitura1);
    // The opened supply is kept along with its untreated row, as for a run that was stopped.
    QVERIFY(QFile::exists(locale("TempDatiDaSdI") + Fornitura1));
}

void TestAcquisizioneSdI::finestra()
{
    m_h->delega(Beta, QStringLiteral("09876543210"), QStringLiteral("Beta"));
    fornituraSdI(Fornitura1, {ZipDiProva::File("IT01234567897_A0001.xml", fattura("1"))});
    // The window needs its HTML page in the hub's folder before it is opened.
    m_h->copiaPagine({QStringLiteral("mnuGestioneSDIAcquisizioneSDI.HTM")});
    FinestraDiProva<frmGestioneSDIAcquisizioneSDI> f(&m_h->messaggi);
    auto *w = f.apri();
    QCOMPARE(w->windowTitle(), QStringLiteral("Acquisizione Flussi SDI"));
    QCOMPARE(f.messaggiAvvio(), QStringList());
    // Opening the window already writes the summary page. It covers only what has been fetched, so
    // the supply still waiting in SdI's folder is not mentioned.
    QCOMPARE(QString::fromUtf8(leggi(frmGestioneSDIAcquisizioneSDI::FilePagina())),
             QStringLiteral("Nessun File FO da elaborare!<BR>\r\nNessun File Esiti EO o ER da elaborare!<BR>\r\n"));
    // The lock held by the transfer job: the fetch warns and touches nothing.
    QVERIFY(HubSdi::ImpostaBloccoFlussi(QStringLiteral("Trasferimento")));
    f.comando(QStringLiteral("#CMD:AcquisisceDaSdI"));
    QCOMPARE(m_h->messaggi.testi(), QStringList{HubSdi::TestoBloccoFlussi()});
    QCOMPARE(file(sorgente(false)).size(), 1);
    // The routing obeys the same lock as the fetch. The earlier message is still in the list, so
    // the text is expected twice.
    f.ok();
    QCOMPARE(m_h->messaggi.testi(), (QStringList{HubSdi::TestoBloccoFlussi(), HubSdi::TestoBloccoFlussi()}));
    HubSdi::RimuoviBloccoFlussi();
    m_h->messaggi.azzera();

    // The history copy cannot be written: the fetch stops naming the file,
    // which stays in SdI's folder; the lock is released.
    const QString ostacolo = locale("StoricoDatiDaSdI") + Fornitura1 + ".p7m.enc";
    // A folder with content takes the place of the history copy, as in corsaInterrotta, but this
    // time it stops the fetch and not the routing.
    QVERIFY(QDir().mkpath(ostacolo + "/x"));
    f.comando(QStringLiteral("#CMD:AcquisisceDaSdI"));
    QCOMPARE(m_h->messaggi.conteggio(), 1);
    QVERIFY2(m_h->messaggi.testi().first().startsWith("File " + Fornitura1 + ".p7m.enc: la copia non riuscita."),
             qPrintable(m_h->messaggi.testi().first()));
    QVERIFY(!HubSdi::VerificaBloccoFlussi());
    // The history copy is made before the supply leaves SdI's folder and before its row is
    // written. When the copy fails the only original is still there, and the next fetch starts
    // clean.
    QCOMPARE(file(sorgente(false)), QStringList{Fornitura1 + ".p7m.enc"});
    QCOMPARE(m_h->righeHub("DiarioFlussiGestioneSDI"), 0);
    QVERIFY(QDir(ostacolo).removeRecursively());
    m_h->messaggi.azzera();

    f.comando(QStringLiteral("#CMD:AcquisisceDaSdI"));
    QCOMPARE(m_h->messaggi.testi(), QStringList());
    QVERIFY(!HubSdi::VerificaBloccoFlussi());
    // The page is written again after the fetch and shows the supply as pending; after the routing
    // below it goes back to saying that nothing is left.
    QCOMPARE(QString::fromUtf8(leggi(frmGestioneSDIAcquisizioneSDI::FilePagina())),
             "File FO da elaborare:<BR>\r\n" + Fornitura1 + "<BR>\r\nNessun File Esiti EO o ER da elaborare!<BR>\r\n");
    f.ok();
    QCOMPARE(m_h->messaggi.testi(), QStringList());
    QVERIFY(!HubSdi::VerificaBloccoFlussi());
    QCOMPARE(file(locale("TempDatiVersoClienti")), QStringList{Beta + ".001.2019060.0905.001.zip"});
    QCOMPARE(QString::fromUtf8(leggi(frmGestioneSDIAcquisizioneSDI::FilePagina())),
             QStringLiteral("Nessun File FO da elaborare!<BR>\r\nNessun File Esiti EO o ER da elaborare!<BR>\r\n"));
}

void TestAcquisizioneSdI::finestraProvaEIrraggiungibile()
{
    // Test mode: caption and source change, all else is the same.
    mDittaInLinea::ValoreSessione(QStringLiteral("AcquisizioneSDITest"), true);
    m_h->delega(Beta, QStringLiteral("09876543210"), QStringLiteral("Beta"));
    fornituraSdI(Fornitura1, {ZipDiProva::File("IT01234567897_A0001.xml", fattura("1"))}, true);
    m_h->copiaPagine({QStringLiteral("mnuGestioneSDIAcquisizioneSDI.HTM")});
    {
        // The block closes this window before the folder is removed and a second window is opened
        // on the changed state.
        FinestraDiProva<frmGestioneSDIAcquisizioneSDI> f(&m_h->messaggi);
        auto *w = f.apri();
        QCOMPARE(w->windowTitle(), QStringLiteral("Acquisizione Flussi SDI TEST"));
        f.comando(QStringLiteral("#CMD:AcquisisceDaSdI"));
        QCOMPARE(file(sorgente(true)), QStringList());
        QCOMPARE(file(locale("StoricoDatiDaSdI.zip")), QStringList{Fornitura1});
    }
    // SdI's folder cannot be reached: said, nothing touched, no lock.
    QVERIFY(QDir(sorgente(true)).removeRecursively());
    // Counted and not fixed at a number, because the fetch above has already written its row. The
    // second attempt must add none.
    const int righe = m_h->righeHub("DiarioFlussiGestioneSDI");
    FinestraDiProva<frmGestioneSDIAcquisizioneSDI> f(&m_h->messaggi);
    f.apri();
    // Messages shown while the window opens are collected apart from later ones. The command below
    // therefore finds an empty list and must give the warning itself.
    QCOMPARE(f.messaggiAvvio(), QStringList{QStringLiteral("Accedere a SCAMBIOSDI")});
    f.comando(QStringLiteral("#CMD:AcquisisceDaSdI"));
    QCOMPARE(m_h->messaggi.testi(), QStringList{QStringLiteral("Accedere a SCAMBIOSDI")});
    QCOMPARE(m_h->righeHub("DiarioFlussiGestioneSDI"), righe);
    QVERIFY(!HubSdi::VerificaBloccoFlussi());
}

void TestAcquisizioneSdI::finestraCartellaNonRiconosciuta_data()
{
    QTest::addColumn<int>("ruolo");    // the folder that lost the mark: SdI's, or the working share
    QTest::addColumn<int>("risposta"); // the answer to the window's question
    const int da = int(CartelleScambio::Ruolo::DaSdI);
    const int lavoro = int(CartelleScambio::Ruolo::Lavoro);
    QTest::newRow("confermata") << da << int(tqSistema::vbYes);
    QTest::newRow("non confermata") << da << int(tqSistema::vbNo);
    QTest::newRow("condivisione di lavoro confermata") << lavoro << int(tqSistema::vbYes);
    QTest::newRow("condivisione di lavoro non confermata") << lavoro << int(tqSistema::vbNo);
}

// SdI's folder, or the working share, lost the hub's mark after a fetch: the
// next fetch says so, having done nothing, and asks whether the folder is the
// share; yes marks it and the fetch goes on.
void TestAcquisizioneSdI::finestraCartellaNonRiconosciuta()
{
    QFETCH(int, ruolo);
    QFETCH(int, risposta);
    const auto r = CartelleScambio::Ruolo(ruolo);
    // The path of the mark is built from the role, so the same test covers SdI's folder and the
    // working share.
    const QString segno = CartelleScambio::Cartella(r) + CartelleScambio::FileSegno;
    fornituraSdI(Fornitura1, {ZipDiProva::File("IT01234567897_A0001.xml", fattura("1"))});
    m_h->copiaPagine({QStringLiteral("mnuGestioneSDIAcquisizioneSDI.HTM")});
    FinestraDiProva<frmGestioneSDIAcquisizioneSDI> f(&m_h->messaggi);
    f.apri();
    // This first fetch must run while the mark is in place: it sets up the situation of a folder
    // known to the hub that loses its mark afterwards, and it leaves the first journal row.
    f.comando(QStringLiteral("#CMD:AcquisisceDaSdI"));
    QCOMPARE(m_h->messaggi.testi(), QStringList());
    QVERIFY(QFile::remove(segno));
    const QString seconda = Fornitura2;
    fornituraSdI(seconda, {ZipDiProva::File("IT01234567897_A0002.xml", fattura("2"))});

    // The answers are used in order: OK closes the message that the folder is not recognised, and
    // the row's answer goes to the question that follows.
    m_h->messaggi.rispondi({tqSistema::vbOK, quint8(risposta)});
    f.comando(QStringLiteral("#CMD:AcquisisceDaSdI"));
    const bool confermata = risposta == tqSistema::vbYes;
    QCOMPARE(m_h->messaggi.testi(),
             (QStringList{CartelleScambio::TestoNonRiconosciuta(r, CartelleScambio::Stato::SenzaSegno),
                          CartelleScambio::DomandaConferma(r)}));
    QVERIFY2(m_h->messaggi.testi().first().contains(QStringLiteral("\"Acquisizione Flussi SDI\"")),
             qPrintable(m_h->messaggi.testi().first()));
    // The lock must be free whichever answer was given, also when the fetch was given up.
    QVERIFY(!HubSdi::VerificaBloccoFlussi());
    // Confirmed: marked again and fetched; else nothing touched.
    QCOMPARE(QFileInfo::exists(segno), confermata);
    QCOMPARE(file(sorgente(false)), confermata ? QStringList() : QStringList{seconda + ".p7m.enc"});
    // The first fetch left one row. Only a confirmed folder lets the second supply in, which makes
    // two.
    QCOMPARE(m_h->righeHub("DiarioFlussiGestioneSDI"), confermata ? 2 : 1);
}

PROVA_MAIN(TestAcquisizioneSdI)
} // namespace tst_acquisizionesdi

#include "tst_acquisizionesdi.moc"
