#pragma once

#include "common/TipiCampo.h"

#include <QString>
#include <QVariant>

#include <string>

struct sqlite3_stmt;

namespace tqGestioneTabelle {

// Program value <-> stored value. Storage follows the declared types of
// TipiCampo: Currency as int64 ten-thousandths, Boolean 0/1, dates as ISO text.
namespace ConversioneValori {
// The program value of a stored value of a column of the given type
// (Sconosciuto: the value as SQLite gives it).
QVariant DaArchivio(sqlite3_stmt *st, int colonna, TipiCampo::Tipo tipo);
// The value to store for a program value assigned to a column: converted to
// the column's type, checked against its size or range. Throws Errore as the
// original engine refused (type mismatch 13, overflow 6, field too small 3163).
QVariant PerColonna(const QVariant &valore, TipiCampo::Tipo tipo, int dimensione, const QString &nomeCampo);
// Binds a program value as a statement parameter (1-based index). A value
// that SQLite refuses raises Errore (over its length limit: 3163, the field
// too small) and leaves the statement with no values bound, so that nothing
// is written in its place. deposito: a buffer of the caller's for this
// parameter, left untouched until the statement has run and its values are
// cleared; a text is then bound from there without a copy.
void Lega(sqlite3_stmt *st, int indice, const QVariant &valore, std::string *deposito = nullptr);
} // namespace ConversioneValori

} // namespace tqGestioneTabelle
