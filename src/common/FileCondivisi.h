#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QFile;

// Files found in the data folder or in a folder the program scans are written
// by anyone in the office: each is opened without following links, without
// blocking on a pipe or a device, only when it is a regular file, and read up
// to a size fit for its kind. The reason of a refusal is an Italian sentence
// ready to be put in a message.
namespace FileCondivisi {

// Size caps by kind of file.
constexpr qint64 LimiteFirma = 64;                       // a detached signature
constexpr qint64 LimiteTestoBreve = 64 * 1024;           // request files, INF and small text files
constexpr qint64 LimitePagina = 4 * 1024 * 1024;         // side-menu pages and HTML panels
constexpr qint64 LimitePacchetto = 2048LL * 1024 * 1024; // update packages

// Opens the file for reading into f (which owns the descriptor afterwards).
// False, with the reason, when it is missing, a link, not a regular file, or
// larger than limite bytes.
[[nodiscard]] bool Apri(const QString &percorso, qint64 limite, QFile &f, QString *motivo = nullptr);

// Reads the whole file, under the same rules.
[[nodiscard]] bool Leggi(const QString &percorso, qint64 limite, QByteArray &contenuto, QString *motivo = nullptr);

// Streams the file, a block at a time, to blocco (which may return false to
// stop: the call then fails with the reason it set, if any).
[[nodiscard]] bool Scorri(const QString &percorso, qint64 limite,
                          const std::function<bool(const char *dati, qint64 n)> &blocco, QString *motivo = nullptr);

// Copies the file (streamed, under the same rules) to destinazione, written
// under a temporary name and put in place at the end, so that the destination
// is never half written.
[[nodiscard]] bool Copia(const QString &origine, const QString &destinazione, qint64 limite, QString *motivo = nullptr);

// Renames da to a without ever replacing what bears the name a (a file or
// folder there makes the rename fail). Returns 0, or the errno of the failure.
[[nodiscard]] int RinominaSenzaSostituire(const QString &da, const QString &a);

// Removes a file, or a folder with everything it holds; a link is removed,
// never followed. True when nothing is left (nothing there is true too).
bool RimuoviTutto(const QString &percorso);

} // namespace FileCondivisi
