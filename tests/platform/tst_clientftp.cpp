// The FTP client against a real pyftpdlib server on loopback (explicit TLS on
// a throwaway openssl certificate, or plain): every command's outcome, the
// refusals (wrong password, missing folder, plain server while TLS is
// required, a server that never answers, a short upload), the progress of a
// transfer and the event loop kept running meanwhile.

#include "support/ServerFtpDiProva.h"

#include "platform/cClientFtp.h"
#include "support/RaccoltaProve.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace tst_clientftp {

namespace {

// Waits, yielding to the event loop, for the one completion signal of a
// command and returns its AsyncResultStatus.
template <class Segnale> int Attendi(cClientFtp &ftp, Segnale segnale, const std::function<void()> &comando)
{
    // Not zero, so a loop that ended without the signal could not pass for a success, which is 0.
    int esito = -999;
    QEventLoop ciclo;
    // Connected before the command starts, so its completion cannot be missed. The signal must
    // arrive while exec() is running: a quit() given to a loop that has not started is not
    // remembered. No timeout is set here, so the wait relies on the client reporting an outcome,
    // failures included.
    auto c = QObject::connect(&ftp, segnale, &ciclo, [&](int s) {
        esito = s;
        ciclo.quit();
    });
    comando();
    ciclo.exec();
    QObject::disconnect(c);
    return esito;
}

// Builds a repeatable text of n bytes, so that a transferred copy can be compared by size or byte
// by byte. The loop writes each position, which is why the buffer can start uninitialized.
QByteArray Contenuto(qint64 n)
{
    QByteArray b(n, Qt::Uninitialized);
    // 7 and 26 have no common factor, so the letters run a, h, o, v, c and go through the whole
    // alphabet before repeating after 26 bytes.
    for (qint64 i = 0; i < n; ++i)
        b[i] = char('a' + (i * 7) % 26);
    return b;
}

} // namespace

// The class has no fields. Each slot that needs a server and a client builds its own, so the slots
// do not depend on each other's order. The slots ending in _data supply the rows for the slot of
// the same name.
class TestClientFtp : public QObject
{
    Q_OBJECT

private:
    // The client reads its options at construction, so a test that needs other values must change
    // the returned copy before creating the client.
    cClientFtp::Opzioni opzioni(const ServerFtpDiProva &s) const
    {
        cClientFtp::Opzioni o;
        o.cFileCA = s.fileCA();
        o.nTempoConnessione = 30;
        o.nTempoRisposta = 30;
        return o;
    }
    // Has to run before ApriConnessione. Tests that want a wrong password or address overwrite the
    // single field after this call, since calling it again would restore the good values.
    void sessione(cClientFtp &ftp, const ServerFtpDiProva &s) const
    {
        ftp.ServerFtp = s.host();
        ftp.UtenteFtp = s.utente();
        ftp.PasswordFtp = s.password();
    }

private slots:
    // Runs one session from login to quit, and the steps build on each other: the folder change
    // makes the later bare names resolve, presente.txt is downloaded before it is deleted, and the
    // renamed P.ZIP is still needed by the check on the refused name.
    void operazioni()
    {
        ServerFtpDiProva server;
        QVERIFY(server.avvia());
        // The remote side is prepared and later checked straight on disk under radice(), so the
        // results do not rest on what the client itself reports.
        QDir().mkpath(server.radice() + "base/DatiDaClienti");
        QFile remoto(server.radice() + "base/DatiDaClienti/presente.txt");
        QVERIFY(remoto.open(QIODevice::WriteOnly));
        remoto.write("contenuto remoto\n");
        remoto.close();

        QTemporaryDir locale;
        QFile f(locale.filePath("pacchetto.zip"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(Contenuto(3000));
        // Closing flushes the 3000 bytes to disk. InviaFile gets a file name and would otherwise
        // find a file still partly in the buffer.
        f.close();

        cClientFtp ftp(opzioni(server));
        sessione(ftp, server);
        // Both spies must exist before the connection opens, or the login states and the first
        // protocol messages, the ones closest to the password, would go unrecorded.
        QSignalSpy stati(&ftp, &cClientFtp::OnStateChange);
        QSignalSpy protocollo(&ftp, &cClientFtp::SessionProtocolMessage);
        QCOMPARE(Attendi(ftp, &cClientFtp::OnConnect, [&] { ftp.ApriConnessione(); }), 0);
        // Each recorded emission is a list of its arguments, hence the braces: the match is
        // against a list holding the one integer.
        QVERIFY(stati.contains({int(cClientFtp::Autenticato)}));
        QCOMPARE(Attendi(ftp, &cClientFtp::OnSetCurrentDirectory, [&] { ftp.CambiaCartella("base/DatiDaClienti/"); }),
                 0);
        QCOMPARE(Attendi(ftp, &cClientFtp::OnEnumFiles, [&] { ftp.ElencaFile(); }), 0);
        QCOMPARE(ftp.ElencoRemoto(), QStringList{"presente.txt"});

        QCOMPARE(Attendi(ftp, &cClientFtp::OnDownloadFile,
                         [&] { ftp.ScaricaFile("presente.txt", locale.filePath("scaricato.txt"), true); }),
                 0);
        QFile scaricato(locale.filePath("scaricato.txt"));
        QVERIFY(scaricato.open(QIODevice::ReadOnly));
        QCOMPARE(scaricato.readAll(), QByteArray("contenuto remoto\n"));
        // Without overwrite an existing local file is kept and the command fails.
        QVERIFY(Attendi(ftp, &cClientFtp::OnDownloadFile,
                        [&] { ftp.ScaricaFile("presente.txt", locale.filePath("scaricato.txt"), false); }) != 0);

        QCOMPARE(Attendi(ftp, &cClientFtp::OnUploadFile, [&] { ftp.InviaFile(f.fileName(), "_P.ZIP.TMP", 0); }), 0);
        // The size is checked under the temporary name, before the rename takes that name away.
        QCOMPARE(QFileInfo(server.radice() + "base/DatiDaClienti/_P.ZIP.TMP").size(), 3000);
        QCOMPARE(Attendi(ftp, &cClientFtp::OnRenameFile, [&] { ftp.RinominaFile("_P.ZIP.TMP", "P.ZIP"); }), 0);
        QVERIFY(QFile::exists(server.radice() + "base/DatiDaClienti/P.ZIP"));
        QVERIFY(!QFile::exists(server.radice() + "base/DatiDaClienti/_P.ZIP.TMP"));
        QCOMPARE(Attendi(ftp, &cClientFtp::OnDeleteFile, [&] { ftp.EliminaFile("presente.txt"); }), 0);
        QVERIFY(!QFile::exists(server.radice() + "base/DatiDaClienti/presente.txt"));

        // Commands on what is not there fail, each through its own event.
        QVERIFY(Attendi(ftp, &cClientFtp::OnRenameFile, [&] { ftp.RinominaFile("manca.zip", "altro.zip"); }) != 0);
        QVERIFY(Attendi(ftp, &cClientFtp::OnDeleteFile, [&] { ftp.EliminaFile("manca.zip"); }) != 0);
        QVERIFY(Attendi(ftp, &cClientFtp::OnDownloadFile,
                        [&] { ftp.ScaricaFile("manca.zip", locale.filePath("manca.zip"), true); }) != 0);
        // A failed download must not leave an empty or partial local file behind.
        QVERIFY(!QFile::exists(locale.filePath("manca.zip")));
        QVERIFY(Attendi(ftp, &cClientFtp::OnUploadFile,
                        [&] { ftp.InviaFile(locale.filePath("nonesiste.zip"), "x.zip", 0); }) != 0);
        // A name that would carry another protocol command is refused.
        QVERIFY(Attendi(ftp, &cClientFtp::OnDeleteFile, [&] { ftp.EliminaFile("P.ZIP\r\nDELE x"); }) != 0);
        // P.ZIP is the first half of the refused name. Its survival shows that the text before the
        // line break was not carried out as a command either.
        QVERIFY(QFile::exists(server.radice() + "base/DatiDaClienti/P.ZIP"));

        QVERIFY(!ftp.Occupato());
        QCOMPARE(Attendi(ftp, &cClientFtp::OnQuitSession, [&] { ftp.TerminaSessione(); }), 0);
        ftp.RilasciaSessione();
        // Nothing the protocol showed carries the password.
        QVERIFY(!protocollo.isEmpty());
        // The check above that messages exist keeps this loop from passing with nothing examined.
        for (const QList<QVariant> &m : protocollo)
            QVERIFY(!m.at(0).toString().contains(server.password()));
    }

    // Each refusal has its cause in Italian.
    void rifiuti_data()
    {
        // caso selects the setup branch in rifiuti(), and causa is compared in full, so rewording
        // a message in the client means changing its row here.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("causa");
        QTest::newRow("password errata") << "password"
                                         << "utente o password non accettati dal server";
        QTest::newRow("cartella mancante") << "cartella"
                                           << "accesso negato dal server";
        QTest::newRow("server senza TLS") << "chiaro"
                                          << "il server non consente il collegamento protetto richiesto";
        QTest::newRow("certificato non fidato") << "certificato"
                                                << "il certificato del server non è riconosciuto come attendibile";
        QTest::newRow("porta chiusa") << "porta"
                                      << "collegamento rifiutato: verificare l'indirizzo e la porta del server e "
                                         "che il server sia attivo";
    }
    void rifiuti()
    {
        QFETCH(QString, caso);
        QFETCH(QString, causa);
        // The first argument turns TLS on at the server. Only the "chiaro" row gets a plain one,
        // while its client still asks for protection.
        ServerFtpDiProva server(caso != "chiaro");
        QVERIFY(server.avvia());
        cClientFtp::Opzioni o = opzioni(server);
        // Without the CA file the client has nothing that vouches for the throwaway certificate,
        // which is the refusal the "certificato" row expects.
        if (caso == "certificato" || caso == "chiaro")
            o.cFileCA.clear();
        cClientFtp ftp(o);
        sessione(ftp, server);
        if (caso == "password")
            ftp.PasswordFtp = server.password() + "x";
        if (caso == "porta") {
            // A port nobody listens on any more.
            QTcpServer libera;
            QVERIFY(libera.listen(QHostAddress::LocalHost));
            // The port is read while the listener is open. The listener is destroyed at the end of
            // this block, so the connection attempt below finds the port closed and is refused.
            ftp.ServerFtp = QStringLiteral("127.0.0.1:%1").arg(libera.serverPort());
        }
        int esito = Attendi(ftp, &cClientFtp::OnConnect, [&] { ftp.ApriConnessione(); });
        // The one row where login must succeed. The folder change then replaces esito, so the
        // cause checked below belongs to that command and not to the connection.
        if (caso == "cartella") {
            QCOMPARE(esito, 0);
            esito = Attendi(ftp, &cClientFtp::OnSetCurrentDirectory, [&] { ftp.CambiaCartella("manca/"); });
        }
        QVERIFY(esito != 0);
        QCOMPARE(cClientFtp::Causa(esito), causa);
    }

    // A server that keeps the upload short: the upload fails.
    void invioCorto()
    {
        // The second argument makes the server store less than it receives.
        ServerFtpDiProva server(true, true);
        QVERIFY(server.avvia());
        QTemporaryDir locale;
        QFile f(locale.filePath("p.zip"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(Contenuto(1000));
        f.close();
        cClientFtp ftp(opzioni(server));
        sessione(ftp, server);
        QCOMPARE(Attendi(ftp, &cClientFtp::OnConnect, [&] { ftp.ApriConnessione(); }), 0);
        QVERIFY(Attendi(ftp, &cClientFtp::OnUploadFile, [&] { ftp.InviaFile(f.fileName(), "p.zip", 0); }) != 0);
        // 999 of the 1000 bytes arrived, so the failure comes from a single missing byte and not
        // from an upload that never started.
        QCOMPARE(QFileInfo(server.radice() + "p.zip").size(), 999);
    }

    // Plain FTP is used only when the setting turns TLS off.
    void senzaTLS()
    {
        ServerFtpDiProva server(false);
        QVERIFY(server.avvia());
        cClientFtp::Opzioni o;
        // The one option changed from its default. No CA file is given, as there is no certificate
        // to check.
        o.lTLS = false;
        cClientFtp ftp(o);
        sessione(ftp, server);
        QCOMPARE(Attendi(ftp, &cClientFtp::OnConnect, [&] { ftp.ApriConnessione(); }), 0);
    }

    // A server that takes the connection and never answers fails within the response limit.
    void serverMuto()
    {
        // The listener never writes a byte. The TCP connection itself succeeds, so what must end
        // the attempt is the wait for the server's greeting.
        QTcpServer muto;
        QVERIFY(muto.listen(QHostAddress::LocalHost));
        cClientFtp::Opzioni o;
        // Low limits in place of the 30 used by opzioni(), because this test waits until one of
        // them expires.
        o.nTempoConnessione = 2;
        o.nTempoRisposta = 2;
        cClientFtp ftp(o);
        ftp.ServerFtp = QStringLiteral("127.0.0.1:%1").arg(muto.serverPort());
        ftp.UtenteFtp = "u";
        ftp.PasswordFtp = "x";
        QVERIFY(Attendi(ftp, &cClientFtp::OnConnect, [&] { ftp.ApriConnessione(); }) != 0);
    }

    // A 5 MB upload and download: progress never goes back and reaches the
    // size, and a timer of the window thread keeps firing meanwhile.
    void trasferimentoGrande()
    {
        ServerFtpDiProva server;
        QVERIFY(server.avvia());
        QTemporaryDir locale;
        // 5 * 1024 * 1024 is 5242880 bytes. The data stays in memory as the reference for the last
        // progress value and for the final comparison.
        const QByteArray dati = Contenuto(5 * 1024 * 1024);
        QFile f(locale.filePath("grande.zip"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(dati);
        f.close();

        cClientFtp ftp(opzioni(server));
        sessione(ftp, server);
        QCOMPARE(Attendi(ftp, &cClientFtp::OnConnect, [&] { ftp.ApriConnessione(); }), 0);
        // Upload comes first because the second pass downloads the grande.zip that the first one
        // left on the server.
        for (const bool invio : {true, false}) {
            QList<qint64> avanzamenti;
            auto c = connect(&ftp, &cClientFtp::OnDataTransferProgress, this, [&](qint64 b) { avanzamenti << b; });
            int scatti = 0;
            QTimer timer;
            // A zero interval fires on each pass of the event loop, so scatti stays at 0 if the
            // loop is blocked for the whole transfer.
            timer.setInterval(0);
            connect(&timer, &QTimer::timeout, this, [&] { ++scatti; });
            timer.start();
            const int esito =
                invio ? Attendi(ftp, &cClientFtp::OnUploadFile, [&] { ftp.InviaFile(f.fileName(), "grande.zip", 0); })
                      : Attendi(ftp, &cClientFtp::OnDownloadFile,
                                [&] { ftp.ScaricaFile("grande.zip", locale.filePath("indietro.zip"), true); });
            timer.stop();
            // The lambda refers to this pass's avanzamenti, which is destroyed at the end of the
            // pass. Left connected, it would write to a dead list during the next transfer.
            disconnect(c);
            QCOMPARE(esito, 0);
            QVERIFY(scatti > 0);
            QVERIFY(!avanzamenti.isEmpty());
            // The comparison is strict, so reporting the same byte count twice in a row fails as
            // well.
            for (int i = 1; i < avanzamenti.size(); ++i)
                QVERIFY(avanzamenti[i] > avanzamenti[i - 1]);
            QCOMPARE(avanzamenti.last(), qint64(dati.size()));
        }
        QFile indietro(locale.filePath("indietro.zip"));
        QVERIFY(indietro.open(QIODevice::ReadOnly));
        // Compares the whole round trip, upload plus download, so a corrupted byte in either
        // direction shows here.
        QCOMPARE(indietro.readAll(), dati);
    }

    // The rows 19 and -1 lie just outside the tested codes 0 to 18 and expect an empty text rather
    // than a failure.
    void testiStato_data()
    {
        QTest::addColumn<int>("stato");
        QTest::addColumn<QString>("testo");
        QTest::newRow("0") << 0 << "Ready";
        QTest::newRow("5") << 5 << "User has been logged in successfully";
        QTest::newRow("11") << 11 << "Establishing data connection...";
        QTest::newRow("18") << 18 << "Upload complete";
        QTest::newRow("19") << 19 << "";
        QTest::newRow("-1") << -1 << "";
    }
    void testiStato()
    {
        QFETCH(int, stato);
        QFETCH(QString, testo);
        QCOMPARE(cClientFtp::TestoStato(stato), testo);
    }
};

PROVA_MAIN(TestClientFtp)
} // namespace tst_clientftp

#include "tst_clientftp.moc"
