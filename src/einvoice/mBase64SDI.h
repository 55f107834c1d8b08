#pragma once

#include <QString>

class QFile;

// Whole files to Base64 text and back, and the guarded open that explains a
// file error to the user and lets the user retry. Nothing here ends the
// program: an error that cannot be got over is shown and the open gives up.
namespace mBase64SDI {

// The Base64 text of all the file's bytes, in lines of 64 characters each
// ended by CR LF; "" when the file cannot be opened or has no bytes.
QString FileInBase64(const QString &cPercorso);

// Decodes the Base64 text of the file into cPercorso + ".TMP", which holds
// exactly the decoded bytes afterwards (an earlier, longer file is cut). A
// text that is not Base64 (such as a DER signed file) leaves that file empty,
// without a message. When the input cannot be opened nothing is written.
void FileDaBase64(const QString &cPercorso);

// How ApriFile opens a file.
enum ModoFile : int {
    ModoScrittura = 1, // for writing, emptied or created
    ModoLettura = 2,   // for reading; the file must exist
    ModoAccoda = 3,    // for writing at its end, created when missing
    ModoRecord = 4,    // fixed-length records, reading and writing, created when missing
    ModoBinario = 5,   // bytes, reading and writing, created when missing
};
// What other users of ApriFile may do with the file meanwhile. The locks are
// advisory (flock): they bind whoever opens through ApriFile, in this or
// another process.
enum BloccoFile : int {
    BloccoNessuno = 0,   // read and write (shared)
    BloccoLettura = 1,   // reading is locked
    BloccoScrittura = 2, // writing is locked
    BloccoTotale = 3,    // reading and writing are locked
};

// Decisions of ErroriFile.
enum DecisioneErrore : int {
    DecisioneRiprova = 0,
    DecisioneProsegui = 1,
    DecisioneRinuncia = 2,
    DecisioneIrrecuperabile = 3,
};

// File error numbers that ErroriFile explains.
enum ErroreFile : int {
    ErroreNomeFile = 52,
    ErroreFileNonTrovato = 53,
    ErroreModoFile = 54,
    ErroreFileGiaAperto = 55,
    ErroreIngressoUscita = 57,
    ErroreDiscoPieno = 61,
    ErroreOltreFineFile = 62,
    ErroreNomeFileNumero = 64,
    ErroreDispositivoNonDisponibile = 68,
    ErrorePermessoNegato = 70,
    ErroreDiscoNonPronto = 71,
    ErroreAccessoPercorso = 75,
    ErrorePercorsoNonTrovato = 76,
};

// Opens the file (nModo 1-5, nBlocco 0-3; nLunghezzaRecord counts for mode 4
// only) and returns its file number, 0 when nothing was opened. On failure
// ErroriFile is asked and its decision carried out: retry opens again (and
// asks again on a new failure); going on or giving up gives 0; an
// unrecoverable error is shown (the system's description and the path) and
// gives 0. Only regular files are opened, never blocking.
int ApriFile(const QString &cPercorso, int nModo, int nBlocco, int nLunghezzaRecord);
// The file opened under that number (nullptr when none); it stays owned here.
QFile *File(int nNumero);
// The record length given when the file was opened.
int LunghezzaRecord(int nNumero);
// Closes the file and frees its number (and its lock); an unknown number does nothing.
void ChiudiFile(int nNumero);

// Explains the file error through Messaggio (heading "Disk Error") and gives
// the decision: OK and Riprova retry, Annulla and Interrompi give up, Ignora
// goes on, Si and No are unrecoverable. An error outside the table is
// unrecoverable without a message.
int ErroriFile(int nErrore);

// The file error number of a failed open(2) of the path (errno given): the
// numbers ErroriFile knows where one fits, ErroreAccessoPercorso otherwise.
int ErroreDaErrno(int nErrno, const QString &cPercorso);

} // namespace mBase64SDI
