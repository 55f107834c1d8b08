#pragma once

#include "printing/SelezioneAbbonamenti.h"

#include <QList>
#include <QString>

class QWidget;

// The subscriptions list on landscape pages: one line per subscription
// (service and the three dates), grouped by customer, the customer's text on
// the first line of each group after an empty line, and at the end the
// number of customer groups.
namespace StampaAbbonamenti {

// The customer's text: the first 35 characters of the name, " (", the code
// with the place of its sign, ") ", then " - " and the town and " - Tel. "
// and the telephone of the first address row, each when not null. A customer
// without a name gets no name-and-code part.
QString TestoCliente(const AbbonamentoElenco &abbonamento);

// A date as the list prints it ("15/03/24"); "" when empty.
QString DataBreve(const QDate &data);

// The heading under the title: the service typed (and its grouping) or the whole list.
QString TitoloProgramma(const FiltroAbbonamenti &filtro);

// Lays the list out on one print job owned by the window and ends it in the
// job's output; false when the job did not start or could not be written.
// The list must not be empty.
bool Stampa(QWidget *proprietario, const FiltroAbbonamenti &filtro, const QList<AbbonamentoElenco> &elenco);

} // namespace StampaAbbonamenti
