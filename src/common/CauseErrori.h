#pragma once

#include <QProcess>
#include <QString>

#include <exception>

class QFileDevice;
struct zip;
struct zip_error;

// The causes of failures met in the operating system and in libzip, in
// Italian, as the messages put them after their own first words ("... non
// riuscito: disco pieno"). Each is a short phrase in lower case without the
// final stop; a cause the tables do not know gets a generic Italian phrase
// with its number, never the library's English text.
namespace CauseErrori {

// An errno value (ENOSPC: "disco pieno").
QString Sistema(int codice);
// A text made from an errno value by the C library (strerror) or by Qt
// (QFileDevice::errorString): the same cause in Italian. Any other text
// gives the generic phrase.
QString TestoSistema(const QString &testo);
// Why an operation on a file failed (QFile, QSaveFile, QTemporaryFile): a
// name that is a folder says so; then the system's cause behind the file's
// error text; else the kind of failure Qt reports ("errore di scrittura del
// file").
QString File(const QFileDevice &file);
// The same with the errno of the call that failed, read right after it
// (set to 0 before): a folder bearing the name first, then that errno, then
// what the file says of itself.
QString File(const QFileDevice &file, int codiceSistema);
// A libzip error (ZIP_ER_TMPOPEN with ENOENT: "impossibile creare il file
// temporaneo: file o cartella inesistente").
QString Zip(int codiceZip, int codiceSistema);
QString Zip(const zip_error *errore);
// The last error of an open archive.
QString Zip(zip *archivio);

// Why a program run through QProcess failed: one that could not start is
// told missing, a folder or not executable by looking at the program's file
// (programma as given to QProcess, a bare name looked up along PATH); one
// that stopped abnormally "il programma si è interrotto in modo anomalo".
QString Processo(QProcess::ProcessError errore, const QString &programma);

// What an exception caught says to the user: an Errore its own description
// (the program's words, a whole sentence); a failure of SQLite, of memory or
// of the system (std::system_error) its cause by the tables; anything else
// "errore imprevisto del programma". Never the what() of a library.
QString Eccezione(const std::exception &e);

} // namespace CauseErrori
