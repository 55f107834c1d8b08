#pragma once

#include "platform/cClientFtp.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class ArchivioAssistenza;

// The exchange with the support service: one FTP session per operation on
// "ASSISTENZA/<folder>" of the service's base path, each command awaited
// while the window system keeps running. No message is shown here: every
// operation returns its outcome and the window tells it.
class ScambioAssistenza : public QObject
{
    Q_OBJECT

public:
    // The service's session settings and the installation's: settings of the
    // user's settings file (never in code, never logged or shown).
    struct Impostazioni
    {
        QString cServer;
        QString cUtente;
        QString cPassword;
        QString cPercorsoBase; // "" the login folder, otherwise ending in "/"
        QString cCodiceInstallazione;
        QString cIntestazioneInstallazione;
        static Impostazioni DaImpostazioni();
        static void Scrivi(const Impostazioni &i);
    };

    // Rinuncia: the user gave up before anything was written.
    enum class Esito { Riuscito, ErroreConnessione, Errore, Annullato, NomeOccupato, Rinuncia };

    // A reply waiting in "RICEZIONE".
    struct Risposta
    {
        QString cNomeRemoto;
        QString cProtocollo;
        QDateTime dataOraRemota;
        qint64 nDimensione = 0;
    };

    // A support request as its card holds it.
    struct Richiesta
    {
        QString cMittente;
        QString cUtente;
        QString cOggetto;
        QString cDescrizione;
        // The card's protocol ("" none yet: a new one from the clock), the
        // protocol of the conversation a follow-up answers ("" a new
        // request), and the transmission test ("PROVA" added to the protocol).
        QString cProtocollo;
        QString cProtocolloRisposta;
        bool lProva = false;
        // The company whose archives go with the request ("" none).
        QString cCodiceAzienda;
    };

    // The window's side of a sending. Without an answer a question counts as
    // giving up; a missing notice does nothing.
    struct Interlocutore
    {
        // The company whose archives go is open in another program ("Per
        // inviare gli archivi ..."): true when the user says it is free, to
        // look again; false gives up (Esito::Rinuncia).
        std::function<bool()> aziendaInUso;
        // Once every question is answered, before the request's files are
        // written: the window shows its progress and locks the card.
        std::function<void()> inizioScrittura;
        // The company's backup into the folder given, as "Velmorasti.TQB":
        // the window's backup command, which asks about its own failures and
        // tells one that cannot be made. Its file, when there, goes with the
        // request.
        std::function<void(const QString &cCartella)> copiaAzienda;
        // Once, as the archive's upload begins, with its size in bytes: from
        // then until Invia returns, Annulla stops the upload.
        std::function<void(qint64 nDimensione)> inizioTrasferimento;
    };

    struct Risultato
    {
        Esito esito = Esito::Rinuncia;
        // The protocol the request went, or was to go, under ("" for Rinuncia).
        QString cProtocollo;
        // NomeOccupato: the archive's remote name; Errore: the message to show.
        QString cDettaglio;
        // The archives were asked for but no backup came: the request went without them.
        bool lSenzaCopia = false;
    };

    explicit ScambioAssistenza(const Impostazioni &impostazioni, QObject *parent = nullptr);
    ScambioAssistenza(const Impostazioni &impostazioni, const cClientFtp::Opzioni &opzioni, QObject *parent = nullptr);
    ~ScambioAssistenza() override;

    // Sends a request whole: with archives, the company in line is closed
    // (and put back in line whatever happens) and, while another program
    // holds it, the user is asked (every question comes before anything is
    // written); then RICHIESTA.TMP in the company folder (the temporary
    // folder without a company in line), the company's backup, the archive
    // "Velmorasti.TQB" in the temporary folder, its upload (InviaRichiesta)
    // and, once it is on the server, the request recorded in the support
    // table at the clock's moment. The archive and the backup go in every
    // case, RICHIESTA.TMP only once the request is recorded. A failure
    // records nothing; a database failure of the recording throws.
    Risultato Invia(const Richiesta &richiesta, const Interlocutore &interlocutore);

    // Uploads the request archive under "_<final>.TMP" and renames it to
    // "Velmorasti-<protocol>.TQB" once whole. The final name is looked up
    // before the upload: when it is taken nothing is sent (NomeOccupato); it
    // is looked up again before the rename, and a file already there is
    // never replaced. Every failure after the upload has begun (cancel,
    // transfer, look-up, name taken meanwhile, rename) deletes the temporary
    // name.
    Esito InviaRichiesta(const QString &cArchivio, const QString &cProtocollo, bool lProva);
    // Hands a text over as "_El-<code>-mmdd-tttt.TQB" in "INVIO" (the next
    // "-n" when that name is taken).
    Esito InviaElenco(const QString &cFile, const QDateTime &momento);
    // The replies waiting for conversations of the table (other names, other
    // installations' protocols and fetched "__" ones are left alone). With no
    // conversation in the table none waits, and no session is opened.
    Esito CercaRisposte(ArchivioAssistenza &archivio, QList<Risposta> &risposte);
    // Fetches, unpacks and records the replies, each committed before its
    // remote file is renamed "__…" (a test reply deleted). Stops at the first
    // failure with the replies recorded so far kept; nRegistrate counts them,
    // cErrore says why it stopped, in Italian.
    Esito RiceviRisposte(ArchivioAssistenza &archivio, const QList<Risposta> &risposte, int &nRegistrate,
                         QString *cErrore = nullptr);

    // The user's cancel: the upload under way stops.
    void Annulla();
    bool Annullato() const { return m_annullato; }
    // Why the first FTP command of the last operation failed, in Italian
    // (cClientFtp::Causa: "utente o password non accettati dal server");
    // "" when none failed. The window tells it after its own words.
    const QString &Causa() const { return m_causa; }

    // What the window shows: step texts, transfer texts, session states.
    std::function<void(const QString &)> TestoPasso;
    std::function<void(qint64)> Progresso; // bytes of the current transfer
    std::function<void(int)> StatoSessione;

private:
    bool Collega(const QString &cCartella);
    void Disconnetti();
    // True when a completion event arrived (false: the user cancelled first).
    bool Attendi(bool lAnnullabile = false);
    bool Esegui(const std::function<void()> &comando);
    bool NomeRemotoEsiste(const QString &cNome, bool &lEsiste);
    Esito CaricaERinomina(const QString &cLocale, const QString &cFinale);

    // The files of a request: its text, the company's backup and the archive
    // holding both ("" each when not made), or why they could not be made.
    struct FileRichiesta
    {
        QString cTesto;
        QString cCopia;
        QString cArchivio;
        QString cErrore;
    };
    FileRichiesta PreparaRichiesta(const Richiesta &richiesta, bool lProva, const Interlocutore &interlocutore);

    Impostazioni m_impostazioni;
    cClientFtp::Opzioni m_opzioni;
    std::unique_ptr<cClientFtp> m_ftp;
    bool m_evento = false;
    bool m_errore = false;
    bool m_annullato = false;
    QString m_causa;
};
