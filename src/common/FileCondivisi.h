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

// The modes of what the program makes in the data folder, whatever the
// process's file-creation mask: folders are the office's group's and setgid
// (what is made inside keeps the folder's group), files are the group's to
// read and write; nobody else may enter, read or write.
constexpr int ModoCartella = 02770;
constexpr int ModoFile = 0660;

// The mode "as the file there has it": a regular file bearing the name keeps
// its mode; where there is none, ModoFile.
constexpr int ModoEsistente = -1;

// Copies the file (streamed, under the same rules) to destinazione, written
// under a temporary name beside it (made with the mode modo, without following
// a link) and put in place at the end, so that the destination is never half
// written; a link bearing the name destinazione is replaced, never followed.
[[nodiscard]] bool Copia(const QString &origine, const QString &destinazione, qint64 limite, QString *motivo = nullptr,
                         int modo = ModoEsistente);

// Writes the file anew with that content, under a temporary name beside it
// (with the mode modo) put in its place at the end; a link bearing the name
// is replaced, never followed. False, with the reason and the errno of the
// call that failed, when it cannot be written (the file is then as it was).
[[nodiscard]] bool Scrivi(const QString &percorso, const QByteArray &contenuto, int modo = ModoEsistente,
                          QString *motivo = nullptr, int *codice = nullptr);

// Removes what Copia and Scrivi of percorso left when they were killed
// half-way: the regular files beside it under the temporary names they give
// it (its name hidden, a point and six letters or digits: ".NAME.a1B2c3").
// A link or anything else bearing such a name stays, as does every other file.
void RimuoviTemporanei(const QString &percorso);

// Renames da to a without ever replacing what bears the name a (a file or
// folder there makes the rename fail). Returns 0, or the errno of the failure
// (EEXIST when a is there). Where the file system cannot rename that way (a
// network share), a file is linked under the new name and its old name
// removed, and as a last resort a is looked up just before a plain rename.
[[nodiscard]] int RinominaSenzaSostituire(const QString &da, const QString &a);

// Makes the folder and the missing ones above it, each with ModoCartella.
// Folders already there keep their modes (one made meanwhile by another
// program too). False when the folder is not there afterwards.
bool CreaCartellaCondivisa(const QString &percorso);

// Writes the whole of dati to the open descriptor fd, going on after a
// signal. False at the first failure (errno says why).
[[nodiscard]] bool ScriviTutto(int fd, const QByteArray &dati);

// Creates a new empty file with the mode modo (never through a link, never
// over an existing entry). 0, or the errno of the failure (EEXIST when the
// name is taken).
[[nodiscard]] int CreaFileNuovo(const QString &percorso, int modo = ModoFile);

// Sets the mode of a regular file, without following a link. False when the
// entry is a link, is not a regular file, or its mode cannot be changed (it
// belongs to another user).
bool ImpostaModo(const QString &percorso, int modo);

// Forces what was written into the file (or into the folder's list of
// names, for a folder) to the disk. False when it cannot be opened or synced.
bool Sincronizza(const QString &percorso);

// Removes a file, or a folder with everything it holds; a link is removed,
// never followed. True when nothing is left (nothing there is true too).
bool RimuoviTutto(const QString &percorso);

} // namespace FileCondivisi
