#pragma once

#include "common/Currency.h"

#include <QString>

// Daily receipts: one day's takings of one cash register, per VAT rate, with
// returns and cancellations, in the usual form ("<Formato>COR10", blocks
// "Riepilogo") or the DatiDC form (blocks "DettaglioDocCom"). Read from a
// single document or a zip of them and rendered as HTML tables for the
// viewer: one table per document, and for a zip the grand totals and the
// breakdown by VAT rate.
//
// A block whose tax, returns, cancellations or rate (unless apportioned) is
// present but not a number is not read: its table shows a message row in its
// place, and it adds nothing to any total or breakdown.
namespace Corrispettivi {

// The HTML of every document of the zip, sorted by path, with the totals, the
// breakdown by rate and the footer; "" when the zip's first entry is no daily
// receipts (then it is a bulk download of invoices). Errore when the zip
// cannot be unpacked.
QString LeggiZipCorrispettivi(const QString &cFileZip);

// The table of one document; closed with "</tbody></table>" only with
// lChiudiTabella. nRiga 1 or more starts the first cell with "Riga n.".
QString CorrispettiviHtml(const QString &cXml, bool lChiudiTabella, int nRiga);

// The rows of the breakdown by VAT rate of every document of the zip (the zip
// is unpacked again); "" when its first entry is no daily receipts. Rates
// from 0 to 26 have a row each, the apportioned blocks one together ("Corrispettivo
// da ventilare"), and a rate above 26 not apportioned one of its own; only
// rows whose taxable sum is above 0 are written.
QString RiepilogoAliquoteHtml(const QString &cFileZip);

// A total of one document by kind: 1 net taxable, 2 tax, 3 net + tax (usual
// form; DatiDC: the amount), 4 returns, 5 cancellations, 6 amount; another
// kind gives 0.
Currency TotaleCorrispettivi(const QString &cXml, int nTipo);

// An empty cell over nColspan columns.
QString CellaVuotaHtml(int nColspan);

// True when the file (.xml or .p7m) holds daily receipts; false for a missing file.
bool FileCorrispettivi(const QString &cPercorso);

} // namespace Corrispettivi
