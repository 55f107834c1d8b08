#pragma once

#include "common/Currency.h"
#include "customers/RigheRubrica.h"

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
// loading of each list of a customer. The card keeps the lists' rows
// (RigheRubrica::Liste); a grid shows its list and is never read back.
//
// The card uses them so:
//
//     // set-up, once per grid, before anything else touches it:
//     m_griglie[1] = GriglieRubrica::Prepara(*grdInput1, GriglieRubrica::Sedi, this);
//     ...
//     // loading a customer (after its own record):
//     bool letta = GriglieRubrica::CaricaSedi(*grdInput1, m_liste.sedi, conn, idRubrica);
//     letta &= GriglieRubrica::CaricaResponsabili(*grdInput2, m_liste.persone, conn, idRubrica);
//     letta &= GriglieRubrica::CaricaPrestazioni(*grdInput3, m_liste.prestazioni, conn, codice);
//     letta &= GriglieRubrica::CaricaAddebiti(*grdInput4, m_liste.addebiti, conn, codice,
//                                             RigheRubrica::CasseAziendaInLinea());
//     ... then CalcolaTotaliAddebiti (PannelloCliente.h) ...
//     letta &= GriglieRubrica::CaricaFatture(*grdInput5, m_liste.documenti, conn, codice);  // CalcolaTotaleFatture
//     letta &= GriglieRubrica::CaricaIncassi(*grdInput6, m_liste.incassi, conn, codice);    // CalcolaTotaleIncassi
//     letta &= GriglieRubrica::CaricaAllegati(*grdInput7, m_liste.allegati, conn, codice);
//     tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoAllegatiRecord,
//                                 GriglieRubrica::CartellaAllegatiCliente(codice));
//     // a row changed by an inner card:
//     m_liste.sedi[r - 1] = sede;
//     GriglieRubrica::Mostra(*grdInput1, m_liste.sedi);
//
// A Carica… that cannot read its list leaves the list and its grid empty
// (never another customer's rows) and answers false: the card then must not
// be saved until the customer is loaded again, since the save writes the
// lists back.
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

// Adds the grid's columns (keys, headings, widths, display formats), with
// drawing suspended. The grid must have no columns yet.
void ImpostaColonne(GrigliaRighe &g, Griglia quale);
// ImpostaColonne, then the grid's cDataGrid (bound with Inizializza, no cell
// edited in place), owned by parent.
std::unique_ptr<cDataGrid> Prepara(GrigliaRighe &g, Griglia quale, QObject *parent = nullptr);

// The grid's layout: its fixed column widths and the rest of the grid's
// width to its one stretching column; for services and charges, every row's
// height fitted. Drawing suspended meanwhile; the grid refreshed. From then
// on the stretching column (and the rows' heights) follow the grid's width
// whenever it changes. Returns
// the row counter the layout leaves (rows plus one for services and
// charges, otherwise the rows).
int AdattaGriglia(GrigliaRighe &g, Griglia quale);

// A number written plainly: decimal comma, no grouping, no trailing zeros ("1,5", "100").
QString TestoNumero(Currency valore);

// ---- Periodic services -----------------------------------------------------------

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

// The way of a collection: 0 "Altro", 1 "Contanti", 2 "Assegno", 3 "C.C.P.",
// 4 "Bonifico", else empty.
QString DescrizioneTipoIncasso(int tipo);

// Selects row riga of the documents grid, its selection text yellow when
// its document (documenti[riga - 1]) is still open, else the system's;
// nothing when there is no such row.
void EvidenziaFatturaAperta(GrigliaRighe &g, const std::vector<RigheRubrica::Documento> &documenti, int riga);
// Colours of the documents grid.
inline const QColor ColoreAperta = QColor(255, 0, 0); // an open document's row
inline const QColor ColoreSelezioneAperta = QColor(255, 255, 0);

// ---- Showing ---------------------------------------------------------------------------

// The list in its grid: each row written from its row, the first selected,
// the layout (AdattaGriglia). Documents: each row red while open, the last
// one selected by EvidenziaFatturaAperta.
void Mostra(GrigliaRighe &g, const std::vector<RigheRubrica::Sede> &righe);
void Mostra(GrigliaRighe &g, const std::vector<RigheRubrica::Persona> &righe);
void Mostra(GrigliaRighe &g, const std::vector<RigheRubrica::Abbonamento> &righe);
void Mostra(GrigliaRighe &g, const std::vector<RigheRubrica::Addebito> &righe);
void Mostra(GrigliaRighe &g, const std::vector<RigheRubrica::Documento> &righe);
void Mostra(GrigliaRighe &g, const std::vector<RigheRubrica::GiornoIncassi> &righe);
void Mostra(GrigliaRighe &g, const std::vector<RigheRubrica::Allegato> &righe);

// ---- Loading ---------------------------------------------------------------------------

// Each reads its list into righe and shows it (Mostra).
// Branches and people, by the customer's Rubrica.ID.
[[nodiscard]] bool CaricaSedi(GrigliaRighe &g, std::vector<RigheRubrica::Sede> &righe,
                              const std::shared_ptr<tqGestioneTabelle::Connessione> &c, qint32 idRubrica);
[[nodiscard]] bool CaricaResponsabili(GrigliaRighe &g, std::vector<RigheRubrica::Persona> &righe,
                                      const std::shared_ptr<tqGestioneTabelle::Connessione> &c, qint32 idRubrica);
// The other lists, by the customer's code (Rubrica.Codice).
[[nodiscard]] bool CaricaPrestazioni(GrigliaRighe &g, std::vector<RigheRubrica::Abbonamento> &righe,
                                     const std::shared_ptr<tqGestioneTabelle::Connessione> &c, qint64 codiceCliente);
// Charges: each with its contributions (ContributoPrevidenziale) and its VAT code trimmed.
[[nodiscard]] bool CaricaAddebiti(GrigliaRighe &g, std::vector<RigheRubrica::Addebito> &righe,
                                  const std::shared_ptr<tqGestioneTabelle::Connessione> &c, qint64 codiceCliente,
                                  const RigheRubrica::Casse &casse);
[[nodiscard]] bool CaricaFatture(GrigliaRighe &g, std::vector<RigheRubrica::Documento> &righe,
                                 const std::shared_ptr<tqGestioneTabelle::Connessione> &c, qint64 codiceCliente);
[[nodiscard]] bool CaricaIncassi(GrigliaRighe &g, std::vector<RigheRubrica::GiornoIncassi> &righe,
                                 const std::shared_ptr<tqGestioneTabelle::Connessione> &c, qint64 codiceCliente);
[[nodiscard]] bool CaricaAllegati(GrigliaRighe &g, std::vector<RigheRubrica::Allegato> &righe,
                                  const std::shared_ptr<tqGestioneTabelle::Connessione> &c, qint64 codiceCliente);

// The customer's attachments folder: the company's attachments folder (path
// slot 9) followed by the code padded with "0" to five digits (a longer code
// as it is) and "/".
QString CartellaAllegatiCliente(qint64 codiceCliente);
QString CartellaAllegatiCliente(const QString &cartellaAllegati, qint64 codiceCliente);

} // namespace GriglieRubrica
