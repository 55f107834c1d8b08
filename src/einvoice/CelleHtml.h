#pragma once

#include "common/Currency.h"

#include <QString>

// Cells of the HTML tables of the readers of outside files (bulk-download
// list, daily receipts): the cell of the viewer's tables, with its value
// escaped unless the caller passes markup of its own on purpose.
namespace CelleHtml {

enum Allineamento : quint8 { Sinistra = 1, Centro = 2, Destra = 3 };
enum Formato : quint8 { Nessuno = 0, Importo = 1, Data = 2, Percentuale = 3 };

// "<TD align=... colspan=... >" + the formatted value + "&nbsp;</TD>": an
// amount shown "#,##0.00" (a "." read as the decimal comma), a date
// "dd/mm/yyyy", a percentage with "," and "%"; a value the format cannot read
// stays as it is. The value is escaped; with lMarkup it is put as given.
QString Cella(const QString &cValore, int nColspan, quint8 nAllineamento, quint8 nFormato, bool lMarkup = false);

// An empty cell over nColspan columns, left-aligned.
QString CellaVuota(int nColspan);

// Money as the text that the amount conversion reads back: the decimal comma,
// no thousands separator, no trailing zeros ("1270", "1270,5", "-3,25").
QString TestoImporto(Currency c);

// A right-aligned amount cell of one column.
QString CellaImporto(Currency c);

} // namespace CelleHtml
