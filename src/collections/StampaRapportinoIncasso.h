#pragma once

#include "collections/SelezioneRapportinoIncasso.h"

#include <QDate>

class QWidget;

// The collection receipt ("Rapportino incasso"): the collections grouped in
// runs of one customer, each run printed twice on one sheet (a top copy at
// 10 mm, a bottom copy at 150 mm) with its total, the last collection's
// entry stamp and the customer's balance when not 0. Printed from the
// open-items window (one document) and from the customer statement (a
// period, with document breaks and the breakdown by type).
namespace StampaRapportinoIncasso {

enum class Origine {
    Partita,   // the open-items window: amount column to 205 mm, one receipt
    Saldaconto // the statement: to 202 mm, breaks, breakdown page
};

struct Opzioni
{
    Origine origine = Origine::Partita;
    QDate oggi;
    // Statement: a new page before every receipt but the first, unless the
    // card's range is one single customer.
    bool unSoloCliente = false;
    // Statement: the page of the sums by type, and the grand total in its footer.
    bool suddivisione = false;
};

struct Esito
{
    bool avviata = false; // false: the user declined the output
    int avanzamento = 0;  // the last progress given: printed rows of both copies
};

// Lays the rows out on one new print job owned by proprietario; the rows
// must not be empty. Shows nothing itself.
Esito Stampa(QWidget *proprietario, const Opzioni &opzioni, const SelezioneRapportino &selezione);

} // namespace StampaRapportinoIncasso
