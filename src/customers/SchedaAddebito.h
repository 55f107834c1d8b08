#pragma once

#include "common/Currency.h"
#include "customers/PannelloCliente.h"
#include "customers/RigheRubrica.h"
#include "customers/ValidazioneRubrica.h"

#include <QString>

#include <memory>
#include <vector>

namespace tqGestioneTabelle {
class Connessione;
}

// The inner card of the customer card's charges to invoice (card 4 over
// grdInput4): what the card shows for a charge, the charge it writes back
// into the list, the rules of its amount and focus, the decoding of a service
// typed in the description, and what deleting a charge asks or refuses. No
// widgets: the window copies ValoriScheda into its controls and back, and
// asks its questions itself.
//
// The window uses them so:
//
//     // SchedaInternaVisualizza (0 for an add: a new row)
//     m_valoriAddebito = SchedaAddebito::Prepara(m_liste.addebiti, nOperazione == 1 ? 0 : grdInput4->RigaCorrente());
//     lNuovaRigaScheda = m_valoriAddebito.riga.nuovaRiga;   // ... and the controls from the values
//     // description left (field 61): its text in, the values out to the controls
//     SchedaAddebito::DecodificaDescrizione(m_valoriAddebito, conn, siglaIntento);
//     // Change of txtQuantita / txtImpUnitario, GotFocus of txtImporto / txtQuantita
//     SchedaAddebito::CambiaQuantita(m_valoriAddebito, txtQuantita->text());
//     if (QString c = SchedaAddebito::FuocoImporto(m_valoriAddebito); !c.isEmpty()) ...focus to c
//     // SchedaInternaConferma, after the descriptors' own checks of fields 62 to 66
//     const auto fatto = SchedaAddebito::Conferma(m_liste.addebiti, m_valoriAddebito, lNuovaRigaScheda,
//                                                 nRigaAddebiti, RigheRubrica::CasseAziendaInLinea());
//     nRigaAddebiti = fatto.riga; lNuovaRigaScheda = false;
//     GriglieRubrica::Mostra(*grdInput4, m_liste.addebiti); ...select fatto.riga, show fatto.totali
//     // SchedaInternaElimina: "" nothing to ask; RifiutoScheda told with its style and title
//     const QString domanda = SchedaAddebito::DomandaEliminazione(m_liste.addebiti, riga, conn, Caption());
//     if (!domanda.isEmpty() && Messaggio(domanda, SchedaAddebito::StileDomanda, Caption()) == vbYes)
//         totali = SchedaAddebito::Elimina(m_liste.addebiti, riga);
namespace SchedaAddebito {

// The card's controls, as the window holds them, and what it keeps for the
// charge being edited.
struct ValoriScheda
{
    // The fields as typed; the numbers as their fields show them ("1.234,50").
    QString descrizione;     // txtFattura (61)
    QString quantita;        // txtQuantita (62)
    QString importoUnitario; // txtImpUnitario (63)
    QString importo;         // txtImporto (64)
    QString inizioPeriodo;   // txtPeriodoDal (65), "dd/mm/yyyy" or ""; hidden, travels with the row
    QString finePeriodo;     // txtPeriodoAl (66)

    // The charge being edited: new row, service code, VAT code, revenue
    // account, charge kind, and whether the line asks for a quantity (the
    // quantity and the unit price are shown: MostraQuantita).
    ValidazioneRubrica::RigaAddebito riga;
    int tipoServizio = 0;           // never changed by the card
    qint32 id = 0;                  // ImportiDaFatturare.ID, 0 a charge not stored
    qint32 idProForma = 0;          // the pro-forma that holds it, 0 none
    bool importoAbilitato = true;   // txtImporto enabled
    bool quantitaInSospeso = false; // a service asking for a quantity was just decoded (the focus rules)

    // "Informazioni".
    QString etichettaTipoServizio; // etcLabel(97)
    QString etichettaTipoAddebito; // etcLabel(84)
    QString etichettaIva;          // etcLabel(88)
    QString etichettaConto;        // etcLabel(90)
};

// Question style of a delete: Yes and No, question icon, No the default.
inline constexpr int StileDomanda = 292;
// Refusal style of a delete: critical icon.
inline constexpr int StileRifiuto = 16;

// The card for a new charge: empty description and period, amounts "0",
// no quantity, amount enabled, nothing kept, riga.nuovaRiga set.
ValoriScheda NuovaRiga();
// The card for a charge of the list: its fields, with the amount of a line
// that asks for a quantity recomputed from quantity and unit price and then
// locked; its kept values; its labels.
ValoriScheda DaRiga(const RigheRubrica::Addebito &addebito);
// NuovaRiga when riga (1-based, the grid's selected row; 0 for an add) is
// not a row of the list, else DaRiga of that row. Either way nothing is
// pending for the focus rules.
ValoriScheda Prepara(const std::vector<RigheRubrica::Addebito> &righe, int riga);

// The description left: a service code (typed or chosen in the services'
// lookup) brings the service's text, amounts, kind, VAT code and account,
// with the quantity shown and pending when the service asks for one; any
// other text stays as typed (a new row then takes the default VAT code).
// siglaIntento: the customer's declaration-of-intent VAT code (field 78),
// which takes the place of the row's. Never refuses.
void DecodificaDescrizione(ValoriScheda &valori, const std::shared_ptr<tqGestioneTabelle::Connessione> &connessione,
                           const QString &siglaIntento);

// A number field's text after a change: "" or a lone "-" becomes "0".
QString TestoNumero(const QString &testo);
// The quantity (unit price) typed: kept as TestoNumero gives it; while the
// quantity is shown the amount becomes quantity x unit price, rounded half
// away from zero to cents, "#,##0.00".
void CambiaQuantita(ValoriScheda &valori, const QString &testo);
void CambiaImportoUnitario(ValoriScheda &valori, const QString &testo);

// The amount field takes the focus: with a quantity pending, the focus goes
// to "txtQuantita", the amount is locked and nothing is pending any more.
// Returns the control to move the focus to, "" to leave it.
QString FuocoImporto(ValoriScheda &valori);
// The quantity field takes the focus: while the amount is enabled the focus
// goes to "txtImporto". Returns the control, "" to leave it.
QString FuocoQuantita(const ValoriScheda &valori);

// The charge the card writes: base (the row as it was, a default row for a
// new one) keeps IDAbbonamento and DataSistema; every other field from the
// card. The amount, quantity and unit price are read as typed (0 when not a
// number), the period's dates as typed (none when empty); the VAT rate is
// the current one of the VAT code (22 without code or for an unknown one);
// the pension contribution (ContributoPrevidenziale) from the amount.
RigheRubrica::Addebito Riga(const ValoriScheda &valori, RigheRubrica::Addebito base, const RigheRubrica::Casse &casse);

struct Confermata
{
    int riga = 0; // the row written, 1-based: the grid's selected row and nRigaAddebiti
    PannelloCliente::TotaliAddebiti totali;
};
// The card confirmed (its fields checked by their descriptors first): a new
// row (nuovaRiga, the window's flag) is added at the end, otherwise row
// nRiga (1-based) is written; then the totals of the whole list. A row
// number outside the list adds the row.
Confermata Conferma(std::vector<RigheRubrica::Addebito> &righe, const ValoriScheda &valori, bool nuovaRiga, int nRiga,
                    const RigheRubrica::Casse &casse);

// What deleting row riga (1-based) asks: "" when no row is selected;
// "Confermi l'eliminazione dell'addebito", a line break, "Euro " amount
// " - " description (trimmed) and "?". A charge held by a pro-forma still
// stored is refused: RifiutoScheda naming the pro-forma's number and date,
// style 16, under titolo (the window's caption). A charge whose pro-forma is
// gone is asked like any other.
QString DomandaEliminazione(const std::vector<RigheRubrica::Addebito> &righe, int riga,
                            const std::shared_ptr<tqGestioneTabelle::Connessione> &connessione, const QString &titolo);
// Removes row riga (1-based; nothing when there is no such row) and returns
// the list's totals.
PannelloCliente::TotaliAddebiti Elimina(std::vector<RigheRubrica::Addebito> &righe, int riga);

} // namespace SchedaAddebito
