#pragma once

#include <QDateTime>
#include <QString>

// The running program's version as the About and Properties windows show it.
namespace InformazioniProgramma {

// major + "." + minor + "." + the revision formatted "0000" ("1.2.0031").
QString TestoVersione(const QString &versione);
// The date written "d mmmm yyyy" with the Italian month name ("16 febbraio 2024").
QString TestoData(const QDateTime &data);
// TestoVersione followed by " (" + TestoData + ")" when the date is valid.
QString VersioneConData(const QString &versione, const QDateTime &data);
// The same for the running program and the last-write time of its program file.
QString VersioneProgrammaConData();
// The last-write time of the running program's file (invalid when unreadable).
QDateTime DataFileProgramma();

} // namespace InformazioniProgramma
