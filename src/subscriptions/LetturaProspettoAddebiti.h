#pragma once

#include "common/Currency.h"

#include <array>
#include <memory>

namespace tqGestioneTabelle {
class Connessione;
}

// The overview of the periodic charges of a year, as the generation window
// shows it: month by month how many subscriptions are active and what their
// values add up to, and whether the chosen month was generated or invoiced
// already. Reads only.
class LetturaProspettoAddebiti
{
public:
    // One month of the overview.
    struct Mese
    {
        int conteggio = 0; // subscriptions active in the month
        Currency totale;   // their values: amounts as they are, quantities times the service's price
        bool operator==(const Mese &) const = default;
    };

    // What the chosen month's rows of the charge queue tell.
    enum class Stato {
        Libero,    // no generated row of the month
        Generato,  // generated rows that no issued document holds
        Fatturato, // a generated row is invoiced (whatever the others are)
    };

    explicit LetturaProspettoAddebiti(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // The twelve months of year anno, January first. A subscription is
    // active in a month when its value of that month is not zero, it started
    // on or before the month's last day and did not end before its first day
    // (one without a start never is). Manual values add as they are; a
    // quantity adds times its service's unit price, at four decimals; a
    // quantity whose service is missing counts and adds nothing.
    std::array<Mese, 12> Mesi(int anno) const;

    // The rows generated for month mese (1 to 12) of year anno: TipoServizio
    // mese and a period starting in anno.
    Stato StatoMese(int mese, int anno) const;

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;
};
