#pragma once

// A real SMTP server on loopback for a test: aiosmtpd (tests/fixtures/smtp/
// ServerSmtp.py) on a free 127.0.0.1 port. It asks for a login (the password
// drawn at random for each server) unless built without one, and speaks
// plain SMTP, STARTTLS or implicit TLS on a throwaway certificate made by the
// real openssl. Every message it accepts is saved with its envelope; the
// server decodes it with Python's own mail library, so a test reads back what
// a recipient would see.
//
//     ServerSmtpDiProva server(ServerSmtpDiProva::StartTls);
//     QVERIFY(server.avvia());
//     PostaElettronica::ImpostazioniSmtp smtp = server.impostazioni(); // host, port, user, password, CA
//     ... send ...
//     const QList<ServerSmtpDiProva::Busta> buste = server.buste();
//     buste[0].destinatari;                     // RCPT TO, Bcc included
//     buste[0].intestazioni["Subject"];         // decoded
//     buste[0].testo;                           // the text part, decoded (line ends "\n")
//     buste[0].allegati[0].nome, .dati          // name and bytes
//
// Header only.

#include "platform/PostaElettronica.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>

class ServerSmtpDiProva
{
public:
    enum Modo { Nessuna, StartTls, Tls };

    struct AllegatoRicevuto
    {
        QString nome;
        QString tipo;
        QByteArray dati;
    };
    struct Busta
    {
        QString mittente;                          // MAIL FROM
        QStringList destinatari;                   // RCPT TO, in order
        QString login;                             // the user that logged in; "" none
        QMap<QString, QString> intestazioni;       // decoded values
        QMap<QString, QString> intestazioniGrezze; // as received (RFC 2047 words kept)
        QString testo;
        QList<AllegatoRicevuto> allegati;
        QByteArray grezzo; // the whole message as received
    };

    explicit ServerSmtpDiProva(Modo modo = StartTls, bool lLogin = true) : m_modo(modo), m_login(lLogin)
    {
        QDir().mkpath(cartellaPosta());
        const quint64 n = QRandomGenerator::system()->generate64();
        m_password = QStringLiteral("s") + QString::number(n, 36);
    }
    ~ServerSmtpDiProva() { ferma(); }
    ServerSmtpDiProva(const ServerSmtpDiProva &) = delete;
    ServerSmtpDiProva &operator=(const ServerSmtpDiProva &) = delete;

    QString cartellaPosta() const { return m_dir.path() + QStringLiteral("/posta"); }
    QString certificato() const { return m_dir.path() + QStringLiteral("/server.pem"); }
    QString fileCA() const { return certificato() + QStringLiteral(".crt"); }
    int porta() const { return m_porta; }
    QString utente() const { return QStringLiteral("velmorasti"); }
    QString password() const { return m_password; }

    // The account that reaches this server.
    PostaElettronica::ImpostazioniSmtp impostazioni() const
    {
        PostaElettronica::ImpostazioniSmtp s;
        s.cServer = QStringLiteral("127.0.0.1");
        s.nPorta = m_porta;
        s.nSicurezza = m_modo == Tls        ? PostaElettronica::Sicurezza::Tls
                       : m_modo == StartTls ? PostaElettronica::Sicurezza::StartTls
                                            : PostaElettronica::Sicurezza::Nessuna;
        if (m_login) {
            s.cUtente = utente();
            s.cPassword = m_password;
        }
        s.cMittente = QStringLiteral("studio@example.it");
        s.cFileCA = m_modo == Nessuna ? QString() : fileCA();
        s.nTempo = 30;
        return s;
    }

    // Makes the certificate (with TLS) and starts the server; false when it did not start.
    bool avvia()
    {
        if (m_modo != Nessuna && !creaCertificato())
            return false;
        const QString modo = m_modo == Tls        ? QStringLiteral("tls")
                             : m_modo == StartTls ? QStringLiteral("starttls")
                                                  : QStringLiteral("nessuna");
        m_processo.setProgram(QStringLiteral("/usr/bin/python3"));
        m_processo.setArguments({QStringLiteral(VELMORASTI_FIXTURES "/smtp/ServerSmtp.py"), cartellaPosta(),
                                 m_login ? utente() : QStringLiteral("-"), m_login ? m_password : QStringLiteral("-"),
                                 modo, m_modo == Nessuna ? QStringLiteral("-") : certificato()});
        m_processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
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

    // The messages saved so far, in the order the server accepted them.
    QList<Busta> buste() const
    {
        QList<int> numeri;
        for (const QString &n : QDir(cartellaPosta()).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool ok = false;
            const int i = n.toInt(&ok);
            if (ok)
                numeri << i;
        }
        std::sort(numeri.begin(), numeri.end());
        QList<Busta> elenco;
        for (const int n : numeri)
            elenco << leggi(cartellaPosta() + QLatin1Char('/') + QString::number(n));
        return elenco;
    }

private:
    static QByteArray contenuto(const QString &percorso)
    {
        QFile f(percorso);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static Busta leggi(const QString &cartella)
    {
        Busta b;
        const QJsonObject o = QJsonDocument::fromJson(contenuto(cartella + QStringLiteral("/envelope.json"))).object();
        b.mittente = o.value(QStringLiteral("mail_from")).toString();
        for (const QJsonValue v : o.value(QStringLiteral("rcpt_tos")).toArray())
            b.destinatari << v.toString();
        b.login = o.value(QStringLiteral("login")).toString();
        const QJsonObject h = o.value(QStringLiteral("headers")).toObject();
        for (auto it = h.begin(); it != h.end(); ++it)
            b.intestazioni.insert(it.key(), it.value().toString());
        const QJsonObject g = o.value(QStringLiteral("raw_headers")).toObject();
        for (auto it = g.begin(); it != g.end(); ++it)
            b.intestazioniGrezze.insert(it.key(), it.value().toString());
        b.testo = o.value(QStringLiteral("body")).toString();
        for (const QJsonValue v : o.value(QStringLiteral("attachments")).toArray()) {
            const QJsonObject a = v.toObject();
            b.allegati << AllegatoRicevuto{
                a.value(QStringLiteral("name")).toString(), a.value(QStringLiteral("type")).toString(),
                contenuto(cartella + QLatin1Char('/') + a.value(QStringLiteral("file")).toString())};
        }
        b.grezzo = contenuto(cartella + QStringLiteral("/message.eml"));
        return b;
    }

    bool creaCertificato()
    {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                       QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                       QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                       QStringLiteral("-keyout"), certificato(), QStringLiteral("-out"), fileCA()});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            return false;
        // Python reads key and certificate from one file; the client trusts the certificate alone.
        QFile chiave(certificato()), crt(fileCA());
        if (!chiave.open(QIODevice::Append) || !crt.open(QIODevice::ReadOnly))
            return false;
        chiave.write(crt.readAll());
        return true;
    }

    Modo m_modo;
    bool m_login;
    QTemporaryDir m_dir;
    QProcess m_processo;
    QString m_password;
    int m_porta = 0;
};
