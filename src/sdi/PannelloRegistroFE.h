#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// What the register of issued e-invoices shows and follows for the issued
// invoice behind one of its rows: the series it belongs to (by sign and
// numbering of FattureEmesse), the title of that series in the list panel,
// the panel's HTML, and the invoice editor's command key that opens it.
namespace PannelloRegistroFE {

// SegnoMovimento and Sezionale of an issued invoice.
struct SerieDocumento
{
    qint64 nSegnoMovimento = 0;
    qint64 nSezionale = 0;
};

// The invoice editor's command key for the series ("FatturaImmediata",
// "FatturaImmediata1" ... "FatturaImmediata14"); "" for a pair that no
// editor serves.
QString ChiaveEditore(const SerieDocumento &serie);

// The title of the series in the list panel; "" for any other pair and for
// no invoice (nullopt).
QString TitoloSerie(const std::optional<SerieDocumento> &serie);

// The panel's HTML around the title, on one line (the centre tag stays open
// as the side page expects it).
QString TestoPannello(const QString &cTitolo);

// The number the text begins with (blanks, a sign and digits); 0 when it
// begins with none, or with one too large for an Id.
qint64 NumeroIniziale(const QString &cTesto);

// The series of the issued invoice nID; nullopt when there is no such row.
std::optional<SerieDocumento> LeggiSerie(const std::shared_ptr<tqGestioneTabelle::Connessione> &connessione,
                                         qint64 nID);

} // namespace PannelloRegistroFE
