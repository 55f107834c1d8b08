#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Backups of the data: the archive of chosen companies and of the standard
// documents (a ".TQB" written by cArchivioCopia), and its restore.
//
// The backup stages every file in the program's temporary folder under a name
// that tells the restore where it belongs, then hands the staged files to the
// archive by pattern, one group per company:
//   "{DOCUMENTI}" + file                        a standard document
//   "{LOGO}{" + CODE + "}"                      the company's LOGO.IMG
//   "{STUDIO}{" + CODE + "}" + file             a database (*.db) of the company
//   "{STUDIO}{" + CODE + "}{RAGIONESOCIALE}"    its name and CR LF (UTF-8)
//   "{STUDIO}{" + CODE + "}{ALLEGATI}{" + sub-folder + "}" + file
//   "{STUDIO}{" + CODE + "}{FATTUREPA}" + file  (also FATTUREFE, DATIDASDI, DATIVERSOSDI)
// CODE is the company code as NormalizzaTesto leaves it without blanks.
//
// Nothing here shows a message: a backup or a restore that cannot be done
// throws Errore with the text the user sees, and a failure the user may
// retry, ignore or interrupt is put to the Decisione the caller passes in
// (companies/ComandiCopie asks it with the program's message window).
namespace mBackupRestore {

// The answer to a failure: try again, leave the item out, or stop.
enum class Scelta { Riprova, Ignora, Interrompi };
// Asks about a failure; testo says what failed and what each choice does.
using Decisione = std::function<Scelta(const QString &testo)>;

// A company of the backup's list: code and name as listed, ticked to be included.
struct VoceAzienda
{
    QString codice;
    QString nome;
    bool scelta = false;
};

// The companies of the catalogue in code order (none chosen).
QList<VoceAzienda> AziendeCatalogo();

// Makes one archive "Velmorasti.TQB" in cDestinazione and returns its path: the ticked companies
// (with lAziende) in list order and the standard documents (with
// lDocumenti). A database is staged with VACUUM INTO (consistent while
// another user writes), any other file, or a database that cannot be so
// copied, byte for byte. A file that can be neither is put to decidi:
// Ignora on a database leaves the company out, on any other file that file
// only; Interrompi, or any other failure, throws "Copia di sicurezza
// interrotta!" and writes no archive. On the line after it the message says
// why: "Operazione annullata dall'utente" after Interrompi, else the cause
// of the failure in Italian (without decidi, a file that cannot be staged is
// such a failure). The caller closes the company in line first (the support
// request passes its one company and its own work folder).
QString CreaCopiaSicurezza(const QString &cTitolo, const QString &cDestinazione, const QString &cNote, bool lAziende,
                           bool lDocumenti, const QList<VoceAzienda> &elenco, const Decisione &decidi,
                           QWidget *proprietario = nullptr);

// Asks for an archive and restores what it holds, all of it or nothing.
// Every file of the chosen groups is extracted (within the caps of
// tqSistema::LimitiZip, no links, every CRC checked); then the standard
// documents and each company are built beside their folders ("__" and the
// folder's name) and checked: each database whole (PRAGMA quick_check), the
// company's own one holding its DatiStudio. Only then are they swapped in by
// renames, each with its catalogue row, and the logos copied. The folder
// replaced is kept as NAME.BAK, or NAME.2.BAK, NAME.3.BAK... when that name
// is taken: a copy kept before is never removed by a restore. A failure
// before the swaps leaves every folder as it was and throws "Ripristino
// interrotto: " and why; a swap refused (a company in use) is put to decidi,
// and Interrompi throws "Ripristino copie interrotto!"; what is not swapped
// in leaves no folder behind. Names from the archive are checked before they
// become paths or values: what does not fit goes to scartati (also when the
// restore throws) and is not restored. False when no archive was chosen.
// What was put in place goes to ripristinati, one line each, in the order of
// the swaps: "Documenti standard", "Azienda " + code + " " + name, and
// "Logo personalizzato stampa azienda " + code for a logo of a company that
// the archive did not bring whole (also when the restore throws later). The
// folder kept of each company replaced goes to conservate, "Azienda " + code
// + ": " + the folder: what the company made after the backup (its e-invoices
// and send packages among them) is there, and the restored registers do not
// know it. The caller closes the company in line first and opens it again after.
bool RipristinaCopiaSicurezza(const Decisione &decidi, QStringList &scartati, QStringList *ripristinati = nullptr,
                              QStringList *conservate = nullptr);

// The title of every archive, its file name without ".TQB".
inline const QString TitoloArchivio = QStringLiteral("Velmorasti");

} // namespace mBackupRestore
