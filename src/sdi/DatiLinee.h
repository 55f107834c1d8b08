#pragma once

#include "common/Currency.h"

#include <QString>

#include <vector>

// What the invoice lines of an e-invoice need, gathered with the record: the
// values of every line as read and decided at gathering time (quantity 0
// already turned into 1, the nature and the exemption reference looked up,
// the total computed), so that writing them reads nothing else. The cuts to
// the schema's lengths belong to the writer.
namespace mFatturaElettronica {

// One management datum of a line (AltriDatiGestionali).
struct AltroDatoGestionale
{
    QString TipoDato;         // as stored (the writer keeps its first 10 characters)
    QString RiferimentoTesto; // as stored (the writer keeps its first 60 characters)
    Currency RiferimentoNumero;
    QString RiferimentoData; // dd/mm/yyyy, "" when none
};

// One line of the document (DettaglioLinee), in the document's order.
struct LineaFE
{
    qint32 NumeroLinea = 0;
    bool lDescrittiva = false; // a row without an amount: no prices, no VAT detail
    QString Descrizione;       // the row's text ("." when empty); the writer keeps its first 900 characters
    Currency Quantita;
    Currency PrezzoUnitario;
    Currency PrezzoTotale;
    Currency AliquotaIva;
    QString Natura;      // "" when none
    QString CodSiglaIva; // the VAT code whose rate and nature the line carries, trimmed (named by the checks)
    // A service (TipoAddebito 0) with an amount, in a document that carries
    // DatiRitenuta: it enters the withholding's base ("SI").
    bool lRitenuta = false;
    // A descriptive line without a VAT code in a document without priced
    // lines: no rate or nature of its own nor one to take (refused by the checks).
    bool lSenzaSigla = false;
    QString AswTipoEsenzione;    // the code's exemption reference, "" when none
    QString RiferimentoAswLinea; // its text "<descrizione> #<codice>#", "" when unknown
    // The "AswCodIVA" datum (priced lines with a reference) first, then the stored ones.
    std::vector<AltroDatoGestionale> AltriDati;
};

struct DatiLinee
{
    std::vector<LineaFE> Righe;

    // The producing software as the auxiliary line names it ("AswSwHouse");
    // the auxiliary line takes its rate, nature and number from the last line.
    QString SoftwareHouse;
};

} // namespace mFatturaElettronica
