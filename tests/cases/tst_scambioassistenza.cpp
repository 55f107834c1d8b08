// The exchange with the support service against a real FTP server on
// loopback (explicit TLS): requests and tests uploaded and renamed only when
// whole, a taken name found before anything is sent, failures after the
// upload that leave no temporary name, a wrong password, a cancel half way,
// texts handed over, and replies found, fetched, recorded and renamed or
// deleted; and a whole request sent with a scripted window.
#include "cases/ArchivioAssistenza.h"
#include "cases/ControlliAssistenza.h"
#include "cases/RegistraPratiche.h"
#include "cases/ScambioAssistenza.h"

#include "support/AltroProgramma.h"
#include "support/AziendaDiProva.h"
#include "support/ServerFtpDiProva.h"

#include "common/Codifiche.h"
#include "common/Impostazioni.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/Recordset.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "companies/mCataloghi.h"
#include "database/BloccoAzienda.h"
#include "database/mDittaInLinea.h"
#include "database/mStruttureMDB.h"
#include "platform/cArchivioCopia.h"
#include "sdi/ServiziSdi.h"
#include "shell/Avvio.h"
#include "support/RaccoltaProve.h"

#include <QRandomGenerator>
#include <QTcpServer>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

namespace tst_scambioassistenza {

namespace tg = tqGestioneTabelle;
namespace ca = ControlliAssistenza;
using Esito = ScambioAssistenza::Esito;

// Drives the sending and receiving code of ScambioAssistenza against a live FTP server and judges
// the outcome from the files in that server's root folder on disk and from the conversations kept
// in the support database. One server is shared by the whole run, while init() and cleanup()
// rebuild the remote folders, the local folders and the database around each test and each data
// row. Tests that need a server with a built-in failure start one of their own and pass it to the
// static helpers. Only invio() replaces the bare folders with a real company, through
// aziendaInLinea().
class TestScambioAssistenza : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void invioRichiesta_data();
    void invioRichiesta();
    void nomeOccupato();
    void guastoDopoInvio_data();
    void guastoDopoInvio();
    void passwordErrata();
    void causeFtp_data();
    void causeFtp();
    void annullamento();
    void elenco();
    void segnalazioneSdi();
    void ricezione();
    void archivioGuasto();
    void invio_data();
    void invio();

private:
    // An empty password stands for the server's right one, so a data row can leave it blank and
    // only the failing cases name another. An empty password as such can't be tried through this
    // helper.
    ScambioAssistenza::Impostazioni impostazioni(const QString &password = QString()) const
    {
        return impostazioniDi(*m_server, password);
    }
    // Takes the server as a parameter so that a test with its own faulty server gets settings that
    // point there and not at m_server.
    static ScambioAssistenza::Impostazioni impostazioniDi(const ServerFtpDiProva &server,
                                                          const QString &password = QString())
    {
        ScambioAssistenza::Impostazioni i;
        i.cServer = server.host();
        i.cUtente = server.utente();
        i.cPassword = password.isEmpty() ? server.password() : password;
        // The installation code shows up in the names of uploaded lists: elenco() and
        // segnalazioneSdi() expect _El-INST01-..., so changing it here means changing those checks
        // too.
        i.cCodiceInstallazione = QStringLiteral("INST01");
        return i;
    }
    cClientFtp::Opzioni opzioni() const { return opzioniDi(*m_server); }
    static cClientFtp::Opzioni opzioniDi(const ServerFtpDiProva &server)
    {
        // The CA file must come from the same server the settings name: a test that starts its own
        // server passes it both here and to impostazioniDi().
        cClientFtp::Opzioni o;
        o.cFileCA = server.fileCA();
        o.nTempoConnessione = 10;
        o.nTempoRisposta = 10;
        return o;
    }
    QString cartellaInvio() const { return cartellaInvioDi(*m_server); }
    static QString cartellaInvioDi(const ServerFtpDiProva &server)
    {
        // A path on the local disk inside the server's root, not a remote path. Tests plant and
        // inspect files through it directly, so a check doesn't depend on the FTP client under
        // test.
        return server.radice() + QStringLiteral("ASSISTENZA/INVIO/");
    }
    QString cartellaRicezione() const { return m_server->radice() + QStringLiteral("ASSISTENZA/RICEZIONE/"); }
    // Sorted by character code, which the expected lists rely on: "V" comes before "_", "__V"
    // before "__v", and "6000-1.TQB" before "6000.TQB" because "-" precedes ".".
    QStringList nomi(const QString &cartella) const { return QDir(cartella).entryList(QDir::Files, QDir::Name); }
    QString file(const QString &nome, const QByteArray &dati) const
    {
        // Writes into a folder that lives as long as the test object. The same name used twice
        // overwrites the earlier content, and the QFile is closed on return, so the caller gets
        // the path of a complete file.
        const QString p = m_locale.filePath(nome);
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(dati);
        return p;
    }
    // A reply archive as the service writes it, with optional attachments.
    void risposta(const QString &nomeRemoto, const QString &testo, const QStringList &allegati = {}) const
    {
        // Builds the archive in a temporary folder that vanishes on return. The text is encoded as
        // Windows-1252 and closed before it is added, so the archive takes the whole of it; each
        // attachment holds the same dummy bytes, since only its presence matters to the tests.
        QTemporaryDir d;
        QFile t(d.filePath(ca::FileRichiesta));
        t.open(QIODevice::WriteOnly);
        t.write(Codifiche::aWindows1252(testo));
        t.close();
        cArchivioCopia a;
        a.TitoloArchivio = QStringLiteral("risposta");
        a.CartellaArchivio = d.path() + QLatin1Char('/');
        a.AggiungiFile(t.fileName(), QStringLiteral("Motivo richiesta"));
        for (const QString &n : allegati) {
            QFile f(d.filePath(n));
            f.open(QIODevice::WriteOnly);
            f.write("allegato");
            f.close();
            a.AggiungiFile(f.fileName(), n);
        }
        QVERIFY(a.CreaArchivio());
        // The archive is put straight into the server's folder under the name the test chooses,
        // whatever the letter case or prefix. QFile::copy() doesn't overwrite, so that name must
        // not exist there yet.
        QVERIFY(QFile::copy(a.FileArchivio(), cartellaRicezione() + nomeRemoto));
    }

    // The company in line through the company session, in the catalogue,
    // with the support database beside it (in place of the bare folders).
    void aziendaInLinea()
    {
        // The support connection is let go before ChiudiTutto(), and the folders are deleted only
        // after both, so that no database is still open on files being removed. The support
        // database is then created anew under the company's own root.
        m_db.reset();
        AziendaDiProva::ChiudiTutto();
        m_cartelle.reset();
        m_azienda = std::make_unique<AziendaDiProva::Azienda>();
        const QString supporto = m_azienda->cartelle.radice() + QStringLiteral("Supporto/");
        QVERIFY(QDir().mkpath(supporto));
        tg::Percorso(tg::PercorsoSupporto, supporto);
        QVERIFY(mStruttureMDB::StrutturaSupporto(QStringLiteral("Supporto")));
        m_db = ArchivioAssistenza::ApriSupporto();
        mStruttureMDB::StrutturaCatalogoDitte();
        QVERIFY(
            tg::ApriDatabase(tg::PercorsoArchivi, QStringLiteral("CatalogoDitte"), MainModulo::ConnessioneCatalogo));
        mCataloghi::AggiungiRiga(tg::ConnessioniAperte(MainModulo::ConnessioneCatalogo), m_azienda->Codice,
                                 QStringLiteral("Studio Rossi"));
        // The connection to the company is closed first so that the session opens it itself, after
        // the code has been set in line. The last check proves that the company really is open,
        // which is the state invio() expects to find again at its end.
        tg::ChiudiDatabase(mDittaInLinea::ConnessioneAzienda);
        mDittaInLinea::ImpostaAziendaInLinea(m_azienda->Codice);
        mDittaInLinea::ApriAzienda(true);
        QVERIFY(tg::DatabaseAperto(mDittaInLinea::ConnessioneAzienda));
    }

    // Created in initTestCase() and kept to the end of the run; init() empties its ASSISTENZA
    // folder but doesn't restart it.
    std::unique_ptr<ServerFtpDiProva> m_server;
    // The bare folders made by init(). Null once aziendaInLinea() has put a company in their
    // place.
    std::unique_ptr<AziendaDiProva::CartelleDiProva> m_cartelle;
    // Null except in tests that call aziendaInLinea(). cleanup() reads it to know whether a
    // company session has to be closed.
    std::unique_ptr<AziendaDiProva::Azienda> m_azienda;
    // The support database of the current test, handed to each ArchivioAssistenza. It must be
    // released before the connections are closed and the folders deleted.
    std::shared_ptr<tg::Connessione> m_db;
    QTemporaryDir m_locale;
};

void TestScambioAssistenza::initTestCase()
{
    m_server = std::make_unique<ServerFtpDiProva>();
    QVERIFY(m_server->avvia());
}

// Runs before each data row, not just once per test function. Removing the whole ASSISTENZA folder
// clears what the last row uploaded, and making both folders again also repairs the causeFtp() row
// that deletes INVIO.
void TestScambioAssistenza::init()
{
    QDir(m_server->radice() + QStringLiteral("ASSISTENZA")).removeRecursively();
    QVERIFY(QDir().mkpath(cartellaInvio()));
    QVERIFY(QDir().mkpath(cartellaRicezione()));
    m_cartelle = std::make_unique<AziendaDiProva::CartelleDiProva>();
    const QString supporto = m_cartelle->radice() + QStringLiteral("Supporto/");
    QDir().mkpath(supporto);
    // The support path has to be set before the structure is created and the database opened,
    // because neither call is given the folder itself.
    tg::Percorso(tg::PercorsoSupporto, supporto);
    QVERIFY(mStruttureMDB::StrutturaSupporto(QStringLiteral("Supporto")));
    m_db = ArchivioAssistenza::ApriSupporto();
}

// Undoes the setup from the inside out: database handle, fixed clock, company session, remaining
// connections, and last the folders on disk. Deleting the folders earlier would pull the files
// from under open databases.
void TestScambioAssistenza::cleanup()
{
    m_db.reset();
    // An empty function drops the fixed time set by invio(), which would otherwise carry over into
    // the tests that follow.
    Orologio::Imposta({});
    if (m_azienda)
        mDittaInLinea::ChiudiAzienda(true, true);
    AziendaDiProva::ChiudiTutto();
    m_azienda.reset();
    m_cartelle.reset();
}

void TestScambioAssistenza::invioRichiesta_data()
{
    QTest::addColumn<bool>("prova");
    QTest::newRow("richiesta in INVIO") << false;
    QTest::newRow("prova in RICEZIONE") << true;
}

// A real request must land in INVIO and a transmission test in RICEZIONE, where replies are looked
// for. For the first row the file a.k.a. the final name is Velmorasti-20240305-3600000.TQB, built
// from the protocol and not from the local name.
void TestScambioAssistenza::invioRichiesta()
{
    QFETCH(bool, prova);
    const QString protocollo = prova ? QStringLiteral("20240305-3600000PROVA") : QStringLiteral("20240305-3600000");
    const QString locale = file(QStringLiteral("Velmorasti.TQB"), QByteArray(300000, 'x'));
    ScambioAssistenza s(impostazioni(), opzioni());
    QStringList passi;
    s.TestoPasso = [&](const QString &t) { passi << t; };
    QCOMPARE(s.InviaRichiesta(locale, protocollo, prova), Esito::Riuscito);
    const QString finale = QStringLiteral("Velmorasti-") + protocollo + QStringLiteral(".TQB");
    // Comparing the whole listing, rather than looking for one file, also proves that no temporary
    // name is left beside the final one. The next check proves that the other folder wasn't
    // touched.
    QCOMPARE(nomi(prova ? cartellaRicezione() : cartellaInvio()), QStringList{finale});
    QVERIFY(nomi(prova ? cartellaInvio() : cartellaRicezione()).isEmpty());
    QFile f((prova ? cartellaRicezione() : cartellaInvio()) + finale);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray(300000, 'x'));
    QVERIFY(passi.contains(QStringLiteral("Invio archivi al Servizio Assistenza in corso...")));
}

void TestScambioAssistenza::nomeOccupato()
{
    QFile esistente(cartellaInvio() + QStringLiteral("Velmorasti-20240305-1.TQB"));
    QVERIFY(esistente.open(QIODevice::WriteOnly));
    esistente.write("primo");
    esistente.close();
    ScambioAssistenza s(impostazioni(), opzioni());
    qint64 inviati = 0;
    // Keeps the highest count reported. It stays at 0 whether the callback is never called or is
    // called with 0 only, so both count as nothing sent.
    s.Progresso = [&](qint64 n) { inviati = qMax(inviati, n); };
    QCOMPARE(
        s.InviaRichiesta(file(QStringLiteral("a.TQB"), QByteArray(300000, 's')), QStringLiteral("20240305-1"), false),
        Esito::NomeOccupato);
    // Asked before the upload: not a byte of the archive was sent.
    QCOMPARE(inviati, qint64(0));
    QCOMPARE(nomi(cartellaInvio()), QStringList{QStringLiteral("Velmorasti-20240305-1.TQB")});
    // The file that held the name must keep its content: a refusal that had overwritten it would
    // still pass the check on the names.
    QVERIFY(esistente.open(QIODevice::ReadOnly));
    QCOMPARE(esistente.readAll(), QByteArray("primo"));
    // A protocol that is not ours never reaches the server.
    QCOMPARE(s.InviaRichiesta(file(QStringLiteral("a.TQB"), "x"), QStringLiteral("../x"), false), Esito::Errore);
}

void TestScambioAssistenza::guastoDopoInvio_data()
{
    QTest::addColumn<ServerFtpDiProva::Guasto>("guasto"); // Nessuno: the suite's server
    QTest::addColumn<bool>("nomePresoDaAltri");           // another installation takes the name during the upload
    QTest::addColumn<Esito>("esito");
    // The two refusals come from a server with that fault and end in Errore, while the last row
    // uses the shared server and expects NomeOccupato, since there the name itself is the
    // obstacle.
    QTest::newRow("rinomina rifiutata") << ServerFtpDiProva::Guasto::SenzaRinomina << false << Esito::Errore;
    QTest::newRow("elenco rifiutato dopo l'invio")
        << ServerFtpDiProva::Guasto::ElencoDopoInvio << false << Esito::Errore;
    QTest::newRow("nome preso durante l'invio") << ServerFtpDiProva::Guasto::Nessuno << true << Esito::NomeOccupato;
}

// A failure once the upload has begun leaves no temporary name on the server,
// and never touches a file of the final name.
void TestScambioAssistenza::guastoDopoInvio()
{
    QFETCH(ServerFtpDiProva::Guasto, guasto);
    QFETCH(bool, nomePresoDaAltri);
    QFETCH(Esito, esito);
    std::unique_ptr<ServerFtpDiProva> proprio;
    // init() prepares only the shared server, so a server started here needs its INVIO folder made
    // by hand. Without the folder the upload would fail for that reason and never reach the fault
    // under test.
    if (guasto != ServerFtpDiProva::Guasto::Nessuno) {
        proprio = std::make_unique<ServerFtpDiProva>(true, guasto);
        QVERIFY(QDir().mkpath(cartellaInvioDi(*proprio)));
        QVERIFY(proprio->avvia());
    }
    const ServerFtpDiProva &server = proprio ? *proprio : *m_server;
    const QString invio = cartellaInvioDi(server);
    const QString finale = QStringLiteral("Velmorasti-20240305-1.TQB");
    ScambioAssistenza s(impostazioniDi(server), opzioniDi(server));
    qint64 inviati = 0;
    // Progress arrives once the check for a taken name is over, so a file planted at this point
    // stands for another installation winning the name during the upload. While the count is still
    // 0 the file may be written again, with the same content.
    s.Progresso = [&](qint64 n) {
        if (nomePresoDaAltri && inviati == 0) {
            QFile altro(invio + finale);
            QVERIFY(altro.open(QIODevice::WriteOnly));
            altro.write("altra installazione");
        }
        inviati = qMax(inviati, n);
    };
    QCOMPARE(
        s.InviaRichiesta(file(QStringLiteral("a.TQB"), QByteArray(300000, 'a')), QStringLiteral("20240305-1"), false),
        esito);
    // All 300000 bytes were sent, so the failure came after the transfer and not before it. The
    // listing then shows that the temporary name is gone: nothing is left after a refusal, and
    // only the other installation's file when the name was taken.
    QCOMPARE(inviati, qint64(300000));
    QCOMPARE(nomi(invio), nomePresoDaAltri ? QStringList{finale} : QStringList());
    if (nomePresoDaAltri) {
        QFile altro(invio + finale);
        QVERIFY(altro.open(QIODevice::ReadOnly));
        QCOMPARE(altro.readAll(), QByteArray("altra installazione"));
    }
}

// Follows one wrong password through sending, searching and receiving. Each has to report a
// connection error, except a search with no request waiting, which succeeds because it doesn't
// contact the server.
void TestScambioAssistenza::passwordErrata()
{
    ScambioAssistenza s(impostazioni(QStringLiteral("sbagliata")), opzioni());
    QCOMPARE(s.InviaRichiesta(file(QStringLiteral("a.TQB"), "x"), QStringLiteral("20240305-1"), false),
             Esito::ErroreConnessione);
    QVERIFY(nomi(cartellaInvio()).isEmpty());
    ArchivioAssistenza a(m_db);
    QList<ScambioAssistenza::Risposta> r;
    // An empty table waits for nothing and asks the server nothing.
    QCOMPARE(s.CercaRisposte(a, r), Esito::Riuscito);
    QVERIFY(r.isEmpty());
    // One open request is enough to make the next search go to the server, where the password is
    // refused.
    a.RegistraRichiesta("Mario", QDateTime(QDate(2024, 3, 5), QTime(9, 0)), "20240305-1", "Uno", "x", false);
    QCOMPARE(s.CercaRisposte(a, r), Esito::ErroreConnessione);
    QVERIFY(r.isEmpty());
    // Starts at -1 so that the 0 checked below can only have been set by RiceviRisposte(), even
    // though it fails. The list of replies is empty here, and the connection error is reported all
    // the same.
    int registrate = -1;
    QCOMPARE(s.RiceviRisposte(a, r, registrate), Esito::ErroreConnessione);
    QCOMPARE(registrate, 0);
}

// Each FTP failure has its cause in Italian, for the window to tell: the
// loopback server refuses for real, and none of libcurl's or the server's
// English comes through.
void TestScambioAssistenza::causeFtp_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<Esito>("esito");
    QTest::addColumn<QString>("causa");
    // The short key in the first column selects the setup in causeFtp(). The first three rows end
    // in ErroreConnessione; the last two get past the connection and end in Errore.
    QTest::newRow("password errata") << "password" << Esito::ErroreConnessione
                                     << "utente o password non accettati dal server";
    QTest::newRow("porta chiusa") << "porta" << Esito::ErroreConnessione
                                  << "collegamento rifiutato: verificare l'indirizzo e la porta del server e che il "
                                     "server sia attivo";
    QTest::newRow("cartella mancante") << "cartella" << Esito::ErroreConnessione << "accesso negato dal server";
    QTest::newRow("rinomina rifiutata") << "rinomina" << Esito::Errore << "comando rifiutato dal server";
    QTest::newRow("risposta sparita prima della ricezione")
        << "sparita" << Esito::Errore << "file o cartella inesistente sul server";
}

void TestScambioAssistenza::causeFtp()
{
    QFETCH(QString, caso);
    QFETCH(Esito, esito);
    QFETCH(QString, causa);
    std::unique_ptr<ServerFtpDiProva> proprio;
    // Only the refused rename needs a server of its own. The other rows use the shared one and
    // bring about their failure through the settings or through files removed from its folders.
    if (caso == QLatin1String("rinomina")) {
        proprio = std::make_unique<ServerFtpDiProva>(true, ServerFtpDiProva::Guasto::SenzaRinomina);
        QVERIFY(QDir().mkpath(cartellaInvioDi(*proprio)));
        QVERIFY(proprio->avvia());
    }
    const ServerFtpDiProva &server = proprio ? *proprio : *m_server;
    // For rows other than "password" the empty string selects the right password, so that those
    // rows fail for their own reason.
    ScambioAssistenza::Impostazioni i = impostazioniDi(server, caso == "password" ? QStringLiteral("x") : QString());
    QTcpServer libera;
    if (caso == QLatin1String("porta")) {
        // A port nobody listens on any more.
        QVERIFY(libera.listen(QHostAddress::LocalHost));
        // The system picks a free port for the listener, and closing it leaves a port that refuses
        // connections. The number must be read before close(), after which serverPort() returns 0.
        i.cServer = QStringLiteral("127.0.0.1:%1").arg(libera.serverPort());
        libera.close();
    } else if (caso == QLatin1String("cartella")) {
        QVERIFY(QDir(cartellaInvio()).removeRecursively());
    }
    ScambioAssistenza s(i, opzioniDi(server));
    QString motivo;
    // The reply is found first and then deleted from the server, so that the failure falls in the
    // fetching and not in the search. This is also the one row that checks that the reason handed
    // back through the parameter equals Causa().
    if (caso == QLatin1String("sparita")) {
        ArchivioAssistenza a(m_db);
        a.RegistraRichiesta("Mario", QDateTime(QDate(2024, 3, 5), QTime(9, 0)), "20240305-1", "Uno", "x", false);
        risposta(QStringLiteral("Velmorasti-20240305-1.TQB"), QStringLiteral("OGGETTO:\r\n\r\nDESCRIZIONE:\r\nok"));
        QList<ScambioAssistenza::Risposta> r;
        QCOMPARE(s.CercaRisposte(a, r), Esito::Riuscito);
        QVERIFY(QFile::remove(cartellaRicezione() + QStringLiteral("Velmorasti-20240305-1.TQB")));
        int registrate = 0;
        QCOMPARE(s.RiceviRisposte(a, r, registrate, &motivo), esito);
        QCOMPARE(motivo, causa);
    } else {
        QCOMPARE(s.InviaRichiesta(file(QStringLiteral("a.TQB"), "x"), QStringLiteral("20240305-1"), false), esito);
    }
    QCOMPARE(s.Causa(), causa);
    // The word boundaries let Italian words through that begin like English ones: "accesso negato
    // dal server" contains "access", but the "o" that follows prevents a match.
    static const QRegularExpression inglese(
        QStringLiteral("\\b(denied|failed|error|could|couldn't|refused|login|access|not|file unavailable)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    QVERIFY2(!inglese.match(s.Causa()).hasMatch(), qPrintable(s.Causa()));
}

// The file is 40 MiB so that the transfer is still running when the first progress arrives.
// Cancelling takes place inside the callback, on the same object that is sending, and the
// Annullato() test keeps it to a single call.
void TestScambioAssistenza::annullamento()
{
    const QString locale = file(QStringLiteral("grande.TQB"), QByteArray(40 * 1024 * 1024, 'g'));
    ScambioAssistenza s(impostazioni(), opzioni());
    s.Progresso = [&](qint64 n) {
        if (n > 0 && !s.Annullato())
            s.Annulla();
    };
    QCOMPARE(s.InviaRichiesta(locale, QStringLiteral("20240305-1"), false), Esito::Annullato);
    // A cancelled upload must remove its partial file too: the folder has to be empty, not merely
    // free of the final name. The listing is printed on failure to show what was left.
    QVERIFY2(nomi(cartellaInvio()).isEmpty(), qPrintable(nomi(cartellaInvio()).join(',')));
}

// The name of a list ends in the last four digits of the seconds since midnight. 10:00:00 is
// second 36000, and 10000 seconds later is 46000: both give 6000, so the second upload meets a
// taken name and gets "-1" added instead of being refused.
void TestScambioAssistenza::elenco()
{
    const QDateTime momento(QDate(2024, 3, 5), QTime(10, 0, 0));
    const QString testo = file(QStringLiteral("RICHIESTA.TMP"), "elenco");
    ScambioAssistenza s(impostazioni(), opzioni());
    QCOMPARE(s.InviaElenco(testo, momento), Esito::Riuscito);
    QCOMPARE(s.InviaElenco(testo, momento.addSecs(10000)), Esito::Riuscito);
    QCOMPARE(nomi(cartellaInvio()),
             (QStringList{QStringLiteral("_El-INST01-0305-6000-1.TQB"), QStringLiteral("_El-INST01-0305-6000.TQB")}));
}

// The e-invoice side's report, once the folder is registered, reaches the
// service with the settings of the user's settings file.
void TestScambioAssistenza::segnalazioneSdi()
{
    ScambioAssistenza::Impostazioni::Scrivi(impostazioni());
    // The CA file goes into the stored settings because the report builds its own exchange and
    // can't be given opzioni(). It has to be there before the report is sent.
    Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, QStringLiteral("FtpFileCA"), m_server->fileCA());
    QTemporaryDir azienda;
    tg::Percorso(tg::PercorsoAzienda, azienda.path() + QLatin1Char('/'));
    // The registrar passed in does nothing, as no window is wanted. The call is made for its other
    // effect, connecting the e-invoice report to the support exchange.
    RegistraPratiche([](const QString &, std::function<QWidget *(QWidget *)>) {});
    ServiziSdi::UploadElencoFileSenzaNotifica(QStringLiteral("Fattura 12 senza notifica"));
    const QStringList n = nomi(cartellaInvio());
    QCOMPARE(n.size(), 1);
    // The clock isn't fixed in this test, so only the shape of the name is checked: four digits
    // for the day and four for the time.
    QVERIFY2(QRegularExpression(QStringLiteral("^_El-INST01-\\d{4}-\\d{4}\\.TQB$")).match(n.first()).hasMatch(),
             qPrintable(n.first()));
    QFile f(cartellaInvio() + n.first());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("Fattura 12 senza notifica\r\n"));
    // The text stays in the company folder.
    QVERIFY(QFile::exists(azienda.filePath(QStringLiteral("RICHIESTA.TMP"))));
    // The connection made by RegistraPratiche() outlives this test, so it is cleared here to keep
    // later tests from sending reports.
    ServiziSdi::ImpostaSegnalazioneAssistenza({});
}

// Two requests wait and four files lie in RICEZIONE. The search must return two: one name in lower
// case, matched regardless of case, and the reply to the transmission test. The file with an
// unknown protocol and the one already marked with "__" are passed over.
void TestScambioAssistenza::ricezione()
{
    ArchivioAssistenza a(m_db);
    a.RegistraRichiesta("Mario", QDateTime(QDate(2024, 3, 5), QTime(9, 0)), "20240305-3240000", "Stampa", "x", false);
    a.RegistraRichiesta("Mario", QDateTime(QDate(2024, 3, 5), QTime(9, 5)), "20240305-3270000PROVA", "Test", "y",
                        false);
    risposta(QStringLiteral("velmorasti-20240305-3240000.tqb"),
             QStringLiteral("OGGETTO:\r\nRE: Stampa\r\nDESCRIZIONE:\r\nRisolto, è così."), {QStringLiteral("log.txt")});
    risposta(QStringLiteral("Velmorasti-20240305-3270000PROVA.TQB"),
             QStringLiteral("OGGETTO:\r\nTest\r\nDESCRIZIONE:\r\n") + ca::FraseProva);
    risposta(QStringLiteral("Velmorasti-20240101-1.TQB"), QStringLiteral("altra installazione"));
    risposta(QStringLiteral("__Velmorasti-20240305-3240000.TQB"), QStringLiteral("già presa"));

    ScambioAssistenza s(impostazioni(), opzioni());
    QList<ScambioAssistenza::Risposta> r;
    QCOMPARE(s.CercaRisposte(a, r), Esito::Riuscito);
    QCOMPARE(r.size(), 2);
    // Size and time come from the server's listing, since nothing has been downloaded yet.
    for (const auto &x : r) {
        QVERIFY(x.nDimensione > 0);
        QVERIFY(x.dataOraRemota.isValid());
    }
    int registrate = 0;
    QCOMPARE(s.RiceviRisposte(a, r, registrate), Esito::Riuscito);
    QCOMPARE(registrate, 2);
    // The ordinary reply is renamed with "__" in front and keeps its lower-case spelling, while
    // the reply to the transmission test is deleted. The two files that weren't found by the
    // search remain as they were.
    QCOMPARE(nomi(cartellaRicezione()), (QStringList{QStringLiteral("Velmorasti-20240101-1.TQB"),
                                                     QStringLiteral("__Velmorasti-20240305-3240000.TQB"),
                                                     QStringLiteral("__velmorasti-20240305-3240000.tqb")}));
    const auto c = a.Cronologia();
    QCOMPARE(int(c.size()), 2);
    for (const auto &conv : c) {
        QVERIFY(!conv.aperta);
        // Message 0 is the request and message 1 the reply recorded on it, marked "R". Receiving
        // the reply is also what closes the conversation.
        QCOMPARE(int(conv.messaggi.size()), 2);
        const MessaggioAssistenza &m = conv.messaggi[1];
        QCOMPARE(m.tipo, QStringLiteral("R"));
        QCOMPARE(m.dataOra.date(), QDate::currentDate()); // the unpacked text's date
        if (conv.protocollo == QLatin1String("20240305-3240000")) {
            // The accents show that the text went through Windows-1252 and back unchanged. The
            // attachments flag is true here only because log.txt lies in the archive beside the
            // text.
            QCOMPARE(m.descrizione, QStringLiteral("Risolto, è così."));
            QVERIFY(m.allegati);
        } else {
            QCOMPARE(m.descrizione, ca::FraseProva);
            QVERIFY(!m.allegati);
        }
    }
    // Nothing waits any longer.
    QCOMPARE(s.CercaRisposte(a, r), Esito::Riuscito);
    QVERIFY(r.isEmpty());
}

// A damaged archive among the replies must not cost the sound one: the result is Errore, yet one
// reply is recorded.
void TestScambioAssistenza::archivioGuasto()
{
    ArchivioAssistenza a(m_db);
    a.RegistraRichiesta("Mario", QDateTime(QDate(2024, 3, 5), QTime(9, 0)), "20240305-1", "Uno", "x", false);
    a.RegistraRichiesta("Mario", QDateTime(QDate(2024, 3, 5), QTime(9, 5)), "20240305-2", "Due", "y", false);
    risposta(QStringLiteral("Velmorasti-20240305-1.TQB"), QStringLiteral("OGGETTO:\r\n\r\nDESCRIZIONE:\r\nok"));
    QFile guasto(cartellaRicezione() + QStringLiteral("Velmorasti-20240305-2.TQB"));
    QVERIFY(guasto.open(QIODevice::WriteOnly));
    guasto.write("non è uno zip");
    guasto.close();
    ScambioAssistenza s(impostazioni(), opzioni());
    QList<ScambioAssistenza::Risposta> r;
    QCOMPARE(s.CercaRisposte(a, r), Esito::Riuscito);
    // Puts the sound reply, 20240305-1, ahead of the damaged 20240305-2, so the test doesn't
    // depend on the order in which the search returns them.
    std::sort(r.begin(), r.end(), [](const auto &x, const auto &y) { return x.cProtocollo < y.cProtocollo; });
    int registrate = 0;
    QString errore;
    QCOMPARE(s.RiceviRisposte(a, r, registrate, &errore), Esito::Errore);
    QCOMPARE(registrate, 1);
    QVERIFY(!errore.isEmpty());
    // The first reply is kept and renamed; the damaged one waits on the server, its conversation open.
    QCOMPARE(nomi(cartellaRicezione()),
             (QStringList{QStringLiteral("Velmorasti-20240305-2.TQB"), QStringLiteral("__Velmorasti-20240305-1.TQB")}));
    // The reply's moment is newer than the requests: its conversation comes first.
    const auto c = a.Cronologia();
    QCOMPARE(c[0].protocollo, QStringLiteral("20240305-1"));
    QVERIFY(!c[0].aperta);
    QCOMPARE(c[1].protocollo, QStringLiteral("20240305-2"));
    QVERIFY(c[1].aperta);
}

// Each row scripts the window's answers and lists the exact events expected. An empty "uso" means
// that no other program holds the company, and an empty password means the right one.
void TestScambioAssistenza::invio_data()
{
    QTest::addColumn<bool>("prova");
    QTest::addColumn<bool>("archivi");
    QTest::addColumn<bool>("copia");      // the window's backup writes its file
    QTest::addColumn<QList<bool>>("uso"); // answers to "in use" while another program holds the company
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("annulla"); // the upload cancelled as soon as it begins
    QTest::addColumn<Esito>("esito");
    QTest::addColumn<QStringList>("eventi"); // what the window was asked and told, in order
    const QString inUso = QStringLiteral("in uso");
    const QString scrittura = QStringLiteral("scrittura");
    const QString copiaAzienda = QStringLiteral("copia");
    const QString trasferimento = QStringLiteral("trasferimento");
    QTest::newRow("richiesta") << false << false << false << QList<bool>{} << "" << false << Esito::Riuscito
                               << QStringList{scrittura, trasferimento};
    QTest::newRow("test di trasmissione") << true << false << false << QList<bool>{} << "" << false << Esito::Riuscito
                                          << QStringList{scrittura, trasferimento};
    QTest::newRow("con gli archivi") << false << true << true << QList<bool>{} << "" << false << Esito::Riuscito
                                     << QStringList{scrittura, copiaAzienda, trasferimento};
    // A backup that writes no file doesn't stop the request: it leaves without the archives, and
    // invio() expects lSenzaCopia to say so.
    QTest::newRow("copia non riuscita: senza archivi")
        << false << true << false << QList<bool>{} << "" << false << Esito::Riuscito
        << QStringList{scrittura, copiaAzienda, trasferimento};
    QTest::newRow("azienda in uso, poi libera")
        << false << true << true << QList<bool>{true} << "" << false << Esito::Riuscito
        << QStringList{inUso, scrittura, copiaAzienda, trasferimento};
    // Giving up at the question ends the sending before the writing starts, so "in uso" is the
    // only event.
    QTest::newRow("azienda in uso, rinuncia")
        << false << true << true << QList<bool>{false} << "" << false << Esito::Rinuncia << QStringList{inUso};
    // The transfer is announced before the server refuses the password, which is why this row
    // still expects "trasferimento".
    QTest::newRow("password errata") << false << false << false << QList<bool>{} << "sbagliata" << false
                                     << Esito::ErroreConnessione << QStringList{scrittura, trasferimento};
    QTest::newRow("annullato") << false << true << true << QList<bool>{} << "" << true << Esito::Annullato
                               << QStringList{scrittura, copiaAzienda, trasferimento};
}

// The whole sending with a scripted window: every question before anything
// is written, the request recorded only once its archive is on the server,
// the company in line again whatever happened.
void TestScambioAssistenza::invio()
{
    QFETCH(bool, prova);
    QFETCH(bool, archivi);
    QFETCH(bool, copia);
    QFETCH(QList<bool>, uso);
    QFETCH(QString, password);
    QFETCH(bool, annulla);
    QFETCH(Esito, esito);
    QFETCH(QStringList, eventi);
    aziendaInLinea();
    const QDateTime adesso(QDate(2024, 3, 5), QTime(10, 0));
    // With the clock fixed, the protocol can be worked out again below from the same moment and
    // compared with the one the sending chose.
    Orologio::Imposta([adesso] { return adesso; });
    const QString cartellaAzienda = m_azienda->cartelle.azienda(m_azienda->Codice);
    const QString richiestaTmp = cartellaAzienda + ca::FileRichiesta;
    const QString cartellaFinale = prova ? cartellaRicezione() : cartellaInvio();
    ArchivioAssistenza archivio(m_db);
    // Holds the company only in rows that script an answer about it. Whether the hold was really
    // obtained is checked at once, since without it the question would never be asked.
    auto altro = uso.isEmpty() ? nullptr : std::make_unique<AltroProgramma>(cartellaAzienda);
    QVERIFY(!altro || altro->preso());

    QStringList chiesti;
    ScambioAssistenza s(impostazioni(password), opzioni());
    ScambioAssistenza::Interlocutore i;
    // Adds a remark to the event if anything was already written or the company is still open, so
    // that a wrong order of steps shows up as a difference in the list of events. Each question
    // uses up one scripted answer, so the list must hold as many as are asked.
    i.aziendaInUso = [&] {
        // Asked with the company closed by this program and nothing written yet.
        const bool scritto = QFile::exists(richiestaTmp) || !nomi(cartellaFinale).isEmpty() ||
                             !archivio.Cronologia().empty() || chiesti.contains(QStringLiteral("scrittura"));
        chiesti << QStringLiteral("in uso") + (scritto ? QStringLiteral(" dopo una scrittura") : QString()) +
                       (tg::DatabaseAperto(mDittaInLinea::ConnessioneAzienda) ? QStringLiteral(", aperta") : QString());
        const bool avanti = uso.takeFirst();
        // Releasing the company before answering yes lets the sending find it free and go on. In
        // the row that gives up, the other program keeps it.
        if (avanti)
            altro.reset(); // the other program lets the company go
        return avanti;
    };
    i.inizioScrittura = [&] { chiesti << QStringLiteral("scrittura"); };
    i.copiaAzienda = [&](const QString &cartella) {
        chiesti << QStringLiteral("copia");
        // Returning without a file is how this window reports a failed backup; the sending can
        // only notice it from the file's absence.
        if (!copia)
            return;
        // Random bytes, so that the archive stays large enough to be stopped half way.
        QByteArray dati(annulla ? 4 * 1024 * 1024 : 1024, Qt::Uninitialized);
        // Fills the buffer four bytes at a time, which covers it exactly because both sizes are
        // multiples of four: 1024 bytes make 256 values. Random data hardly compresses, whereas
        // repeated bytes would shrink to almost nothing in the archive.
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(dati.data()),
                                              dati.size() / qsizetype(sizeof(quint32)));
        QFile f(cartella + ca::Programma + QStringLiteral(".TQB"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(dati);
    };
    qint64 dimensione = -1;
    i.inizioTrasferimento = [&](qint64 n) {
        chiesti << QStringLiteral("trasferimento");
        // The announced size is kept and compared below with the file that reached the server, so
        // the window's total has to be the size of the finished archive.
        dimensione = n;
    };
    if (annulla)
        s.Progresso = [&](qint64 n) {
            if (n > 0 && !s.Annullato())
                s.Annulla();
        };
    ScambioAssistenza::Richiesta r;
    r.cMittente = QStringLiteral("Studio Bianchi");
    r.cUtente = QStringLiteral("mario");
    r.cOggetto = QStringLiteral("Stampa");
    r.cDescrizione = QStringLiteral("La stampa si ferma");
    r.lProva = prova;
    // Without archives the company code stays empty, and the backup isn't asked for, as the
    // expected events show.
    if (archivi)
        r.cCodiceAzienda = m_azienda->Codice;
    const ScambioAssistenza::Risultato risultato = s.Invia(r, i);

    QCOMPARE(risultato.esito, esito);
    QCOMPARE(chiesti, eventi);
    // The company is in line again, whatever happened.
    QCOMPARE(mDittaInLinea::CodiceAziendaInLinea(), m_azienda->Codice);
    QVERIFY(tg::DatabaseAperto(mDittaInLinea::ConnessioneAzienda));
    const QString protocollo = ca::Protocollo(adesso, prova);
    // Giving up yields no protocol, but a failed or cancelled transfer does, because the number
    // had been assigned by then.
    QCOMPARE(risultato.cProtocollo, esito == Esito::Rinuncia ? QString() : protocollo);
    QCOMPARE(risultato.lSenzaCopia, archivi && !copia);
    // Whatever the failure, nothing may remain in INVIO and no conversation may be recorded, so
    // the user isn't shown a request that the service never received.
    if (esito != Esito::Riuscito) {
        QVERIFY(nomi(cartellaInvio()).isEmpty());
        QVERIFY(archivio.Cronologia().empty());
        // Once written, the request's text stays for another try.
        QCOMPARE(QFile::exists(richiestaTmp), esito != Esito::Rinuncia);
        return;
    }
    const QString finale = ca::NomeArchivio(protocollo);
    // From here on the sending succeeded. The archive must hold the text first and then the
    // backup, if there was one, and the local text must be gone, unlike after a failure.
    QCOMPARE(nomi(cartellaFinale), QStringList{finale});
    QCOMPARE(QFileInfo(cartellaFinale + finale).size(), dimensione);
    QCOMPARE(tqSistema::VociZip(cartellaFinale + finale),
             copia ? QStringList({ca::FileRichiesta, ca::Programma + QStringLiteral(".TQB")})
                   : QStringList{ca::FileRichiesta});
    QVERIFY(!QFile::exists(richiestaTmp));
    const std::vector<ConversazioneAssistenza> c = archivio.Cronologia();
    QCOMPARE(int(c.size()), 1);
    QCOMPARE(c.front().protocollo, protocollo);
    QCOMPARE(int(c.front().messaggi.size()), 1);
    QCOMPARE(c.front().messaggi.front().dataOra, adesso);
    // The flag follows the backup actually made and not the one asked for: with archives requested
    // but no copy written, it has to be false.
    QCOMPARE(c.front().messaggi.front().allegati, copia);
}

PROVA_GUILESS_MAIN(TestScambioAssistenza)
} // namespace tst_scambioassistenza

#include "tst_scambioassistenza.moc"
