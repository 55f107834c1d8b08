#pragma once

#include <QString>

struct sqlite3;

// Functions of the program's SQL that SQLite lacks, registered on every
// connection:
//   UCASE(x), LCASE(x)  upper / lower case of every letter (accented ones too;
//                       SQLite's upper() folds ASCII only)
//   NORMALIZZA(x)       x without accents and in capitals, for comparisons that
//                       must ignore both ("Città" = "CITTA")
namespace FunzioniSql {

void Registra(sqlite3 *db);

// What NORMALIZZA computes.
QString Normalizza(const QString &testo);

} // namespace FunzioniSql
