#pragma once

#include "collections/CalcoloSaldaconto.h"
#include "common/Currency.h"
#include "framework/DefinizioneDato.h"

class cDato;

// The field set-ups the collections folder offers for its own tables: the
// fields of a collection (Incassi, and the item's state of its document) as
// every collection window declares them, each given the window's own
// descriptor number, and the amount's range set on its descriptor. The
// account's lookup and description are CampiPrestazioni::DecodificaConto's.
namespace CampiIncassi {

// The largest amount the field takes: ten characters, two of them decimals.
inline const Currency ImportoMassimo = Currency::daUnita(99999999);

// "Data incasso" (txtData): a date, required.
constexpr DefinizioneDato Data(quint8 n)
{
    return {.n = n,
            .controllo = "txtData",
            .etichetta = "Data incasso",
            .tipoInput = cDato::InputData,
            .obbligatorio = true};
}

// "Tipo incasso" (cmbTipo): the list of the types.
constexpr DefinizioneDato Tipo(quint8 n)
{
    return {.n = n, .controllo = "cmbTipo", .etichetta = "Tipo incasso"};
}

// "Note" (txtNote).
constexpr DefinizioneDato Note(quint8 n)
{
    return {.n = n, .controllo = "txtNote", .etichetta = "Note"};
}

// "Conto incasso" (txtConto): up to 6 digits without blanks, checked when left.
constexpr DefinizioneDato Conto(quint8 n)
{
    return {.n = n,
            .controllo = "txtConto",
            .etichetta = "Conto incasso",
            .tipoInput = cDato::InputCifre,
            .lunghezza = 6,
            .senzaSpazi = true,
            .controllaAllUscita = true};
}

// "Importo" (txtImporto): a number of up to 10 characters with 2 decimals,
// checked when left.
constexpr DefinizioneDato Importo(quint8 n)
{
    return {.n = n,
            .controllo = "txtImporto",
            .etichetta = "Importo",
            .tipoInput = cDato::InputDecimale,
            .lunghezza = 10,
            .decimali = 2,
            .controllaAllUscita = true};
}

// "Partita chiusa" (chkPartita): the document's item closed, as the user ticks it.
constexpr DefinizioneDato Partita(quint8 n)
{
    return {.n = n, .controllo = "chkPartita", .etichetta = "Partita chiusa"};
}

// Sets the range on the amount's descriptor.
void ImpostaLimiti(cDato &importo, const CalcoloSaldaconto::Limiti &limiti);

} // namespace CampiIncassi
