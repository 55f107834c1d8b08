#pragma once

#include "common/Currency.h"
#include "invoicing/ScritturaIncassi.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

#include <vector>

// One open document of the customer statement, as its list shows it. Every
// amount is held to the cent, as the list shows it: the window computes on
// these values and never reads them back from the texts it shows.
struct RigaSaldaconto
{
    qint32 id = 0; // FattureEmesse.ID
    QDate dataDocumento;
    qint32 numeroDocumento = 0;
    Currency importo;     // signed: a credit note is below 0
    Currency incassato;   // what was collected before
    Currency daIncassare; // what this save collects; 0 while not ticked
    bool spuntata = false;

    Currency Residuo() const { return importo - incassato; }
    // A row is a credit note when its amount is below 0; an amount of 0 is an invoice.
    bool NotaDiCredito() const { return importo < Currency(); }
    // The room left for more: the residual less what is already taken.
    Currency Spazio() const { return importo - incassato - daIncassare; }
    // This save collects the whole residual, so it closes the document.
    bool Chiude() const { return daIncassare == Residuo(); }
};

// The statement's computations over its rows, pure: a tick, an amount spread
// over the rows, the amount's limits and the note of a collection; the range
// of one collection's amount by its document's sign, for every collection window.
namespace CalcoloSaldaconto {

// The limits of the amount: the open credit notes' residuals (0 or below)
// up to the open invoices' residuals.
struct Limiti
{
    Currency minimo;
    Currency massimo;
};
Limiti LimitiImporto(const std::vector<RigaSaldaconto> &righe);

// The range of one collection's amount. A collection carries its
// document's sign: the amount of a credit note (importoDocumento below 0)
// runs from -ampiezza up to 0, any other's (an invoice, a document of 0)
// from 0 up to ampiezza; without ampiezza, up to the document's whole amount.
Limiti LimitiIncasso(Currency importoDocumento, std::optional<Currency> ampiezza = std::nullopt);

// After the user ticked or unticked a row: every ticked row takes its whole
// residual, every other row 0. Returns the new amount, their sum.
Currency Ricalcola(std::vector<RigaSaldaconto> &righe);

// Spreads the amount over the rows: more money fills the oldest documents,
// the ticked ones first; less money is taken back from the newest, the
// partly taken row first. Credit notes are never drawn in nor reduced. A
// row's tick follows its amount, but a row whose document amount is 0 keeps
// its tick. Applied twice to the same amount it changes nothing the second time.
void Distribuisci(std::vector<RigaSaldaconto> &righe, Currency importo);

bool QualcunaSpuntata(const std::vector<RigaSaldaconto> &righe);
// The sum of what the rows collect.
Currency TotaleDaIncassare(const std::vector<RigaSaldaconto> &righe);

// The balance of one document as the collection windows show it, and the
// rule of an amount beyond it.
struct SaldoDocumento
{
    Currency incassato; // its collections but the one being changed
    Currency saldo;     // its signed amount less incassato
    // The amount goes beyond the balance: an invoice's above it, a credit
    // note's below it; a document of 0 never.
    bool eccedente = false;
};
// importoDocumento with its sign; idEscluso the collection being changed (0:
// a new one, none left out); importo the amount typed for it.
SaldoDocumento Saldo(Currency importoDocumento, const QList<Incasso> &incassi, qint32 idEscluso, Currency importo);

// The note of the collection of a row: "Incasso fatt. n. " (or "Saldo nota
// di credito n. "), the number, " del ", the date dd/mm/yyyy and the type's phrase.
QString Nota(const RigaSaldaconto &riga, int tipoIncasso);

} // namespace CalcoloSaldaconto
