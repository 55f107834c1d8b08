#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace tqGestioneTabelle {
class Connessione;
}

// A message of the support table (a request or follow-up "I", a reply "R").
struct MessaggioAssistenza
{
    qint32 id = 0;
    QString utente;
    QDateTime dataOra;
    QString protocollo;
    QString oggetto;
    QString descrizione;
    bool allegati = false;
    QString tipo;  // "I" or "R"
    QString stato; // "A" open, "C" closed
    QDateTime dataUltimoMsg;
};

// A conversation of the history: its protocol, the request's subject, whether
// it is open, and its messages in the order they were stored.
struct ConversazioneAssistenza
{
    QString protocollo;
    QString oggetto;
    bool aperta = false;
    std::vector<MessaggioAssistenza> messaggi;
};

// The support table ServizioAssistenza of the support database, only the rows
// of this program. Every change runs in one transaction; values are bound.
class ArchivioAssistenza
{
public:
    explicit ArchivioAssistenza(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);
    // The support database of the data folder (path slot 7).
    static std::shared_ptr<tqGestioneTabelle::Connessione> ApriSupporto();

    // The conversations, the one with the latest message first.
    std::vector<ConversazioneAssistenza> Cronologia();
    // True when a conversation of that protocol exists.
    bool EsisteProtocollo(const QString &protocollo);
    // True when some conversation is open.
    bool RichiesteAperte();

    // Stores a request or follow-up and opens its conversation again.
    qint32 RegistraRichiesta(const QString &utente, const QDateTime &dataOra, const QString &protocollo,
                             const QString &oggetto, const QString &descrizione, bool allegati);
    // Stores a reply and closes its conversation.
    qint32 RegistraRisposta(const QDateTime &dataOra, const QString &protocollo, const QString &descrizione,
                            bool allegati);
    // Every row of the protocol takes the newest DataOra as DataUltimoMsg and the given state.
    void AggiornaStatoPratica(const QString &protocollo, const QString &stato);

private:
    qint32 Inserisci(const MessaggioAssistenza &m);
    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;
};
