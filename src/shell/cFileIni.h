#pragma once

#include <QString>

// INI files as Windows programs read and write them (the update component's
// UPDATE.INI, the package information UPDATE.INF): Windows-1252 text, lines
// ended by CR LF, sections "[Nome]", entries "Chiave=Valore" without blanks
// around "=". Section and key names compare without regard to case; lines
// beginning with ";" are comments. The files are read as files of a shared
// folder (FileCondivisi, at most LimiteTestoBreve): a link, a pipe or a file
// too large reads as unreadable.
namespace cFileIni {

// The value of the key in the section, trimmed, with one pair of enclosing
// quotes (double or single) removed; "" when the file, the section or the
// key is missing.
QString LeggiValore(const QString &file, const QString &sezione, const QString &chiave);

// Writes the key's value into the section, creating the file, the section
// (appended at the end, after a blank line when the file is not empty) and
// the key (after the section's last entry) as needed. Every other line of the
// file is kept as it was. The file is replaced whole, never left half
// written, and keeps its mode (a new one is 0660, whatever the process's
// mask). False when it cannot be written, when it is there but unreadable
// (it is never replaced by a file without its lines), or when its name is
// taken by a link or anything but a regular file (never written through);
// then causa says why, in Italian, as a phrase to put after the program's own
// words ("Impossibile scrivere il file X: " + causa).
[[nodiscard]] bool ScriviValore(const QString &file, const QString &sezione, const QString &chiave,
                                const QString &valore, QString *causa = nullptr);

// The file's text after writing the value into testo (the rule of ScriviValore, on text).
QString TestoConValore(const QString &testo, const QString &sezione, const QString &chiave, const QString &valore);
// The value in an INI text (the rule of LeggiValore, on text).
QString ValoreDaTesto(const QString &testo, const QString &sezione, const QString &chiave);

} // namespace cFileIni
