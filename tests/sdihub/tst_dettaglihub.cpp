// The detail windows of the hub's flows, towards SdI and from SdI, on the hub
// fixture: their pages (golden texts) for each state of a supply and for the
// channels of the live register, the working journals or an archived month
// chosen beforehand, and the commands that open or copy a row's files through
// the shell's open service.
#include "support/FinestraDiProva.h"
#include "support/HubDiProva.h"

#include "einvoice/support/CertificatiDiProva.h"

#include "common/Orologio.h"
#include "common/tqVersioni.h"
#include "framework/tqExplorerBar.h"
#include "sdihub/ArchivioMensileHub.h"
#include "sdihub/DettagliFlussiHub.h"
#include "sdihub/HubSdi.h"
#include "sdihub/frmGestioneSDIMonitoraggioSDIDettagli.h"
#include "sdihub/frmGestioneSDIMonitoraggioSDIDettagli2.h"
#include "shell/ServiziShell.h"
#include "support/RaccoltaProve.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace tst_dettaglihub {

namespace dh = DettagliFlussiHub;

namespace {

// Fi and Eo share the middle part 01234567890.2019015.0900.001. The tests store just Fi in the
// journal and still expect Eo on the page, so the outcome's name has to come from the supply's: FI
// becomes EO and .zip becomes .xml. Changing one constant means changing the other.
const QString Fi = QStringLiteral("FI.01234567890.2019015.0900.001.zip");
const QString Eo = QStringLiteral("EO.01234567890.2019015.0900.001.xml");
const QString Fo = QStringLiteral("FO.01234567890.2019020.1000.004.zip");
const QString Pacchetto = QStringLiteral("IT01234567890_00001.ZIP");
const QString Fattura = QStringLiteral("IT09876543210_B0001.xml");
const QString Notifica = QStringLiteral("IT09876543210_B0001_RC_001.xml");
const QString ZipCliente = QStringLiteral("IT01234567890_FO_0001.zip");

// Creates the parent folders first, so a test can name a hub folder that does not exist yet.
// QVERIFY returns from this helper alone: when the file can't be opened the failure is recorded,
// but the calling test runs on to its next statement.
void scrivi(const QString &percorso, const QByteArray &contenuto)
{
    QDir().mkpath(QFileInfo(percorso).absolutePath());
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenuto);
}

// A file that can't be opened reads as "<assente>" and not as an empty text, so a comparison that
// fails tells a missing file from an empty one.
QString leggi(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<assente>");
}

// Builds one table row as the page is expected to write it. The cells go in as they are, with no
// escaping, so a caller must pass text already in its HTML form; a {} argument gives an empty
// cell.
QString riga(const QString &a, const QString &b, const QString &c)
{
    return QStringLiteral("<TR><TD>") + a + QStringLiteral("</TD><TD>") + b + QStringLiteral("</TD><TD>") + c +
           QStringLiteral("</TD></TR>");
}

// The input for the opening tests. It carries an xml-stylesheet instruction and ends without a
// line break, and both matter: comandiDaSdI expects the opened copy to have lost the first and to
// end with CR LF.
const QByteArray FatturaXml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                              "<?xml-stylesheet type=\"text/xsl\" href=\"fatturaordinaria_v1.2.1.xsl\"?>\r\n"
                              "<p:FatturaElettronica versione=\"FPR12\" "
                              "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\">"
                              "<FatturaElettronicaHeader><DatiTrasmissione><ProgressivoInvio>B0001</ProgressivoInvio>"
                              "</DatiTrasmissione></FatturaElettronicaHeader><FatturaElettronicaBody/>"
                              "</p:FatturaElettronica>";

} // namespace

// Each test, and each data row, runs between its own init and cleanup, so it starts with a new hub
// fixture and an empty list of opened files. The private helpers fill the journals; the tests then
// either ask DettagliFlussiHub for a page directly or drive a window through its commands. As the
// class is declared in a .cpp, its moc output is included at the end.
class TestDettagliHub : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void paginaVersoSdI_data();
    void paginaVersoSdI();
    void finestraVersoSdI();
    void meseArchiviato();
    void paginaDaSdI_data();
    void paginaDaSdI();
    void paginaDaSdIValoriEscapati();
    void comandiDaSdI();
    void fatturaFirmata();
    void copiaFileCliente();

private:
    // A supply towards SdI with its detail; the detail's ID.
    qint32 versoSdI(const QString &esito);
    // A supply from SdI with an invoice row and a notification row; their IDs.
    std::pair<qint32, qint32> daSdI(const QString &siglaFattura = QString());
    // Built by init and released by cleanup. The test windows hold a pointer to its messaggi, so
    // they must be gone before it; being locals of the test functions, they are.
    std::unique_ptr<HubDiProva> m_h;
    // What the shell's open service was asked to open, in order of request. Tests compare the
    // whole list or its size, so an unexpected opening is noticed too.
    QList<QUrl> m_aperti;
};

// Prepares the fixture and the process-wide settings each test relies on. The page templates of
// both detail windows are copied in before a window can be opened, and the clock is held at 10
// March 2019, 10:00, so results don't depend on the day of the run.
void TestDettagliHub::init()
{
    m_h = std::make_unique<HubDiProva>();
    m_h->copiaPagine({QStringLiteral("mnuGestioneSDIMonitoraggioSDIDettagli.HTM"),
                      QStringLiteral("mnuGestioneSDIMonitoraggioSDIDettagli2.HTM")});
    m_aperti.clear();
    // The recorder notes the URL and answers true, as a successful opening would, without starting
    // a program on the machine that runs the tests.
    MainModulo::Servizi().ApriCollegamento = [this](const QUrl &u) {
        m_aperti << u;
        return true;
    };
    Orologio::Imposta([] { return QDateTime(QDate(2019, 3, 10), QTime(10, 0)); });
}

// Qt Test calls this after a failed test as well. The clock, the shell services and the chosen
// archive belong to the process and not to the fixture, so without this step a month chosen in
// meseArchiviato would still be chosen in the tests after it.
void TestDettagliHub::cleanup()
{
    Orologio::Imposta({});
    MainModulo::RipristinaServizi();
    HubSdi::ImpostaArchivioSdISelezionato(QString());
    m_h.reset();
}

// The supply row goes in first because the detail needs its ID in IDDiarioFlussiGestioneSDI. The
// <b> inside the fiscal identifier is deliberate input: paginaVersoSdI expects it back as
// &lt;b&gt;.
qint32 TestDettagliHub::versoSdI(const QString &esito)
{
    const qint32 id = m_h->riga(QStringLiteral("DiarioFlussiGestioneSDI"), {{QStringLiteral("TipoFlussoSDI"), 1},
                                                                            {QStringLiteral("NomeFileSDI"), Fi},
                                                                            {QStringLiteral("EsitoFlusso"), esito}});
    return m_h->riga(QStringLiteral("DiarioFlussiGestioneSDIDettagli"),
                     {{QStringLiteral("IDDiarioFlussiGestioneSDI"), id},
                      {QStringLiteral("NomeFileCliente"), Pacchetto},
                      {QStringLiteral("IdentificativoFiscaleCliente"), "01234567890<b>"}});
}

// Writes one supply of type 2 and two details hanging on it, both naming the same client zip. With
// siglaFattura "RC" the invoice row becomes the copy of an issued invoice, which the channel cases
// treat differently from a received one.
std::pair<qint32, qint32> TestDettagliHub::daSdI(const QString &siglaFattura)
{
    const qint32 id =
        m_h->riga(QStringLiteral("DiarioFlussiGestioneSDI"), {{QStringLiteral("TipoFlussoSDI"), 2},
                                                              {QStringLiteral("NomeFileSDI"), Fo},
                                                              {QStringLiteral("TrattatoVersoCliente"), true}});
    auto dettaglio = [&](const QString &nome, const QString &sigla) {
        return m_h->riga(QStringLiteral("DiarioFlussiGestioneSDIDettagli"),
                         {{QStringLiteral("IDDiarioFlussiGestioneSDI"), id},
                          {QStringLiteral("NomeFileCliente"), ZipCliente},
                          {QStringLiteral("NomeFileOriginaleSDI"), nome},
                          {QStringLiteral("IdentificativoFiscaleCliente"), "01234567890"},
                          {QStringLiteral("SiglaNotifica"), sigla}});
    };
    // The elements of a braced list are evaluated left to right, so the invoice row is inserted
    // before the notification and the pair comes back in that order.
    return {dettaglio(Fattura, siglaFattura), dettaglio(Notifica, QStringLiteral("RC"))};
}

// The cases set the outcome code against the supply's place on the exchange server. A supply still
// in DatiVersoSdI is waiting for collection whatever its outcome: with ES01 it still gives the
// first text. One in DatiVersoSdITest doesn't count as waiting there, so its state depends on the
// outcome alone.
void TestDettagliHub::paginaVersoSdI_data()
{
    QTest::addColumn<QString>("esito");
    QTest::addColumn<QString>("scambio"); // where the supply lies on the exchange server ("" nowhere)
    QTest::addColumn<QString>("stato");
    const QString attesaPrelievo = riga(QStringLiteral("In attesa di prelievo da parte dello SdI"), {}, {});
    const QString attesaEsito = riga(QStringLiteral("In attesa di Esito da parte dello SdI"), {}, {});
    QTest::newRow("in attesa di prelievo") << ""
                                           << "DatiVersoSdI" << attesaPrelievo;
    QTest::newRow("ancora nello scambio con esito") << "ES01"
                                                    << "DatiVersoSdI" << attesaPrelievo;
    QTest::newRow("prelevata, senza esito") << ""
                                            << "" << attesaEsito;
    QTest::newRow("di prova: mai in attesa di prelievo") << ""
                                                         << "DatiVersoSdITest" << attesaEsito;
    // "<esiti>" marks where the outcome folder goes. Qt Test calls a _data function before init,
    // so m_h is not built yet and the local SdI root can't be read here; paginaVersoSdI fills it
    // in.
    QTest::newRow("esito ricevuto") << "ES01"
                                    << "" << riga(QStringLiteral("File di Esito (ES01)"), Eo, "<esiti>");
    QTest::newRow("esito di prova") << "ES02"
                                    << "DatiVersoSdITest"
                                    << riga(QStringLiteral("File di Esito (ES02)"), Eo, "<esiti>");
}

// Compares the page as one whole string, so a row added, dropped or moved fails as surely as a
// wrong value.
void TestDettagliHub::paginaVersoSdI()
{
    QFETCH(QString, esito);
    QFETCH(QString, scambio);
    QFETCH(QString, stato);
    const qint32 id = versoSdI(esito);
    // The supply's file is put in the exchange folder the case names. Its name must be Fi, the one
    // in the journal, for the page to connect the two.
    if (!scambio.isEmpty())
        scrivi(m_h->radiceScambio() + scambio + QLatin1Char('/') + Fi, "cifrato");
    const QString sdi = m_h->radiceSdiLocale();
    // Works on the copy made by QFETCH. In the waiting states the mark does not occur and the text
    // stays as it was.
    stato.replace(QLatin1String("<esiti>"), sdi + QStringLiteral("EsitiFlussi/"));
    const QString attesa =
        QStringLiteral("<TABLE>") +
        riga(QStringLiteral("Descrizione"), QStringLiteral("Nome File"), QStringLiteral("Cartella di memorizzazione")) +
        riga(QStringLiteral("File compresso ricevuto dal cliente"), Pacchetto,
             sdi + QStringLiteral("StoricoDatiDaClienti/")) +
        riga(QStringLiteral("Identificativo Fiscale"), QStringLiteral("01234567890&lt;b&gt;"), {}) +
        riga(QStringLiteral("File inviato allo SDI"), Fi, sdi + QStringLiteral("StoricoDatiVersoSdI/")) + stato +
        QStringLiteral("</TABLE>");
    QCOMPARE(dh::PaginaVersoSdI(dh::ApriFonte(QString()), id), attesa);
}

// Goes through the window instead of the page function. The client's package and the outcome file
// are written beforehand while the supply itself is left out, so one set of commands meets both a
// file that opens and one that doesn't.
void TestDettagliHub::finestraVersoSdI()
{
    const qint32 id = versoSdI(QStringLiteral("ES01"));
    const QString sdi = m_h->radiceSdiLocale();
    scrivi(sdi + QStringLiteral("StoricoDatiDaClienti/") + Pacchetto, "PK");
    scrivi(sdi + QStringLiteral("EsitiFlussi/") + Eo, "<esito/>");
    FinestraDiProva<frmGestioneSDIMonitoraggioSDIDettagli> f(&m_h->messaggi);
    f.apri();
    QCOMPARE(f->windowTitle(), QStringLiteral("Flussi SDI - Dettagli Monitoraggio (verso SDI)"));
    QCOMPARE(f.controllo(QStringLiteral("corInput0"))->windowTitle(), QStringLiteral("Dettagli Flussi SDI"));
    f.apriRecord(id);
    // Opening a record leaves its page in the temporary folder under this fixed name, and the test
    // reads it from there.
    const QString pagina = leggi(tqVersioni::CartellaTemp() + QStringLiteral("FileDettagliSDI.htm"));
    QVERIFY2(pagina.contains(QStringLiteral("File di Esito (ES01)")), qPrintable(pagina));
    // Commands: exact names; a file that is there is opened, one that is not is told.
    f.comando(QStringLiteral("#CMD:FileCliente"));
    f.comando(QStringLiteral("#CMD:Esito"));
    QCOMPARE(m_aperti, QList<QUrl>({QUrl::fromLocalFile(sdi + QStringLiteral("StoricoDatiDaClienti/") + Pacchetto),
                                    QUrl::fromLocalFile(sdi + QStringLiteral("EsitiFlussi/") + Eo)}));
    // Checked before the failing command, so that the single message expected after it can come
    // from that command alone.
    QCOMPARE(m_h->messaggi.conteggio(), 0);
    f.comando(QStringLiteral("#CMD:FIaSdI"));
    QCOMPARE(m_h->messaggi.testi(), QStringList{QStringLiteral("File non trovato!")});
    QCOMPARE(m_h->messaggi.ultima().stile, 0);
    // Still the two files of before: a command whose file is missing gives its message and asks
    // for no opening.
    QCOMPARE(m_aperti.size(), 2);
}

void TestDettagliHub::meseArchiviato()
{
    // January 2019 moved into its archive month, then chosen.
    const qint32 id = versoSdI(QStringLiteral("ES01"));
    (void)daSdI();
    // Seen from 10 March 2019, entry 1 of the list is January 2019; the window titles below
    // confirm it. The date is passed in and has to agree with the clock set in init.
    const ArchivioMensileHub::VoceMese gennaio = ArchivioMensileHub::ElencoMesi(QDate(2019, 3, 10), {}).at(1);
    const QString mese = ArchivioMensileHub::CartellaArchivio(gennaio);
    ArchivioMensileHub::CreaStruttura(mese);
    // Written under the working root, before the month is copied. The command further down opens
    // the same name under the month's folder, which shows that the copy brings the files along
    // with the journal rows.
    scrivi(m_h->radiceSdiLocale() + QStringLiteral("StoricoDatiVersoSdI/") + Fi, "fornitura");
    m_h->riga(QStringLiteral("DiarioFlussiWeb"), {{QStringLiteral("TipoFlussoCliente"), 2},
                                                  {QStringLiteral("NomeFileClienteWeb"), Pacchetto},
                                                  {QStringLiteral("NomeFileSDIWeb"), Fi},
                                                  {QStringLiteral("TrattatoVersoSDI"), true},
                                                  {QStringLiteral("FirmatoCifrato"), true}});
    (void)ArchivioMensileHub::CopiaMese(m_h->hub(), gennaio, mese);
    // The month is moved and not just copied: the three details inserted above, one towards SdI
    // and two from it, have left the working journal.
    QCOMPARE(m_h->righeHub(QStringLiteral("DiarioFlussiGestioneSDIDettagli")), 0);
    // Has to come before the windows are opened: their titles, lists, pages and file paths are all
    // expected to follow the chosen month.
    HubSdi::ImpostaArchivioSdISelezionato(mese);

    FinestraDiProva<frmGestioneSDIMonitoraggioSDIDettagli> f(&m_h->messaggi);
    f.apri();
    QCOMPARE(f->windowTitle(), QStringLiteral("Gennaio 2019 - Flussi SDI - Dettagli Monitoraggio (verso SDI)"));
    QCOMPARE(f.controllo(QStringLiteral("corInput0"))->windowTitle(),
             QStringLiteral("Gennaio 2019 - Dettagli Flussi SDI"));
    QCOMPARE(f.controllo(QStringLiteral("dbgElenco"))->property("Tag").toString(),
             QStringLiteral("Gennaio 2019 - Pacchetti inviati verso SDI"));
    // The archive received three details, but this list shows one direction: one row here, and two
    // in the other window below.
    QCOMPARE(f.righe(QStringLiteral("dbgElenco")).size(), 1);
    // The ID is read from the window's own source, the archive, instead of reusing the one from
    // the working journal. The detail towards SdI was inserted before the two from SdI, so the
    // lowest ID is taken as its own.
    const qint32 idArchivio = f->Fonte()
                                  .connessione
                                  ->Valore(QStringLiteral("SELECT min(ID) FROM "
                                                          "DiarioFlussiGestioneSDIDettagli"))
                                  .toInt();
    Q_UNUSED(id);
    f.apriRecord(idArchivio);
    const QString pagina = leggi(tqVersioni::CartellaTemp() + QStringLiteral("FileDettagliSDI.htm"));
    QVERIFY2(pagina.contains(mese + QStringLiteral("StoricoDatiVersoSdI/")), qPrintable(pagina));
    f.comando(QStringLiteral("#CMD:FIaSdI"));
    QCOMPARE(m_aperti, QList<QUrl>{QUrl::fromLocalFile(mese + QStringLiteral("StoricoDatiVersoSdI/") + Fi)});

    // The other direction on the same month: its own connection; closing one leaves the other.
    FinestraDiProva<frmGestioneSDIMonitoraggioSDIDettagli2> g(
        &m_h->messaggi, FinestraDiProva<frmGestioneSDIMonitoraggioSDIDettagli2>::Ambiente::Condiviso);
    g.apri();
    QCOMPARE(g->windowTitle(), QStringLiteral("Gennaio 2019 - Flussi SDI - Dettagli Monitoraggio (da SDI)"));
    QCOMPARE(g.righe(QStringLiteral("dbgElenco")).size(), 2);
    g.chiudi();
    // Closing the second window must not close the first one's connection. It has to be open and
    // also still answer a query: 2 supplies, one for each direction.
    QVERIFY(f->Fonte().connessione->Aperta());
    QCOMPARE(f->Fonte().connessione->Valore(QStringLiteral("SELECT count(*) FROM DiarioFlussiGestioneSDI")).toInt(), 2);
}

// Types 1 and 2 stand for client and SdI, as the case names show: 1 to 2 puts the channel line on
// the notification's page, 2 to 1 on the invoice's. With "RC" on the invoice Norvel keeps the line
// and Quintar has none, and a suspended flow gives none to either row.
void TestDettagliHub::paginaDaSdI_data()
{
    QTest::addColumn<AziendaDiProva::Riga>("flusso");
    QTest::addColumn<QString>("siglaFattura");
    QTest::addColumn<QString>("canaleFattura");  // "" none
    QTest::addColumn<QString>("canaleNotifica"); // "" none
    // The %1 takes the program's name. The final C001 is the PathCartella that paginaDaSdI adds to
    // each flow, so the two must change together.
    const QString ftp = QStringLiteral("<P>Inviato via ftp a %1 = .../mdb-database/DatiVersoClienti/C001");
    QTest::newRow("da cliente a SdI, Velmorasti: solo la notifica")
        << AziendaDiProva::Riga{{"TipoFlussoMittente", 1},
                                {"TipoFlussoDestinatario", 2},
                                {"SiglaProgramma", "Velmorasti"}}
        << ""
        << "" << ftp.arg(QStringLiteral("Velmorasti"));
    QTest::newRow("da SdI al cliente, Norvel: la fattura")
        << AziendaDiProva::Riga{{"TipoFlussoMittente", 2}, {"TipoFlussoDestinatario", 1}, {"SiglaProgramma", "Norvel"}}
        << "" << ftp.arg(QStringLiteral("Norvel")) << "";
    QTest::newRow("copia di fattura emessa, Norvel: la fattura")
        << AziendaDiProva::Riga{{"TipoFlussoMittente", 2}, {"TipoFlussoDestinatario", 1}, {"SiglaProgramma", "Norvel"}}
        << "RC" << ftp.arg(QStringLiteral("Norvel")) << "";
    QTest::newRow("copia di fattura emessa, Quintar da SdI al cliente: nessuna")
        << AziendaDiProva::Riga{{"TipoFlussoMittente", 2}, {"TipoFlussoDestinatario", 1}, {"SiglaProgramma", "Quintar"}}
        << "RC"
        << ""
        << "";
    QTest::newRow("sospesa: nessuna") << AziendaDiProva::Riga{{"TipoFlussoMittente", 2},
                                                              {"TipoFlussoDestinatario", 1},
                                                              {"SiglaProgramma", "Norvel"},
                                                              {"Sospensione", true}}
                                      << ""
                                      << ""
                                      << "";
}

void TestDettagliHub::paginaDaSdI()
{
    QFETCH(AziendaDiProva::Riga, flusso);
    QFETCH(QString, siglaFattura);
    QFETCH(QString, canaleFattura);
    QFETCH(QString, canaleNotifica);
    AziendaDiProva::Riga campi = flusso;
    campi.insert(QStringLiteral("PathCartella"), QStringLiteral("C001"));
    // The delegation carries 01234567890, the value daSdI writes in IdentificativoFiscaleCliente.
    // That shared identifier is what ties the register's flow to the journal rows.
    m_h->flusso(m_h->delega(QStringLiteral("01234567890"), QStringLiteral("01234567890"), QStringLiteral("Alfa srl")),
                campi);
    const auto [fattura, notifica] = daSdI(siglaFattura);
    const QString sdi = m_h->radiceSdiLocale();
    // Rebuilds the full expected page. The notification code appears just when there is one, and
    // the channel line comes last, so a case without a channel must end exactly at the client
    // zip's name.
    auto attesa = [&](qint32 id, const QString &nome, const QString &sigla, const QString &canale) {
        return QStringLiteral("<h3>Tabella DiarioFlussiGestioneSDIDettagli - ID_Record: ") + QString::number(id) +
               QStringLiteral("<P>Nome File Originale (Fattura o Notifica) = ") + sdi + QStringLiteral("FileFOXml/") +
               nome + (sigla.isEmpty() ? QString() : QStringLiteral("<P>Sigla Notifica = ") + sigla) +
               QStringLiteral("<P>Flusso contenitore = <P>Nome File SDI = ") + sdi +
               QStringLiteral("StoricoDatiDaSdI.zip/") + Fo + QStringLiteral("<P>Trattato verso cliente = Sì") +
               QStringLiteral("<P><H1> ") + nome + QStringLiteral("</H1>") +
               QStringLiteral("<P>Nome File compresso inviato al cliente = ") + sdi +
               QStringLiteral("StoricoDatiVersoClienti/") + ZipCliente + canale;
    };
    const dh::Fonte fonte = dh::ApriFonte(QString());
    // Invoice and notification belong to the same supply and are read through the same source, so
    // a channel line put on the wrong one of the two fails one of these comparisons.
    QCOMPARE(dh::PaginaDaSdI(fonte, fattura, QDate(2019, 3, 10)),
             attesa(fattura, Fattura, siglaFattura, canaleFattura));
    QCOMPARE(dh::PaginaDaSdI(fonte, notifica, QDate(2019, 3, 10)),
             attesa(notifica, Notifica, QStringLiteral("RC"), canaleNotifica));
}

void TestDettagliHub::paginaDaSdIValoriEscapati()
{
    // Journal and register values are text in the page, never markup.
    m_h->flusso(m_h->delega(QStringLiteral("01234567890"), QStringLiteral("01234567890"), QStringLiteral("Alfa srl")),
                {{QStringLiteral("PathCartella"), QStringLiteral("C<1>&2")},
                 {QStringLiteral("TipoFlussoMittente"), 2},
                 {QStringLiteral("TipoFlussoDestinatario"), 1},
                 {QStringLiteral("SiglaProgramma"), QStringLiteral("Norvel")}});
    const qint32 id = m_h->riga(QStringLiteral("DiarioFlussiGestioneSDI"),
                                {{QStringLiteral("TipoFlussoSDI"), 2}, {QStringLiteral("NomeFileSDI"), Fo}});
    // The three values with markup reach the page by different ways: the zip and file names from
    // the journal, the folder from the register's flow.
    const qint32 d = m_h->riga(QStringLiteral("DiarioFlussiGestioneSDIDettagli"),
                               {{QStringLiteral("IDDiarioFlussiGestioneSDI"), id},
                                {QStringLiteral("NomeFileCliente"), QStringLiteral("a&b.zip")},
                                {QStringLiteral("NomeFileOriginaleSDI"), QStringLiteral("<script>.xml")},
                                {QStringLiteral("IdentificativoFiscaleCliente"), "01234567890"}});
    const QString pagina = dh::PaginaDaSdI(dh::ApriFonte(QString()), d, QDate(2019, 3, 10));
    QVERIFY2(!pagina.contains(QStringLiteral("<script>")), qPrintable(pagina));
    QVERIFY(pagina.contains(QStringLiteral("<H1> &lt;script&gt;.xml</H1>")));
    QVERIFY(pagina.contains(QStringLiteral("a&amp;b.zip")));
    // The channel line closes the page, hence endsWith. C<1>&2 must become C&lt;1&gt;&amp;2: an
    // ampersand escaped after the angle brackets would give &amp;lt; instead.
    QVERIFY(pagina.endsWith(QStringLiteral("/DatiVersoClienti/C&lt;1&gt;&amp;2")));
}

void TestDettagliHub::comandiDaSdI()
{
    const auto [fattura, notifica] = daSdI();
    const QString sdi = m_h->radiceSdiLocale();
    // The supply's zip and the invoice are put in place, while the client zip and the notification
    // are left out for the failing commands at the end.
    scrivi(sdi + QStringLiteral("StoricoDatiDaSdI.zip/") + Fo, "PK");
    scrivi(sdi + QStringLiteral("FileFOXml/") + Fattura, FatturaXml);
    FinestraDiProva<frmGestioneSDIMonitoraggioSDIDettagli2> f(&m_h->messaggi);
    f.apri();
    f.apriRecord(fattura);
    QVERIFY(leggi(tqVersioni::CartellaTemp() + QStringLiteral("FileDettagliSDI2.htm")).contains(Fattura));
    f.comando(QStringLiteral("#CMD:FODaSdi"));
    f.comando(QStringLiteral("#CMD:FEDaSdi"));
    const QString temp = tqVersioni::CartellaTemp() + QStringLiteral("TempFeDaSdI.xml");
    // The zip is opened where it lies, the invoice through a copy in the temporary folder. That is
    // why the copy can be altered for viewing while the archived file keeps its bytes.
    QCOMPARE(m_aperti, QList<QUrl>({QUrl::fromLocalFile(sdi + QStringLiteral("StoricoDatiDaSdI.zip/") + Fo),
                                    QUrl::fromLocalFile(temp)}));
    const QString aperto = leggi(temp);
    QVERIFY2(!aperto.contains(QStringLiteral("xml-stylesheet")), qPrintable(aperto));
    QVERIFY(aperto.contains(QStringLiteral("<ProgressivoInvio>B0001</ProgressivoInvio>")));
    QVERIFY(aperto.endsWith(QStringLiteral("\r\n")));
    QVERIFY(QFileInfo(sdi + QStringLiteral("FileFOXml/") + Fattura).isFile()); // the original untouched
    QCOMPARE(leggi(sdi + QStringLiteral("FileFOXml/") + Fattura), QString::fromUtf8(FatturaXml));
    // Missing files: the client zip, the notification; a file kept only signed.
    f.comando(QStringLiteral("#CMD:FileCliente"));
    QCOMPARE(m_h->messaggi.testi(), QStringList{QStringLiteral("File non trovato!")});
    // Emptied so that the next comparison sees just the message of the command after it.
    m_h->messaggi.azzera();
    f.apriRecord(notifica);
    // Just the .p7m of the notification exists, without the plain .xml the journal names. The
    // command must recognise this case and point to the client's zip instead of saying that the
    // file is not found.
    scrivi(sdi + QStringLiteral("FileFOXml/") + Notifica + QStringLiteral(".p7m"), "firmato");
    f.comando(QStringLiteral("#CMD:FEDaSdi"));
    QCOMPARE(
        m_h->messaggi.testi(),
        QStringList{QStringLiteral("File xml duplicato da p7m: per accedere al file apri 'File inviato al cliente'")});
    QCOMPARE(m_aperti.size(), 2);
}

void TestDettagliHub::fatturaFirmata()
{
    // The copy of an issued invoice: opened from the clients' invoices, signed, as its XML.
    QVERIFY2(m_h->creaCertificati(), qPrintable(m_h->certificati()->Errore()));
    // The file is named B0002 but the signed content says B0001, so the check on ProgressivoInvio
    // below proves that the text came out of the envelope.
    const QString firmata = QStringLiteral("IT09876543210_B0002.xml.p7m");
    const qint32 id = m_h->riga(QStringLiteral("DiarioFlussiGestioneSDI"),
                                {{QStringLiteral("TipoFlussoSDI"), 2}, {QStringLiteral("NomeFileSDI"), Fo}});
    // "RC" marks the row as the copy of an issued invoice. The command then has to look in
    // XMLDaClienti, the one folder where this test puts the signed file.
    const qint32 dettaglio =
        m_h->riga(QStringLiteral("DiarioFlussiGestioneSDIDettagli"), {{QStringLiteral("IDDiarioFlussiGestioneSDI"), id},
                                                                      {QStringLiteral("NomeFileOriginaleSDI"), firmata},
                                                                      {QStringLiteral("SiglaNotifica"), "RC"}});
    const QString sdi = m_h->radiceSdiLocale();
    const QString chiaro = QDir(m_h->cartelle.radice()).filePath(QStringLiteral("chiaro.xml"));
    scrivi(chiaro, FatturaXml);
    QVERIFY2(m_h->certificati()->FirmaP7m(chiaro, sdi + QStringLiteral("XMLDaClienti/") + firmata),
             qPrintable(m_h->certificati()->Errore()));
    FinestraDiProva<frmGestioneSDIMonitoraggioSDIDettagli2> f(&m_h->messaggi);
    f.apri();
    f.apriRecord(dettaglio);
    // The page names the received-file folder all the same.
    QVERIFY(leggi(tqVersioni::CartellaTemp() + QStringLiteral("FileDettagliSDI2.htm"))
                .contains(sdi + QStringLiteral("FileFOXml/") + firmata));
    f.comando(QStringLiteral("#CMD:FEDaSdi"));
    QCOMPARE(m_h->messaggi.conteggio(), 0);
    // Must stay ahead of at(0): a failed QCOMPARE leaves the test, so an empty list is not
    // indexed.
    QCOMPARE(m_aperti.size(), 1);
    const QString aperto = m_aperti.at(0).toLocalFile();
    // What opens is the extracted XML in the temporary folder, under a name without .p7m, with the
    // stylesheet instruction removed as for an unsigned invoice.
    QVERIFY2(aperto.startsWith(tqVersioni::CartellaTemp()), qPrintable(aperto));
    QVERIFY2(!aperto.endsWith(QStringLiteral(".p7m"), Qt::CaseInsensitive), qPrintable(aperto));
    const QString testo = leggi(aperto);
    QVERIFY2(testo.contains(QStringLiteral("<ProgressivoInvio>B0001</ProgressivoInvio>")), qPrintable(testo));
    QVERIFY(!testo.contains(QStringLiteral("xml-stylesheet")));
}

void TestDettagliHub::copiaFileCliente()
{
    const auto [fattura, notifica] = daSdI();
    Q_UNUSED(notifica);
    const QString sdi = m_h->radiceSdiLocale();
    const QString origine = sdi + QStringLiteral("StoricoDatiVersoClienti/") + ZipCliente;
    scrivi(origine, "zip del cliente");
    FinestraDiProva<frmGestioneSDIMonitoraggioSDIDettagli2> f(&m_h->messaggi);
    f.apri();
    f.apriRecord(fattura);
    // The hand-sending folder not there: the failure, even with the file present.
    const QString cartella = HubSdi::CartellaInvioManuale();
    // Removes the folder in case it is already there, so the command meets a present source and a
    // missing destination. The message is one for both causes, hence the source is written first.
    QDir(cartella).removeRecursively();
    f.comando(QStringLiteral("#CMD:CopiaFileCliente"));
    QCOMPARE(m_h->messaggi.testi(),
             QStringList{QStringLiteral("File origine o Cartella di destinazione non trovato!")});
    m_h->messaggi.azzera();
    QVERIFY(QDir().mkpath(cartella));
    f.comando(QStringLiteral("#CMD:CopiaFileCliente"));
    // The message joins folder and file name directly, as the test does, so CartellaInvioManuale
    // has to end with a separator.
    QCOMPARE(m_h->messaggi.testi(),
             QStringList{QStringLiteral("Operazione eseguita con successo!\r\n\r\nIl file ") + origine +
                         QStringLiteral("\r\n è stato copiato in \r\n") + cartella + ZipCliente});
    // The copy is checked by content as well as by message, and then that copying opened nothing.
    QCOMPARE(leggi(cartella + ZipCliente), QStringLiteral("zip del cliente"));
    QVERIFY(m_aperti.isEmpty());
}

PROVA_MAIN(TestDettagliHub)
} // namespace tst_dettaglihub

#include "tst_dettaglihub.moc"
