/*
 * Exercises the electronic invoice writer from the text it composes in memory to the file on disk,
 * along with the reset that empties an e-invoice's rows and deletes its files. The prolog and
 * assembly tests work on a record built by hand; the later ones build a company with AziendaFE or
 * AziendaInstallata, damage one thing, run a generation, display or reset, and then compare
 * messages, folder contents and database rows. Windows, message answers, the clock and the command
 * runner are process-wide hooks, so what a test installs there has to be put back before the next
 * test. The order of the test slots matters for the first one, which needs a process where no
 * company data has been loaded.
 */
#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/tqComandi.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "database/mDittaInLinea.h"
#include "einvoice/RendiXml.h"
#include "einvoice/frmFEStampa.h"
#include "einvoice/support/SchemiDiProva.h"
#include "einvoice/tqVisteXML.h"
#include "framework/tqExplorerBar.h"
#include "sdi/GenerazioneFE.h"
#include "sdi/ScrittureInCorso.h"
#include "sdi/ServiziSdi.h"
#include "support/AmbienteFinestre.h"
#include "support/AziendaFE.h"
#include "support/DiscoPieno.h"
#include "support/RaccoltaProve.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QStringDecoder>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <memory>

#include <sqlite3.h>
#include <sys/stat.h>

namespace tst_generazione {

using namespace mFatturaElettronica;
namespace tg = tqGestioneTabelle;

namespace {

// The line ending of the document. The expected texts are compared byte for byte, so a bare LF in
// one of them would make the comparison fail.
const QString FR = QStringLiteral("\r\n");

// Builds a record by hand, without a database. The version flag and the transmission format are
// set independently, so a test can pair "SDI11" with version 1.2, a combination the prolog must
// also handle. No lines or amounts are filled in, which is why composizione() finds a total of
// 0.00.
RecordFattura record(const QString &formato, bool versione12 = true)
{
    RecordFattura r;
    r.FormatoVersione12 = versione12;
    r.FormatoTrasmissione = formato;
    r.NomeFile = QStringLiteral("IT01234567890_0000A.xml");
    return r;
}

// Creates missing parent folders first, because QFile::open does not make them. QVERIFY returns
// from this helper only: a failed open is recorded as a test failure, but the caller goes on with
// its next statement. The default content is a single byte, enough where a test looks only at
// whether the file exists.
void scrivi(const QString &percorso, const QByteArray &dati = "x")
{
    QDir().mkpath(QFileInfo(percorso).absolutePath());
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(dati);
}

// The shipped stylesheets in the program folder, as the program is installed.
bool copiaFogli(const QString &programma)
{
    const QDir fogli(QStringLiteral(VELMORASTI_SOURCE_DIR "/resources/fogli"));
    for (const QString &n : fogli.entryList({QStringLiteral("*.xsl")}, QDir::Files)) {
        // QFile::copy refuses to overwrite, so a sheet already in the program folder is removed
        // first. The result of remove is ignored because the file may simply not be there.
        QFile::remove(programma + n);
        if (!QFile::copy(fogli.filePath(n), programma + n))
            return false;
    }
    return true;
}

// The e-invoice company with its program folder as installed: the schemas
// and the stylesheets shipped beside the program.
class AziendaInstallata : public AziendaFE
{
public:
    // Runs after the AziendaFE base has been built, since it needs the program folder that base
    // provides. A failed copy ends the whole process through qFatal: without schemas or sheets the
    // later failures would say nothing about the writer.
    AziendaInstallata()
    {
        QString programma = cartelle.programma();
        if (!copiaFogli(programma))
            qFatal("fogli di stile non copiati");
        // copiaFogli() joins the folder and the file name directly and needs the trailing
        // separator; the schema helper is given the path without it. Cutting it before the sheets
        // are copied would send them to a wrong path beside the folder.
        programma.chop(1);
        if (!SchemiDiProva::PreparaCartellaProgramma(programma))
            qFatal("schemi non copiati");
    }
};

} // namespace

// Qt Test runs the private slots in the order they are declared and pairs each test with the slot
// of the same name ending in _data. Moving another test that loads company data above avvisoPA()
// would therefore break that test's first row.
class TestGenerazione : public QObject
{
    Q_OBJECT

private slots:
    // First: the company's data count as loaded only once a test loads them.
    void avvisoPA_data();
    void avvisoPA();

    void prologo_data();
    void prologo();
    void foglioRisoltoDalVisore_data();
    void foglioRisoltoDalVisore();
    void composizione_data();
    void composizione();

    void azzeramento();
    void azzeramentoFallitoTieneIFile();
    void azzeramentoNonEsceDallaCartella_data();
    void azzeramentoNonEsceDallaCartella();

    void fileGenerato();
    void unaTransazione_data();
    void unaTransazione();
    void collegamentoAlPostoDelFile();
    void allegatoFuoriCartella();
    void fileNonScritto_data();
    void fileNonScritto();
    void segnoNonRiuscito_data();
    void segnoNonRiuscito();
    void dopoIlFile_data();
    void dopoIlFile();
    void anomalie();
    void difettiDelloSchema();
    void versione11SenzaSchema();
    void visualizzazione();
    void unaGenerazioneAllaVolta();
    void erroreDellaRaccolta();
    void visualizzazioneNelVisore();
    void pacchettoSullaFinestraCaricata_data();
    void pacchettoSullaFinestraCaricata();

    void lettereNelFile();
    void numeroSenzaSpazioFinale_data();
    void numeroSenzaSpazioFinale();
};

// ---- Prolog -----------------------------------------------------------------------

void TestGenerazione::prologo_data()
{
    QTest::addColumn<QString>("formato");
    QTest::addColumn<bool>("versione12");
    QTest::addColumn<bool>("visualizza");
    QTest::addColumn<QString>("atteso"); // %1: the program folder

    // The expected prologs are spelled out here instead of being put together with the writer's
    // own helpers, so that a change in attribute order, line breaks or blanks shows up as a
    // difference.
    const QString dich = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + FR;
    // The 1.2 root element carries the transmission format as its version, for example
    // versione="FPR12". The blank before the closing quote of schemaLocation and the line breaks
    // between attributes belong to the expected text, so tidying them here makes the rows fail.
    auto radice12 = [](const QString &versione) {
        return QStringLiteral("<p:FatturaElettronica xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"") + FR +
               QStringLiteral("xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\"") + FR +
               QStringLiteral("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" versione=\"") + versione +
               QStringLiteral("\"") + FR +
               QStringLiteral("xsi:schemaLocation=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2 "
                              "fatturaordinaria_v1.2.xsd \">") +
               FR;
    };
    // The 1.1 root differs in more than its namespace: versione comes first, there is no
    // schemaLocation, and the tag closes right after the xsi declaration.
    const QString radice11 = QStringLiteral("<p:FatturaElettronica versione=\"1.1\"") + FR +
                             QStringLiteral("xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"") + FR +
                             QStringLiteral("xmlns:p=\"http://www.fatturapa.gov.it/sdi/fatturapa/v1.1\"") + FR +
                             QStringLiteral("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">") + FR;
    // The %1 stays in the text until prologo() puts the sheets' folder there. Nothing is inserted
    // between it and the sheet name, so the folder has to end with its own separator.
    auto foglio = [](const QString &nome) {
        return QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"%1") + nome + QStringLiteral("\"?>") + FR;
    };

    QTest::newRow("FPR12 generazione") << "FPR12" << true << false << dich + radice12("FPR12");
    QTest::newRow("FPA12 generazione") << "FPA12" << true << false << dich + radice12("FPA12");
    QTest::newRow("FPR12 visualizzazione")
        << "FPR12" << true << true << dich + foglio("fatturaordinaria_v1.2.2.xsl") + radice12("FPR12");
    QTest::newRow("FPA12 visualizzazione")
        << "FPA12" << true << true << dich + foglio("fatturapa_v1.2.2.xsl") + radice12("FPA12");
    // With version 1.2 and a format that is neither FPR12 nor FPA12 there is no sheet to choose,
    // so even the display prolog has no stylesheet instruction. The format is still written as the
    // version, here versione="SDI11".
    QTest::newRow("1.2 senza formato noto in visualizzazione") << "SDI11" << true << true << dich + radice12("SDI11");
    QTest::newRow("1.1 generazione") << "SDI11" << false << false << dich + radice11;
    QTest::newRow("1.1 visualizzazione") << "SDI11" << false << true << dich + foglio("fatturapa_v1.1.xsl") + radice11;
}

void TestGenerazione::prologo()
{
    QFETCH(QString, formato);
    QFETCH(bool, versione12);
    QFETCH(bool, visualizza);
    QFETCH(QString, atteso);
    // Asked for at run time because the folder depends on where the program runs. In the rows
    // without a stylesheet the expected text has no %1, and the replacement leaves it unchanged.
    const QString cartella = tqVisteXML::CartellaFogli();
    QCOMPARE(PrologoFatturaElettronica(record(formato, versione12), visualizza), atteso.replace("%1", cartella));
}

void TestGenerazione::foglioRisoltoDalVisore_data()
{
    QTest::addColumn<QString>("formato");
    QTest::addColumn<bool>("versione12");
    QTest::addColumn<QString>("foglio");
    QTest::newRow("FPR12") << "FPR12" << true << "fatturaordinaria_v1.2.2.xsl";
    QTest::newRow("FPA12") << "FPA12" << true << "fatturapa_v1.2.2.xsl";
    QTest::newRow("1.1") << "SDI11" << false << "fatturapa_v1.1.xsl";
}

// The viewer renders only stylesheets of the program folder: the address the
// prolog writes must be one it takes for the shipped sheet.
void TestGenerazione::foglioRisoltoDalVisore()
{
    QFETCH(QString, formato);
    QFETCH(bool, versione12);
    QFETCH(QString, foglio);
    // Must exist before the address is resolved: it puts the shipped sheets in the program folder,
    // and canonicalFilePath() gives an empty string for a file that does not exist.
    AziendaInstallata azienda;
    const QString prologo = PrologoFatturaElettronica(record(formato, versione12), true);
    const QString inizio = QStringLiteral("href=\"");
    // Moves past the six characters of href=" so that p is the first character of the address; the
    // text is then taken up to the next quote. For FPR12 this yields the sheets' folder followed
    // by fatturaordinaria_v1.2.2.xsl. The root element has no href, so the first match is the
    // stylesheet instruction.
    const qsizetype p = prologo.indexOf(inizio) + inizio.size();
    const QString href = prologo.mid(p, prologo.indexOf(QLatin1Char('"'), p) - p);
    QString motivo;
    QCOMPARE(RendiXml::FoglioLocale(href, &motivo),
             QFileInfo(azienda.cartelle.programma() + foglio).canonicalFilePath());
    QVERIFY2(motivo.isEmpty(), qPrintable(motivo));

    // The whole display document goes through the sheet.
    const QString file = azienda.cartelle.radice() + QStringLiteral("vista.xml");
    // The extra CR LF gives the document the same ending as the files the writer produces, which
    // close with two of them. UTF-8 is the encoding the declaration states, so another conversion
    // would contradict the document's own first line.
    scrivi(file, (ComponiFatturaElettronica(record(formato, versione12), true) + FR).toUtf8());
    QString html;
    QVERIFY2(RendiXml::RendiFile(file, html), qPrintable(html));
}

// ---- Assembly ------------------------------------------------------------------------

void TestGenerazione::composizione_data()
{
    QTest::addColumn<bool>("autofattura");
    QTest::newRow("cedente e cessionario") << false;
    QTest::newRow("autofattura") << true;
}

// Composes the document from a record with no lines, once for an ordinary invoice and once for a
// self-invoice. Only the frame is checked: what comes first and last, the order of the main
// elements, the issuer element and the place of the total.
void TestGenerazione::composizione()
{
    QFETCH(bool, autofattura);
    RecordFattura r = record(QStringLiteral("FPR12"));
    r.Autofattura = autofattura;
    const QString x = ComponiFatturaElettronica(r, false);

    QVERIFY(x.startsWith(PrologoFatturaElettronica(r, false) + QStringLiteral("<FatturaElettronicaHeader>") + FR));
    QVERIFY(
        x.endsWith(QStringLiteral("</FatturaElettronicaBody>") + FR + QStringLiteral("</p:FatturaElettronica>") + FR));
    // The frame of the document, in schema order.
    const QStringList ordine = {
        QStringLiteral("<FatturaElettronicaHeader>"), QStringLiteral("</FatturaElettronicaHeader>"),
        QStringLiteral("<FatturaElettronicaBody>"),   QStringLiteral("<DatiBeniServizi>"),
        QStringLiteral("</DatiBeniServizi>"),         QStringLiteral("</FatturaElettronicaBody>"),
        QStringLiteral("</p:FatturaElettronica>")};
    // Starting from -1 makes the first search begin at position 0. A missing tag is caught by the
    // same test as a misplaced one: indexOf returns -1, which is never greater than dopo. The
    // count of 1 then rules out a second header or body further on.
    qsizetype dopo = -1;
    for (const QString &tag : ordine) {
        const qsizetype p = x.indexOf(tag + FR, dopo + 1);
        QVERIFY2(p > dopo, qPrintable(tag));
        QCOMPARE(x.count(tag), 1);
        dopo = p;
    }
    // The self-invoice's issuer closes the header.
    QCOMPARE(x.contains(QStringLiteral("<SoggettoEmittente>CC</SoggettoEmittente>") + FR +
                        QStringLiteral("</FatturaElettronicaHeader>")),
             autofattura);
    // The bare name is counted, so one element gives 2, its opening and its closing tag. An
    // ordinary invoice must give 0.
    QCOMPARE(x.count(QStringLiteral("SoggettoEmittente")), autofattura ? 2 : 0);
    // The total, known once the summary is written, stands in the general data.
    const qsizetype totale = x.indexOf(QStringLiteral("<ImportoTotaleDocumento>0.00</ImportoTotaleDocumento>") + FR);
    // A total that is missing gives -1 and fails here, since the position it is compared with
    // cannot be lower than -1. Together with the next line this places the total between the
    // opening and closing tags of the general data.
    QVERIFY(totale > x.indexOf(QStringLiteral("<DatiGeneraliDocumento>")));
    QVERIFY(totale < x.indexOf(QStringLiteral("</DatiGeneraliDocumento>")));
    QCOMPARE(x.count(QStringLiteral("ImportoTotaleDocumento")), 2);
    // No placeholder is left; every line ends in CR LF and holds one element
    // (or a line of the prolog).
    QVERIFY(!x.contains(QStringLiteral("[@")));
    // Splitting a text that ends in CR LF leaves an empty last piece, which is required here and
    // then left out of the loop. A lone CR or LF is not a separator, so it stays inside a piece
    // and is found there; two line endings in a row show up as an empty piece.
    const QStringList righe = x.split(FR);
    QVERIFY(righe.last().isEmpty());
    for (const QString &riga : righe.mid(0, righe.size() - 1)) {
        QVERIFY2(!riga.contains(QLatin1Char('\n')) && !riga.contains(QLatin1Char('\r')), qPrintable(riga));
        QVERIFY2(!riga.isEmpty(), "riga vuota nel documento");
    }
}

// ---- Reset -----------------------------------------------------------------------------

namespace {

// The complete case with two attachments and two notifications, and a second
// e-invoice of the same customer whose files and rows must outlive the reset
// of the first.
struct AziendaAzzeramento
{
    // Declared first, so the company exists before the constructor body fills it, and it is
    // destroyed after the two ids. The ids are the register rows: id is the e-invoice to be reset,
    // altra the one that must survive.
    AziendaFE a;
    qint32 id = 0;
    qint32 altra = 0;

    AziendaAzzeramento()
    {
        // The updates that follow name no row, so they come before the second e-invoice is
        // registered: at this point the register has just the row made by completa(). Moved below
        // altra, they could change the row that has to stay as it was.
        id = a.completa();
        a.aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("NomeFileZip"),
                   QStringLiteral("IT01234567897_00009.ZIP"));
        a.aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("DaInviare"), true);
        a.aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("Zippato"), true);
        scrivi(a.cartellaFE() + QStringLiteral("IT01234567897_0000A.xml"));
        a.allegato({.IDFatturaElettronica = id});
        a.allegato({.IDFatturaElettronica = id, .NomeFile = QStringLiteral("Ordine"), .EstensioneFile = ".txt"});
        a.notifica({.IDFatturaElettronica = id});
        a.notifica({.IDFatturaElettronica = id, .NomeFile = QStringLiteral("IT01234567897_0000A_MT_002.xml")});
        // The second e-invoice's attachment goes into the same customer folder, 42, as those of
        // the first. This is what lets azzeramento() tell deleting the files of one e-invoice from
        // deleting the folder as a whole.
        altra = a.registro({.NomeFile = QStringLiteral("IT01234567897_0000B.xml")});
        scrivi(a.cartellaFE() + QStringLiteral("IT01234567897_0000B.xml"));
        a.allegato({.IDFatturaElettronica = altra, .NomeFile = QStringLiteral("Preventivo")});
        a.notifica({.IDFatturaElettronica = altra, .NomeFile = QStringLiteral("IT01234567897_0000B_RC_001.xml")});
    }

    QStringList file(const QString &cartella) const { return QDir(cartella).entryList(QDir::Files, QDir::Name); }
    QString nomeFile(qint32 idFE) const
    {
        return a.valore(QStringLiteral("SELECT NomeFile FROM FattureElettroniche WHERE ID=?"), {idFE}).toString();
    }
    // Counts by IDFatturaElettronica, the link used by attachments and notifications. The register
    // itself is keyed by ID, so it is read through nomeFile() instead.
    int righe(const QString &tabella, qint32 idFE) const
    {
        return a.conteggio(tabella, QStringLiteral("IDFatturaElettronica=?"), {idFE});
    }
};

} // namespace

void TestGenerazione::azzeramento()
{
    AziendaAzzeramento z;
    // A file already gone is no error.
    QFile::remove(z.a.cartellaFE() + QStringLiteral("IT01234567897_0000A_MT_002.xml"));

    QVERIFY(AzzeraFatturaElettronica(mDittaInLinea::ConnessioneAzienda, z.id));

    QCOMPARE(z.a.messaggi.conteggio(), 0);
    // In SQLite a NULL operand makes the whole concatenation NULL. The expected "||0|0" thus shows
    // more than two blank names and two cleared flags: the names are stored as empty strings,
    // since a NULL would have given an empty result.
    QCOMPARE(z.a.valore(QStringLiteral("SELECT NomeFile || '|' || NomeFileZip || '|' || DaInviare || '|' || "
                                       "Zippato FROM FattureElettroniche WHERE ID=?"),
                        {z.id})
                 .toString(),
             QStringLiteral("||0|0"));
    QCOMPARE(z.righe(QStringLiteral("CatalogoAllegati"), z.id), 0);
    QCOMPARE(z.righe(QStringLiteral("Notifiche"), z.id), 0);
    // The other e-invoice keeps its row, its attachment and its files.
    QCOMPARE(z.nomeFile(z.altra), QStringLiteral("IT01234567897_0000B.xml"));
    QCOMPARE(z.righe(QStringLiteral("CatalogoAllegati"), z.altra), 1);
    QCOMPARE(z.righe(QStringLiteral("Notifiche"), z.altra), 1);
    // Both lists must hold the second e-invoice's files and nothing else. That covers the files
    // deleted for the first one and also the notification file removed before the call, whose
    // absence must not have stopped the rest.
    QCOMPARE(z.file(z.a.cartellaFE()), QStringList({QStringLiteral("IT01234567897_0000B.xml"),
                                                    QStringLiteral("IT01234567897_0000B_RC_001.xml")}));
    QCOMPARE(z.file(z.a.cartellaAllegati(42)), QStringList{QStringLiteral("Preventivo.pdf")});
    QCOMPARE(tg::Percorso(tg::PercorsoAllegatiRecord), z.a.cartellaAllegati(42));

    // Once the last attachment of the customer goes, its folder goes too.
    QVERIFY(AzzeraFatturaElettronica(mDittaInLinea::ConnessioneAzienda, z.altra));
    QVERIFY(!QFileInfo::exists(z.a.cartellaAllegati(42)));
    QVERIFY(z.file(z.a.cartellaFE()).isEmpty());
}

// The rows are emptied in one transaction before any file goes: when the
// transaction fails, the user is told and every file stays with its rows.
void TestGenerazione::azzeramentoFallitoTieneIFile()
{
    AziendaAzzeramento z;
    // Makes deletions from Notifiche fail, so the reset breaks off inside its transaction. The
    // folder listings are taken before the call because the comparison at the end is with what was
    // there, not with a fixed list of names.
    z.a.guasto(QStringLiteral("Notifiche"), QStringLiteral("DELETE"));
    const QStringList fe = z.file(z.a.cartellaFE());
    const QStringList allegati = z.file(z.a.cartellaAllegati(42));

    QVERIFY(!AzzeraFatturaElettronica(mDittaInLinea::ConnessioneAzienda, z.id));

    QCOMPARE(z.a.messaggi.conteggio(), 1);
    QCOMPARE(z.a.messaggi.ultima().stile, 16);
    QCOMPARE(z.a.messaggi.ultima().titolo, QStringLiteral("Fattura Elettronica"));
    // Only the start is compared: what follows the parenthesis is the cause of the failure, which
    // is not fixed by this test. The counts below then show that both attachment rows and both
    // notification rows are still there.
    QVERIFY(z.a.messaggi.ultima().testo.startsWith(
        QStringLiteral("Errore nell'azzeramento della Fattura Elettronica!\r\n(")));
    QCOMPARE(z.nomeFile(z.id), QStringLiteral("IT01234567897_0000A.xml"));
    QCOMPARE(z.righe(QStringLiteral("CatalogoAllegati"), z.id), 2);
    QCOMPARE(z.righe(QStringLiteral("Notifiche"), z.id), 2);
    QCOMPARE(z.file(z.a.cartellaFE()), fe);
    QCOMPARE(z.file(z.a.cartellaAllegati(42)), allegati);
}

// Each row puts one damaged value in one field of one table. The values cover a step to the parent
// folder, a subfolder, a backslash used as separator, and a separator hidden in the extension.
void TestGenerazione::azzeramentoNonEsceDallaCartella_data()
{
    QTest::addColumn<QString>("tabella");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valore");
    QTest::newRow("fattura con ..") << "FattureElettroniche"
                                    << "NomeFile"
                                    << "../esterno.xml";
    QTest::newRow("fattura in una sottocartella") << "FattureElettroniche"
                                                  << "NomeFile"
                                                  << "sotto/esterno.xml";
    QTest::newRow("fattura con barra rovescia") << "FattureElettroniche"
                                                << "NomeFile"
                                                << "..\\esterno.xml";
    QTest::newRow("notifica con ..") << "Notifiche"
                                     << "NomeFile"
                                     << "../esterno.xml";
    // The extension is kept in another field and is added to this name. Two steps up from the
    // customer's folder, "../../esterno" with .pdf points at esterno.pdf in the company folder,
    // one of the targets the test creates.
    QTest::newRow("allegato con ..") << "CatalogoAllegati"
                                     << "NomeFile"
                                     << "../../esterno";
    // Here the name itself is ordinary and the separator comes with the extension: "Contratto"
    // joined to "/x.pdf" reads as Contratto/x.pdf, a file in a subfolder. Checking the name field
    // alone would let it through.
    QTest::newRow("estensione con /") << "CatalogoAllegati"
                                      << "EstensioneFile"
                                      << "/x.pdf";
}

// Names read from rows are names within their folder: a row cannot have the
// reset delete a file elsewhere.
void TestGenerazione::azzeramentoNonEsceDallaCartella()
{
    QFETCH(QString, tabella);
    QFETCH(QString, campo);
    QFETCH(QString, valore);
    AziendaAzzeramento z;
    // The files the rows could point at.
    const QStringList bersagli = {z.a.cartellaAzienda() + QStringLiteral("esterno.xml"),
                                  z.a.cartellaAzienda() + QStringLiteral("esterno.pdf"),
                                  z.a.cartellaFE() + QStringLiteral("sotto/esterno.xml"),
                                  z.a.cartellaAllegati(42) + QStringLiteral("Contratto/x.pdf")};
    for (const QString &b : bersagli)
        scrivi(b);
    // The register is found by its own ID, the other two tables by the e-invoice they refer to.
    // With IDFatturaElettronica the change reaches both attachments or both notifications of the
    // first e-invoice.
    const bool registro = tabella == QLatin1String("FattureElettroniche");
    z.a.aggiorna(tabella, campo, valore, registro ? QStringLiteral("ID=?") : QStringLiteral("IDFatturaElettronica=?"),
                 {z.id});

    // A name that is not acceptable does not make the reset fail: it returns true, says nothing
    // and still empties the rows. Only the file the name points at is left alone.
    QVERIFY(AzzeraFatturaElettronica(mDittaInLinea::ConnessioneAzienda, z.id));

    QCOMPARE(z.a.messaggi.conteggio(), 0);
    for (const QString &b : bersagli)
        QVERIFY2(QFileInfo::exists(b), qPrintable(b));
    QCOMPARE(z.nomeFile(z.id), QString());
    QCOMPARE(z.righe(QStringLiteral("CatalogoAllegati"), z.id), 0);
    QCOMPARE(z.righe(QStringLiteral("Notifiche"), z.id), 0);
}

// ---- The road of one e-invoice ---------------------------------------------------------------

namespace {

// The windows around the writer, recorded: the send-package window asked
// for, the documents shown (with what they held when shown).
struct FinestreRegistrate
{
    int pacchetti = 0;
    QStringList viste;
    QByteArrayList contenuti;
    ServiziSdi::AperturaPacchetto aperturaPrecedente;
    ServiziSdi::VistaDocumento vistaPrecedente;

    // Both hooks hold a pointer to this object, so it has to outlive the calls under test and is
    // declared as a local of the test. The earlier hooks are kept and put back by the destructor,
    // which also runs when a QVERIFY leaves the test early.
    FinestreRegistrate()
    {
        aperturaPrecedente = ServiziSdi::ImpostaAperturaPacchetto([this] { ++pacchetti; });
        vistaPrecedente = ServiziSdi::ImpostaVistaDocumento([this](const QString &percorso) {
            // The content is read during the call, while the document is being shown, because the
            // display copy may not last: visualizzazioneNelVisore() expects it gone once the
            // viewer closes. An unreadable file adds an empty entry, which keeps the two lists the
            // same length.
            viste << percorso;
            QFile f(percorso);
            contenuti << (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
        });
    }
    ~FinestreRegistrate()
    {
        ServiziSdi::ImpostaAperturaPacchetto(aperturaPrecedente);
        ServiziSdi::ImpostaVistaDocumento(vistaPrecedente);
    }
    // A copy would not be the object the hooks point to, and its destructor would put the earlier
    // hooks back while the first object is still in use.
    FinestreRegistrate(const FinestreRegistrate &) = delete;
    FinestreRegistrate &operator=(const FinestreRegistrate &) = delete;
};

// The file name that the register row made by completa() carries. Tests that change the name in
// the row have to compare with their own value instead.
const QString NomeFE = QStringLiteral("IT01234567897_0000A.xml");

// A missing file and an empty one both come back as an empty array. Where the difference matters,
// the test checks for existence as well.
QByteArray leggi(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Folders and hidden entries are listed too, so a leftover temporary copy or the marks' folder
// cannot go unnoticed. Sorting by name gives a fixed order to compare with, and a folder that does
// not exist gives an empty list.
QStringList fileIn(const QString &cartella)
{
    return QDir(cartella).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// The folder once an e-invoice is written: its file, and the marks' folder
// kept for the next writer.
const QStringList Scritta{ScrittureInCorso::NomeCartellaSegni, NomeFE};

// A public administration as the customer: FPA12.
void clientePA(AziendaFE &a)
{
    a.aggiorna(QStringLiteral("Rubrica"), QStringLiteral("FEModalita"), 2);
    a.aggiorna(QStringLiteral("Rubrica"), QStringLiteral("IPA"), QStringLiteral("UFABCD"));
}

} // namespace

void TestGenerazione::avvisoPA_data()
{
    QTest::addColumn<bool>("datiAzienda");
    QTest::addColumn<QString>("testo"); // %1: the file's path
    // The process starts without the company's data: this row runs first.
    QTest::newRow("dati azienda assenti")
        << false
        << "Fattura alla Pubblica Amministrazione!\r\n"
           "Se si desidera inviare la fattura, occorre eliminarla e ricrearla\r\n"
           "dopo avere barrato la casella 'Attiva Invio Fatture alla PA (firmate .p7m)'\r\n"
           "dal menù Modifica -> Dati Azienda";
    QTest::newRow("dati azienda presenti") << true
                                           << "Avvertenza:\r\n"
                                              "Per inviare questo documento alla PA, occorre firmare il file\r\n"
                                              "%1\r\n"
                                              "generando il file .P7M nella stessa cartella.\r\n"
                                              "Il file firmato verrà inserito nel prossimo invio.";
}

void TestGenerazione::avvisoPA()
{
    QFETCH(bool, datiAzienda);
    QFETCH(QString, testo);
    AziendaInstallata a;
    FinestreRegistrate finestre;
    // completa() also loads the company's data into the session, which the first row must avoid.
    // The other branch therefore builds the same case piece by piece and writes the DatiStudio row
    // straight into the database.
    if (datiAzienda) {
        a.completa();
    } else {
        // The complete case with its company row written behind the session's
        // back: a natural person, whose name is not the session's.
        a.datiFE({.CodiceFiscale = QStringLiteral("RSSMRA80A01H501U"),
                  .Nome = QStringLiteral("Mario"),
                  .Cognome = QStringLiteral("Rossi")});
        a.db()->Esegui(QStringLiteral("INSERT INTO DatiStudio (Denominazione, AlqRA, TipoRA, AlqAR, AlqCassa1, "
                                      "AlqCassa2) VALUES ('Studio Dolvenstra Srl', 0, 'A', 0, 0, 0)"));
        a.sigla({});
        a.controparte({});
        a.documento({});
        a.riga(a.idFattura, {.OrdineRighe = 1});
        a.riga(a.idFattura, {.Importo = Currency::daUnita(50), .OrdineRighe = 2});
        a.rigaIva(a.idFattura, {});
        a.registro({});
    }
    // Checks the premise of the row before using it. If something had loaded the data earlier in
    // the process, the test stops here and not at a puzzling difference between the two warnings.
    QCOMPARE(mDittaInLinea::DatiAziendaCaricati(), datiAzienda);
    clientePA(a);

    GeneraFatturaElettronica(a.idRegistro, false, 0);

    const QString percorso = a.cartellaFE() + NomeFE;
    // One message in all: mode 0 would ask about the send package for a private customer, as
    // dopoIlFile() shows, but for a public administration this notice is given instead and no
    // package window is requested. Counting first also makes it certain that there is a last
    // message to read below.
    QCOMPARE(a.messaggi.testi().size(), 1);
    QVERIFY2(QFileInfo::exists(percorso), qPrintable(a.messaggi.ultima().testo));
    QCOMPARE(a.messaggi.ultima().testo, testo.replace(QStringLiteral("%1"), percorso));
    QCOMPARE(a.messaggi.ultima().stile, 64);
    QCOMPARE(a.messaggi.ultima().titolo, QStringLiteral("Fattura PA"));
    QCOMPARE(finestre.pacchetti, 0);
}

void TestGenerazione::fileGenerato()
{
    AziendaInstallata a;
    FinestreRegistrate finestre;
    const qint32 id = a.completa();
    // An earlier file of the same name is replaced whole.
    scrivi(a.cartellaFE() + NomeFE, "vecchio");

    // Mode 2 writes the file without a question and without opening the package window, so an
    // unexpected message can only come from the writing itself.
    GeneraFatturaElettronica(id, false, 2);

    // Joined into one string so that a failure prints the text of the unexpected messages and not
    // merely how many there were.
    QCOMPARE(a.messaggi.testi().join(QStringLiteral(" | ")), QString());
    QCOMPARE(fileIn(a.cartellaFE()), Scritta);
    // No mark outlives the write; the marks' folder stays, the office's
    // group's, and the next write uses it as it is.
    const QString segni = a.cartellaFE() + ScrittureInCorso::NomeCartellaSegni;
    QCOMPARE(fileIn(segni), QStringList());
    struct stat prima;
    QCOMPARE(::lstat(QFile::encodeName(segni).constData(), &prima), 0);
    // The mask 07777 drops the file type bits that st_mode also holds. What remains, 02770, is
    // full access for owner and group, nothing for others, and the set-group-ID bit, through which
    // new entries in a folder take over the folder's group.
    QCOMPARE(prima.st_mode & 07777, mode_t(02770));
    GeneraFatturaElettronica(id, false, 2);
    struct stat dopo;
    QCOMPARE(::lstat(QFile::encodeName(segni).constData(), &dopo), 0);
    // The same inode before and after the second generation shows that the marks' folder was
    // reused. A folder deleted and made again could have the same name and mode.
    QCOMPARE(dopo.st_ino, prima.st_ino);
    QCOMPARE(fileIn(segni), QStringList());
    QCOMPARE(a.messaggi.testi().join(QStringLiteral(" | ")), QString());
    const QByteArray dati = leggi(a.cartellaFE() + NomeFE);
    QVERIFY(dati.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<p:FatturaElettronica xmlns:ds="));
    // Two line endings close the file: the composed document already ends in one, as
    // composizione() checks, and the writer adds another.
    QVERIFY(dati.endsWith("</FatturaElettronicaBody>\r\n</p:FatturaElettronica>\r\n\r\n"));
    // Every line ends in CR LF.
    QCOMPARE(dati.count('\n'), dati.count("\r\n"));
    // The previous count excludes a lone LF, this one a lone CR; both are needed to show that the
    // two characters occur only as a pair.
    QCOMPARE(dati.count('\r'), dati.count("\r\n"));
    QVERIFY(!dati.contains("[@"));
    QVERIFY(!dati.contains("xml-stylesheet"));
    // UTF-8, as declared.
    QStringDecoder utf8(QStringDecoder::Utf8);
    // hasError() reports on what has been decoded so far, so it is asked after the conversion.
    const QString testo = utf8.decode(dati);
    QVERIFY(!utf8.hasError());
    QVERIFY(testo.contains(QStringLiteral("versione=\"FPR12\"")));
    // The total of the complete case: 150.00 taxable and 33.00 VAT.
    QVERIFY(testo.contains(QStringLiteral("<ImportoTotaleDocumento>183.00</ImportoTotaleDocumento>\r\n")));
    // The register row keeps its name.
    QCOMPARE(a.valore(QStringLiteral("SELECT NomeFile FROM FattureElettroniche WHERE ID=?"), {id}).toString(), NomeFE);
    QCOMPARE(finestre.pacchetti, 0);
}

// The files of the folder at each commit of the company database.
struct Conferme
{
    QString cartella;
    QList<QStringList> file;
    QList<QStringList> segni; // those of its marks' folder
};

// Called by SQLite when a transaction is about to be committed, so it records the folder as it
// stands at that moment. It must return 0: any other value turns the commit into a rollback. It
// looks only at the file system, because a commit hook may not use the connection that called it.
int AllaConferma(void *p)
{
    auto *c = static_cast<Conferme *>(p);
    c->file << fileIn(c->cartella);
    c->segni << fileIn(c->cartella + ScrittureInCorso::NomeCartellaSegni);
    return 0;
}

void TestGenerazione::unaTransazione_data()
{
    // Three outcomes of the same road: written, refused because of a four-digit Cap, and not
    // written because the folder is missing. In all three the number of commits expected is one.
    QTest::addColumn<QString>("cap"); // the company's, "" the fixture's
    QTest::addColumn<bool>("cartellaMancante");
    QTest::addColumn<int>("stato");
    QTest::newRow("scritta") << "" << false << int(EsitoScrittura::Scritta);
    QTest::newRow("rifiutata") << "4712" << false << int(EsitoScrittura::Rifiutata);
    QTest::newRow("non scritta") << "" << true << int(EsitoScrittura::NonScritta);
}

// A generation is one transaction of the company database, from the
// gathering to the file: committed once, with the file already in place
// whole (the register and the folder as another PC sees them together), no
// temporary copy left, only the file's mark for the folder's tidying, which
// goes after the commit (its folder stays for the next writer); the
// gathering's writes kept whatever the outcome.
void TestGenerazione::unaTransazione()
{
    QFETCH(QString, cap);
    QFETCH(bool, cartellaMancante);
    QFETCH(int, stato);
    AziendaInstallata a;
    const qint32 id = a.completa();
    if (!cap.isEmpty())
        a.aggiorna(QStringLiteral("DatiFatturaElettronica"), QStringLiteral("Cap"), cap);
    if (cartellaMancante)
        tg::Percorso(tg::PercorsoFatturePA, a.cartellaAzienda() + QStringLiteral("Manca/"));
    // Sets a value that the gathering has to rewrite. The last check looks for rows still at 0 and
    // must find none, even when the document was refused or could not be written.
    a.aggiorna(QStringLiteral("FattureEmesseDettaglioIva"), QStringLiteral("ImponibileElettronica"), 0);
    const auto db = a.db();
    Conferme conferme{a.cartellaFE(), {}, {}};
    // Installed after the set-up, whose own updates would otherwise be counted as commits.
    // Conferme is a local passed by address, so it has to stay alive as long as the hook is in
    // place.
    sqlite3_commit_hook(db->Handle(), &AllaConferma, &conferme);

    const EsitoScrittura e = ScriviFatturaElettronica(db, id);
    // Removed before the first comparison: a failed QCOMPARE returns from the test, and the hook
    // would be left with the address of a variable that no longer exists.
    sqlite3_commit_hook(db->Handle(), nullptr, nullptr);

    QCOMPARE(int(e.stato), stato);
    const QStringList attesi = stato == EsitoScrittura::Scritta ? Scritta : QStringList();
    // A list with one element inside checks two things at once: there was exactly one commit, and
    // at that moment the folder held these files. For a written e-invoice the file must already be
    // in place by then; for the other two outcomes the folder must be empty.
    QCOMPARE(conferme.file, QList<QStringList>{attesi});
    const QStringList segnati = stato == EsitoScrittura::Scritta ? QStringList{NomeFE} : QStringList();
    // At the commit the mark bearing the file's name must still exist, and on the next line, after
    // the call, it must be gone. The pair fixes the order: file, commit, removal of the mark.
    QCOMPARE(conferme.segni, QList<QStringList>{segnati});
    QCOMPARE(fileIn(a.cartellaFE() + ScrittureInCorso::NomeCartellaSegni), QStringList());
    QCOMPARE(fileIn(a.cartellaFE()), attesi);
    if (stato == EsitoScrittura::Scritta)
        QVERIFY(leggi(a.cartellaFE() + NomeFE).endsWith("</p:FatturaElettronica>\r\n\r\n"));
    QCOMPARE(a.valore(QStringLiteral("SELECT COUNT(*) FROM FattureEmesseDettaglioIva WHERE ImponibileElettronica=0"))
                 .toInt(),
             0);
}

// A link bearing the file's name is replaced by the file, never written
// through: what it points to stays as it was.
void TestGenerazione::collegamentoAlPostoDelFile()
{
    AziendaInstallata a;
    FinestreRegistrate finestre;
    const qint32 id = a.completa();
    const QString fuori = a.cartellaAzienda() + QStringLiteral("altro.txt");
    scrivi(fuori, "un altro file");
    QVERIFY(QFile::link(fuori, a.cartellaFE() + NomeFE));

    GeneraFatturaElettronica(id, false, 2);

    QCOMPARE(a.messaggi.testi().join(QStringLiteral(" | ")), QString());
    QCOMPARE(leggi(fuori), QByteArray("un altro file"));
    const QFileInfo file(a.cartellaFE() + NomeFE);
    // isFile() follows links on Unix and would be true for a link to an ordinary file as well. The
    // separate check on the link is what shows that it was replaced.
    QVERIFY(!file.isSymLink());
    QVERIFY(file.isFile());
    QVERIFY(leggi(file.filePath()).endsWith("</p:FatturaElettronica>\r\n\r\n"));
    QCOMPARE(fileIn(a.cartellaFE()), Scritta);
}

// An attachment row whose name reaches outside the customer's folder never
// puts that file into a document: the display leaves it without content, the
// generation refuses the document and writes no file.
void TestGenerazione::allegatoFuoriCartella()
{
    AziendaInstallata a;
    FinestreRegistrate finestre;
    const qint32 id = a.completa();
    const QByteArray segreto("segreto di un altro file");
    // Stands one level above the customer's folder, exactly where "../segreto" with its .pdf
    // extension leads from there. The row for it is added without content, and the last line of
    // the test checks that this text is unchanged.
    scrivi(a.cartellaAllegati() + QStringLiteral("segreto.pdf"), segreto);
    a.allegato({.IDFatturaElettronica = id});
    a.allegato({.IDFatturaElettronica = id, .NomeFile = QStringLiteral("../segreto"), .contenuto = std::nullopt});

    // The display comes first because it leaves the rows as they are. A refused generation resets
    // the e-invoice, and its attachment rows would then be missing for the display.
    GeneraFatturaElettronica(id, true, 0);

    QCOMPARE(finestre.contenuti.size(), 1);
    // Attachments are carried in base64, so searching for the plain text would find nothing even
    // if the file had been included. The count on the next line shows that, of the two rows, just
    // the ordinary one has its content in the document.
    QVERIFY(!finestre.contenuti.constFirst().contains(segreto.toBase64()));
    QCOMPARE(finestre.contenuti.constFirst().count("<Attachment>"), 1);

    GeneraFatturaElettronica(id, false, 0);

    QCOMPARE(a.messaggi.conteggio(), 1);
    QCOMPARE(a.messaggi.ultima().titolo, QStringLiteral("Anomalie"));
    QVERIFY2(a.messaggi.ultima().testo.contains(
                 QStringLiteral("Nome allegato non valido: ../segreto.pdf (solo il nome di un file della cartella "
                                "degli allegati)\r\n")),
             qPrintable(a.messaggi.ultima().testo));
    QCOMPARE(fileIn(a.cartellaFE()), QStringList());
    QCOMPARE(leggi(a.cartellaAllegati() + QStringLiteral("segreto.pdf")), segreto);
}

void TestGenerazione::fileNonScritto_data()
{
    // The tests put the company folder in place of %1 in both the folder and the expected reason.
    // An empty folder or file name means that the fixture's own value stays.
    QTest::addColumn<QString>("cartella");  // path slot 13; "" the fixture's; %1 the company folder
    QTest::addColumn<QString>("nomeFile");  // "" the fixture's
    QTest::addColumn<bool>("nomeCartella"); // a folder stands where the file goes
    QTest::addColumn<QString>("motivo");    // the reason told, "" any
    QTest::newRow("cartella mancante") << "%1Manca/"
                                       << "" << false << "la cartella %1Manca/ non esiste";
    QTest::newRow("cartella che è un file") << "%1file.txt/"
                                            << "" << false << "al posto della cartella %1file.txt/ c'è un file";
    // The reason names the part of the path that is really a file, %1file.txt, and gives the
    // requested folder in parentheses. In the row above the two are the same, so the parentheses
    // are missing there.
    QTest::newRow("un file nel percorso della cartella")
        << "%1file.txt/FatturePA/"
        << "" << false << "al posto della cartella %1file.txt c'è un file (nel percorso di %1file.txt/FatturePA/)";
    QTest::newRow("una cartella al posto del file")
        << ""
        << "" << true
        << "impossibile scrivere il file %1FatturePA/IT01234567897_0000A.xml: il percorso indica una cartella, non un "
           "file";
    QTest::newRow("nome con percorso") << ""
                                       << "../IT01234567897_0000A.xml" << false
                                       << "nome del file non valido: \"../IT01234567897_0000A.xml\"";
    QTest::newRow("nome con barra rovescia")
        << ""
        << "..\\IT01234567897_0000A.xml" << false << "nome del file non valido: \"..\\IT01234567897_0000A.xml\"";
    QTest::newRow("nome con ..") << ""
                                 << "IT..xml" << false << "nome del file non valido: \"IT..xml\"";
}

// A file that cannot be written is told and leaves nothing behind; the
// register row keeps its name and nothing is reset.
void TestGenerazione::fileNonScritto()
{
    QFETCH(QString, cartella);
    QFETCH(QString, nomeFile);
    QFETCH(bool, nomeCartella);
    QFETCH(QString, motivo);
    AziendaInstallata a;
    FinestreRegistrate finestre;
    const qint32 id = a.completa();
    a.allegato({});
    a.notifica({});
    scrivi(a.cartellaAzienda() + QStringLiteral("file.txt"));
    if (!cartella.isEmpty())
        tg::Percorso(tg::PercorsoFatturePA, cartella.replace(QStringLiteral("%1"), a.cartellaAzienda()));
    // nomeFile holds, from here on, the name the register row is expected to keep: the damaged one
    // where the row sets it, otherwise the fixture's. The final check compares the database with
    // it.
    if (!nomeFile.isEmpty())
        a.aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("NomeFile"), nomeFile);
    else
        nomeFile = NomeFE;
    if (nomeCartella)
        QVERIFY(QDir().mkpath(a.cartellaFE() + NomeFE + QStringLiteral("/dentro")));
    // Taken after the whole set-up, so file.txt and, in one row, the folder standing in the file's
    // place are part of the expected state. The company folder is listed too, since a name with
    // ".." would put the file there.
    const QStringList prima = fileIn(a.cartellaFE());
    const QStringList primaAzienda = fileIn(a.cartellaAzienda());

    GeneraFatturaElettronica(id, false, 0);

    QCOMPARE(a.messaggi.conteggio(), 1);
    const auto &m = a.messaggi.ultima();
    QCOMPARE(m.stile, 64);
    QCOMPARE(m.titolo, QStringLiteral("Fattura Elettronica"));
    QVERIFY2(m.testo.startsWith(QStringLiteral("Errore nella generazione del file!\r\n(")) &&
                 m.testo.endsWith(QLatin1Char(')')),
             qPrintable(m.testo));
    if (!motivo.isEmpty())
        QCOMPARE(m.testo, QStringLiteral("Errore nella generazione del file!\r\n(%1)")
                              .arg(motivo.replace(QStringLiteral("%1"), a.cartellaAzienda())));
    QCOMPARE(fileIn(a.cartellaFE()), prima);
    QCOMPARE(fileIn(a.cartellaAzienda()), primaAzienda);
    QCOMPARE(a.valore(QStringLiteral("SELECT NomeFile FROM FattureElettroniche WHERE ID=?"), {id}).toString(),
             nomeFile);
    // The attachment and the notification are still registered. This separates a file that could
    // not be written, which can be tried again, from a refused document, after which anomalie()
    // finds both tables empty.
    QCOMPARE(a.conteggio(QStringLiteral("CatalogoAllegati")), 1);
    QCOMPARE(a.conteggio(QStringLiteral("Notifiche")), 1);
    QCOMPARE(finestre.pacchetti, 0);
}

void TestGenerazione::segnoNonRiuscito_data()
{
    QTest::addColumn<QString>("operazione"); // "scrittura", "rigenerazione", "eliminazione"
    QTest::addColumn<QString>("guasto");
    QTest::addColumn<QString>("causa");
    const QString solaLettura = QStringLiteral("il disco o la cartella sono in sola lettura");
    const QString pieno = QStringLiteral("disco pieno: liberare spazio e riprovare");
    const QString file =
        QStringLiteral("al posto della cartella di lavoro \".ScrittureInCorso\" del programma c'è un file");
    // Three operations by three faults give nine rows. The tenth, added afterwards, applies to
    // writing alone, because it needs room for the mark but not for the e-invoice.
    for (const char *operazione : {"scrittura", "rigenerazione", "eliminazione"}) {
        QTest::addRow("%s, cartella in sola lettura", operazione) << operazione << "sola lettura" << solaLettura;
        QTest::addRow("%s, disco pieno", operazione) << operazione << "disco pieno" << pieno;
        QTest::addRow("%s, un file al posto della cartella dei segni", operazione)
            << operazione << "file al posto della cartella" << file;
    }
    // The mark fits, the e-invoice does not.
    QTest::newRow("scrittura, disco pieno dopo il segno") << "scrittura"
                                                          << "pieno dopo il segno" << pieno;
}

// A mark that cannot be made before the e-invoice is written or deleted
// stops the change with its cause, naming the e-invoice (not the program's
// hidden mark): the row keeps its file, the folder stays as it was, without
// a marks' folder made for a change that did not happen.
void TestGenerazione::segnoNonRiuscito()
{
    QFETCH(QString, operazione);
    QFETCH(QString, guasto);
    QFETCH(QString, causa);
    AziendaInstallata a;
    FinestreRegistrate finestre;
    const qint32 id = a.completa();
    const QString cartella = a.cartellaFE();
    const QString file = cartella + NomeFE;
    const bool eliminazione = operazione == QLatin1String("eliminazione");
    const QByteArray registrata("<p:FatturaElettronica/>");
    std::unique_ptr<DiscoPieno> disco;
    // Both kinds of full disk need their own small file system. It is set up before the registered
    // file is written, so that the file ends up on it and not in the folder underneath.
    if (guasto != QLatin1String("sola lettura") && guasto != QLatin1String("file al posto della cartella")) {
        disco = std::make_unique<DiscoPieno>(cartella, 1);
        if (!disco->Pronto())
            QSKIP("un file system pieno si monta solo con i diritti di amministratore");
    }
    if (eliminazione)
        scrivi(file, registrata);
    // Filled only after the registered file has been stored, which would no longer fit otherwise.
    // The argument is 1 for the row where the mark still finds room and the e-invoice does not,
    // and 0 where even the mark has to fail.
    if (disco)
        disco->Riempi(guasto == QLatin1String("pieno dopo il segno") ? 1 : 0);
    const QByteArray dellUtente("un file dell'utente");
    if (guasto == QLatin1String("file al posto della cartella"))
        scrivi(cartella + ScrittureInCorso::NomeCartellaSegni, dellUtente);
    // Made read-only last, because everything above still writes in the folder. Holding the object
    // in a pointer declared outside the block keeps it alive through the calls and the checks;
    // made inside the if as a plain local it would end there.
    std::unique_ptr<CartellaSolaLettura> bloccata;
    if (guasto == QLatin1String("sola lettura")) {
        bloccata = std::make_unique<CartellaSolaLettura>(cartella);
        if (!bloccata->Pronto())
            QSKIP("una cartella in sola lettura si monta solo con i diritti di amministratore");
    }
    // Leaves out the files that merely fill the disk, so the two listings hold what the test and
    // the program put in the folder. A marks' folder left behind by the failed change would appear
    // in the second one.
    const auto contenuto = [&] {
        QStringList f = fileIn(cartella);
        f.removeIf(DiscoPieno::Riempimento);
        return f;
    };
    const QStringList prima = contenuto();

    // Both texts take the e-invoice's path as %1 and the cause as %2. The one for deletion adds
    // that no file was deleted, since the reset stops before touching any.
    QString atteso;
    if (eliminazione) {
        QVERIFY(!AzzeraFatturaElettronica(mDittaInLinea::ConnessioneAzienda, id));
        atteso = QStringLiteral("Errore nell'azzeramento della Fattura Elettronica!\r\n(impossibile eliminare il file "
                                "%1: %2)\r\nNessun file è stato eliminato.");
    } else {
        // Regenerating reports its failure through its return value as well as in the message; the
        // plain generation returns nothing that could be checked, so there the message and the
        // unchanged folder have to suffice.
        if (operazione == QLatin1String("rigenerazione"))
            QVERIFY(!RigeneraFatturaElettronica(id));
        else
            GeneraFatturaElettronica(id, false, 0);
        atteso = QStringLiteral("Errore nella generazione del file!\r\n(impossibile scrivere il file %1: %2)");
    }

    // The two values are passed to arg() together, so both are replaced in a single pass and a
    // percent sign inside the path cannot be taken for a placeholder.
    QCOMPARE(a.messaggi.testi(), QStringList{atteso.arg(file, causa)});
    QCOMPARE(contenuto(), prima);
    QCOMPARE(a.valore(QStringLiteral("SELECT NomeFile FROM FattureElettroniche WHERE ID=?"), {id}).toString(), NomeFE);
    if (eliminazione)
        QCOMPARE(leggi(file), registrata);
    if (guasto == QLatin1String("file al posto della cartella"))
        QCOMPARE(leggi(cartella + ScrittureInCorso::NomeCartellaSegni), dellUtente);
    QCOMPARE(finestre.pacchetti, 0);
}

void TestGenerazione::dopoIlFile_data()
{
    // modo decides what follows a written file. Mode 0 asks and opens the package window on 6
    // (yes) but not on 7 (no); mode 1 opens it without asking; mode 2 does neither, and the
    // unlisted value 9 behaves like 2.
    QTest::addColumn<int>("modo");
    QTest::addColumn<int>("risposta"); // 0: no question expected
    QTest::addColumn<int>("pacchetti");
    QTest::newRow("modo 0, Sì") << 0 << 6 << 1;
    QTest::newRow("modo 0, No") << 0 << 7 << 0;
    QTest::newRow("modo 1") << 1 << 0 << 1;
    QTest::newRow("modo 2") << 2 << 0 << 0;
    QTest::newRow("modo 9") << 9 << 0 << 0;
}

void TestGenerazione::dopoIlFile()
{
    QFETCH(int, modo);
    QFETCH(int, risposta);
    QFETCH(int, pacchetti);
    AziendaInstallata a;
    FinestreRegistrate finestre;
    const qint32 id = a.completa();
    // An answer is prepared only where a question is expected. With risposta at 0 the message
    // count below must be 0 as well, so a question that should not have been asked is noticed.
    if (risposta)
        a.messaggi.rispondi({quint8(risposta)});

    GeneraFatturaElettronica(id, false, quint8(modo));

    const QString percorso = a.cartellaFE() + NomeFE;
    QVERIFY(QFileInfo::exists(percorso));
    QCOMPARE(a.messaggi.conteggio(), risposta ? 1 : 0);
    if (risposta) {
        QCOMPARE(a.messaggi.ultima().testo, QStringLiteral("File generato con successo in \r\n") + percorso +
                                                QStringLiteral("\r\n\r\nVuoi procedere adesso alla Creazione del "
                                                               "Pacchetto di Invio?"));
        QCOMPARE(a.messaggi.ultima().stile, 36);
        QCOMPARE(a.messaggi.ultima().titolo, QStringLiteral("Fattura Elettronica"));
    }
    QCOMPARE(finestre.pacchetti, pacchetti);
}

// A refused document: the anomalies told, the e-invoice reset (rows first,
// then its files), no file.
void TestGenerazione::anomalie()
{
    AziendaInstallata a;
    FinestreRegistrate finestre;
    const qint32 id = a.completa();
    a.aggiorna(QStringLiteral("DatiFatturaElettronica"), QStringLiteral("Cap"), QStringLiteral("4712"));
    a.allegato({});
    a.notifica({});
    // A file from an earlier generation stands in the folder. The refused document must not leave
    // it there, as the register row would no longer name it.
    scrivi(a.cartellaFE() + NomeFE, "di una generazione precedente");

    GeneraFatturaElettronica(id, false, 0);

    QCOMPARE(a.messaggi.conteggio(), 1);
    QCOMPARE(a.messaggi.ultima().testo, QStringLiteral("Sono state riscontrate le seguenti anomalie:\r\n"
                                                       "Modifica -> Dati Generali Azienda\r\n"
                                                       "Inserire Cap\r\n"
                                                       "\r\n"
                                                       "Il File Telematico non è stato generato."));
    QCOMPARE(a.messaggi.ultima().stile, 16);
    QCOMPARE(a.messaggi.ultima().titolo, QStringLiteral("Anomalie"));
    // The file gone with its mark; the marks' folder stays for the next writer.
    QCOMPARE(fileIn(a.cartellaFE()), QStringList{ScrittureInCorso::NomeCartellaSegni});
    QCOMPARE(fileIn(a.cartellaFE() + ScrittureInCorso::NomeCartellaSegni), QStringList());
    QVERIFY(!QFileInfo::exists(a.cartellaAllegati(42)));
    QCOMPARE(a.valore(QStringLiteral("SELECT NomeFile FROM FattureElettroniche WHERE ID=?"), {id}).toString(),
             QString());
    QCOMPARE(a.conteggio(QStringLiteral("CatalogoAllegati")), 0);
    QCOMPARE(a.conteggio(QStringLiteral("Notifiche")), 0);
    QCOMPARE(finestre.pacchetti, 0);
}

// A document the schema refuses, whatever the checks found: its faults told
// with their lines as anomalies, the e-invoice reset, no file.
void TestGenerazione::difettiDelloSchema()
{
    AziendaInstallata a;
    FinestreRegistrate finestre;
    const qint32 id = a.completa();
    // A two-character recipient code is let through by the writer's checks and is stopped by the
    // schema. The test depends on that: if the checks refused it first, the message would lack the
    // schema heading.
    a.aggiorna(QStringLiteral("Rubrica"), QStringLiteral("FEDestinatario"), QStringLiteral("AB"));
    a.allegato({});

    GeneraFatturaElettronica(id, false, 0);

    QCOMPARE(a.messaggi.conteggio(), 1);
    const auto &m = a.messaggi.ultima();
    // The comparison stops at "Riga ", before the line number and the wording of the fault, which
    // change with the document and the validator. The element concerned is looked for separately.
    QVERIFY2(m.testo.startsWith(QStringLiteral("Sono state riscontrate le seguenti anomalie:\r\n"
                                               "Il documento non rispetta lo schema della Fattura Elettronica:\r\n"
                                               "Riga ")),
             qPrintable(m.testo));
    QVERIFY2(m.testo.contains(QStringLiteral("CodiceDestinatario")), qPrintable(m.testo));
    QVERIFY(m.testo.endsWith(QStringLiteral("\r\n\r\nIl File Telematico non è stato generato.")));
    QCOMPARE(m.stile, 16);
    QCOMPARE(m.titolo, QStringLiteral("Anomalie"));
    // Unlike anomalie(), not even the marks' folder is here: no earlier file had to be deleted, so
    // no mark was made.
    QCOMPARE(fileIn(a.cartellaFE()), QStringList());
    QCOMPARE(a.valore(QStringLiteral("SELECT NomeFile FROM FattureElettroniche WHERE ID=?"), {id}).toString(),
             QString());
    QCOMPARE(a.conteggio(QStringLiteral("CatalogoAllegati")), 0);
    QCOMPARE(finestre.pacchetti, 0);
}

// A 1.1 document (dated before 2017) is not held against the 1.2 schema; after
// it, the private recipient's question.
void TestGenerazione::versione11SenzaSchema()
{
    AziendaInstallata a;
    FinestreRegistrate finestre;
    const qint32 id = a.completa();
    // Set after the company has been filled in, so only the generation sees the last day of 2016.
    // That date is what makes the writer choose version 1.1, with SDI11 as its format.
    Orologio::Imposta([] { return QDateTime(QDate(2016, 12, 31), QTime(10, 0)); });
    a.messaggi.rispondi({tqSistema::vbYes});

    GeneraFatturaElettronica(id, false, 0);
    // The real clock is restored before any comparison, because a failed one leaves the test at
    // once and the following tests would go on in 2016.
    Orologio::Imposta({});

    QCOMPARE(a.messaggi.conteggio(), 1);
    QVERIFY2(a.messaggi.ultima().testo.startsWith(QStringLiteral("File generato con successo in ")),
             qPrintable(a.messaggi.ultima().testo));
    const QByteArray dati = leggi(a.cartellaFE() + NomeFE);
    QVERIFY(dati.contains("<p:FatturaElettronica versione=\"1.1\"\r\n"));
    QVERIFY(dati.contains("<FormatoTrasmissione>SDI11</FormatoTrasmissione>"));
    QCOMPARE(finestre.pacchetti, 1);
}

// Display: no checks, nothing asked, the database left as it was; the
// document with its stylesheet instruction in the private temporary folder,
// shown in the viewer.
void TestGenerazione::visualizzazione()
{
    AziendaInstallata a;
    FinestreRegistrate finestre;
    const qint32 id = a.completa();
    // Anomalies that a generation would refuse, and values the gathering would rewrite.
    a.aggiorna(QStringLiteral("DatiFatturaElettronica"), QStringLiteral("Cap"), QStringLiteral("4712"));
    a.aggiorna(QStringLiteral("FattureEmesseDettaglioIva"), QStringLiteral("ImponibileElettronica"),
               Currency::daUnita(99).comeVariant());
    a.allegato({});
    // Both rows are read after the values above have been changed, so the comparison at the end is
    // with the altered data. If the display gathered with writing, the 99 would be replaced and
    // the second row would differ.
    const auto registroPrima = a.leggiRiga(QStringLiteral("FattureElettroniche"), QStringLiteral("ID=?"), {id});
    const auto ivaPrima = a.leggiRiga(QStringLiteral("FattureEmesseDettaglioIva"), QStringLiteral("1"));

    GeneraFatturaElettronica(id, true, 0);

    QCOMPARE(a.messaggi.testi().join(QStringLiteral(" | ")), QString());
    const QString percorso = tqVersioni::CartellaTemp() + NomeFE;
    QCOMPARE(finestre.viste, QStringList{percorso});
    const QByteArray dati = finestre.contenuti.constFirst();
    QVERIFY(dati.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<?xml-stylesheet type=\"text/xsl\" href=\"" +
                            tqVisteXML::CartellaFogli().toUtf8() + "fatturaordinaria_v1.2.2.xsl\"?>\r\n"));
    QVERIFY(dati.endsWith("</p:FatturaElettronica>\r\n\r\n"));
    QString html;
    // The file can still be rendered here because the recorded hook only notes the path; it is the
    // real viewer whose closing is followed by the deletion of the copy.
    QVERIFY2(RendiXml::RendiFile(percorso, html), qPrintable(html));
    QCOMPARE(fileIn(a.cartellaFE()), QStringList());
    QCOMPARE(a.leggiRiga(QStringLiteral("FattureElettroniche"), QStringLiteral("ID=?"), {id}), registroPrima);
    QCOMPARE(a.leggiRiga(QStringLiteral("FattureEmesseDettaglioIva"), QStringLiteral("1")), ivaPrima);
    QCOMPARE(a.conteggio(QStringLiteral("CatalogoAllegati")), 1);
    QCOMPARE(finestre.pacchetti, 0);
}

// A generation asked for while one runs (here from inside its question) does nothing.
void TestGenerazione::unaGenerazioneAllaVolta()
{
    AziendaInstallata a;
    FinestreRegistrate finestre;
    const qint32 id = a.completa();
    const QString percorso = a.cartellaFE() + NomeFE;
    QList<tqSistema::RichiestaMessaggio> richieste;
    QByteArray durante;
    // The answer function runs while the outer generation waits for its reply, so the calls made
    // inside it are nested. The file is removed first: if the inner mode 1 call did its work the
    // file would be back, and durante would not be empty.
    const auto precedente = tqSistema::ImpostaRisponditoreMessaggi([&](const tqSistema::RichiestaMessaggio &r) {
        richieste << r;
        // Limits the nested calls to the first question. Should an inner call ask something too,
        // it gets a plain "No" and is counted, instead of starting further calls without end.
        if (richieste.size() == 1) {
            QFile::remove(percorso);
            GeneraFatturaElettronica(id, false, 1);
            GeneraFatturaElettronica(id, true, 0);
            durante = leggi(percorso);
        }
        return quint8(tqSistema::vbNo);
    });

    GeneraFatturaElettronica(id, false, 0);
    // Put back before the comparisons, since the function refers to local variables of this test
    // that are gone once it returns.
    tqSistema::ImpostaRisponditoreMessaggi(precedente);

    QCOMPARE(richieste.size(), 1);
    QCOMPARE(durante, QByteArray());
    QCOMPARE(finestre.pacchetti, 0);
    QVERIFY(finestre.viste.isEmpty());
    // Once it has ended, the next one runs.
    GeneraFatturaElettronica(id, false, 1);
    QCOMPARE(finestre.pacchetti, 1);
    QVERIFY(QFileInfo::exists(percorso));
}

// An error of the gathering reaches the caller: nothing is written, nothing
// asked, and the next generation runs.
void TestGenerazione::erroreDellaRaccolta()
{
    AziendaInstallata a;
    FinestreRegistrate finestre;
    const qint32 id = a.completa();

    // No register row has this id, so the gathering throws. The second generation further down
    // shows that the exception also released the guard against a second run; if it stayed set,
    // every later generation would do nothing.
    QVERIFY_THROWS_EXCEPTION(Errore, GeneraFatturaElettronica(id + 100, false, 1));
    QCOMPARE(a.messaggi.conteggio(), 0);
    QCOMPARE(fileIn(a.cartellaFE()), QStringList());

    GeneraFatturaElettronica(id, false, 1);
    QCOMPARE(fileIn(a.cartellaFE()), Scritta);
    QCOMPARE(finestre.pacchetti, 1);
}

// The display in the program's viewer: the document through its shipped
// stylesheet, the copy gone once the viewer closes.
void TestGenerazione::visualizzazioneNelVisore()
{
    AziendaInstallata a;
    const qint32 id = a.completa();
    const QString percorso = tqVersioni::CartellaTemp() + NomeFE;
    QString mostrato;
    QString testo;
    // The viewer is modal and GeneraFatturaElettronica() does not return until it closes. The
    // timer is therefore set beforehand and fires inside the viewer's own event loop, where the
    // path and the text are copied before the window is closed. If another window is in front,
    // both strings stay empty and the checks below fail.
    QTimer::singleShot(0, [&] {
        auto *visore = qobject_cast<frmFEStampa *>(QApplication::activeModalWidget());
        if (!visore)
            return;
        mostrato = visore->cNomeFileDaStampare;
        if (auto *html = visore->findChild<QTextBrowser *>(QStringLiteral("html")))
            testo = html->toPlainText();
        visore->close();
    });

    GeneraFatturaElettronica(id, true, 0);

    QCOMPARE(mostrato, percorso);
    QVERIFY2(testo.contains(QStringLiteral("Alfa Servizi Srl")), qPrintable(testo));
    QVERIFY(!testo.contains(QStringLiteral("Impossibile visualizzare")));
    QVERIFY(!QFileInfo::exists(percorso));
    QCOMPARE(a.messaggi.conteggio(), 0);
}

namespace {

// A stand-in of the send-package window: a framed window of that name, made
// and loaded by the command that opens it.
class PacchettoFinto : public QWidget, public tqExplorerBarHost
{
public:
    PacchettoFinto()
    {
        setObjectName(QStringLiteral("frmFECreazioneArchivioZip"));
        // The window acts as both parent widget and host of the bar. As the parent it also deletes
        // the bar, so the pointer is valid for as long as the window exists.
        frame = new tqExplorerBar(this, this);
    }
    tqExplorerBar *frame = nullptr;
};

} // namespace

void TestGenerazione::pacchettoSullaFinestraCaricata_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<int>("risposta");
    QTest::addColumn<bool>("aperta");
    QTest::newRow("modo 0, Sì") << 0 << 6 << true;
    QTest::newRow("modo 0, No") << 0 << 7 << false;
    QTest::newRow("modo 1") << 1 << 0 << true;
}

// The package is started on the window the command opened: its frame
// starts one new package and no further one after it.
void TestGenerazione::pacchettoSullaFinestraCaricata()
{
    QFETCH(int, modo);
    QFETCH(int, risposta);
    QFETCH(bool, aperta);
    AmbienteFinestre ambiente;
    AziendaInstallata a;
    const qint32 id = a.completa();
    if (risposta)
        a.messaggi.rispondi({quint8(risposta)});
    QStringList comandi;
    // Declared outside the command function so that the window survives the generation and its
    // frame can be examined afterwards. It stays empty when the command is not issued, as for the
    // answer "No".
    std::unique_ptr<PacchettoFinto> finestra;
    // Takes the place of the program's command runner: it notes the key and index and, for the
    // package command, makes the window at once. The writer can then find it loaded, as it would
    // after the real command.
    const auto precedente = tqComandi::ImpostaEsecutore([&](const QString &chiave, quint8 indice) {
        comandi << QStringLiteral("%1 %2").arg(chiave).arg(indice);
        if (chiave == QLatin1String("FECreazioneArchivioZip"))
            finestra = std::make_unique<PacchettoFinto>();
    });

    GeneraFatturaElettronica(id, false, quint8(modo));
    tqComandi::ImpostaEsecutore(precedente);

    // The whole list is compared, so the command must have been given once, with index 0, and no
    // other command beside it.
    QCOMPARE(comandi, aperta ? QStringList{QStringLiteral("FECreazioneArchivioZip 0")} : QStringList());
    QCOMPARE(finestra != nullptr, aperta);
    // This flag on the frame is what the writer has to set when it starts the package on the
    // opened window; it keeps the frame from starting a further new one by itself.
    if (finestra)
        QVERIFY(finestra->frame->DisabilitaAutoIns);
}

// ---- Text of the file ---------------------------------------------------------------------

// Names and addresses keep their Latin-1 letters, written in UTF-8 as the
// declaration says; a letter outside Latin-1 becomes its Latin form; the file
// stays valid against the schema (the writer's own check and xmllint).
void TestGenerazione::lettereNelFile()
{
    AziendaInstallata a;
    FinestreRegistrate finestre;
    const qint32 id = a.completa();
    a.aggiorna(QStringLiteral("DatiFatturaElettronica"), QStringLiteral("Comune"), QStringLiteral("Forlì"));
    a.aggiorna(QStringLiteral("Rubrica"), QStringLiteral("RagioneSociale"), QStringLiteral("Łódź Müller & Söhne GmbH"));
    a.aggiorna(QStringLiteral("RubricaSedi"), QStringLiteral("Indirizzo"), QStringLiteral("Friedrichstraße 5"));
    a.aggiorna(QStringLiteral("RubricaSedi"), QStringLiteral("Comune"), QStringLiteral("Zürich"));
    // Only the first line gets this text, chosen by its ID, because the invoice has more than one.
    // The curly quotes, the dash and the euro sign are all outside Latin-1.
    a.aggiorna(QStringLiteral("ImportiDaFatturare"), QStringLiteral("RigaInFattura"),
               QStringLiteral("Consulenza “speciale” – 10 €"), QStringLiteral("ID = ?"), {a.idRighe.front()});

    GeneraFatturaElettronica(id, false, 2);

    QCOMPARE(a.messaggi.testi().join(QStringLiteral(" | ")), QString());
    const QString percorso = a.cartellaFE() + NomeFE;
    const QByteArray dati = leggi(percorso);
    QVERIFY(dati.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    QVERIFY(dati.contains("<Comune>Forl\xC3\xAC</Comune>\r\n"));
    QVERIFY(dati.contains("<Comune>Z\xC3\xBCrich</Comune>\r\n"));
    // The literal is split after \x9F because a hexadecimal escape takes in all the hex digits
    // that follow, and the "e" would be read as one of them. The same holds for \xB3 before the
    // "d" below.
    QVERIFY(dati.contains("<Indirizzo>Friedrichstra\xC3\x9F"
                          "e 5</Indirizzo>\r\n"));
    // From Łódź the file gets Lódz: Ł and ź lie outside Latin-1 and become L and z, while ó is
    // inside it and stays, written as two UTF-8 bytes.
    QVERIFY(dati.contains("<Denominazione>L\xC3\xB3"
                          "dz M\xC3\xBCller &amp; S\xC3\xB6hne GmbH</Denominazione>\r\n"));
    // Curly quotes become straight ones and are then escaped as &quot;, the long dash becomes a
    // hyphen and the euro sign the word Euro.
    QVERIFY(dati.contains("<Descrizione>Consulenza &quot;speciale&quot; - 10 Euro</Descrizione>\r\n"));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString testo = utf8.decode(dati);
    QVERIFY(!utf8.hasError());
    for (const QChar c : testo)
        QVERIFY2(c.unicode() < 0x100, qPrintable(QString(c)));
    // A second opinion from an independent tool, on the file as it lies on disk. An empty result
    // means that it found no fault.
    QCOMPARE(SchemiDiProva::VerificaConXmllint(
                 percorso, SchemiDiProva::Schema(QStringLiteral("Schema_del_file_xml_FatturaPA_v1.2.2.xsd"))),
             QString());
}

// <Numero> carries the number and its suffix with no blank at the end: a
// row whose empty suffix was stored as " " writes "12", as a new one does.
void TestGenerazione::numeroSenzaSpazioFinale_data()
{
    // Kept as a QVariant so that a NULL and an empty string can be stored as two different values.
    // The suffix follows the number with nothing added between them: " /A" gives "12 /A" and
    // "A/TD17" gives "12A/TD17". Just the blank at the end is dropped, so " " gives "12".
    QTest::addColumn<QVariant>("coda"); // CodaDocumento as stored
    QTest::addColumn<QString>("numero");
    QTest::newRow("coda nulla") << QVariant() << "12";
    QTest::newRow("coda vuota") << QVariant(QStringLiteral("")) << "12";
    QTest::newRow("coda salvata come spazio") << QVariant(QStringLiteral(" ")) << "12";
    QTest::newRow("coda") << QVariant(QStringLiteral(" /A")) << "12 /A";
    QTest::newRow("coda di integrazione") << QVariant(QStringLiteral("A/TD17")) << "12A/TD17";
}

void TestGenerazione::numeroSenzaSpazioFinale()
{
    QFETCH(QVariant, coda);
    QFETCH(QString, numero);
    AziendaInstallata a;
    FinestreRegistrate finestre;
    const qint32 id = a.completa();
    a.aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("CodaDocumento"), coda, QStringLiteral("ID = ?"),
               {id});

    GeneraFatturaElettronica(id, false, 2);

    QCOMPARE(a.messaggi.testi().join(QStringLiteral(" | ")), QString());
    const QString testo = QString::fromUtf8(leggi(a.cartellaFE() + NomeFE));
    // Looking for the closing tag right after the number is what reveals a trailing blank: "12 "
    // would not match. On failure the message shows the text between the first <Numero> and the
    // next angle bracket, that is, the number actually written.
    QVERIFY2(testo.contains(QStringLiteral("<Numero>") + numero + QStringLiteral("</Numero>\r\n")),
             qPrintable(testo.section(QStringLiteral("<Numero>"), 1, 1).section(QLatin1Char('<'), 0, 0)));
}

// A full disk and a read-only folder are mounted in a namespace of the test's own.
PROVA_MAIN_CON_FIGLI(TestGenerazione, DiscoPieno::Applicazione, RaccoltaProve::Figli{})
} // namespace tst_generazione

#include "tst_generazione.moc"
