#pragma once

#include "common/Currency.h"

#include <QString>
#include <QVariant>

// Small text procedures used all over the program: search keys, fixed-width
// alignment, codes, digit tests, amounts typed as text, file look-ups, the
// check of an EU VAT number and the condition of the delegations in force.
// None keeps state.
namespace tqGestioneStringhe {

// The text in lower case: ASCII letters lowered directly (the column and
// table names the data layer compares), anything else as QString::toLower.
QString Minuscolo(const QString &testo);

// The text upper-cased and trimmed, keeping only "A" to "Z", "0" to "9" and,
// when lTogliSpazi is false, the blank: the key by which names and codes are
// compared in searches ("Città" gives "CITT").
QString NormalizzaTesto(const QString &cTesto, bool lTogliSpazi);

// nLunghezza fill characters followed by the text, cut to its last nLunghezza
// characters. Only the first character of cRiempimento counts (a blank when it is empty).
QString AllineaADestra(const QString &cTesto, int nLunghezza, const QString &cRiempimento);

// The value as text followed by nLunghezza fill characters, cut to its first
// nLunghezza characters. The value is turned into text first (Null gives "")
// and the caller's variable keeps that text.
QString AllineaASinistra(QVariant &vValore, int nLunghezza, const QString &cRiempimento);

// The code upper-cased and trimmed (written back into cCodice too); a code of
// digits only comes back right-aligned with blanks in nLunghezza (its last
// digits when longer). "" for an empty code.
QString AllineaCodice(QString &cCodice, int nLunghezza);

// True when every character is a digit "0" to "9"; true for "".
bool SoloCifre(const QString &cTesto);

// The number the quante digits "0" to "9" at da make ("2024-03-15", 5, 2
// gives 3); -1 when another character stands there. The text must hold them.
int Cifre(QStringView testo, qsizetype da, qsizetype quante);

// The number the leading digits of the trimmed text make ("2024 ", "2024a"
// give 2024), 0 when there are none; at most a little above 100000 (a year
// or a short code is what it reads).
int CifreIniziali(const QString &cTesto);

// The amount written in the Italian form ("1.234,50", "-12,5"); 0 when the
// text is not a number.
Currency ConvertiImporto(const QString &cTesto);

// Attribute bits of CercaFile.
constexpr int AttributoNormale = 0;
constexpr int AttributoNascosto = 2;
constexpr int AttributoCartella = 16;

// The name (without folder) of the first file that matches the pattern, the
// way the directory search of the system answers: the last component of the
// pattern may hold the wildcards "*" and "?" (matched without regard to case);
// with AttributoCartella folders match too; names beginning with "." are
// listed only with AttributoNascosto. A pattern ending in "/" lists the
// folder: with AttributoCartella it gives "." when the folder exists, so that
// CercaFile(folder + "/", 16) tests that a folder exists. "" when nothing
// matches or the search fails; it never throws.
QString CercaFile(const QString &cPercorso, int nAttributi = AttributoNormale);

// "" when the VAT number (without its two-letter country prefix) fits the
// shape of the country, else the message that tells what is wrong. With
// lContaPrefisso the lengths and positions reported count the prefix.
QString VerificaPartitaIvaUE(const QString &cCodiceStato, const QString &cPartitaIva, bool lContaPrefisso);

// SQL condition (SQLite, dates stored as "yyyy-mm-dd") that keeps the
// delegations in force today: a start date not after today and an expiry not
// before today. A delegation without either date is not in force.
QString CondizioneDelegaValida();

// The value as the program writes it as text: Null gives "", numbers with the
// decimal comma and no thousands separator, dates "dd/mm/yyyy" (with the time
// when it is not midnight), Booleans "True" and "False".
QString TestoDaValore(const QVariant &vValore);

} // namespace tqGestioneStringhe
