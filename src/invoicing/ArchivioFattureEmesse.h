#pragma once

#include "invoicing/DocumentoFattura.h"
#include "invoicing/StatoFattura.h"

#include <QString>

#include <memory>
#include <vector>

namespace tqGestioneTabelle {
class Connessione;
}

// The store of the invoice editor's documents: an issued invoice or credit
// note with its lines in the charge queue, their management data, the VAT
// summary, the e-invoice header data and the supplementary references. Each
// change (save, delete) runs in one transaction on the company connection;
// the window collects the card into a DocumentoFattura and StatoFattura and
// shows what the store hands back. Questions and errors go through
// tqSistema::Messaggio with the window's caption as title.
namespace ArchivioFattureEmesse {

// Texts of the store's messages.
extern const QString MessaggioErrore;             // a save or delete that failed
extern const QString MessaggioDocumentoEliminato; // the document is no longer there

// How a save ended.
struct EsitoSalvataggio
{
    // The document was written and committed.
    bool lSalvato = false;
    // The card's document is closed to changes: nothing was written, no message.
    bool lBloccato = false;
    // The number stored, when another user took the card's number meanwhile
    // (the card shows it); the card's number otherwise.
    qint32 nNumeroDocumento = 0;
    // The collection at issue is to be offered now (a new document of the
    // ordinary series, first save).
    bool lIncassoDaOffrire = false;
};

// Saves the document on the card (the frame's card confirmation). The
// header, the lines in grid order, their management data, the VAT summary,
// the e-invoice header data and the references are written in one
// transaction; for a TD16 self-invoice (series 6 and 11) also the link to the
// received file, its VAT figures and the copy of the file into the folder of
// the received reverse-charge invoices. A new document whose number was taken
// meanwhile by another user is stored under the sequence's highest number
// plus one. lInserimentoChiuso: the card's line grid is closed to new rows
// (collections, e-invoice file): nothing is written.
//
// On success doc takes the stored Id, number, payment code and the queue Id
// of every line; stato.lNuovoDocumento becomes false and the source pro-forma
// is closed. On failure everything is rolled back, "Errore durante
// l'elaborazione dei dati!" is shown, and doc and stato are left as they were.
EsitoSalvataggio Salva(const std::shared_ptr<tqGestioneTabelle::Connessione> &db, DocumentoFattura &doc,
                       StatoFattura &stato, bool lInserimentoChiuso);

// How a load ended.
struct EsitoCaricamento
{
    // The document exists and was loaded.
    bool lCaricato = false;
    // It has collections / an e-invoice file (a rejected send does not count).
    bool lPresenzaIncassi = false;
    bool lPresenzaFE = false;
    // No line may be added and a save writes nothing (either of the above).
    bool lInserimentoChiuso = false;
    // The consent box chkModifica is shown (neither of the above).
    bool lModificaVisibile = false;
    // Caption of the link to the received invoice ("" hidden).
    QString cCollegamentoFattura;
    // The contribution and withholding labels are hidden: the document's
    // rates (the company's, 0 in series 6 and above, before the customer's
    // own withholding rate) and its stored amounts are all 0.
    bool lNascondiTotali = false;
};

// Loads the stored document of that Id into doc (the card) and sets the
// editor state that follows from it: series, rates of the customer, public
// administration, exemption of the document's year, the received file of a
// TD16 self-invoice (inside the folder of the received reverse-charge
// invoices only), flags of a stored document. A document deleted meanwhile
// by another user is refused with a message; doc and stato stay unchanged.
EsitoCaricamento Carica(const std::shared_ptr<tqGestioneTabelle::Connessione> &db, qint32 nID, DocumentoFattura &doc,
                        StatoFattura &stato);

// Deletes the stored document of that Id (the frame's delete). Refused while
// it has collections or an e-invoice file; asks for confirmation (only Yes
// deletes); for an invoice asks whether to keep its charges for a later
// invoice (a credit note's are always deleted). Returns true when the
// document was deleted, i.e. the frame's Annulla is the negation.
bool Elimina(const std::shared_ptr<tqGestioneTabelle::Connessione> &db, qint32 nID, const StatoFattura &stato);

// ---- E-invoice header data -------------------------------------------------

// The newest FattureElettroniche row of the document, current or rejected
// (negated Id); empty data when there is none.
DatiFatturaElettronicaDocumento CaricaDatiFatturaElettronica(const std::shared_ptr<tqGestioneTabelle::Connessione> &db,
                                                             qint32 nIDFatturaEmessa);
// Writes the data into the newest current row of the document (positive Id),
// adding one with an empty file name when there is none. No transaction of
// its own: the caller's covers it.
void SalvaDatiFatturaElettronica(tqGestioneTabelle::Connessione &db, qint32 nIDFatturaEmessa,
                                 const DatiFatturaElettronicaDocumento &dati);
// The stamp box was ticked or unticked: the amount becomes 2 or 0.
void ImpostaBolloAssolto(DatiFatturaElettronicaDocumento &dati, bool lAssolto);

// ---- Supplementary references ----------------------------------------------

// The grid label of a kind ("" for an unknown one).
QString DescrizioneTipoDato(int nTipo);
// The stored references of the document, by kind, number and record id.
std::vector<RiferimentoSupplementare> CaricaDatiSupplementari(const std::shared_ptr<tqGestioneTabelle::Connessione> &db,
                                                              qint32 nIDFatturaEmessa);
// Sorts references by kind, then by number compared as text ("10" before "9").
void OrdinaDatiSupplementari(std::vector<RiferimentoSupplementare> &riferimenti);
// Confirms the internal card: the reference replaces row nRiga (-1: appended),
// then the rows are sorted. An empty number is refused with "Numero Documento
// obbligatorio!" and nothing changes. Returns the row's index after the sort,
// -1 when refused.
int ConfermaRiferimento(std::vector<RiferimentoSupplementare> &riferimenti, int nRiga,
                        const RiferimentoSupplementare &riferimento, const QString &cTitolo);
// Deletes row nRiga after the user's Yes. True when removed.
bool EliminaRiferimento(std::vector<RiferimentoSupplementare> &riferimenti, int nRiga, const QString &cTitolo);

// ---- Helpers ---------------------------------------------------------------

// A file name read from the database that names a file inside one folder:
// not empty, no folder part, no "..", no control characters.
bool NomeFileSemplice(const QString &cNome);

} // namespace ArchivioFattureEmesse
