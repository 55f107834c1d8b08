#pragma once

#include "common/Currency.h"
#include "invoicing/DocumentoFattura.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tqGestioneTabelle {
class Connessione;
}

// The store of the pro-forma card: a pro-forma invoice (FattureProForma) with
// its VAT summary (FattureProFormaDettaglioIva) and, as its lines, the rows of
// the charge queue ImportiDaFatturare that it holds (IDFatturaProForma). The
// card collects what it shows into a ProForma, asks its questions and passes
// the answers in; the store never talks to the user. A refusal or a failure
// throws Errore with the text to show, and nothing is left written. Every
// value is a bound parameter; every change runs in one transaction on the
// connection given (the company's).
namespace ArchivioProForma {

using Db = std::shared_ptr<tqGestioneTabelle::Connessione>;

// Texts of the store.
extern const QString MessaggioErrore;            // a save or delete that failed (followed by its cause)
extern const QString MessaggioProFormaEliminata; // the pro-forma is no longer there
extern const QString MessaggioFatturata;         // "È già stato emesso il documento definitivo!"
extern const QString TitoloData;                 // "Data fattura": title of the date refusals
// The delete's question about the charges (Yes: all kept and freed; No: those
// not invoiced deleted; the box closed counts as Yes).
extern const QString DomandaConservaAddebiti;

// One line: a charge-queue row with the columns of the line grid, and the
// invoice it went into (0: not invoiced). An invoiced line is never
// rewritten, swept or removed by the card.
struct RigaProForma : RigaFattura
{
    qint32 nIDFatturaEmessa = 0;
};

// A pro-forma as the card holds it. The totals are those shown; righeIva are
// the VAT summary's rows without its totals row.
struct ProForma
{
    qint32 nID = 0; // 0: not stored yet
    qint32 nCodRubrica = 0;
    qint32 nNumeroDocumento = 0;
    QDate dDataDocumento;
    Currency nImportoScontoCassa;
    bool lPartitaChiusa = false; // invoiced
    TotaliDocumento totali;
    std::vector<RigaProForma> righe;
    std::vector<RigaIvaFattura> righeIva;
};

// ---- Loading -------------------------------------------------------------

// The lines of the customer: with nIDProForma 0 its free charges (neither in
// a pro-forma nor invoiced), each taking cSiglaIvaEsenzione when not empty;
// otherwise every line of that pro-forma, invoiced or not. In document order
// (OrdineRighe, InizioPeriodo, FinePeriodo, ID). A line's VAT code is its own
// trimmed, "22" when empty; its rate is that code's rate today (22 when
// unknown), never the stored one. A line of amount 0 is a text-only line:
// its amount and rate are shown empty (lAliquotaVuota, rate 0) and it takes
// no part in the totals; its codes are kept.
std::vector<RigaProForma> CaricaRighe(const Db &db, qint64 nCodRubrica, qint32 nIDProForma,
                                      const QString &cSiglaIvaEsenzione = QString());

// The free charges of the customer (how many), for the offer of the card.
int ContaAddebitiLiberi(const Db &db, qint64 nCodRubrica);

// The stored pro-forma with its stored totals, its lines and its stored VAT
// summary; nothing when there is no such row.
std::optional<ProForma> Carica(const Db &db, qint32 nID);

// The customer's data for the document (the customer step of the card):
// always from the company's withholding rate nAlqRAAzienda, never from what a
// customer chosen before left. 0 for a private customer; then, when that
// leaves 0, the customer's own rate. The exemption applies when its year is
// the document's year.
struct DatiCliente
{
    bool lTrovato = false;
    bool lPrivato = false;
    Currency nAlqRitAcconto; // the customer's own rate
    Currency nAliquotaRitenuta;
    QString cSiglaIvaEsenzione;
    QString cDescrizioneEsenzione;
};
DatiCliente LeggiCliente(const Db &db, qint64 nCodRubrica, int nAnnoDocumento, Currency nAlqRAAzienda);

// ---- Numbering and checks ------------------------------------------------

// Numbers run per calendar year of DataDocumento, from 1, in one series.

// The highest number of the year; 0 when it has none.
qint32 NumeroMassimo(const Db &db, int nAnno);
// The number proposed for a new pro-forma dated in that year (the year of
// the computer's date): the highest plus 1.
qint32 NumeroProposto(const Db &db, int nAnno);
bool NumeroOccupato(const Db &db, int nAnno, qint32 nNumero);

// Number and date of a new pro-forma (leaving the date, and before a save):
// a number taken in the date's year moves without a word to the year's
// highest plus 1 (nNumero, lNumeroSpostato); then a date before the date of
// the nearest lower number is refused with "Valore minimo consentito:
// dd/mm/yyyy", one after the nearest higher with "Valore massimo consentito:
// ..." (title TitoloData); a date equal to a neighbour's passes.
struct EsitoNumeroData
{
    qint32 nNumero = 0;
    bool lNumeroSpostato = false;
    QString cRifiuto; // "" when accepted
};
EsitoNumeroData ControllaNumeroData(const Db &db, qint32 nNumero, const QDate &dData);

// The question when the number is taken in the date's year (leaving the
// number): "La fattura n. 5 dell'anno 2024 è già stata elaborata!" and
// "Vuoi continuare?"; "" when it is free.
QString DomandaNumeroUsato(const Db &db, qint32 nNumero, const QDate &dData);

// The question before a save when the number is above 1 and the number before
// it does not exist in the date's year; "" otherwise.
QString DomandaSequenza(const Db &db, qint32 nNumero, const QDate &dData);

// ---- Save and delete -----------------------------------------------------

struct EsitoSalvataggio
{
    bool lSalvato = false;
    // Nothing was written: the pro-forma is invoiced (as loaded, or by now).
    bool lBloccato = false;
    // The number stored: the card's, or, when another user took it meanwhile,
    // the year's highest plus 1 (lNumeroSpostato); the card shows it.
    qint32 nNumeroDocumento = 0;
    bool lNumeroSpostato = false;
};

// Saves the pro-forma in one transaction: the header as given (Sezionale 0,
// CodiceIncasso ""), the lines in order with OrdineRighe 1..n (a new line
// dated now in DataSistema), the VAT summary rows given, and the lines no
// longer in pf deleted from the queue. A line whose charge is invoiced
// (checked inside the transaction) is neither rewritten nor deleted. A new
// pro-forma's number is checked again inside the transaction.
// lInserimentoChiuso (the card holds an invoiced pro-forma): nothing written.
// On success pf takes the stored Id, number and the queue Id of every new
// line. On failure everything is rolled back, pf is left as it was (its Ids
// still 0 where they were) and Errore is thrown: MessaggioProFormaEliminata,
// or MessaggioErrore followed by the cause.
EsitoSalvataggio Salva(const Db &db, ProForma &pf, bool lInserimentoChiuso = false);

// "Confermi l'eliminazione della fattura pro-forma" + CRLF + "<n> del
// <dd/mm/yyyy>?"; throws MessaggioProFormaEliminata when it is gone.
QString DomandaEliminazione(const Db &db, qint32 nID);

// Deletes the pro-forma in one transaction: with conservaAddebiti every
// charge is freed (IDFatturaProForma 0); without, the charges not invoiced
// are deleted and the invoiced ones freed. Its VAT summary goes with it.
// Throws Errore (MessaggioErrore and the cause) and deletes nothing on failure.
void Elimina(const Db &db, qint32 nID, bool conservaAddebiti);

// ---- Invoiced pro-formas -------------------------------------------------

// The invoices issued from the pro-forma, when it is marked invoiced: one
// line each "Fattura n. <n> del <dd/mm/yyyy> di Euro <amount>" (a credit note
// negative) ended by CRLF; "" when none.
QString ElencoFattureDaProForma(const Db &db, qint32 nID);

// Opening from the list: an invoiced pro-forma is refused with
// MessaggioFatturata, CRLF and its invoices; "" when it may be opened.
QString RifiutoApertura(const Db &db, qint32 nID);

// ---- Side pane -------------------------------------------------------------

// What the side note is built from.
struct StatoNota
{
    bool lElencoVisibile = false;               // the list of pro-formas is shown
    bool lInserimentoChiuso = false;            // the card's pro-forma is invoiced
    qint32 nIDRecord = 0;                       // the frame's current pro-forma (the list's row)
    std::optional<RigaFattura> rigaSelezionata; // the grid's selected line, when any
    qint64 nCodRubrica = 0;                     // the customer field (0: empty)
    QString cSiglaIvaEsenzione;                 // the customer's exemption for the document
    QString cDescrizioneEsenzione;
    Currency nAlqRAAzienda; // the company's withholding rate
};

// The HTML of the side note; every value read or given is escaped.
QString NotaHtml(const Db &db, const StatoNota &stato);

} // namespace ArchivioProForma
