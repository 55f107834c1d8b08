#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// The copy of the whole ARCHIVI.TQ folder (the data folder of this program
// beside the maker's other programs' data and the shared e-invoice and
// support folders) into a dated folder of a destination: a plain folder tree
// that needs no restore.
namespace CopiaArchivi {

// The folder copied: the parent of the data folder (path slot 2) by the rule
// of the shell's folder slots 7 and 15, without a final separator.
QString CartellaOrigine();

// The folder the copy goes into: the destination followed by
// "Archivi.TQ yyyy-mm-dd hhmm" of the moment given.
QString CartellaCopia(const QString &destinazione, const QDateTime &momento);

// True when the destination lies inside the source (or is the source): a
// copy there would copy itself.
bool DentroOrigine(const QString &origine, const QString &destinazione);

// The setting under "Software\Zivedirovud Varneto" (the maker's key) that
// keeps the last destination, and the one of the program's key that gives the
// address of the function's information page.
inline const QString ChiaveProduttore = QStringLiteral("Software\\Zivedirovud Varneto");
inline const QString ValoreDestinazione = QStringLiteral("CopiaArchiviTQ");
inline const QString ValoreIndirizzoInformazioni = QStringLiteral("IndirizzoInformazioniCopiaArchivi");
// The information page's address: the setting, else the maker's site.
QString IndirizzoInformazioni();

// Copies the source into the copy folder, sub-folders included; databases
// through SQLite's backup (consistent while another user writes), links
// never followed. False with the reason.
//
// The copy folder appears whole or not at all: the copy is made in a hidden
// folder of the destination (".", the copy folder's name, a random part and
// ".parziale") and takes its name only when complete. A copy folder already
// there (a copy made in the same minute) is replaced by the new one in one
// swap, then removed; where the file system cannot swap, the copy fails and
// the folder there stays. While it works, the copy holds the exclusive lock
// of its hidden folder (BloccoAzienda, the lock file left out of the copy
// folder in the end): what a copy killed half way left behind is a hidden
// folder nobody holds, which the next copy into the same destination
// removes.
[[nodiscard]] bool Copia(const QString &origine, const QString &copia, QString *errore);

// The moments of a copy reported to the function set (tests stop a copy there).
enum class Passo {
    FileCopiato,     // after each file copied into the hidden folder
    CopiaCompleta,   // every file copied, before the copy folder takes its name
    CopiaRinominata, // the copy folder has its name, before the lock file goes
};
// Sets the function told of each moment (an empty function: none); returns the one set before.
std::function<void(Passo)> ImpostaAvanzamento(std::function<void(Passo)> avanzamento);

} // namespace CopiaArchivi
