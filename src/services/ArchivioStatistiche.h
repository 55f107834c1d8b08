#pragma once

#include "common/Currency.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// What the statistics of invoiced services are asked for.
struct ParametriStatistiche
{
    QDate dataInizio;
    QDate dataFine; // invalid: no end
    bool perRaggruppamento = false;
    // The one service (or grouping) wanted, trimmed; "" for every one.
    QString selezione;
};

// The detail under each line.
enum class DettaglioStatistiche { Nessuno, Movimenti, Clienti };

// One charge of an issued document of the period.
struct MovimentoStatistica
{
    qint32 numero = 0;
    QString coda; // the number's suffix of the document's series and kind
    QDate data;
    qint64 codRubrica = 0;
    std::optional<QString> ragioneSociale; // nothing when the customer does not exist
    Currency importo;                      // with the document's sign
    bool operator==(const MovimentoStatistica &) const = default;
};

// A customer's part of one line.
struct ClienteStatistica
{
    qint64 codice = 0;
    std::optional<QString> ragioneSociale;
    Currency totale;
    QList<MovimentoStatistica> movimenti;
    bool operator==(const ClienteStatistica &) const = default;
};

// One service (or grouping) invoiced in the period.
struct RigaStatistica
{
    QString codice;                     // trimmed; "" for charges without a service (or grouping)
    std::optional<QString> descrizione; // nothing when no service (or grouping) has that code
    Currency totale;
    QList<MovimentoStatistica> movimenti; // DettaglioStatistiche::Movimenti
    QList<ClienteStatistica> clienti;     // DettaglioStatistiche::Clienti
    bool operator==(const RigaStatistica &) const = default;
};

struct Statistica
{
    QList<RigaStatistica> righe; // by code
    Currency totalePeriodo;      // everything invoiced in the period, whatever the selection
};

// How much was invoiced in a period for each service or statistical grouping
// of the company database: the charges of ImportiDaFatturare linked to an
// issued document of FattureEmesse dated in the period (both days included),
// each with its document's sign, so that credit notes subtract; charges not
// invoiced yet do not count. Codes compare trimmed, a missing one as "". Only
// reads; dates and codes are bound values.
class ArchivioStatistiche
{
public:
    explicit ArchivioStatistiche(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    Statistica Calcola(const ParametriStatistiche &parametri,
                       DettaglioStatistiche dettaglio = DettaglioStatistiche::Nessuno);

    // A line's share of the period, "##0.00 %"; "" when the period's total is 0.
    static QString Quota(Currency parte, Currency totale);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;
};
