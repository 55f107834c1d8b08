#pragma once

#include <QString>

// The data fix-ups by version: one-off changes to stored data that a program
// version brought, run once per database by every opening of a named
// connection (between the version steps and the raising of the stamp in
// TQVersione).
namespace mDatabase {

// The threshold of the newest fix-up: the version of the data.
inline constexpr const char *VersioneDatiCorrente = "1.2.35";

// "" until the first database has been opened, then VersioneDatiCorrente
// (the backups record it as the version of their data).
QString VersioneDati();

// Runs, in ascending order, the fix-ups of the connection ("dbDolvenstra",
// "dbFE"; matched exactly) whose threshold lies above the stored version and
// not above the running program's version (versioneProgramma; "" for the
// running one): a fix-up above the program that writes the stamp would run
// again at every opening. An empty stored version becomes the running
// version, so nothing runs. All the fix-ups of one call run in one
// transaction on the named connection, which first reads the stamp again
// (another user may have run them meanwhile: then only what is still missing
// runs, and versioneMemorizzata takes the newer stamp) and ends by raising
// the stamp; a failure the fix-up does not expect rolls them all back and
// raises Errore, so that the opening fails and the stamp is not raised.
void AggiornaDatiVersione(const QString &nomeConnessione, QString &versioneMemorizzata, const QString &fileDatabase,
                          const QString &versioneProgramma = QString());

// Installs AggiornaDatiVersione as the fix-up hook of the data-access layer's
// ApriDatabase; called once at start-up. versioneProgramma as above.
void RegistraAggiornamentiDati(const QString &versioneProgramma = QString());

} // namespace mDatabase
