#pragma once

// A real FTP server on loopback for a test: pyftpdlib (tests/fixtures/ftp/
// ServerFtp.py) on a free 127.0.0.1 port, serving a folder of a temporary
// directory, with explicit TLS required on a throwaway certificate made by
// the real openssl (or plain FTP). The user's password is drawn at random
// for each server.
//
//     ServerFtpDiProva server;                 // TLS
//     QVERIFY(server.avvia());
//     server.host();                           // "127.0.0.1:<port>"
//     server.certificato();                    // the CA file the client trusts
//
// Header only.

#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

class ServerFtpDiProva
{
public:
    // A failure the server makes on purpose.
    enum class Guasto {
        Nessuno,
        Tronca,          // every uploaded file kept one byte short
        SenzaRinomina,   // every rename refused
        ElencoDopoInvio, // a folder's listing refused once a file has been uploaded
    };

    // lTronca: the server keeps every uploaded file one byte short.
    explicit ServerFtpDiProva(bool lTLS = true, bool lTronca = false)
        : ServerFtpDiProva(lTLS, lTronca ? Guasto::Tronca : Guasto::Nessuno)
    {
    }
    ServerFtpDiProva(bool lTLS, Guasto guasto) : m_tls(lTLS), m_guasto(guasto)
    {
        QDir().mkpath(radice());
        const quint64 n = QRandomGenerator::system()->generate64();
        m_password = QStringLiteral("p") + QString::number(n, 36);
    }
    ~ServerFtpDiProva() { ferma(); }
    ServerFtpDiProva(const ServerFtpDiProva &) = delete;
    ServerFtpDiProva &operator=(const ServerFtpDiProva &) = delete;

    // The folder the user logs into, ending in "/".
    QString radice() const { return m_dir.path() + QStringLiteral("/radice/"); }
    QString certificato() const { return m_dir.path() + QStringLiteral("/server.pem"); }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_porta); }
    QString utente() const { return QStringLiteral("velmorasti"); }
    QString password() const { return m_password; }

    // Makes the certificate (with TLS) and starts the server; false when it did not start.
    bool avvia()
    {
        if (m_tls && !creaCertificato())
            return false;
        m_processo.setProgram(QStringLiteral("/usr/bin/python3"));
        m_processo.setArguments({QStringLiteral(VELMORASTI_FIXTURES "/ftp/ServerFtp.py"), radice(), utente(),
                                 m_password, m_tls ? certificato() : QStringLiteral("-"), argomentoGuasto()});
        m_processo.setProcessChannelMode(QProcess::SeparateChannels);
        m_processo.start();
        if (!m_processo.waitForStarted(30000))
            return false;
        while (!m_processo.canReadLine()) {
            if (!m_processo.waitForReadyRead(30000))
                return false;
        }
        const QByteArray riga = m_processo.readLine().trimmed();
        if (!riga.startsWith("PORT "))
            return false;
        m_porta = riga.mid(5).toInt();
        return m_porta > 0;
    }

    void ferma()
    {
        if (m_processo.state() != QProcess::NotRunning) {
            m_processo.closeWriteChannel();
            if (!m_processo.waitForFinished(10000)) {
                m_processo.kill();
                m_processo.waitForFinished(10000);
            }
        }
    }

private:
    QString argomentoGuasto() const
    {
        switch (m_guasto) {
        case Guasto::Tronca:
            return QStringLiteral("tronca");
        case Guasto::SenzaRinomina:
            return QStringLiteral("senza-rinomina");
        case Guasto::ElencoDopoInvio:
            return QStringLiteral("elenco-dopo-invio");
        case Guasto::Nessuno:
            break;
        }
        return QStringLiteral("-");
    }

    bool creaCertificato()
    {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                       QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                       QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                       QStringLiteral("-keyout"), certificato(), QStringLiteral("-out"), certificato() + ".crt"});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            return false;
        // pyftpdlib reads key and certificate from one file; the client trusts the certificate alone.
        QFile chiave(certificato()), crt(certificato() + ".crt");
        if (!chiave.open(QIODevice::Append) || !crt.open(QIODevice::ReadOnly))
            return false;
        chiave.write(crt.readAll());
        return true;
    }

    bool m_tls;
    Guasto m_guasto;
    QTemporaryDir m_dir;
    QProcess m_processo;
    QString m_password;
    int m_porta = 0;

public:
    // The CA file a client trusts: the server's own certificate.
    QString fileCA() const { return certificato() + ".crt"; }
};
