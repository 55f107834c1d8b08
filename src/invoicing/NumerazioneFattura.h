#pragma once

#include "common/Currency.h"
#include "invoicing/ControlliFattura.h"
#include "invoicing/DocumentoFattura.h"
#include "invoicing/SerieFattura.h"
#include "invoicing/StatoFattura.h"

#include <QDate>
#include <QString>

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

// A stored date as the database gives it back (a date, a date and time, or
// its ISO text, a time after it ignored); invalid when Null.
QDate DataLetta(const QVariant &v);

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

// What the card of a new document shows once SchedaAzzera has run, beyond the
// document's own values (the frame has emptied the other fields).
struct NuovaScheda
{
    // etcLabel(11): the name of the pro-forma's customer, shown; hidden otherwise.
    QString cRagioneSociale;
    bool lRagioneSocialeVisibile = false;
    // txtNominativo enabled (false on a card made from a pro-forma); txtNumero
    // and txtData are enabled, chkModifica unticked and hidden, the line and
    // references grids emptied and open to new rows, etcLabel(80) hidden.
    bool lClienteAbilitato = true;
    // The numbering query failed: its description (already reported); the
    // number stays empty.
    QString cErroreNumerazione;
    // ImpostaVisibilitaTotali's flag: hide the contribution and withholding lines.
    bool lNascondiTotali = false;
    // The import hint of the self-invoices stays hidden for now.
    bool lMostraAvvisoImportazione = false;
    // The customer check run for a pro-forma's customer: what it asks the
    // window to do (the pro-forma's free charges to load).
    ControlliFattura::EsitoControllo esitoCliente;
};

// The SchedaAzzera of the editor, without widgets: resets the document state
// of `stato` for a new document (rates from the company, 0 in the series 6
// and above; lInserimento and lNuovoDocumento true; the rest cleared),
// empties the session value HtmlNote, and sets `doc` to a new document of the
// window's sign and series: the next number of its sequence in today's year
// (Orologio::Oggi; 0, an empty box, when the numbering cannot be read, which
// is reported), today's date, chargeability 0. When the session value
// IDProForma is above 0 it takes that pro-forma over: its customer (the box
// disabled) and cash discount, the customer's name, nClienteProForma and
// nIDProForma; it resets IDProForma to 0 (the next new document is an
// ordinary one) and runs the customer check, which asks for the pro-forma's
// free charges.
NuovaScheda NuovoDocumento(DocumentoFattura &doc, StatoFattura &stato, tqGestioneTabelle::Connessione &connessione);

// The suffix printed after the numbers of the series (the company's Coda,
// Coda2 or Coda3, with "/TD16" ... for integration documents); "" when the
// company has no DatiStudio row.
QString CodaSerie(const SerieFattura &serie);

} // namespace NumerazioneFattura
