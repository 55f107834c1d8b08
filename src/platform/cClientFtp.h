#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class QThread;

// The FTP client of the program, on libcurl. Every command returns at once
// and runs on a thread of the client's own, so that a window waiting for it
// keeps painting; it completes through its own signal, carrying
// AsyncResultStatus (0 success, any other value a failure: the libcurl code,
// or -1 for a check of our own). Commands given while one runs wait their
// turn, in order.
//
// The session: host ("name" or "name:port"), user and password are set before
// ApriConnessione; paths are relative to the folder the login lands in. The
// control connection is kept between commands and closed by TerminaSessione.
// Explicit TLS (AUTH TLS) is required unless the options turn it off; the
// server's certificate is always verified (a CA file serves a private CA).
// The password is never written to a log, an event or a protocol message.
class cClientFtp : public QObject
{
    Q_OBJECT

public:
    // What the client needs beyond the session's host and user. DaImpostazioni
    // reads them from the program's key: "FtpTLS" (0 turns explicit TLS off;
    // on when missing), "FtpFileCA" (a CA bundle; "" the system's),
    // "FtpTempoConnessione" and "FtpTempoRisposta" (seconds; 30 when missing).
    struct Opzioni
    {
        bool lTLS = true;
        QString cFileCA;
        int nTempoConnessione = 30;
        int nTempoRisposta = 30;
        static Opzioni DaImpostazioni();
    };

    // Session states (OnStateChange), named by the texts of TestoStato.
    enum Stato : int {
        Pronto = 0,
        ConnessioneChiusa = 1,
        Connessione = 2,
        Connesso = 3,
        Autenticazione = 4,
        Autenticato = 5,
        CambioCartella = 6,
        EliminazioneFile = 7,
        RimozioneCartella = 8,
        CreazioneCartella = 9,
        RinominaInCorso = 10,
        ConnessioneDati = 11,
        ConnessioneDatiStabilita = 12,
        LetturaCartella = 13,
        CartellaLetta = 14,
        DownloadInCorso = 15,
        DownloadCompletato = 16,
        UploadInCorso = 17,
        UploadCompletato = 18,
    };
    // The text shown for a session state; "" for any other value.
    static QString TestoStato(int nStato);
    // The cause of a failed command in Italian, from its AsyncResultStatus
    // ("" for 0): a phrase in lower case without the final stop, for the
    // caller's message ("Invio non riuscito: " + the cause).
    static QString Causa(int AsyncResultStatus);

    explicit cClientFtp(QObject *parent = nullptr);
    cClientFtp(const Opzioni &opzioni, QObject *parent = nullptr);
    ~cClientFtp() override;

    // The session's values (set before ApriConnessione).
    QString ServerFtp;
    QString UtenteFtp;
    QString PasswordFtp;

    // Logs in (OnConnect).
    void ApriConnessione();
    // Makes percorso (relative to the login folder; "" the login folder) the
    // current folder once the server has moved into it (OnSetCurrentDirectory).
    void CambiaCartella(const QString &percorso);
    // Lists the names of the current folder (OnEnumFiles; then ElencoRemoto).
    // With lDettagli each file's size and time are asked too (ElencoDettagliato).
    void ElencaFile(bool lDettagli = false);
    // The names of the last listing that succeeded.
    QStringList ElencoRemoto() const;
    // A file of a detailed listing: size -1 and no time when the server gave none.
    struct VoceFtp
    {
        QString NomeRemoto;
        QDateTime DataOraRemota; // local time
        qint64 DimensioneRemota = -1;
    };
    // The entries of the last detailed listing that succeeded.
    QList<VoceFtp> ElencoDettagliato() const { return m_dettagli; }
    // Downloads a file of the current folder (OnDownloadFile). The local file
    // is written whole under a temporary name and then put in place; without
    // lSovrascrivi an existing local file makes the command fail.
    void ScaricaFile(const QString &nomeRemoto, const QString &percorsoLocale, bool lSovrascrivi = true);
    // Uploads a local file into the current folder (OnUploadFile). The upload
    // counts only when the server then reports the file with the local size.
    void InviaFile(const QString &percorsoLocale, const QString &nomeRemoto, int nOpzione = 0);
    // Renames and deletes a file of the current folder (OnRenameFile, OnDeleteFile).
    void RinominaFile(const QString &vecchioNome, const QString &nuovoNome);
    void EliminaFile(const QString &nomeRemoto);
    // True from a command's start until its completion signal has been sent.
    bool Occupato() const { return m_inCorso.load() > 0; }
    // Stops the transfer under way and drops the commands given before this
    // call that have not run yet; each still completes through its signal,
    // reporting a failure. Commands given afterwards run as usual.
    void InterrompiComando();
    // Ends the FTP session (QUIT) after the commands given; not waited for (OnQuitSession).
    void TerminaSessione();
    // Stops the client's thread once the commands given have run; the object
    // may then be dropped. The destructor does the same.
    void RilasciaSessione();

signals:
    void OnConnect(int AsyncResultStatus);
    void OnSetCurrentDirectory(int AsyncResultStatus);
    void OnEnumFiles(int AsyncResultStatus);
    void OnDownloadFile(int AsyncResultStatus);
    void OnUploadFile(int AsyncResultStatus);
    void OnRenameFile(int AsyncResultStatus);
    void OnDeleteFile(int AsyncResultStatus);
    void OnQuitSession(int AsyncResultStatus);
    // Bytes moved so far by the running transfer (never decreasing within one transfer).
    void OnDataTransferProgress(qint64 lngBytesTransferred);
    void OnStateChange(int SessionState);
    // The server's replies, one line each (MessageType 1).
    void SessionProtocolMessage(const QString &strMessage, int MessageType);

private:
    class Lavoratore;
    void Accoda(int nComando, const QString &a = QString(), const QString &b = QString(), bool lOpzione = false);
    void Completato(int nComando, int nEsito, const QStringList &elenco, const QList<VoceFtp> &dettagli);

    Opzioni m_opzioni;
    QThread *m_thread = nullptr;
    Lavoratore *m_lavoratore = nullptr;
    std::atomic<int> m_inCorso{0};
    QStringList m_elenco;
    QList<VoceFtp> m_dettagli;
    qint64 m_accodati = 0;
};
