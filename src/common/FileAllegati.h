#pragma once

#include <QChar>
#include <QString>

#include <functional>

class QWidget;

// The files attached to a customer or to an e-invoice: copies of files the
// user chooses, kept in a folder of the data folder under the name typed on
// the card. A name is a plain file name of that folder, a copy never replaces
// a file already there (in any letter case), and a removed attachment takes
// its folder with it once the folder is empty. The file dialog can be replaced
// (tests).
namespace FileAllegati {

// The size of a customer's document: anything the office keeps.
constexpr qint64 LimiteDocumento = 2048LL * 1024 * 1024;
// The longest extension a catalogue row holds, its dot included.
constexpr int LunghezzaEstensione = 6;

// The nine characters a file name cannot hold: " * / : < > ? \ |.
bool CarattereVietato(QChar c);
// "" when cNome may stand as the name of a file inside its folder; else the
// reason, ready for a message: an empty name, a separator, "..", a control
// character or one of the nine characters.
QString VerificaNomeFile(const QString &cNome);
// "" when cNome, the name typed on an attachment card, may name a new
// attachment with the extension cEstensione of the file chosen; else the
// reason, ready for a message. The one rule of every attachment card (as the
// name is left and at the card's OK) and of the stores that add the
// attachment: VerificaNomeFile of the name and of the name with its
// extension, and no name ending in "." (with the extension it would read
// "nome..pdf", and a peer's file system drops a final dot).
QString VerificaNomeAllegato(const QString &cNome, const QString &cEstensione);
// The extension of a chosen path: from the last "." of the file's own name
// on, the dot included, letter case kept; "" when the name has none (a "."
// in a folder of the path does not count).
QString EstensioneFile(const QString &cPercorso);
// The file's own name without its extension (EstensioneFile).
QString NomeSenzaEstensione(const QString &cPercorso);

// The path of an attachment in cCartella; Errore 52 when the name would lead
// outside the folder.
QString PercorsoAllegato(const QString &cCartella, const QString &cNomeFile, const QString &cEstensione);
// "" when cCartella may hold attachments; else the refusal, ready for a
// message: "la cartella <folder> è un collegamento e non viene usata". The
// folder is named by the data, which anyone in the office can write: a
// symbolic link in its place would send the copies, and the removals,
// elsewhere, so it is never followed.
QString VerificaCartella(const QString &cCartella);
// True when cCartella holds an entry named cNome in any letter case.
bool EsisteNomeInCartella(const QString &cCartella, const QString &cNome);

// Copies cOrigine to cDestinazione: written under a temporary name beside it
// and put in place without ever replacing what bears the name (in any letter
// case). Errore 75 when the source cannot be read or the copy written (the
// cause in the text), 58 "File già esistente. Specificare un altro nome
// file." when the name is taken; 75 as well, before anything is written,
// when the folder is a link (VerificaCartella). Nothing is left behind on
// failure.
void CopiaSenzaSostituire(const QString &cOrigine, const QString &cDestinazione, qint64 limite);
// Removes a file (a link is removed, never followed); a failure is ignored.
void RimuoviFile(const QString &cPercorso);
// Removes the attachment's file from cCartella, then the folder when it is
// left empty; failures are ignored, and a name leading out of the folder, or
// a folder that is a link, removes nothing.
void EliminaFileAllegato(const QString &cCartella, const QString &cNomeFile, const QString &cEstensione);

// The file dialog of the attachment cards: cFiltro in the form
// "description|pattern" (pairs joined by "|"); returns the chosen full path,
// "" when cancelled. The file and its folder must exist.
using SceltaFile = std::function<QString(QWidget *proprietario, const QString &cFiltro)>;
QString ScegliFile(QWidget *proprietario, const QString &cFiltro);
// Replaces the dialog (an empty function restores it); returns the previous one.
SceltaFile ImpostaSceltaFile(SceltaFile scelta);

} // namespace FileAllegati
