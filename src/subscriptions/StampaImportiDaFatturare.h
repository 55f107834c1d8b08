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
    NessunImporto, // nothing to list: no job (the window tells MessaggioNessunImporto)
    NonAvviata,    // the user declined the output, or it could not be opened
};

// What the window tells when there is nothing to list.
inline const QString MessaggioNessunImporto = QStringLiteral("Nessuna fattura da emettere!");

// The heading line of the choice ("- Lista completa - " ...).
QString TestoScelta(SceltaImportiDaFatturare scelta);

// Lays the rows out on one new print job owned by proprietario, today's
// date in the page header. The rows are printed as given (the order of
// LeggiImportiDaFatturare). Stampata once the job is closed, NonAvviata
// when it did not start. Shows nothing itself.
Esito StampaListaAddebiti(QWidget *proprietario, SceltaImportiDaFatturare scelta,
                          const QList<RigaImportoDaFatturare> &righe, const QDate &oggi);

// The print card's confirmation: reads the charges of the choice from the
// company in line and prints them over finestra. With no charge it starts no
// job (NessunImporto); a query that fails throws its Errore. Shows nothing:
// the window tells both.
Esito Stampa(QWidget *finestra, SceltaImportiDaFatturare scelta);

} // namespace StampaImportiDaFatturare
