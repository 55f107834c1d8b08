#pragma once

#include "common/Currency.h"

#include <QString>

// A money amount written out in words, as a postal payment slip prints it
// beside the figures: the whole part in words, "/" and the two cents digits,
// all run together (1234,50 is MILLEDUECENTOTRENTAQUATTRO/50). Word tables
// for Italian (1), English (2), French (3) and German (4). No state: each call
// works only on its arguments. Amounts are read in the Italian form ("1.234,50",
// "1234,5") whatever the machine's locale.
namespace CifraLettere {

// The words of a whole value from 0 to 999.999.999.999 in language nLingua,
// in the tables' mixed case (2021 in Italian: DueMilaVentUno). Returns 0; 1
// for a value above the limit or below zero (cLettere: the language's
// "value not calculable" text) or for a language outside 1-4 (cLettere:
// "Error"). A value with decimals is taken by its whole part.
int NumeroInLettere(Currency nValore, QString &cLettere, qint32 nLingua);

// The amount typed in the Italian form, in words with "/" and the cents, in
// proper case (Milleduecentotrentaquattro/50), and in figures "#,##0.00"
// (1.234,50). Amounts with more than two decimals are first rounded to cents,
// half away from zero, so that words and cents agree (0,999 is Uno/00).
// Returns 0; 1 with "Error" in both outputs for a null, empty, unreadable or
// negative amount, a whole part above the limit or a language outside 1-4.
int ImportoInCifreELettere(const QString &cImporto, QString &cImportoFormattato, QString &cLettere, qint32 nLingua);

// The amount in Italian words, upper case (MILLEDUECENTOTRENTAQUATTRO/50);
// "ERRORE" when it cannot be written.
QString ImportoInLettere(const QString &cImporto);

} // namespace CifraLettere
