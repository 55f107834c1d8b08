#pragma once

#include <QString>

// What the company windows do to the company folders of DIT (path slot 11)
// and to the catalogue: create, duplicate, delete a company, put back its
// automatic copies, rebuild the catalogue. Each operation tells the user its
// outcome (through tqSistema::Messaggio, with the window's caption as
// heading) and returns whether it succeeded; the windows only collect the
// values and call them.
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
// another user writes into it.
[[nodiscard]] bool CopiaDatabase(const QString &cOrigine, const QString &cDestinazione);
// Copies a folder with its files and sub-folders (links not followed; the
// in-use lock, ".Flag" files and journals left out); SQLite databases
// through CopiaDatabase, every other file as bytes.
[[nodiscard]] bool CopiaCartella(const QString &cOrigine, const QString &cDestinazione);

// ---- New company ------------------------------------------------------------------

// True when the code already has a company database (a folder without one
// does not count).
bool AziendaEsistente(const QString &cCodice);

// Creates the company: its folder and database with the full structure, the
// four VAT codes, the revenue account 700600 and its DatiStudio row in one
// transaction, then its catalogue row (written last, so that a failed
// creation leaves no row). With lMettiInLinea the new company is put in line
// and opened; otherwise the company in line keeps its folder slot. A failure
// removes only what the creation wrote: a folder that was there stays, with
// its files.
bool CreaAzienda(const QString &cCodice, const QString &cDenominazione, bool lMettiInLinea);

// ---- Duplicate -------------------------------------------------------------------------

// True when an entry (folder or file) of DIT bears the code.
bool SiglaOccupata(const QString &cCodice);

// Copies the company in line, folder and all, under the new code and adds
// "Copia di " and its name to the catalogue. The copy is made in a hidden
// folder of DIT and takes the new code's name only when whole (a failure
// removes it); databases are copied through SQLite, so that a copy taken
// while another user writes is consistent; the catalogue row is added in a
// short transaction afterwards (the copy removed when that fails). The
// company in line is opened again in any case.
bool DuplicaAzienda(const QString &cNuovoCodice);

// ---- Delete ------------------------------------------------------------------------------

// Deletes the company in line: its folder becomes CODE.BAK (an earlier
// CODE.BAK is moved aside first and removed whole only once the rename
// succeeded), its exchange folders FattureFE, DatiDaSDI and DatiVersoSDI are
// removed from the kept copy, its catalogue row goes. A company that another
// program holds open is not touched. Afterwards no company is in line.
bool EliminaAzienda();

// ---- Automatic copies ------------------------------------------------------------------

// Puts back the automatic copies of a company (F12): each "*.bak" of its
// folder written on the day of Velmorasti.bak replaces its own database file
// (Velmorasti.bak -> Velmorasti.db). The company in line is closed first and
// opened again afterwards. A company that another program holds open is not
// touched. A database file that does not go away within a bounded wait is
// reported and left as it is.
bool RipristinaCopieAutomatiche(const QString &cCodice);

// ---- Catalogue ----------------------------------------------------------------------------

// F11 and F9 of the company-opening window: the company in line and the
// shared connections closed, the rebuild (or the conversion of the earlier
// product's folders) run, the shared connections opened again and the
// company stored last put back in line and opened. True when a company is
// in line afterwards.
bool RicostruisciCatalogoERiapri();
bool ImportaArchiviPrecedentiERiapri();

} // namespace ArchivioAziende
