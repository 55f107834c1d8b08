#pragma once

#include <QString>

#include <functional>

// The day's copy and in-place compaction of a database after its opening,
// so that the first start of the day is as quick as the others.
//
// ApriDatabaseCopiaRinviata opens the database as ApriDatabase does with the
// daily compaction; once deferral is on (RinviaCopieGiornaliere, which the
// program's start-up turns on), the copy and the compaction are not made
// before the opening but started once the event loop runs (the main window
// shown), away from the program's own thread, holding the ".Flag" lock that
// other users' openings wait on. A statement of the program that has to
// wait for the file while the work goes on shows the usual wait of a busy
// shared folder: it waits at most for the copy (a consistent snapshot,
// read while others read and write), never for the compaction, which gives
// way (it is interrupted and tried again another day) as soon as the program
// waits, and is not begun once the program waited during the copy.
// The copy is made only of a file that passes PRAGMA quick_check: a damaged
// one found after the opening is marked to be checked whole at its next
// opening (VerificaArchivi::DaVerificare) and the user is told to start the
// program again, which repairs it or offers the daily copy back.
// A database whose stored version is older than the program's (its data
// fix-ups are about to run) still gets its copy before the opening, as
// without deferral, so that the copy holds the data before the fix-ups.
namespace tqGestioneTabelle {

// Turns deferral on or off (off: ApriDatabaseCopiaRinviata is ApriDatabase
// with the daily compaction, the work done before the opening).
void RinviaCopieGiornaliere(bool rinvia);
bool CopieGiornaliereRinviate();

// As ApriDatabase(slot, nomeFile, nomeConnessione, QString(), false, false,
// true), with the day's work deferred as above.
[[nodiscard]] bool ApriDatabaseCopiaRinviata(int slot, const QString &nomeFile, const QString &nomeConnessione);

// Closing a database (ChiudiDatabase, and so the program's end) stops its
// work in course at once: the statement it runs is interrupted and its wait
// for a file another user holds is given up. An unfinished copy leaves the
// last daily copy as it was and no file that passes for a whole copy; an
// unfinished compaction leaves the file as it was. Only the last moments of a
// compaction that is writing the compacted file back cannot be cut short.

// Where the day's work stands, for tests: the check of the file, the copy,
// the compaction; its wait for a file another user holds; and, heard on the
// program's thread, the stop asked by a close, before the close waits for it.
enum class FaseLavoroGiornaliero { Controllo, Copia, Compattazione, AttesaFile, Arresto };
// Hears the work at each point where it can stop (from the worker's thread,
// the stop from the program's): a test holds it there to close the database
// meanwhile. Set while no work runs; returns the previous one.
using OsservatoreLavoroGiornaliero = std::function<void(FaseLavoroGiornaliero fase)>;
OsservatoreLavoroGiornaliero ImpostaOsservatoreLavoroGiornaliero(OsservatoreLavoroGiornaliero osservatore);

// Whether deferred work is waiting or running.
bool CopieGiornaliereInCorso();
// Starts the deferred work still waiting for the event loop and waits for all
// of it to end (nothing is interrupted).
void AttendiCopieGiornaliere();

} // namespace tqGestioneTabelle
