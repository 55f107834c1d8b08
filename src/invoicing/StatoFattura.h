#pragma once

#include "common/Currency.h"
#include "invoicing/SerieFattura.h"

#include <QString>

#include <array>

// The state that the invoice editor's steps share while its window is open:
// one plain value, set by the window's handlers and read by the functions
// that number, check, total, save and print a document, so that tests can
// set it without a screen. Everything starts empty, false or 0 when the
// window loads.
struct StatoFattura
{
    // The series of the window (its own copy of the session values).
    SerieFattura serie;
    // Series of the series and of the document on the card.
    quint8 nSezionale = 0;
    // The card holds a new document not yet stored.
    bool lInserimento = false;
    // A new document whose collection at issue is still to be offered.
    bool lNuovoDocumento = false;
    // The lines were changed since the document was loaded or cleared.
    bool lRigheModificate = false;
    // The stored document has collections.
    bool lPresenzaIncassi = false;
    // The stored document has an e-invoice with a file.
    bool lPresenzaFE = false;
    // The list or a print card is shown, not an input card.
    bool lFuoriScheda = false;
    // The side-menu search box has the focus.
    bool lRicercaAttiva = false;
    // Creation mode of the next "CreaFE" command: 0, 1 or 2.
    quint8 nModoCreaFE = 0;
    // Full path of the received e-invoice a self-invoice integrates; "" none.
    QString cFileFatturaCollegata;
    // Customer code taken over from the source pro-forma; -1 none.
    qint32 nClienteProForma = -1;
    // Id of the pro-forma the document was started from; 0 none.
    qint32 nIDProForma = 0;
    // The document's customer is a public administration.
    bool lClientePA = false;
    // The customer's exemption VAT code and its description for the year of the document; "" otherwise.
    QString cSiglaIvaEsenzione;
    QString cDescrizioneEsenzione;
    // Withholding rate of the document and rate of the other withholding.
    Currency nAlqRitenuta;
    Currency nAlqAltraRitenuta;
    // Contribution rates (0 in series 6 and above).
    Currency nAlqCassa1;
    Currency nAlqCassa2;
    // VAT codes and rates applied to the contributions.
    QString cSiglaIvaCassa1;
    QString cSiglaIvaCassa2;
    Currency nAlqIvaCassa1;
    Currency nAlqIvaCassa2;
    // The payment reason proposed on the slip card, to tell whether the user changed it.
    QString cCausaleBollettino;
    // Taxable amount and tax per whole VAT rate (index 0 to 22) of the received
    // invoice imported into a TD16 self-invoice; all 0 when none was imported
    // into this card.
    std::array<Currency, 23> aImponibileRicevuto{};
    std::array<Currency, 23> aImpostaRicevuta{};
};

// Program-wide guard: an e-invoice creation started from the editor's keys
// is under way. Set by the editor, cleared when the editor starts and when
// the register of issued e-invoices closes.
namespace mFatturaImmediata {
bool CreazioneFEInCorso();
void ImpostaCreazioneFEInCorso(bool lValore);
} // namespace mFatturaImmediata
