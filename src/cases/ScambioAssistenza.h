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

    enum class Esito { Riuscito, ErroreConnessione, Errore, Annullato, NomeOccupato };

    // A reply waiting in "RICEZIONE".
    struct Risposta
    {
        QString cNomeRemoto;
        QString cProtocollo;
        QDateTime dataOraRemota;
        qint64 nDimensione = 0;
    };

    explicit ScambioAssistenza(const Impostazioni &impostazioni, QObject *parent = nullptr);
    ScambioAssistenza(const Impostazioni &impostazioni, const cClientFtp::Opzioni &opzioni, QObject *parent = nullptr);
    ~ScambioAssistenza() override;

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
    // failure with the replies recorded so far kept; nRegistrate counts them.
    Esito RiceviRisposte(ArchivioAssistenza &archivio, const QList<Risposta> &risposte, int &nRegistrate,
                         QString *cErrore = nullptr);

    // The user's cancel: the upload under way stops.
    void Annulla();
    bool Annullato() const { return m_annullato; }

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

    Impostazioni m_impostazioni;
    cClientFtp::Opzioni m_opzioni;
    std::unique_ptr<cClientFtp> m_ftp;
    bool m_evento = false;
    bool m_errore = false;
    bool m_annullato = false;
};
