#pragma once

// What the connection (Connessione.cpp) and the value conversion
// (ConversioneValori.cpp) share. Internal to the data layer: callers include
// Connessione.h.

#include "common/Errore.h"

#include <QString>
#include <QVariant>

struct sqlite3;

namespace tqGestioneTabelle::ConnessioneInterna {

// The Errore for a failure of SQLite on db (null: only the result code is
// known), its cause in Italian: constraint failures become RigaRifiutata with
// the original engine's words, the rest ErroreDatabase. origine: the
// statement or the procedure.
Errore ErroreDa(sqlite3 *db, int codice, const QString &origine);

// The date (QDate) or date and time (QDateTime) of a stored text
// "yyyy-mm-dd" or "yyyy-mm-dd hh:mm[:ss]" ('T' allowed in place of the
// blank); null when the text is not one.
QVariant DataIso(const QString &testo);

} // namespace tqGestioneTabelle::ConnessioneInterna
