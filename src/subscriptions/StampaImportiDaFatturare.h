#pragma once

#include "subscriptions/SelezioneImportiDaFatturare.h"

#include <QDate>
#include <QList>
#include <QString>

class QWidget;

// The printed list of the charges still to invoice ("Lista Addebiti a
// Clienti"), landscape: customer by customer, code and name on the
// customer's first row only, "Totale cliente" after each customer, and in
// the footer of every page "Totale importi da fatturare" with the total
// reached by the end of that page.
namespace StampaImportiDaFatturare {

// How a print ended.
enum class Esito {
    Stampata,      // the job ran and was closed (also when the user cancelled it while it ran)
    NessunImporto, // nothing to list: "Nessuna fattura da emettere!" was shown, no job
    NonAvviata,    // the user declined the output, or it could not be opened
    Errore         // the charges could not be read (the cause was shown)
};

// The heading line of the choice ("- Lista completa - " ...).
QString TestoScelta(SceltaImportiDaFatturare scelta);

// Lays the rows out on one new print job owned by proprietario, today's
// date in the page header. The rows are printed as given (the order of
// LeggiImportiDaFatturare). Stampata once the job is closed, NonAvviata
// when it did not start. Shows nothing itself.
Esito StampaListaAddebiti(QWidget *proprietario, SceltaImportiDaFatturare scelta,
                          const QList<RigaImportoDaFatturare> &righe, const QDate &oggi);

// The print card's confirmation: reads the charges of the choice from the
// company in line and prints them over finestra. With no charge it shows
// "Nessuna fattura da emettere!" (exclamation, the window's caption as
// title) and starts no job; a query that fails is shown as a message.
Esito Stampa(QWidget *finestra, SceltaImportiDaFatturare scelta);

} // namespace StampaImportiDaFatturare
