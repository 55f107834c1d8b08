#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace tqGestioneTabelle {
class Connessione;
}

// The subscribers of a service (Programmi row): one row per subscription
// (Abbonamenti) to its code, with the customer (Rubrica) found by the
// subscription's customer code; a subscription whose customer is missing
// still gives a row, with empty customer cells. Read only.
namespace AbbonatiProgramma {

// The two views of the subscribers.
enum class Vista {
    // The services card: Codice, RagioneSociale, PartitaIva; ordered by
    // Codice, ChiaveRicerca or PartitaIva.
    Prestazione,
    // The programme table: Codice, RagioneSociale, FineAssistenza (the end of
    // the assistance period); ordered by codRubrica, ChiaveRicerca or
    // DataFineAssistenza.
    Programma
};

// The column that gives the order when a list is first shown: the customers'
// search key (by name).
inline constexpr int OrdinePredefinito = 1;

// The names of the view's columns, in order.
QStringList Colonne(Vista vista);

// True when a click on that column's heading orders the list (columns 0 to 2).
bool ColonnaOrdinabile(Vista vista, int colonna);

// The subscribers of the service whose code is sigla (bound as typed:
// apostrophes and blanks are data), in the order of the column given (any
// column that does not order gives the default order). Values as stored:
// the customer's code as a whole number, a date as QDate, null for a
// missing customer. Throws Errore when the query cannot run.
QList<QVariantList> Leggi(const std::shared_ptr<tqGestioneTabelle::Connessione> &connessione, Vista vista,
                          const QString &sigla, int colonnaOrdine = OrdinePredefinito);

// True when some subscription refers to the code of the service of that Id.
bool HaAbbonamenti(const std::shared_ptr<tqGestioneTabelle::Connessione> &connessione, qint32 idProgramma);

} // namespace AbbonatiProgramma
