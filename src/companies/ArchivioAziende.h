#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// What the company windows do to the company folders of DIT (path slot 11)
// and to the catalogue: create, duplicate, delete a company, put back its
// automatic copies, rebuild the catalogue. Nothing here shows a message: an
// operation that cannot be done throws Errore with the text the user sees,
// which the window shows; the window asks its questions before the call and
// tells the outcome after it.
namespace mCataloghi {
struct Avviso;
}

namespace ArchivioAziende {

// Captions of the windows, the headings of their messages.
inline const QString TitoloApri = QStringLiteral("Apri Azienda");
inline const QString TitoloNuovo = QStringLiteral("Nuova Azienda");
inline const QString TitoloSalvaConNome = QStringLiteral("Salva con Nome Azienda");
inline const QString TitoloElimina = QStringLiteral("Elimina Azienda");

// The confirmation the delete asks for.
inline const QString ConfermaEliminazione = QStringLiteral("26204");

// A typed company code as the code boxes keep it: capitals and digits only.
QString NormalizzaSigla(const QString &cTesto);

// The folder of a company code under DIT, without a final separator.
QString CartellaAzienda(const QString &cCodice);

// ---- Copies -------------------------------------------------------------------------

// Copies a database through SQLite's backup: a consistent copy even while
// another user writes into it. A source that another user keeps locked is
// waited for (20 seconds, as a statement waits), then the copy fails with
// "archivio in uso da un altro utente: riprovare tra qualche istante"; a
// failed copy leaves no destination file that was not there before.
// motivo (when given): why it failed, in Italian, naming the file
// ("database \"...\": il file non è un archivio del programma o è
// danneggiato").
[[nodiscard]] bool CopiaDatabase(const QString &cOrigine, const QString &cDestinazione, QString *motivo = nullptr);
// Sets how long a copy waits for a locked source, in milliseconds (tests
// set less); returns the wait set before.
int ImpostaAttesaDatabaseInUso(int millisecondi);
// How long a copy waits for a locked source, in milliseconds.
int AttesaDatabaseInUso();
// Copies a folder with its files and sub-folders (links not followed; the
// in-use lock, ".Flag" files and journals left out); SQLite databases
// through CopiaDatabase, every other file as bytes. fileCopiato (when given)
// is called after each file copied; motivo: why the copy stopped, in Italian.
[[nodiscard]] bool CopiaCartella(const QString &cOrigine, const QString &cDestinazione,
                                 const std::function<void()> &fileCopiato = {}, QString *motivo = nullptr);

// ---- New company ------------------------------------------------------------------

// True when the code already has a company database (a folder without one
// does not count).
bool AziendaEsistente(const QString &cCodice);

// Why a new company's code cannot be taken (empty: it can): a code that
// cannot name a folder, or one already held; with lDuplica the code of a
// copy, which no entry of DIT may bear ("Sigla azienda già esistente!"),
// else that of a new company, which no company database may hold.
QString RifiutoNuovaSigla(const QString &cCodice, bool lDuplica);

// The message told when a company has been created.
QString MessaggioAziendaCreata(const QString &cCodice, const QString &cDenominazione);

// Creates the company: its folder and database with the full structure, the
// four VAT codes, the revenue account 700600 and its DatiStudio row in one
// transaction, then its catalogue row (written last, so that a failed
// creation leaves no row). With lMettiInLinea the new company is put in line
// and opened; otherwise the company in line keeps its folder slot. The
// folder is made, and checked to take files, before the database is built.
// A failure removes only what the creation wrote: a folder that was there
// stays, with its files, and so does a file bearing the code's name. A code
// refused by RifiutoNuovaSigla throws its text before anything is written;
// a failed creation throws "Creazione azienda NON effettuata: errore durante
// la creazione dei dati!" and, on the next line, its cause in Italian (a
// folder that cannot be made or written, a full disk, a database that
// cannot be made or opened, the data layer's refusal).
void CreaAzienda(const QString &cCodice, const QString &cDenominazione, bool lMettiInLinea);

// ---- Duplicate -------------------------------------------------------------------------

// True when an entry (folder or file) of DIT bears the code.
bool SiglaOccupata(const QString &cCodice);

// Copies the company in line, folder and all, under the new code and adds
// "Copia di " and its name to the catalogue. The copy is made in a hidden
// folder of DIT and takes the new code's name only when whole (a failure
// removes it); databases are copied through SQLite, so that a copy taken
// while another user writes is consistent; the catalogue row is added in a
// short transaction afterwards (the copy removed when that fails). The
// company in line is opened again in any case. A code refused by
// RifiutoNuovaSigla throws its text before anything is touched; a failed
// copy throws "Duplicazione azienda NON effettuata: errore durante la
// duplicazione dati!" and, on the next line, its cause in Italian when one
// is known.
void DuplicaAzienda(const QString &cNuovoCodice);

// The message told when the company in line has been duplicated.
inline const QString MessaggioAziendaDuplicata = QStringLiteral("Azienda duplicata con successo!");

// ---- Delete ------------------------------------------------------------------------------

// Deletes the company in line: its folder becomes CODE.BAK, its exchange
// folders FattureFE, DatiDaSDI and DatiVersoSDI are removed from the kept
// copy, its catalogue row goes. An earlier CODE.BAK (the copy of an earlier
// deletion, or the good copy a restore kept) is never removed: it takes the
// dated name NomeCopiaDatata of the moment (and its own name back when the
// company's folder cannot take it). A company that another program holds
// open is not touched. Afterwards no company is in line. A failure throws
// Errore "Errore durante l'eliminazione dell'azienda ..." with the number
// and text of the file system's refusal.
void EliminaAzienda();

// The name an earlier kept copy takes at a deletion: "CODE yyyy-mm-dd
// hh-mm-ss.BAK" under DIT, the n-th from 2 on "CODE yyyy-mm-dd
// hh-mm-ss.n.BAK" (more deletions in one second). Like every name ending in
// ".BAK", never a company.
QString NomeCopiaDatata(const QString &cCodice, const QDateTime &momento, int n = 1);

// The message told when a company has been deleted.
QString MessaggioAziendaEliminata(const QString &cCodice, const QString &cNome);

// ---- Automatic copies ------------------------------------------------------------------

// Puts back the automatic copies of a company (F12): each "*.bak" of its
// folder written on the day of Velmorasti.bak replaces its own database file
// (Velmorasti.bak -> Velmorasti.db). The company in line is closed first and
// opened again afterwards. A company that another program holds open is not
// touched (Errore "Ripristino non effettuato: ..."). A database file that does
// not go away within a bounded wait is left as it is, and what to tell about
// it is added to avvisi. True when every copy was put back.
bool RipristinaCopieAutomatiche(const QString &cCodice, QStringList &avvisi);

// The heading of the messages of the automatic copies.
inline const QString TitoloRipristinoCopie = QStringLiteral("Ripristino automatico copie");

// ---- Catalogue ----------------------------------------------------------------------------

// F11 and F9 of the company-opening window: the company in line and the
// shared connections closed, the rebuild (or the conversion of the earlier
// product's folders) run, the shared connections opened again and the
// company stored last put back in line and opened. True when a company is
// in line afterwards. What the rebuild or the conversion has to tell goes to
// avvisi; without a conversion installed F9 throws its message and closes
// nothing.
bool RicostruisciCatalogoERiapri(QList<mCataloghi::Avviso> &avvisi);
bool ImportaArchiviPrecedentiERiapri(QList<mCataloghi::Avviso> &avvisi);

} // namespace ArchivioAziende
