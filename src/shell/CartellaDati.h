#pragma once

#include <QString>

// The data folder: reading it from the settings, the path slots derived from
// it, the first configuration (and "ConfigurazioneRete") through the location
// dialog, and the sample company of a new structure.
//
// The data folder is the setting ArchiviPath of the program key: a folder
// ".../ARCHIVI.TQ/Velmorasti/" ending in "/". Its parent (the ARCHIVI.TQ
// folder) holds the support folder and the shared e-invoice folder.
namespace MainModulo {

// Reads the data folder (after storing cNuovoPercorso first, when given, in
// its normalised form) and fills the path slots 0, 1, 6 (program folder), 2,
// 3, 7, 8, 11, 15, 16, 17, creating the folders as the rules say. Without a
// stored folder, or without "CatalogoDitte.db" in it, runs the first
// configuration (ConfiguraArchivi(true)), which may end the program (then
// ProgrammaTerminato() is true).
void LeggiPercorsoArchivi(const QString &cNuovoPercorso);

// Shows the location dialog and moves the program to the chosen folder:
// lPrimoAvvio True at a first start (a dialog closed without a folder ends
// the program), False for "ConfigurazioneRete" (the company is closed, the
// update check runs again, the user logs in again).
void ConfiguraArchivi(bool lPrimoAvvio);

// Puts the sample company into the data folder cPercorso: the package
// "VelmorastiDatiDemo.ovl" of the program folder (a zip whose entries are laid
// out relative to the data folder) is extracted, files already there are
// never overwritten (each is written whole under a temporary name, 0660, in
// folders made 2770, whatever the process's mask), and the company "AZI" is
// listed in the catalogue. A
// package that is missing or cannot be read is reported; nothing else fails.
void CreaAziendaProva(const QString &cPercorso);

// The parent of a data folder (its ARCHIVI.TQ folder), ending in "/": the
// path up to the last folder whose name begins with the program's name, found
// without regard to letter case; the folder above the data folder when none does.
QString CartellaGenitoreArchivi(const QString &cartellaDati);

// The sample company's code and package.
inline const QString CodiceAziendaProva = QStringLiteral("AZI");
inline const QString PacchettoAziendaProva = QStringLiteral("VelmorastiDatiDemo.ovl");
// Settings value of the data folder.
inline const QString ValoreArchiviPath = QStringLiteral("ArchiviPath");

} // namespace MainModulo
