#pragma once

#include "customers/RigheRubrica.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace tqGestioneTabelle {
class Connessione;
}

// The periodic-service inner card of the customer card (card 3 over the
// "Prestazioni Periodiche" tab): what it shows for a row, and the row it
// gives back when confirmed. No widgets here: the window moves the values
// between its controls and these structs, and the rows between the card's
// list and its grid (GriglieRubrica, which writes the annual amount, the
// billed months and the fee timing from the row).
//
// The window uses it so:
//
//     // opening the card (add, or modify with the selected row r, 0 none):
//     SchedaAbbonamento::Preparazione p = SchedaAbbonamento::Prepara(m_liste.prestazioni, nOperazione, r);
//     ... the controls from p.valori (txtProgramma enabled by p.valori.siglaModificabile),
//         etcLabel(49) from SchedaAbbonamento::Descrizione(p.valori.sigla, conn) (hidden when none),
//         nRigaPrestazioni = p.riga, lNuovaRigaInterna = p.riga == 0 ...
//     // OK on the card:
//     try {
//         const RigheRubrica::Abbonamento *esistente = lNuovaRigaInterna ? nullptr : &m_liste.prestazioni[r - 1];
//         std::optional<SchedaAbbonamento::Esito> e = SchedaAbbonamento::Conferma(valori, esistente, conn, caption);
//         if (!e) { Annulla = true; return; }                 // refused without a word
//         if (e->avviso) Messaggio(e->avviso->testo, e->avviso->stile, e->avviso->titolo);
//         nRigaPrestazioni = SchedaAbbonamento::Scrivi(m_liste.prestazioni, lNuovaRigaInterna ? 0 : r, e->riga);
//         GriglieRubrica::Mostra(*grdInput3, m_liste.prestazioni); ... select nRigaPrestazioni ...
//     } catch (const ValidazioneRubrica::RifiutoScheda &r) { message, focus on r.Fuoco(), Annulla = true; }
//
// Lookups of the catalogue (Programmi) bind the code: a code with an
// apostrophe is looked up as it is. Database failures come out as Errore.
namespace SchedaAbbonamento {

// The card's controls: texts as typed, boxes as ticked.
struct Valori
{
    QString sigla;                // txtProgramma, the service code
    QString dataInizio;           // txtInizio, "Inizio fatturazione"
    QString dataFine;             // txtFine, "Fine fatturazione"
    QString note;                 // txtNoteAbbonamenti
    QString dataAvviamento;       // txtAvviamento, hidden: carried with the row
    std::array<QString, 12> mesi; // txtGen .. txtDic
    // The fee timing: exactly one ticked.
    bool anticipata = true;   // chkAnticipata, "Canone anticipato"
    bool posticipata = false; // chkPosticipata, "Canone posticipato"
    bool singoloMese = false; // chkSingoloMese, "Canone annuale"
    // The amounts: always opposite.
    bool importiManuali = false;   // chkImpManuale
    bool importiAutomatici = true; // chkImpAutomatico
    // txtProgramma enabled: the service of a stored row cannot be changed.
    bool siglaModificabile = true;
};

// The card for a new row: every field empty, each month "0", the fee in
// advance, amounts automatic, the service open.
Valori NuovaRiga();
// The card for an existing row: its fields (dates "dd/mm/yyyy", months as
// plain numbers "1", "1,5"), its boxes, the service locked.
Valori DaRiga(const RigheRubrica::Abbonamento &riga);

// The card prepared for the frame's operation (1 add, 2 modify) on the
// list's selected row (1-based, 0 or less none): valori for the card, riga
// the row it will write (0: a new row, added at the end on confirm).
// Modifying with no selected row, or a selection past the list, prepares a
// new row.
struct Preparazione
{
    Valori valori;
    int riga = 0;
};
Preparazione Prepara(const std::vector<RigheRubrica::Abbonamento> &righe, int nOperazione, int rigaSelezionata);

// The fee timing of the boxes (ModalitaFatturazione): 2 with "Canone
// annuale", else 1 with "Canone posticipato", else 0.
int ModalitaFatturazioneScelta(const Valori &v);

// The description shown beside the service code (etcLabel(49)): none (the
// label hidden) for an empty code or one not in the catalogue.
std::optional<QString> Descrizione(const QString &sigla,
                                   const std::shared_ptr<tqGestioneTabelle::Connessione> &connessione);

// What the window tells after a confirmation that goes on.
struct Avviso
{
    QString testo;
    int stile = 0;
    QString titolo;
};

struct Esito
{
    RigheRubrica::Abbonamento riga;
    std::optional<Avviso> avviso;
};

// The text of the warning on a row whose amounts change kind: "È stato
// modificato il valore di Importi Periodici da Automatico a Manuale!" (or
// the other way round).
QString AvvisoImportiPeriodici(bool eranoManuali, bool sonoManuali);

// OK on the card: esistente the row it was opened on, nullptr for a new row.
// In order:
//  - a code found in the catalogue only in another letter case: refused
//    without a word (std::nullopt);
//  - the fields' own checks, in the order code (required), start-up date,
//    start date, end date, January to December ("Data fine assistenza non
//    valido!", "Gennaio non può essere superiore a 9.999,00!"): refused with
//    RifiutoScheda (style 48, the window's caption titolo, the focus on the
//    field); an empty month, or one holding only "-", counts as 0;
//  - a code not in the catalogue: refused with "Sigla prestazione
//    inesistente!" (RifiutoScheda, as above, focus on txtProgramma).
// Otherwise the row: the fields, the months, the amounts' kind and the fee
// timing of the card, the service's description and amount from the
// catalogue; a changed row keeps its ID and its start-up state, a new one
// has ID 0 and is new (its start-up fee is offered at the save). A changed
// row whose amounts change kind comes with the warning (style 48, "Avvertenza
// importante"): it is written all the same.
std::optional<Esito> Conferma(const Valori &valori, const RigheRubrica::Abbonamento *esistente,
                              const std::shared_ptr<tqGestioneTabelle::Connessione> &connessione,
                              const QString &titolo);

// The confirmed row into the list: riga 0 appends it, else it replaces row
// riga (1-based). Returns the row written, the one the grid selects.
int Scrivi(std::vector<RigheRubrica::Abbonamento> &righe, int riga, const RigheRubrica::Abbonamento &abbonamento);

} // namespace SchedaAbbonamento
