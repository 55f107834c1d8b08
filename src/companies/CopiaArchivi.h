#pragma once

#include <QDateTime>
#include <QString>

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

// Copies the source into the copy folder, sub-folders included, replacing
// files already there; databases through SQLite's backup (consistent while
// another user writes), links never followed. False with the reason.
[[nodiscard]] bool Copia(const QString &origine, const QString &copia, QString *errore);

} // namespace CopiaArchivi
