#pragma once

#include "common/Currency.h"

#include <QString>

// The money steps of the invoice editor's computations. Two conversions
// recur and are kept apart on purpose:
// - InMoneta: a floating-point intermediate taken to money, four decimals,
//   ties to even (as the money type of the original platform converts a
//   double);
// - Arrotondato: two decimals, half away from zero (tqSistema::Arrotonda).
namespace CalcoliFattura {

// A floating-point value to money: rounded to four decimals, ties to even.
Currency InMoneta(double valore);

// Money rounded to two decimals, half away from zero.
Currency Arrotondato(Currency valore);
// A floating-point value rounded to two decimals, half away from zero, as
// Arrotonda rounds a double.
Currency Arrotondato(double valore);

// a × b / 100 as the editor forms it: a and b multiplied as money, the
// product taken as floating point and divided by 100. The caller converts the
// result (InMoneta or Arrotondato).
double PerCento(Currency a, Currency b);

// VAT of a row of the summary: rounded (taxable × rate / 100).
Currency IvaRiga(Currency imponibile, Currency aliquota);

// "#,##0.00 " (one trailing blank): the amounts of the summary and of the labels.
QString TestoImporto(Currency valore);
// "#,##0.00": the amount due and the amounts of the totals row.
QString TestoTotale(Currency valore);

} // namespace CalcoliFattura
