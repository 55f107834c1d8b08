#pragma once

#include <QString>

// The files of a slip mailing, all in the documents folder shared by every
// company (each name begins with the code of the company in line), and the
// checks made on them before they are mailed.
namespace InvioBollettini {

// The kinds of NomeFilePostel.
enum TipoFile : int {
    Lettera = 0, // code + "_Lettera.doc": the covering letter the user prepares; never written here
    Dati = 1,    // base + ".xls": the data file
    Modulo = 2,  // base + ".pdf": the data form
    Base = 3,    // code + "_Fatture" + from + "_" + to + "_" + year
};

// The file name of that kind; "" for any other kind. da, a and anno as typed.
QString NomeFilePostel(int tipo, const QString &codiceDitta, const QString &da, const QString &a, const QString &anno);

// True when another program holds the file: an office program's lock file
// lies beside it (".~lock." + name + "#"), or another process (or another
// user of ApriFile) holds an advisory lock on it. A missing file is not in
// use. Links and other non-regular files are never opened.
bool FileInUso(const QString &percorso);

// "File " + path + " in uso!" CR LF "Chiudere il file e riprovare." (title "File aperto").
QString MessaggioFileInUso(const QString &percorso);
inline const QString TitoloFileInUso = QStringLiteral("File aperto");
// "File " + path + CR LF + "non trovato!".
QString MessaggioFileNonTrovato(const QString &percorso);

} // namespace InvioBollettini
