/*
 * Runs FTP commands one after another on a worker thread and reports each result back on the
 * client's thread. The client side numbers a command, copies the session values next to it and
 * posts it to the worker, which performs it with a single reused libcurl handle. States, progress,
 * server replies and the final result travel back as queued calls that emit the client's signals.
 * The current folder lives only in the worker, while the last listing lives in the client. The one
 * value both threads touch directly is the atomic stop mark, so a running transfer can be
 * interrupted without waiting in the queue.
 */
#include "platform/cClientFtp.h"

#include "platform/CauseRete.h"

#include "common/Impostazioni.h"

#include <QFile>
#include <QSaveFile>
#include <QThread>
#include <QUrl>

#include <curl/curl.h>

#include <array>
#include <functional>

namespace {

// The value crosses the queue as a plain int and is switched on twice: Esegui picks the work, and
// the client's Completato picks the signal. A new command needs a case in both, or it ends as
// refused or without a signal.
enum Comando : int {
    CmdConnetti,
    CmdCartella,
    CmdElenca,
    CmdScarica,
    CmdInvia,
    CmdRinomina,
    CmdElimina,
    CmdTermina,
};

// Our own refusals (not a libcurl code).
constexpr int EsitoRifiutato = -1;

// Indexed directly by the Stato enum, so the order must match its values: entry 6, "Changing
// current directory...", belongs to CambioCartella = 6. The 19 entries cover states 0 to 18.
const std::array<const char *, 19> TestiStato = {
    "Ready",
    "The control connection is closed",
    "Connecting to the server...",
    "Connected",
    "Authentication in progress...",
    "User has been logged in successfully",
    "Changing current directory...",
    "Deleting file...",
    "Removing directory...",
    "Creating directory...",
    "Renaming file...",
    "Establishing data connection...",
    "Data connection established",
    "Retrieving directory info...",
    "Directory info retrieved",
    "Download in progress...",
    "Download complete",
    "Upload in progress...",
    "Upload complete",
};

// A remote path relative to the login folder, as the path of an URL: each
// part percent-encoded, "/" between them, a final "/" for a folder.
QByteArray PercorsoUrl(const QString &cartella, const QString &file = QString())
{
    // Empty parts are skipped, so a leading or doubled "/" disappears and the path stays relative
    // to the login folder. Folder "a b//c" with file "x#1.txt" gives "a%20b/c/x%231.txt", and an
    // empty folder adds nothing.
    QByteArray risultato;
    for (const QString &parte : cartella.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        risultato += QUrl::toPercentEncoding(parte) + '/';
    // Without a file the path keeps its final "/", which makes libcurl treat it as a folder to
    // enter rather than a file to fetch.
    if (!file.isEmpty())
        risultato += QUrl::toPercentEncoding(file);
    return risultato;
}

// A file name usable in a command line of the protocol.
bool NomeSicuro(const QString &nome)
{
    // RNFR, RNTO and DELE are built by joining the raw name to the verb, so a CR or LF would end
    // the line and start another command. A "/" would lead out of the current folder, which these
    // commands are meant to stay in.
    return !nome.isEmpty() && !nome.contains(QLatin1Char('\r')) && !nome.contains(QLatin1Char('\n')) &&
           !nome.contains(QLatin1Char('/'));
}

} // namespace

cClientFtp::Opzioni cClientFtp::Opzioni::DaImpostazioni()
{
    const QString &k = Impostazioni::ChiaveProgramma;
    Opzioni o;
    // Any stored number other than 0 keeps TLS on, and so does a missing value.
    o.lTLS = Impostazioni::LeggiNumero(k, QStringLiteral("FtpTLS"), 1) != 0;
    o.cFileCA = Impostazioni::LeggiTesto(k, QStringLiteral("FtpFileCA"));
    // Held between 1 second and one hour before the cast to int: a stored 0 becomes 1 and 7200
    // becomes 3600. A 0 passed on to libcurl would select its own default timeout instead.
    o.nTempoConnessione =
        int(qBound(qint64(1), Impostazioni::LeggiNumero(k, QStringLiteral("FtpTempoConnessione"), 30), qint64(3600)));
    o.nTempoRisposta =
        int(qBound(qint64(1), Impostazioni::LeggiNumero(k, QStringLiteral("FtpTempoRisposta"), 30), qint64(3600)));
    return o;
}

QString cClientFtp::TestoStato(int nStato)
{
    // The range is checked on the signed value, before the cast to size_t: 15 gives "Download in
    // progress...", while -1 and 19 give an empty string.
    if (nStato < 0 || nStato >= int(TestiStato.size()))
        return QString();
    return QString::fromLatin1(TestiStato[size_t(nStato)]);
}

QString cClientFtp::Causa(int AsyncResultStatus)
{
    if (AsyncResultStatus == 0)
        return QString();
    // Our own checks: a name the protocol cannot carry, a local file that
    // cannot be read or written, a file the server does not hold whole.
    if (AsyncResultStatus == EsitoRifiutato)
        return QStringLiteral("operazione rifiutata: nome di file non valido, file locale non accessibile o file sul "
                              "server incompleto");
    // Any value other than 0 and -1 is taken as a libcurl code.
    return CauseRete::Curl(AsyncResultStatus);
}

// The session on the client's thread: one libcurl handle, whose control
// connection libcurl keeps between the commands.
class cClientFtp::Lavoratore : public QObject
{
public:
    Lavoratore(const Opzioni &opzioni, cClientFtp *client) : m_opzioni(opzioni), m_client(client) {}
    ~Lavoratore() override
    {
        // With the client pointer cleared, Avvisa does nothing, so the closing below posts no
        // state change to a client that may itself be in its destructor.
        m_client = nullptr;
        Chiudi();
    }

    // The session's values, copied when a command is queued.
    QString server, utente, password;
    // Commands numbered up to this one are stopped (InterrompiComando).
    std::atomic<qint64> interrompiFino{0};

    // Runs one command on the worker's thread and ends in exactly one Completato, whether the
    // command ran, was refused or was dropped. The meaning of a, b and lOpzione depends on
    // nComando: for a download they are the remote name, the local path and the overwrite flag.
    void Esegui(qint64 nNumero, int nComando, const QString &a, const QString &b, bool lOpzione)
    {
        QStringList elenco;
        QList<cClientFtp::VoceFtp> dettagli;
        // Starting from a failure means a command number without a case is reported as refused,
        // not as a success.
        int esito = EsitoRifiutato;
        m_numero = nNumero;
        // With commands 1 to 3 given and the mark set to 3, 2 and 3 are dropped here when their
        // turn comes, while a later 4 runs. CmdTermina is exempt, so an interruption cannot leave
        // the session open. The code is the one libcurl gives for a transfer stopped by its
        // callback, so both kinds of stop look alike to the caller.
        if (nNumero <= interrompiFino.load() && nComando != CmdTermina) {
            Completato(nComando, CURLE_ABORTED_BY_CALLBACK, elenco, dettagli);
            return;
        }
        switch (nComando) {
        case CmdConnetti:
            esito = Connetti();
            break;
        case CmdCartella:
            esito = Cartella(a);
            break;
        case CmdElenca:
            esito = Elenca(elenco);
            // The result of the listing stands whatever the detail requests give; a name whose
            // request fails just keeps its empty details.
            if (esito == CURLE_OK && lOpzione)
                Dettagli(elenco, dettagli);
            break;
        case CmdScarica:
            esito = Scarica(a, b, lOpzione);
            break;
        case CmdInvia:
            esito = Invia(a, b);
            break;
        case CmdRinomina:
            // The order matters: RNFR names the file and RNTO completes the rename. libcurl stops
            // at the first command the server refuses, so RNTO is not sent after a failed RNFR.
            esito = Comandi({"RNFR " + a, "RNTO " + b}, RinominaInCorso, {a, b});
            break;
        case CmdElimina:
            esito = Comandi({"DELE " + a}, EliminazioneFile, {a});
            break;
        case CmdTermina:
            Chiudi();
            esito = 0;
            break;
        default:
            break;
        }
        Completato(nComando, esito, elenco, dettagli);
    }

private:
    // What the session tells the client, delivered on the client's thread.
    void Avvisa(std::function<void(cClientFtp *)> avviso)
    {
        // The call is posted rather than made directly, so signals are emitted on the client's
        // thread and in the order the worker produced them. Qt discards calls still pending for a
        // client that has been destroyed.
        if (cClientFtp *c = m_client)
            QMetaObject::invokeMethod(
                c, [c, avviso = std::move(avviso)] { avviso(c); }, Qt::QueuedConnection);
    }
    void Completato(int nComando, int nEsito, const QStringList &elenco, const QList<cClientFtp::VoceFtp> &dettagli)
    {
        Avvisa([=](cClientFtp *c) { c->Completato(nComando, nEsito, elenco, dettagli); });
    }
    void Progresso(qint64 byte)
    {
        Avvisa([=](cClientFtp *c) { emit c->OnDataTransferProgress(byte); });
    }
    void Stato(int nStato)
    {
        Avvisa([=](cClientFtp *c) { emit c->OnStateChange(nStato); });
    }
    void Protocollo(const QString &testo, int tipo)
    {
        Avvisa([=](cClientFtp *c) { emit c->SessionProtocolMessage(testo, tipo); });
    }

    // The handle ready for one request on the session's server (a kept
    // connection stays through curl_easy_reset).
    CURL *Prepara(const QByteArray &percorso)
    {
        // A reset clears every option of the previous request but keeps the live connection.
        // Everything below must therefore be set again each time, and callers add their own
        // options only after this call.
        if (!m_curl)
            m_curl = curl_easy_init();
        else
            curl_easy_reset(m_curl);
        m_url = "ftp://" + server.toUtf8() + '/' + percorso;
        curl_easy_setopt(m_curl, CURLOPT_URL, m_url.constData());
        m_utente = utente.toUtf8();
        m_password = password.toUtf8();
        curl_easy_setopt(m_curl, CURLOPT_USERNAME, m_utente.constData());
        curl_easy_setopt(m_curl, CURLOPT_PASSWORD, m_password.constData());
        // Keeps libcurl from using signals for its timeouts, which must not happen in a program
        // with several threads.
        curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, "ftp");
        // CURLUSESSL_ALL demands TLS on both the control and the data connection and fails the
        // request when the server does not offer it, instead of going on in clear text.
        curl_easy_setopt(m_curl, CURLOPT_USE_SSL, long(m_opzioni.lTLS ? CURLUSESSL_ALL : CURLUSESSL_NONE));
        curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!m_opzioni.cFileCA.isEmpty()) {
            m_fileCA = QFile::encodeName(m_opzioni.cFileCA);
            curl_easy_setopt(m_curl, CURLOPT_CAINFO, m_fileCA.constData());
        }
        curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT, long(m_opzioni.nTempoConnessione));
        curl_easy_setopt(m_curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(m_opzioni.nTempoRisposta));
        // A data transfer that stalls as long as a reply may take fails as well.
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // Together with the limit above: less than 1 byte per second over this many seconds, 30 by
        // default, ends the transfer with a timeout.
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, long(m_opzioni.nTempoRisposta));
        curl_easy_setopt(m_curl, CURLOPT_HEADERFUNCTION, &Lavoratore::Risposta);
        curl_easy_setopt(m_curl, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 1L);
        m_trasferiti = 0;
        return m_curl;
    }

    // Call it after Prepara, which switches progress off. It also makes a command stoppable while
    // it runs, because the stop mark is tested in Avanzamento; requests without it run to their
    // end or their timeout.
    void ConProgresso()
    {
        curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, &Lavoratore::Avanzamento);
        curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, this);
    }

    int Connetti()
    {
        // Both states are posted before the one blocking call, since curl_easy_perform connects
        // and logs in without returning in between.
        Stato(Connessione);
        Prepara(QByteArray());
        // No body is asked for, so the request logs in and opens no listing or file transfer.
        curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
        Stato(Autenticazione);
        const int esito = curl_easy_perform(m_curl);
        Stato(esito == CURLE_OK ? Autenticato : ConnessioneChiusa);
        return esito;
    }

    int Cartella(const QString &percorso)
    {
        Stato(CambioCartella);
        Prepara(PercorsoUrl(percorso));
        curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
        const int esito = curl_easy_perform(m_curl);
        // The folder changes only once the server has accepted it, so after a failure the commands
        // go on in the previous one. The new path replaces the old one and is not joined to it:
        // "a" followed by "b" leads to "b", not "a/b".
        if (esito == CURLE_OK)
            m_cartella = percorso;
        Stato(Pronto);
        return esito;
    }

    int Elenca(QStringList &elenco)
    {
        Stato(LetturaCartella);
        Prepara(PercorsoUrl(m_cartella));
        // Asks for bare names (NLST) instead of the long listing, whose layout differs between
        // servers.
        curl_easy_setopt(m_curl, CURLOPT_DIRLISTONLY, 1L);
        QByteArray dati;
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &Lavoratore::InMemoria);
        curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &dati);
        const int esito = curl_easy_perform(m_curl);
        if (esito == CURLE_OK) {
            // Splitting at "\n" and trimming copes with lines ending in CR LF as well as LF. Some
            // servers put the path before each name, so only the part after the last "/" is kept:
            // "./dati/a.txt" becomes "a.txt".
            for (const QByteArray &riga : dati.split('\n')) {
                const QString nome = QString::fromUtf8(riga).trimmed();
                if (!nome.isEmpty() && nome != QLatin1String(".") && nome != QLatin1String(".."))
                    elenco << nome.section(QLatin1Char('/'), -1);
            }
            Stato(CartellaLetta);
        }
        return esito;
    }

    // Size and time of each listed name (SIZE, MDTM); a name the server gives
    // neither for (a folder) keeps -1 and no time.
    void Dettagli(const QStringList &elenco, QList<cClientFtp::VoceFtp> &dettagli)
    {
        for (const QString &nome : elenco) {
            cClientFtp::VoceFtp voce;
            voce.NomeRemoto = nome;
            // A name that fails the check still gets its entry, without size or time, so the
            // details keep the same length and order as the list of names.
            if (NomeSicuro(nome)) {
                Prepara(PercorsoUrl(m_cartella, nome));
                curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
                curl_easy_setopt(m_curl, CURLOPT_FILETIME, 1L);
                // The size and time come back as header lines through the write function: kept off the output.
                QByteArray scartati;
                curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &Lavoratore::InMemoria);
                curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &scartati);
                if (curl_easy_perform(m_curl) == CURLE_OK) {
                    // libcurl reports -1 for a size or time it does not know. That is also the
                    // entry's own mark for a missing size, and a negative time leaves the date
                    // invalid.
                    curl_off_t dimensione = -1, tempo = -1;
                    curl_easy_getinfo(m_curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &dimensione);
                    curl_easy_getinfo(m_curl, CURLINFO_FILETIME_T, &tempo);
                    voce.DimensioneRemota = qint64(dimensione);
                    if (tempo >= 0)
                        voce.DataOraRemota = QDateTime::fromSecsSinceEpoch(qint64(tempo)).toLocalTime();
                }
            }
            dettagli << voce;
        }
    }

    int Scarica(const QString &nome, const QString &locale, bool lSovrascrivi)
    {
        // Checked before anything is sent, so a refusal costs no traffic and posts no state
        // change.
        if (!NomeSicuro(nome) || (!lSovrascrivi && QFile::exists(locale)))
            return EsitoRifiutato;
        // QSaveFile writes to a temporary file and replaces the target only in commit. A download
        // that fails or is stopped therefore leaves an existing local file as it was.
        QSaveFile file(locale);
        if (!file.open(QIODevice::WriteOnly))
            return EsitoRifiutato;
        Stato(DownloadInCorso);
        Prepara(PercorsoUrl(m_cartella, nome));
        ConProgresso();
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &Lavoratore::SuFile);
        curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &file);
        const int esito = curl_easy_perform(m_curl);
        if (esito != CURLE_OK) {
            file.cancelWriting();
            return esito;
        }
        if (!file.commit())
            return EsitoRifiutato;
        Stato(DownloadCompletato);
        return 0;
    }

    int Invia(const QString &locale, const QString &nome)
    {
        QFile file(locale);
        if (!NomeSicuro(nome) || !file.open(QIODevice::ReadOnly))
            return EsitoRifiutato;
        // Taken once, before sending: it is announced to libcurl and later compared with the size
        // the server reports.
        const qint64 dimensione = file.size();
        Stato(UploadInCorso);
        Prepara(PercorsoUrl(m_cartella, nome));
        ConProgresso();
        curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(m_curl, CURLOPT_READFUNCTION, &Lavoratore::DaFile);
        curl_easy_setopt(m_curl, CURLOPT_READDATA, &file);
        curl_easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(dimensione));
        const int esito = curl_easy_perform(m_curl);
        if (esito != CURLE_OK)
            return esito;
        // The upload counts only when the server holds the whole file.
        Prepara(PercorsoUrl(m_cartella, nome));
        // A second request without a body only asks for the file's size. Prepara has switched
        // progress off again, so an interruption no longer acts at this point.
        curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
        if (const int controllo = curl_easy_perform(m_curl); controllo != CURLE_OK)
            return controllo;
        curl_off_t remoto = -1;
        curl_easy_getinfo(m_curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &remoto);
        // An unknown size stays -1 and so differs from the local one: a server that gives no size
        // makes the upload count as refused, even though the data was sent.
        if (remoto != curl_off_t(dimensione))
            return EsitoRifiutato;
        Stato(UploadCompletato);
        return 0;
    }

    // Protocol commands run in the current folder (after libcurl has moved into it).
    int Comandi(const QStringList &comandi, int nStato, const QStringList &nomi)
    {
        // All names are checked before the first command goes out, so a rename with a bad new name
        // does not get as far as RNFR.
        for (const QString &nome : nomi)
            if (!NomeSicuro(nome))
                return EsitoRifiutato;
        Stato(nStato);
        Prepara(PercorsoUrl(m_cartella));
        curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
        curl_slist *lista = nullptr;
        for (const QString &c : comandi)
            lista = curl_slist_append(lista, c.toUtf8().constData());
        // POSTQUOTE commands run after the transfer step, here empty. libcurl keeps the pointer
        // and not a copy, so the list must live until curl_easy_perform returns; the option is
        // cleared before the list is freed.
        curl_easy_setopt(m_curl, CURLOPT_POSTQUOTE, lista);
        const int esito = curl_easy_perform(m_curl);
        curl_easy_setopt(m_curl, CURLOPT_POSTQUOTE, nullptr);
        curl_slist_free_all(lista);
        Stato(Pronto);
        return esito;
    }

    void Chiudi()
    {
        if (m_curl) {
            curl_easy_cleanup(m_curl); // sends QUIT on a kept connection
            m_curl = nullptr;
            Stato(ConnessioneChiusa);
        }
        // Forgotten even when no handle was open. A command given after the session has ended gets
        // a new handle and logs in again, starting from the login folder.
        m_cartella.clear();
    }

    // Collects the received data in the QByteArray given as WRITEDATA. The limit applies to the
    // sum of all blocks, 16777216 bytes, and returning 0 for a block that holds data makes libcurl
    // end the request with a write error.
    static size_t InMemoria(char *dati, size_t dimensione, size_t n, void *utente)
    {
        auto *buffer = static_cast<QByteArray *>(utente);
        // A listing is text of some kilobytes; a server that floods it is refused.
        if (buffer->size() + qint64(dimensione * n) > 16 * 1024 * 1024)
            return 0;
        buffer->append(dati, qsizetype(dimensione * n));
        return dimensione * n;
    }

    static size_t SuFile(char *dati, size_t dimensione, size_t n, void *utente)
    {
        auto *file = static_cast<QSaveFile *>(utente);
        // A short write, such as on a full disk, is answered with 0, which ends the transfer;
        // Scarica then discards the temporary file.
        return file->write(dati, qint64(dimensione * n)) == qint64(dimensione * n) ? dimensione * n : 0;
    }

    static size_t DaFile(char *dati, size_t dimensione, size_t n, void *utente)
    {
        auto *file = static_cast<QFile *>(utente);
        const qint64 letti = file->read(dati, qint64(dimensione * n));
        // A read of 0 bytes tells libcurl that the file has ended, so a read error needs the
        // separate abort code, or it would pass for the end of the data.
        return letti < 0 ? CURL_READFUNC_ABORT : size_t(letti);
    }

    // Called by libcurl over and over during a transfer, on the worker's thread, even when no data
    // moves, so a stalled transfer can be stopped too.
    static int Avanzamento(void *utente, curl_off_t, curl_off_t scaricati, curl_off_t, curl_off_t inviati)
    {
        auto *l = static_cast<Lavoratore *>(utente);
        if (l->m_numero <= l->interrompiFino.load())
            return 1; // stopped by the user: the transfer fails
        // Only one direction moves in a transfer, so the larger count is the one that matters.
        // Counts that have not grown are not reported: 0, 4096, 4096, 8192 gives two signals, 4096
        // and 8192.
        const qint64 byte = qMax<qint64>(scaricati, inviati);
        if (byte > l->m_trasferiti) {
            l->m_trasferiti = byte;
            l->Progresso(byte);
        }
        return 0;
    }

    // libcurl passes the server's FTP replies here as header lines, not the commands it sends. The
    // full size must be returned, since any other value would make libcurl end the request.
    static size_t Risposta(char *dati, size_t dimensione, size_t n, void *utente)
    {
        auto *l = static_cast<Lavoratore *>(utente);
        l->Protocollo(QString::fromUtf8(dati, qsizetype(dimensione * n)).trimmed(), 1);
        return dimensione * n;
    }

    Opzioni m_opzioni;
    // Read only to post calls to it; the worker touches none of the client's fields from its own
    // thread.
    cClientFtp *m_client;
    CURL *m_curl = nullptr;
    QByteArray m_url, m_utente, m_password, m_fileCA;
    QString m_cartella;
    qint64 m_trasferiti = 0;
    // The number of the command being run, compared with the stop mark while a transfer is under
    // way.
    qint64 m_numero = 0;
};

cClientFtp::cClientFtp(QObject *parent) : cClientFtp(Opzioni::DaImpostazioni(), parent) {}

cClientFtp::cClientFtp(const Opzioni &opzioni, QObject *parent) : QObject(parent), m_opzioni(opzioni)
{
    // The static makes the global setup of libcurl run once per process, however many clients are
    // created, and before this client's thread can use a handle.
    static const bool iniziato = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(iniziato);
    m_thread = new QThread(this);
    // Created without a parent because Qt does not move an object that has one to another thread.
    // RilasciaSessione deletes it.
    m_lavoratore = new Lavoratore(m_opzioni, this);
    m_lavoratore->moveToThread(m_thread);
    m_thread->start();
}

cClientFtp::~cClientFtp()
{
    RilasciaSessione();
}

void cClientFtp::Accoda(int nComando, const QString &a, const QString &b, bool lOpzione)
{
    // Also taken after RilasciaSessione. The result is posted rather than emitted here, so the
    // caller gets its signal after the call has returned, as with a command that ran.
    if (!m_thread || !m_thread->isRunning()) {
        // Released: the command fails at once, still through its signal.
        ++m_inCorso;
        QMetaObject::invokeMethod(
            this, [this, nComando] { Completato(nComando, EsitoRifiutato, {}, {}); }, Qt::QueuedConnection);
        return;
    }
    // Counted before posting, so Occupato is true as soon as the command method returns.
    ++m_inCorso;
    // Numbers start at 1, so the initial stop mark of 0 stops nothing.
    const qint64 numero = ++m_accodati;
    // Copied on the client's thread, so the worker never reads the public fields while the program
    // changes them. A new password or host applies to commands given after the change, not to
    // those already waiting.
    const QString server = ServerFtp, utente = UtenteFtp, password = PasswordFtp;
    Lavoratore *l = m_lavoratore;
    QMetaObject::invokeMethod(
        l,
        [l, numero, nComando, a, b, lOpzione, server, utente, password] {
            l->server = server;
            l->utente = utente;
            l->password = password;
            l->Esegui(numero, nComando, a, b, lOpzione);
        },
        Qt::QueuedConnection);
}

void cClientFtp::Completato(int nComando, int nEsito, const QStringList &elenco, const QList<VoceFtp> &dettagli)
{
    // Lowered before the signal goes out, so a slot that asks Occupato sees only the other
    // commands, and may give the next one itself.
    --m_inCorso;
    switch (nComando) {
    case CmdConnetti:
        emit OnConnect(nEsito);
        break;
    case CmdCartella:
        emit OnSetCurrentDirectory(nEsito);
        break;
    case CmdElenca:
        // A failed or interrupted listing leaves the names and details of the previous one in
        // place.
        if (nEsito == 0) {
            m_elenco = elenco;
            m_dettagli = dettagli;
        }
        emit OnEnumFiles(nEsito);
        break;
    case CmdScarica:
        emit OnDownloadFile(nEsito);
        break;
    case CmdInvia:
        emit OnUploadFile(nEsito);
        break;
    case CmdRinomina:
        emit OnRenameFile(nEsito);
        break;
    case CmdElimina:
        emit OnDeleteFile(nEsito);
        break;
    case CmdTermina:
        emit OnQuitSession(nEsito);
        break;
    default:
        break;
    }
}

void cClientFtp::ApriConnessione()
{
    Accoda(CmdConnetti);
}

void cClientFtp::CambiaCartella(const QString &percorso)
{
    Accoda(CmdCartella, percorso);
}

void cClientFtp::ElencaFile(bool lDettagli)
{
    Accoda(CmdElenca, QString(), QString(), lDettagli);
}

void cClientFtp::InterrompiComando()
{
    // Written straight into the worker, because a posted call would wait behind the very transfer
    // it should stop. The mark is the last number given, so it covers all commands up to now and
    // none after.
    if (m_lavoratore)
        m_lavoratore->interrompiFino.store(m_accodati);
}

QStringList cClientFtp::ElencoRemoto() const
{
    return m_elenco;
}

void cClientFtp::ScaricaFile(const QString &nomeRemoto, const QString &percorsoLocale, bool lSovrascrivi)
{
    Accoda(CmdScarica, nomeRemoto, percorsoLocale, lSovrascrivi);
}

void cClientFtp::InviaFile(const QString &percorsoLocale, const QString &nomeRemoto, int nOpzione)
{
    Q_UNUSED(nOpzione);
    Accoda(CmdInvia, percorsoLocale, nomeRemoto);
}

void cClientFtp::RinominaFile(const QString &vecchioNome, const QString &nuovoNome)
{
    Accoda(CmdRinomina, vecchioNome, nuovoNome);
}

void cClientFtp::EliminaFile(const QString &nomeRemoto)
{
    Accoda(CmdElimina, nomeRemoto);
}

void cClientFtp::TerminaSessione()
{
    Accoda(CmdTermina);
}

void cClientFtp::RilasciaSessione()
{
    // A second call finds the thread stopped and does nothing, so the destructor may follow an
    // explicit release.
    if (m_thread && m_thread->isRunning()) {
        // Queued behind the commands given, so that they run first.
        // The session ends on its own thread, which then stops.
        QThread *t = m_thread;
        Lavoratore *l = m_lavoratore;
        QMetaObject::invokeMethod(
            l,
            [t, l] {
                // The worker is deleted on the thread that used its libcurl handle, and only then
                // is the event loop told to end.
                delete l;
                t->quit();
            },
            Qt::QueuedConnection);
        // Blocks the caller until every waiting command has run, which can take as long as a
        // transfer does. Calling InterrompiComando first shortens the wait. The pointer is cleared
        // only afterwards, when nothing can use the worker any more.
        m_thread->wait();
        m_lavoratore = nullptr;
    }
}
