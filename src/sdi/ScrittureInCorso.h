#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

// What the writers of the company's e-invoice folders (the issued e-invoices,
// the outgoing send packages) record before they put in place, or take away,
// a file that a committed row of the company database is to name, or no
// longer to name: so that the tidying of the folder removes only what one of
// them left half done, and nothing else.
//
// A mark lies in the hidden folder NomeCartellaSegni of the file's folder,
// under the file's name, and holds the file's print (its size and SHA-256) as
// the writer is about to write it, or found it for a removal; a mark cut
// short holds no whole print and marks nothing. It is on disk, its bytes and
// its name, before the file is written or its row is changed, written while
// the writer holds the company database's write lock, and it goes once the
// change is committed and the file is in place or gone. The marks' folder is
// made once and kept for the writers after (a change that did not happen
// takes it away when empty, the tidying too). The tidying, under the same
// lock, takes a file that no row names as the program's own only when a mark
// holds its print: any other file (a sent e-invoice or a package brought back
// from another PC, an older copy of the data folder, a colleague's mail) is
// moved into the folder NomeCartellaEstranei beside it, whole, and the window
// tells the user which files it found and where they are now.
namespace ScrittureInCorso {

inline const QString NomeCartellaSegni = QStringLiteral(".ScrittureInCorso");
inline const QString NomeCartellaEstranei = QStringLiteral("NonRegistrati");

// The print of the bytes a writer is about to write; of a file as it lies
// ("" when it is not a regular file that can be read).
QByteArray Impronta(const QByteArray &dati);
QByteArray ImprontaFile(const QString &percorso);

// What the writer is about to do to the file it marks: the verb of its
// failure's message.
enum class Operazione { Scrittura, Rimozione };

// Marks the file percorso (a plain name of its folder) with the print,
// whole and on disk; nothing when the folder is not there (the write then
// tells its own cause). Throws Errore when it cannot, naming the file and
// not its mark: "impossibile scrivere il file <percorso>: <cause>" ("...
// eliminare ..." for a removal), the cause the system's (a read-only
// folder, a full disk, ...) or a file standing where the marks' folder
// should be; a marks' folder it made is taken away again then.
void Segna(const QString &percorso, const QByteArray &impronta, Operazione operazione);
// Takes the file's mark away (the file stays as it is, and so does the
// marks' folder).
void Togli(const QString &percorso);
// Takes away the mark of a change that did not happen, and the marks' folder
// when empty: nothing of it stays.
void Annulla(const QString &percorso);
// Removes the file whose change is committed, then its mark.
void Rimuovi(const QString &percorso);
// True when a mark of the file holds the print of the file as it lies.
[[nodiscard]] bool Segnato(const QString &percorso);

// A file that no row names and no mark claims, as the tidying left it.
struct FileEstraneo
{
    QString cNome;     // its name as found
    QString cPercorso; // where it is now (in NomeCartellaEstranei, or where it was when it could not be moved)
};

// Moves the file percorso into NomeCartellaEstranei of its folder (made when
// missing) under its name, or "name (2).ext" and so on when that is taken,
// never over another file; where it cannot, the file stays.
FileEstraneo Sposta(const QString &percorso);

// Every mark of the folder cartella (ending in "/") taken away, with what a
// mark's writing stopped half way left, and the marks' folder when empty:
// once the tidying has dealt with the files they marked, under the lock,
// no mark left is of a writer still at work.
void TogliSegni(const QString &cartella);

// What a window tells once a tidying has moved files: the folder where they
// were found, what does not know them ("il registro delle fatture
// elettroniche") and where each one is now (at most twenty named).
QString TestoEstranei(const QString &cCartella, const QString &cArchivio, const std::vector<FileEstraneo> &file);

// Each step a writer takes here is told by name ("segnato" once a mark is
// on disk, "rimozione" before a committed change's file goes), so that a test
// can stop the program there; nobody hears them by default. Returns the
// observer set before.
using OsservatorePassi = std::function<void(const QString &passo)>;
OsservatorePassi ImpostaOsservatorePassi(OsservatorePassi osservatore);

} // namespace ScrittureInCorso
