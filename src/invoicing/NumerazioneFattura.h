#pragma once

#include "common/Currency.h"
#include "invoicing/StatoFattura.h"

#include <QDate>
#include <QString>

#include <memory>
#include <vector>

namespace tqGestioneTabelle {
class Connessione;
}

// Numbering of the invoice editor's documents and the set-up of a new
// document. A sequence is the set of FattureEmesse rows with one sign
// (SegnoMovimento), one series (Sezionale) and one calendar year of
// DataDocumento: numbers run within it, gaps are never filled. Every query
// here reads the company database and writes nothing; the functions take the
// company connection (mDittaInLinea::ConnessioneAzienda) and throw Errore
// when it cannot be read.
namespace NumerazioneFattura {

// One sequence: sign, series, calendar year.
struct Sequenza
{
    qint16 nSegno = 1;
    quint8 nSezionale = 0;
    int nAnno = 0;
};

// The highest number of the sequence; 0 when it has none.
qint32 NumeroMassimo(tqGestioneTabelle::Connessione &connessione, const Sequenza &sequenza);

// The number proposed for a new document: the highest number of the sequence
// plus 1, or 1 when the sequence has none. Also what a number found taken is
// moved to.
qint32 ProssimoNumero(tqGestioneTabelle::Connessione &connessione, const Sequenza &sequenza);

// True when a document of the sequence has that number.
bool NumeroOccupato(tqGestioneTabelle::Connessione &connessione, const Sequenza &sequenza, qint32 nNumero);

// The dates a document of that number may take within its sequence: not
// before the date of the nearest lower number, not after the date of the
// nearest higher one. An invalid date where there is no such neighbour.
struct LimitiData
{
    QDate dMinima;
    QDate dMassima;
};
LimitiData LimitiDataDocumento(tqGestioneTabelle::Connessione &connessione, const Sequenza &sequenza, qint32 nNumero);

// The withholding and other-withholding rates a document starts from: the
// company's (the company session's cache), 0 in the series 6 and above.
Currency AliquotaRitenutaIniziale(quint8 nSezionale);
Currency AliquotaAltraRitenutaIniziale(quint8 nSezionale);

// What the card of a new document shows once SchedaAzzera has run (the frame
// has emptied the other fields).
struct NuovaScheda
{
    QString cNumero;              // txtNumero: the proposal; "" when the numbering could not be read
    QString cData;                // txtData: today, "dd/mm/yyyy"
    QString cCliente;             // txtNominativo: "" or the pro-forma's customer code
    QString cImportoScontoCassa;  // txtImportoScontoCassa: "" or the pro-forma's cash discount
    Currency nImportoScontoCassa; // the same as an amount
    QString cRagioneSociale;      // etcLabel(11): the pro-forma customer's name
    bool lRagioneSocialeVisibile = false;
    bool lClienteAbilitato = true; // txtNominativo (false on a card made from a pro-forma)
    // The numbering query failed: its description (already reported).
    QString cErroreNumerazione;
    // Charges to load into the empty line grid (CaricaAddebiti of the
    // pro-forma's charges when lCaricaAddebitiProForma): the Ids found.
    bool lCaricaAddebitiProForma = false;
    std::vector<qint32> idAddebiti;
    // ImpostaVisibilitaTotali's flag: hide the contribution and withholding lines.
    bool lNascondiTotali = false;
    // The import hint of the self-invoices stays hidden for now.
    bool lMostraAvvisoImportazione = false;
};

// The SchedaAzzera of the editor, without widgets: resets the document state
// of `stato` for a new document (rates from the company, 0 in the series 6
// and above; lInserimento and lNuovoDocumento true; the rest cleared),
// empties the session value HtmlNote, proposes the next number of the
// window's sign and series in today's year (Orologio::Oggi) and today's date.
// When the session value IDProForma is above 0 it takes that pro-forma over:
// its customer (the box disabled) and cash discount, the customer's name,
// nClienteProForma and nIDProForma, resets IDProForma to 0 (the next new
// document is an ordinary one) and runs the customer check, which asks for
// the pro-forma's free charges. A numbering query that fails is reported
// ("Errore ..." style 16) and leaves the number empty.
NuovaScheda NuovoDocumento(StatoFattura &stato, const std::shared_ptr<tqGestioneTabelle::Connessione> &connessione);

} // namespace NumerazioneFattura
