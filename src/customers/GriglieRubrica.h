#pragma once

#include "common/Currency.h"

#include <QColor>
#include <QString>

#include <array>
#include <memory>

class GrigliaRighe;
class cDataGrid;
class QObject;

namespace tqGestioneTabelle {
class Connessione;
}

// The seven inner grids of the customer card (grdInput1 to grdInput7): their
// columns, their layouts, the summaries of a periodic-service row and the
// loading of each list of a customer.
//
// The card uses them so:
//
//     // set-up, once per grid, before anything else touches it:
//     m_griglie[0] = GriglieRubrica::Prepara(*grdInput1, GriglieRubrica::Sedi, this);
//     ...
//     // loading a customer (after its own record):
//     bool letta = GriglieRubrica::CaricaSedi(*grdInput1, conn, idRubrica);
//     letta &= GriglieRubrica::CaricaResponsabili(*grdInput2, conn, idRubrica);
//     letta &= GriglieRubrica::CaricaPrestazioni(*grdInput3, conn, codice);
//     letta &= GriglieRubrica::CaricaAddebiti(*grdInput4, conn, codice, GriglieRubrica::CasseAziendaInLinea());
//     ... then CalcolaTotaliAddebiti (PannelloCliente.h) ...
//     letta &= GriglieRubrica::CaricaFatture(*grdInput5, conn, codice);   // then CalcolaTotaleFatture
//     letta &= GriglieRubrica::CaricaIncassi(*grdInput6, conn, codice);   // then CalcolaTotaleIncassi
//     letta &= GriglieRubrica::CaricaAllegati(*grdInput7, conn, codice);
//     tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoAllegatiRecord,
//                                 GriglieRubrica::CartellaAllegatiCliente(codice));
//
// A Carica… that cannot read its list leaves its grid empty (never another
// customer's rows) and answers false: the card then must not be saved until
// the customer is loaded again, since the save writes the grids back.
//
// Cells: every cell has a text, a format (GrigliaRighe::FormatoCella) and,
// where a column holds a number, a Currency value kept apart from the text;
// the totals, the inner cards and the save read numbers from the values,
// never from the texts. Flags are written as the texts "True" / "False" with
// the value 1 / 0 (ScriviFlag, LeggiFlag); dates of the hidden columns as
// "dd/mm/yyyy", empty when missing.
//
// Row counters: loading leaves each grid's rows as its count; the layouts of
// the services and charges grids leave their counter at the rows plus one,
// which AdattaGriglia returns.
namespace GriglieRubrica {

enum Griglia : int {
    Sedi = 1,         // grdInput1, branches
    Responsabili = 2, // grdInput2, people with a role
    Prestazioni = 3,  // grdInput3, periodic services
    Addebiti = 4,     // grdInput4, charges to invoice
    Fatture = 5,      // grdInput5, issued documents (read only)
    Incassi = 6,      // grdInput6, collections by day (read only)
    Allegati = 7,     // grdInput7, attached documents
};

// Adds the grid's columns (keys, headings, widths, hidden columns, display
// formats, positions with their gaps), with drawing suspended. The grid must
// have no columns yet.
void ImpostaColonne(GrigliaRighe &g, Griglia quale);
// ImpostaColonne, then the grid's cDataGrid (bound with Inizializza, no cell
// edited in place), owned by parent.
std::unique_ptr<cDataGrid> Prepara(GrigliaRighe &g, Griglia quale, QObject *parent = nullptr);

// The grid's layout: its fixed column widths and the rest of the grid's
// width to its one stretching column; for services and charges, every row's
// height fitted. Drawing suspended meanwhile; the grid refreshed. Returns
// the row counter the layout leaves (rows plus one for services and
// charges, otherwise the rows).
int AdattaGriglia(GrigliaRighe &g, Griglia quale);

// ---- Cells ---------------------------------------------------------------------

void ScriviFlag(GrigliaRighe &g, int riga, const QString &chiave, bool valore);
bool LeggiFlag(const GrigliaRighe &g, int riga, const QString &chiave);
// A number written plainly: decimal comma, no grouping, no trailing zeros ("1,5", "100").
QString TestoNumero(Currency valore);

// ---- Periodic services -----------------------------------------------------------

// Completes row riga of the services grid from its own cells: the annual
// amount (Importo), the billed months (MesiFatturazione) and the fee timing
// in words (DescrizioneModalita).
void AggiornaRiepilogoMesi(GrigliaRighe &g, int riga);
// The fee timing in words: "Anticip.", "Posticip.", "Annuale", else empty.
QString DescrizioneModalita(int modalita);
// The billed months: for each month whose value is not 0, three blanks and
// its abbreviation ("   GEN   LUG").
QString MesiFatturazione(const std::array<Currency, 12> &mesi);
// The hint over the monthly fields of the periodic-service card.
QString AggiornaIstruzioniMesi(bool importiManuali, Currency importoPrestazione);
// The annual-amount caption of that card: "Importo annuo: " and the sum of
// the months (manual amounts), or the quotas times the service's amount
// followed by " (quotas x amount)" when there are quotas.
QString AggiornaImportoAnnuo(bool importiManuali, const std::array<Currency, 12> &mesi, Currency importoPrestazione);

// ---- Charges and documents ------------------------------------------------------

// The kind of service of a charge: 0 "Manuale", 1 to 12 "Rif. Gen." to
// "Rif. Dic.", 13 "Avviamento", else empty.
QString DescrizioneTipoServizio(int tipo);
// The way of a collection: 0 "Altro", 1 "Contanti", 2 "Assegno", 3 "C.C.P.",
// 4 "Bonifico", else empty.
QString DescrizioneTipoIncasso(int tipo);

// The company's pension-fund contributions that the charges grid shows.
struct Casse
{
    Currency aliquota1, aliquota2;             // AlqCassa1, AlqCassa2
    bool ritenuta1 = false, ritenuta2 = false; // AssoggettamentoRA1, AssoggettamentoRA2
};
// Those of the company in line (its cached data).
Casse CasseAziendaInLinea();
// A service charge's contributions (TipoAddebito 0), rounded to cents; any
// other kind of charge has none.
Currency ContributoPrevidenziale(Currency importo, int tipoAddebito, const Casse &casse);

// Selects row riga of the documents grid, its selection text yellow when the
// document is still open (Saldo not 0), else the system's; nothing when the
// grid has no rows.
void EvidenziaFatturaAperta(GrigliaRighe &g, int riga);
// Colours of the documents grid.
inline const QColor ColoreAperta = QColor(255, 0, 0); // an open document's row
inline const QColor ColoreSelezioneAperta = QColor(255, 255, 0);

// ---- Loading ---------------------------------------------------------------------------

// Branches and people, by the customer's Rubrica.ID.
[[nodiscard]] bool CaricaSedi(GrigliaRighe &g, const std::shared_ptr<tqGestioneTabelle::Connessione> &c,
                              qint32 idRubrica);
[[nodiscard]] bool CaricaResponsabili(GrigliaRighe &g, const std::shared_ptr<tqGestioneTabelle::Connessione> &c,
                                      qint32 idRubrica);
// The other lists, by the customer's code (Rubrica.Codice).
[[nodiscard]] bool CaricaPrestazioni(GrigliaRighe &g, const std::shared_ptr<tqGestioneTabelle::Connessione> &c,
                                     qint64 codiceCliente);
[[nodiscard]] bool CaricaAddebiti(GrigliaRighe &g, const std::shared_ptr<tqGestioneTabelle::Connessione> &c,
                                  qint64 codiceCliente, const Casse &casse);
// Documents: the last one selected by EvidenziaFatturaAperta.
[[nodiscard]] bool CaricaFatture(GrigliaRighe &g, const std::shared_ptr<tqGestioneTabelle::Connessione> &c,
                                 qint64 codiceCliente);
[[nodiscard]] bool CaricaIncassi(GrigliaRighe &g, const std::shared_ptr<tqGestioneTabelle::Connessione> &c,
                                 qint64 codiceCliente);
[[nodiscard]] bool CaricaAllegati(GrigliaRighe &g, const std::shared_ptr<tqGestioneTabelle::Connessione> &c,
                                  qint64 codiceCliente);

// The customer's attachments folder: the company's attachments folder (path
// slot 9) followed by the code padded with "0" to five digits (a longer code
// as it is) and "/".
QString CartellaAllegatiCliente(qint64 codiceCliente);
QString CartellaAllegatiCliente(const QString &cartellaAllegati, qint64 codiceCliente);

} // namespace GriglieRubrica
