#pragma once

#include <QByteArray>
#include <QString>

// The files of the e-invoice folders (the issued e-invoices, a customer's
// attachments) named by what the register stores. Names come from the
// database, which anyone in the office can write: only a plain file name of
// its own folder is used, nothing is opened through a link, and a file is
// put in place whole (written beside under a temporary name, then renamed).
// The reasons of a refusal are Italian sentences ready for a message.
namespace FileCartelleFE {

// A name of a file inside its folder: not blank, not "." or "..", no
// separator ("/" or "\"), no "..", no control character.
bool NomeSemplice(const QString &cNome);

// "" when the attachment's file name (NomeFile followed by EstensioneFile)
// is a plain name of the customer's attachments folder; else the refusal,
// one line: "Nome allegato non valido: <name> (solo il nome di un file della
// cartella degli allegati)".
QString VerificaNomeAllegato(const QString &cNome);

// Reads the file cNome of the folder cCartella: the folder itself must not be
// a link, the file must be a regular file (not a link) of at most limite
// bytes. False with the reason.
[[nodiscard]] bool LeggiAllegato(const QString &cCartella, const QString &cNome, qint64 limite, QByteArray &dati,
                                 QString *motivo = nullptr);

// Copies the regular file cOrigine into the folder cCartella (not a link) as
// cNome: written under a temporary name beside, flushed to the disk, then
// renamed without ever replacing what bears the name (a file, a folder or a
// link there: "File già esistente"). False with the reason; nothing is left
// in the folder then.
[[nodiscard]] bool CopiaAllegato(const QString &cOrigine, const QString &cCartella, const QString &cNome, qint64 limite,
                                 QString *motivo = nullptr);

// Writes dati as the file cNome of the existing folder cCartella: under a
// hidden temporary name in the same folder, flushed to the disk, then renamed
// onto cNome, which replaces a file (or a link: never written through) of
// that name; without lSostituisci what bears the name stays and the write
// fails ("File già esistente"). False with the reason ("nome del file non
// valido: ...", "la cartella ... non esiste", "al posto della cartella ...
// c'è un file" when a file stands where the folder or one of its path's
// should be, or the system's); nothing is left behind then.
[[nodiscard]] bool ScriviFile(const QString &cCartella, const QString &cNome, const QByteArray &dati,
                              QString *motivo = nullptr, bool lSostituisci = true);

// The name is one of a temporary copy that a writer of the issued e-invoices
// folder makes beside an XML file and renames at the end: "." + the XML
// file's name + "." + up to 13 letters and digits (ScriviFile, the received
// notifications' load), or ".copia-" + an identifier, with or without such a
// suffix (a notification added by hand). A writer killed half way leaves it.
bool CopiaTemporanea(const QString &cNome);

} // namespace FileCartelleFE
