#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// What the subscriptions list is asked for.
struct FiltroAbbonamenti
{
    // The service typed ("" every service).
    QString sigla;
    // Every service of the same statistical grouping as that service.
    bool raggruppamento = false;
    // Only subscriptions under assistance today: no end or an end after today,
    // and a start not after today.
    bool soloAttivi = false;
    // Only subscriptions whose assistance ended: an end not after today.
    bool soloFuoriAssistenza = false;
    QDate oggi;
};

// One subscription of the list, with its customer and the customer's first address row.
struct AbbonamentoElenco
{
    std::optional<qint64> codice; // Rubrica.Codice; nothing when the customer does not exist
    qint32 idRubrica = 0;
    std::optional<QString> ragioneSociale;
    bool sede = false; // the customer has an address row
    std::optional<QString> comune, telefono;
    std::optional<QString> sigla;   // codSiglaProgramma
    QDate avviamento, inizio, fine; // invalid when empty

    bool operator==(const AbbonamentoElenco &) const = default;
};

// Reads the customers' subscriptions for the list from the company database:
// Abbonamenti with their customer (Rubrica by Codice; a subscription whose
// customer does not exist is kept), filtered by service or grouping and by
// the assistance dates against today, ordered by the customer's sort key,
// service and start-up date. Every value is a bound parameter. Only reads;
// a failing read throws Errore, so that nothing is printed from half a list.
class SelezioneAbbonamenti
{
public:
    explicit SelezioneAbbonamenti(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    QList<AbbonamentoElenco> Seleziona(const FiltroAbbonamenti &filtro);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;
};
