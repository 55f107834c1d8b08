#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class cClientFtp;

// The company's FTP traffic with the intermediary, without widgets: the
// connection test and the upload of one package, each on a session of its
// own that ends with the operation. Every command is given and then waited
// for, yielding to the event loop, so that the window keeps painting.
//
// The intermediary's host, user, password and base folder are settings of
// the program's key ("ServerFtpSDI", "UtenteFtpSDI", "PasswordFtpSDI",
// "CartellaFtpSDI"), kept scrambled (tqSistema::CodificaTesto) and decoded
// here when connecting; nothing here shows or logs them.
class TrasmissioneSDI : public QObject
{
    Q_OBJECT

public:
    struct Accesso
    {
        QString cServer, cUtente, cPassword, cCartellaBase; // the folder ends in "/" (or is "")
        static Accesso DaImpostazioni();
    };

    explicit TrasmissioneSDI(QObject *parent = nullptr);
    ~TrasmissioneSDI() override;

    // The connection test: logged in and moved into base folder +
    // "DatiVersoClienti/" + cCasella. False also when the settings are missing.
    [[nodiscard]] bool VerificaCollegamento(const QString &cCasella);
    // Uploads the local file into base folder + "DatiDaClienti/" as "_" +
    // name + ".TMP", then renames it to its name: true only when the upload
    // (checked by size), the rename and the end of the session succeeded.
    [[nodiscard]] bool InviaPacchetto(const QString &cFileLocale, const QString &cNome);
    // What made the last connection fail, in the user's words (VerificaFtp::Causa).
    const QString &Causa() const { return m_causa; }
    // True while an operation runs.
    bool Occupata() const { return m_occupata; }

    // The transfer line: "45% (12,2 Kb/Sec) 1.074 Kb, 1 min 28 sec", with
    // Italian separators. The rate is 0 while no time has passed; the time
    // left is told only past 5 seconds, with bytes moved and not all of them.
    static QString RigaTrasferimento(qint64 nByte, qint64 nMassimo, double nSecondi);

signals:
    // The step line ("" to empty it).
    void Passo(const QString &cTesto);
    // The progress bar: value and maximum; a maximum of 0 hides it.
    void Avanzamento(qint64 nValore, qint64 nMassimo);
    // The transfer line ("" to empty it): the session state or the transfer's progress.
    void Trasferimento(const QString &cTesto);

private:
    // One session: made, connected and moved into cCartella (relative to the
    // base folder). False on the first failure.
    bool Collega(const QString &cCartella, bool lAvanza);
    // Gives the command and waits for its completion; false on a failure.
    bool Attendi(const std::function<void()> &comando);
    void Chiudi();
    void Aggiungi(qint64 n);

    std::unique_ptr<cClientFtp> m_ftp;
    Accesso m_accesso;
    bool m_occupata = false;
    QString m_causa;
    qint64 m_valore = 0, m_massimo = 0;
    qint64 m_base = 0;
    QElapsedTimer m_inizio;
    int m_esito = 0;
    bool m_fatto = false;
};
