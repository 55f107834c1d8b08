#pragma once

#include "customers/ScritturaAddebiti.h"
#include "invoicing/DocumentoFattura.h"
#include "invoicing/StatoFattura.h"

#include <QString>
#include <QVariantList>

#include <memory>
#include <vector>

namespace tqGestioneTabelle {
class Connessione;
}

// The store of the invoice editor's documents: an issued invoice or credit
// note with its lines in the charge queue, their management data, the VAT
// summary, the e-invoice header data and the supplementary references. Each
// change (save, delete) runs in one transaction on the company connection;
// the window collects the card into a DocumentoFattura and StatoFattura,
// asks its questions before a write and passes the answers in. The store
// never talks to the user: a refusal or a failure throws Errore with the text
// the window shows (its own rule's text; "Errore durante l'elaborazione dei
// dati!" and, on the next line, its cause for a failure of the database or
// of the file system that no rule names), and nothing is left written.
namespace ArchivioFattureEmesse {

// Texts of the store's refusals and failures.
extern const QString MessaggioErrore;             // a save or delete that failed
extern const QString MessaggioDocumentoEliminato; // the document is no longer there
extern const QString MessaggioIncassi;            // a delete refused: collections recorded
extern const QString MessaggioFileFE;             // a delete refused: e-invoice file %1 made
extern const QString MessaggioRigaNonTrovata;     // a line %1 no longer among the charges
extern const QString MessaggioNomeFile;           // the received file's name %1 not a plain name
// The delete's question about the charges of an invoice (Yes, or the box
// closed: kept; No: deleted).
extern const QString DomandaConservaAddebiti;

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
// is closed in the same transaction. On failure everything is rolled back,
// doc and stato are left as they were and Errore is thrown: the document
// deleted meanwhile (MessaggioDocumentoEliminato), a line's charge gone
// (MessaggioRigaNonTrovata), the received file's name not a plain name
// (MessaggioNomeFile) or its copy refused (why, as the copy tells it);
// MessaggioErrore for any other failure.
EsitoSalvataggio Salva(const std::shared_ptr<tqGestioneTabelle::Connessione> &db, DocumentoFattura &doc,
                       StatoFattura &stato, bool lInserimentoChiuso);

// How a load ended.
struct EsitoCaricamento
{
    // The document was loaded (always, when Carica returns).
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
// by another user throws Errore MessaggioDocumentoEliminato; doc and stato
// stay unchanged.
EsitoCaricamento Carica(const std::shared_ptr<tqGestioneTabelle::Connessione> &db, qint32 nID, DocumentoFattura &doc,
                        StatoFattura &stato);

// The charge-queue row a document's line writes through ScritturaAddebiti:
// the line's queue Id, the customer, service, VAT code, account, text,
// amount, rate, quantity flag, quantity, unit price, kind and nOrdine
// (OrdineRighe); its document link is the caller's.
ImportoDaFatturare RigaCoda(qint64 nCodRubrica, const RigaFattura &r, int nOrdine);

// The delete of a stored document, as the window runs it: RifiutoEliminazione
// (shown, nothing deleted, when not empty), then DomandaEliminazione asked
// (only Yes deletes), then for an invoice DomandaConservaAddebiti, then
// Elimina with the answer.

// Why the document cannot be deleted: its collections (MessaggioIncassi) or
// its e-invoice file (MessaggioFileFE); "" when it can.
QString RifiutoEliminazione(const std::shared_ptr<tqGestioneTabelle::Connessione> &db, qint32 nID);
// "Confermi l'eliminazione del documento\n<number> del <date>?"; throws
// Errore MessaggioDocumentoEliminato when the document is gone.
QString DomandaEliminazione(const std::shared_ptr<tqGestioneTabelle::Connessione> &db, qint32 nID);
// Deletes the stored document of that Id in one transaction, its charges
// kept for a later invoice (conservaAddebiti; never a credit note's) or
// deleted with it; a TD16
// self-invoice's copy of the received file goes after the commit. The
// refusals are checked again inside the transaction (another user may have
// recorded a collection, made the e-invoice or deleted the document since
// the questions) and throw Errore with their text; MessaggioErrore for any
// other failure. Nothing is deleted when it throws.
void Elimina(const std::shared_ptr<tqGestioneTabelle::Connessione> &db, qint32 nID, const StatoFattura &stato,
             bool conservaAddebiti);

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
// The reference with its texts (number, item, job or agreement code, CUP,
// CIG) trimmed, as the card keeps and the save stores them: a blank typed
// before or after a code never reaches the e-invoice.
RiferimentoSupplementare RiferimentoRifilato(const RiferimentoSupplementare &riferimento);
// Why the internal card's reference cannot be confirmed: "Numero Documento
// obbligatorio!" without a number (blanks alone are none); "" when it can.
QString RifiutoRiferimento(const RiferimentoSupplementare &riferimento);
// Confirms the internal card: the reference, trimmed, replaces row nRiga (-1:
// appended), then the rows are sorted. Returns the row's index after the sort. A
// reference RifiutoRiferimento refuses throws Errore with its text and
// changes nothing.
int ConfermaRiferimento(std::vector<RiferimentoSupplementare> &riferimenti, int nRiga,
                        const RiferimentoSupplementare &riferimento);
// "Confermi l'eliminazione del dato\n<kind> - <date>?", asked before
// EliminaRiferimento.
QString DomandaEliminazioneRiferimento(const RiferimentoSupplementare &riferimento);
// Removes row nRiga. True when there was one.
bool EliminaRiferimento(std::vector<RiferimentoSupplementare> &riferimenti, int nRiga);

// ---- Helpers ---------------------------------------------------------------

// A file name read from the database that names a file inside one folder:
// not empty, no folder part, no "..", no control characters.
bool NomeFileSemplice(const QString &cNome);

} // namespace ArchivioFattureEmesse
