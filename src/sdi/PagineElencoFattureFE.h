#pragma once

#include "common/Currency.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

// What the journal of e-invoice files shows and prints of one row and of its
// file, as pure functions of their inputs: the detail page with its VAT
// summary, the amounts of an invoice file, the key-command guide.
namespace PagineElencoFattureFE {

// A journal row (DiarioFlussiSDIDettagli with its package's TipoFlusso; 0
// when the package row is missing).
struct RigaDiario
{
    qint32 id = 0;
    QDateTime dataOraXml; // invalid: none
    QString nomeFileXml;
    QDate dataFattura; // invalid: none
    QString numeroFattura;
    QString nominativo;
    QString partitaIva;
    QString codiceFiscale;
    int tipoFlusso = 0;

    // Issued (a package towards SdI, TipoFlusso 1); anything else is received.
    bool Emessa() const { return tipoFlusso == 1; }
};

// The heading of the row's direction: "Documento EMESSO a:" or "Documento RICEVUTO da:".
QString IntestazioneDirezione(const RigaDiario &r);

// The date and time as the detail page shows them ("dd/mm/yyyy", followed by
// " hh:mm:ss" unless the time is midnight); "" for none.
QString TestoDataOra(const QDateTime &d);

// The VAT summary table of a document text ("" for a missing file: the
// header row only): one row per DatiRiepilogo, and a last row telling a
// reverse charge (">N6") with the supplier's country. Every value read from
// the file is escaped.
QString RiepilogoIvaHtml(const QString &cTestoXml);

// The detail page of a row: its data (escaped: they come from received
// files), the file's path, the heading of its direction, then the summary
// of cTestoXml.
QString PaginaDettaglio(const RigaDiario &r, const QString &cPercorso, const QString &cTestoXml);

// The amounts of an invoice: taxable, VAT and stamp duty. A simplified
// invoice sums its DatiBeniServizi (the VAT taken out of Importo by its rate
// when Imposta is 0) and has no stamp duty; any other sums its
// DatiRiepilogo and reads ImportoBollo. A value that is no number gives
// three zeros, as an empty text does.
struct Importi
{
    Currency imponibile;
    Currency iva;
    Currency bollo;
    bool operator==(const Importi &) const = default;
};
Importi ImportiFatturaXml(const QString &cTestoXml);

// The text of the key-command guide (five lines, each ended by CR LF).
QString TestoGuidaTasti();

// The HTML written as single-byte text for the page files: every character
// that Windows-1252 lacks becomes its character reference.
QByteArray PaginaWindows1252(const QString &cHtml);

} // namespace PagineElencoFattureFE
