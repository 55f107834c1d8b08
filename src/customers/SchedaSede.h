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

// The branches' inner card of the customer card (corScheda 1, tab "Sedi"):
// its values to a branch row and back, the postal-address mark over the
// list, and the country check on OK. The card moves values only; the rows
// live in the card's list (RigheRubrica::Liste::sedi), shown by
// GriglieRubrica.
//
// The card uses them so:
//
//     // preparing (new row, or modify with no row selected):
//     m_valoriSede = SchedaSede::Valori{};                    // index 0, all empty
//     // preparing an existing row r (1-based):
//     m_valoriSede = SchedaSede::DaRiga(m_liste.sedi[r - 1], cmbTipoSede->currentIndex());
//     // OK:
//     const auto esito = SchedaSede::VerificaNazione(tabelle, valori.nazione);
//     ... etcLabel(100) from esito; Annulla = !esito.accettata ...
//     r = SchedaSede::Conferma(m_liste.sedi, valori, lNuovaRigaInterna, nRigaSedi);
//     GriglieRubrica::Mostra(*grdInput1, m_liste.sedi);      // then select row r
//     // after a delete (whatever the answer):
//     SchedaSede::MarcaRecapito(m_liste.sedi);
namespace SchedaSede {

// An entry of the combo cmbTipoSede: its list index is its position here.
struct TipoSede
{
    int codice; // TipoSede; 255 no kind
    const char *testo;
};
inline constexpr std::array<TipoSede, 7> TipiSede = {{
    {255, ""},
    {0, "Sede legale"},
    {1, "Domicilio fiscale"},
    {2, "Sede amministrativa"},
    {3, "Sede operativa"},
    {4, "Stabile Organizzazione in Italia"},
    {9, "Altra sede"},
}};

// The combo's list index of a kind code; none for a code not in the combo.
std::optional<int> IndiceTipo(int codice);
// The kind code of a list index; 255 for an index out of the combo.
int CodiceTipo(int indice);

// The card's values: the combo's list index, the fields as typed, the
// "Recapito postale" box. Default: a new row (index 0, code 255, all empty,
// box cleared).
struct Valori
{
    int indiceTipo = 0;                                                // cmbTipoSede
    QString indirizzo, cap, comune, provincia, telefono, fax, nazione; // txtIndirizzo ... txtFax, txtNazione
    bool recapito = false;                                             // chkRecapito
};

// The card prepared on an existing row: the combo from the row's kind code
// (a code the combo does not have leaves it at indiceAttuale), the fields
// from the row, the box checked when the row is the postal address.
Valori DaRiga(const RigheRubrica::Sede &riga, int indiceAttuale);

// The row the card's values make; its postal mark is the box as it is
// (Conferma applies the list's rule).
RigheRubrica::Sede InRiga(const Valori &valori);

// Writes the confirmed card into the list and returns the 1-based row
// written: a new row (nuovaRiga) at the end, else row riga (1-based, which
// must exist) replaced. The postal mark: a checked box moves the mark from
// every other row to this one; a cleared box marks this row only when it is
// the list's only row, and leaves the other rows as they are.
int Conferma(std::vector<RigheRubrica::Sede> &sedi, const Valori &valori, bool nuovaRiga, int riga);

// After a row is deleted (or a delete is asked with no row selected or
// answered No): when rows remain and none is the postal address, row 1
// becomes it.
void MarcaRecapito(std::vector<RigheRubrica::Sede> &sedi);

// The row as the delete question names it: the kind column's text, " - ",
// the address column's text, trimmed.
QString DescrizioneRiga(const RigheRubrica::Sede &riga);

// ---- The country (Nazioni of the tables database) ---------------------------------

// A country of the table: its code as stored and its description.
struct Nazione
{
    QString sigla, descrizione;
};

// The country whose Sigla is codice (the table compares without regard to
// case; the first row found), none when there is none or no connection.
// The code is a bound value. Throws Errore when the table cannot be read.
std::optional<Nazione> CercaNazione(const std::shared_ptr<tqGestioneTabelle::Connessione> &tabelle,
                                    const QString &codice);

// The country check on OK, and what the description label (etcLabel(100))
// then shows.
struct EsitoNazione
{
    bool accettata = true;          // the card may close; no message box either way
    bool etichettaVisibile = false; // hidden for an empty country
    QString etichetta;              // the country's description, or the "inesistente" text
    bool inesistente = false;       // the label on the light red of a code not found
};

// An empty country passes (label hidden). A code passes only when the table
// has it exactly as typed: another letter case ("de" for "DE") or no row is
// refused, and the label reads "**** " + etichettaCampo + " inesistente!
// ****". Throws Errore when the table cannot be read (the card stays open and
// shows it).
EsitoNazione VerificaNazione(const std::shared_ptr<tqGestioneTabelle::Connessione> &tabelle, const QString &nazione,
                             const QString &etichettaCampo = QStringLiteral("Sigla Nazione"));

} // namespace SchedaSede
