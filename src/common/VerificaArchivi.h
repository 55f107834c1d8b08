#pragma once

#include <QString>

struct sqlite3;

// Checks of a database file before it is trusted, and the way back to its
// automatic copy. A database file of the data folder is new only when it is
// missing: an existing file that is empty, that SQLite reads as a database
// without any page (a file cut to a few bytes), that SQLite does not
// recognise or finds damaged is damaged, and is never built into or copied
// over the last good copy.
//
// The cheap checks (an existing file, not empty, a database whose schema
// reads) run at every opening; PRAGMA quick_check reads the whole file, so it
// runs with the daily copy, before it is written (after the opening where the
// copy is deferred), and at the opening of a file marked by that check
// (bench/bench_verifica.cpp measures both).
namespace VerificaArchivi {

enum class Esito {
    Mancante,      // no file of that name: a new database may be made
    Integro,       // the checks passed
    Danneggiato,   // empty, cut to a few bytes, not a database, damaged
    NonVerificato, // could not be checked now (busy, no permission, not a regular file): not a verdict
};

// The checks of a database file; with completo also PRAGMA quick_check. With
// soloLettura the file is opened read-only (the copies beside a database).
Esito Controlla(const QString &file, bool completo, bool soloLettura = false);
// PRAGMA quick_check on an open database (one without any page fails it too).
Esito ControlloCompleto(sqlite3 *db);
// The cheap check on an open database: its schema reads, and it has a page at least.
Esito ControlloSchema(sqlite3 *db);

// Files that the day's work after the opening found damaged: the next
// opening of each checks it whole before anything else (PRAGMA quick_check,
// then the repair or the offer of the daily copy). Kept in the user's
// settings, so that the mark outlives the program's run; a check passed takes
// it away.
void SegnaDaVerificare(const QString &file, bool segna);
bool DaVerificare(const QString &file);

// The files beside a database file "<base>.db": the daily copy "<base>.bak"
// and the damaged file set aside, "<base>.err".
QString FileCopiaGiornaliera(const QString &file);
QString FileDanneggiato(const QString &file);

// True when the daily copy is due: there is none, or its day of last change
// differs from the database file's.
bool CopiaGiornalieraDovuta(const QString &file);

// Sets the file aside as errato (with the journals beside it, which belong to
// it) and puts nuovo in its place. False, with everything back as it was, when
// nuovo could not take the file's place.
[[nodiscard]] bool Sostituisci(const QString &file, const QString &errato, const QString &nuovo);

// The damaged database file is told to the user. When its daily copy exists
// and passes quick_check, the user is offered it: on yes the damaged file is
// set aside as "<base>.err" (journals too) and a copy of the daily copy,
// written under a temporary name, takes its place. True when the file was put
// back from the copy; false (the file left as it was) on no, when there is no
// good copy (without a message: the caller reports the failed opening), or
// when the copy could not be put in place (after a message).
// The schema engine opens a database just before the data layer opens it
// again: with ricordaRifiuto a no is kept for that next opening, which asks
// RifiutoRicordato and fails without asking the same thing twice.
[[nodiscard]] bool OffriCopiaGiornaliera(const QString &file, bool ricordaRifiuto = false);
// True (once) when the user said no to the copy of this file, unchanged since,
// at an offer made with ricordaRifiuto.
[[nodiscard]] bool RifiutoRicordato(const QString &file);

} // namespace VerificaArchivi
