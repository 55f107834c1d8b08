#pragma once

#include "common/Currency.h"
#include "customers/ArchivioGriglieRubrica.h"
#include "customers/RigheRubrica.h"

#include <QColor>
#include <QString>

#include <memory>

class GrigliaRighe;
class QLabel;

namespace tqGestioneTabelle {
class Connessione;
}

// The customer card's information panel (HTML shown by the side-menu page
// through the session value HtmlBloccaFatturazione) and the totals under
// three of its inner grids.
namespace PannelloCliente {

// The session value that the side-menu page shows.
inline const QString ChiaveSessione = QStringLiteral("HtmlBloccaFatturazione");

// The panel of a customer's figures: the suspension warning and its note
// (the note escaped for HTML: it is shown as typed, never as markup), and
// the red balance line when documents are open or invoiced and collected
// differ. The three paragraphs are always there, empty when they have nothing.
QString Html(const ArchivioGriglieRubrica::StatoCliente &stato);
// The same for the customer of that Rubrica.ID, read from the database
// (a part that cannot be read shows nothing).
QString Html(const std::shared_ptr<tqGestioneTabelle::Connessione> &connessione, qint32 idRubrica);

// The card's refresh of the panel: does nothing and answers false while the
// side menu's search box has the focus; otherwise stores the panel of the
// customer (idRubrica 0: the list has no current row, an empty panel) in the
// session value and answers true: the caller then has its frame resolve the
// page's macros again (RisolviMacro).
bool AggiornaPannelloCliente(const std::shared_ptr<tqGestioneTabelle::Connessione> &connessione, qint32 idRubrica,
                             bool campoRicercaAttivo);

// ---- Totals ------------------------------------------------------------------------

inline const QColor ColoreEvidenza = QColor(255, 0, 0);

struct TotaliAddebiti
{
    Currency imponibile; // amounts of the rows
    Currency contributi; // their pension-fund contributions
    Currency iva;        // rounded to cents once, on the sum
    Currency daFatturare() const { return imponibile + contributi; }
    Currency totale() const { return imponibile + contributi + iva; }
};
// The charges' totals: each row's VAT is (importo + previdenziale) times
// its rate (aliquotaIva, or the default VAT code's rate when the row has no
// codSiglaIva) kept at four decimals; the sum is rounded once.
TotaliAddebiti CalcolaTotaliAddebiti(const std::vector<RigheRubrica::Addebito> &addebiti);
// ... shown as "Euro " amounts: taxable plus contributions, VAT, total; the
// total in red while the rows' amounts do not sum to 0, else black.
TotaliAddebiti CalcolaTotaliAddebiti(const std::vector<RigheRubrica::Addebito> &addebiti, QLabel *imponibile,
                                     QLabel *iva, QLabel *totale);

// The documents' open total (sum of their balances), shown as "Euro "
// amount, red when not 0, else black; the labels placed under the Saldo
// column of their grid.
Currency CalcolaTotaleFatture(const std::vector<RigheRubrica::Documento> &documenti, const GrigliaRighe &griglia,
                              QLabel *importo, QLabel *dicitura = nullptr);
// The collections' total, shown as "Euro " amount, its colour unchanged;
// the labels placed under the Importo column of their grid.
Currency CalcolaTotaleIncassi(const std::vector<RigheRubrica::GiornoIncassi> &incassi, const GrigliaRighe &griglia,
                              QLabel *importo, QLabel *dicitura = nullptr);

// "Euro " and the amount in the format "#,##0.00".
QString TestoEuro(Currency importo);
// Places the amount label under the grid's column (same left edge and width,
// right-aligned) and the caption label just before it, when both share the
// grid's parent. Labels elsewhere are left where they are.
void PosizionaSottoColonna(const GrigliaRighe &g, const QString &chiave, QLabel *importo, QLabel *dicitura);

} // namespace PannelloCliente
