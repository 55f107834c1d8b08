#pragma once

#include <QDateTime>
#include <QString>

// The lock "Download.flag" of the start-up reception of the intermediary's
// packages, in the shared e-invoice folder: every installation that shares
// the data looks at it before its reception. It is created atomically (only
// one installation can make it), holds the line "Download in corso" and its
// owner, and is deleted by its owner after the reception. A lock older than
// an hour is stale (its owner stopped before deleting it) and is removed by
// the next installation that starts.
namespace BloccoRicezione {

inline const QString NomeFile = QStringLiteral("Download.flag");
// Age past which a lock is stale.
constexpr qint64 DurataMassimaSecondi = 3600;

enum class Stato {
    Libero,   // no lock: a reception may run
    Occupato, // another installation is receiving
    Scaduto,  // a stale lock
};

// The state of the lock file at the time adesso (its age is taken from its
// last change).
Stato Valuta(const QString &file, const QDateTime &adesso);

// Creates the lock for this run; false when it exists already (another
// installation was quicker) or cannot be written.
[[nodiscard]] bool Crea(const QString &file);

// Deletes the lock when it is still this run's; true when deleted.
bool Rilascia(const QString &file);

// Deletes a stale lock; true when deleted.
bool EliminaScaduto(const QString &file, const QDateTime &adesso);

// The owner line this run writes into its locks.
QString Proprietario();

} // namespace BloccoRicezione
