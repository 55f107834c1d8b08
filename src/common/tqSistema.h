#pragma once

#include "common/Currency.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QAbstractItemView;
struct zip; // an open libzip archive

// Shared system procedures of the program: the message box and its test seam,
// path helpers, the single-instance guard, list-column fitting, the keyed text
// scrambler, rounding of amounts, file tests, external programs and processes,
// zip archives and file counts.
namespace tqSistema {

// Result codes of the message box (the button chosen).
enum RisultatoMessaggio : quint8 {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

// Style parts: buttons + icon + default button.
enum StileMessaggio : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

// Shows the program's message window (frmFinestraMessaggio) modally and
// returns the code of the button chosen (2 when the window is closed
// otherwise). The arguments reach the window, and the result comes back,
// through the session values MessaggioFinestra, TitoloFinestra,
// ParametriFinestra, FontSizeFinestra, RigheFinestra and OutputFinestra.
// dimensioneCarattere 0 is the default size (12). The window belongs to the
// window the user is in (OrdineFinestre::Proprietaria), which is raised and
// made active again when it closes. Without a GUI application nothing is
// shown and the default button's code is returned.
quint8 Messaggio(const QString &testo, int stile = 0, const QString &titolo = QString(), quint8 righe = 0,
                 quint8 dimensioneCarattere = 0);

// Runs the work of an event handler so that no exception leaves the handler:
// an error that escapes it is told in an error message.
void SenzaEccezioni(const std::function<void()> &azione);

// What a call of Messaggio asked.
struct RichiestaMessaggio
{
    QString testo;
    int stile = 0;
    QString titolo;
    quint8 righe = 0;
    quint8 dimensioneCarattere = 0;
};

// Test seam: when a responder is set, Messaggio hands it the request instead
// of showing the window, and returns its answer. Returns the previous responder.
using RisponditoreMessaggi = std::function<quint8(const RichiestaMessaggio &)>;
RisponditoreMessaggi ImpostaRisponditoreMessaggi(RisponditoreMessaggi risponditore);

// The code of the button that has the focus when the window opens for this
// style (what Enter answers).
quint8 RispostaPredefinita(int stile);

// ---- Paths ----

// Removes trailing blanks and appends "/" unless the path already ends in "/"
// or "\". An empty path becomes "/".
void AggiungiBarraFinale(QString &percorso);

// The shared-components folder, with a trailing "/": the machine setting
// "CommonFilesDir" (else "ProgramFilesDir") of the key
// "SOFTWARE\Microsoft\Windows\CurrentVersion"; "" when neither is set.
QString CartellaFileComuni();

// ---- Single instance ----

// Run at start-up, once the QApplication exists and before any window. When
// another copy of the program runs for this user, asks it to bring its
// window (the one titled titoloFinestra, else its main window) up maximised
// and ends this copy at once. Otherwise it holds the lock file
// "TQ-Velmorasti.EXEC" in the temporary folder for the whole run and listens
// for later copies.
void IstanzaUnica(const QString &titoloFinestra);

// ---- Lists ----

// Fits every column of a tree or table view to the wider of its contents and its header.
void AdattaColonneElenco(QAbstractItemView *elenco);

// ---- Keyed text scrambler ----

// Scrambles (segno +1) or unscrambles (segno -1) a text with a key text and a
// key of digits. Works on the 8-bit character codes of the Windows code page
// (Windows-1252: "€" is 128; characters it has not count as "?"); a character
// whose new code falls outside 0 to 255 is left out.
// Unscrambling undoes the passes in reverse order, so every character that
// scrambling kept comes back.
QString CodificaTesto(int segno, const QString &testo, const QString &chiaveTesto, const QString &chiaveCifre);
QString DecodificaTesto(const QString &testo, const QString &chiaveTesto, const QString &chiaveCifre);
// The program's keys: the settings "ChiaveCodificaTesto" (8 characters) and
// "ChiaveCodificaCifre" (7 digits) of the program's key; the built-in values
// when they are not set.
QString ChiaveTestoCodifica();
QString ChiaveCifreCodifica();
// The same with the program's keys.
QString CodificaTesto(int segno, const QString &testo);
QString DecodificaTesto(const QString &testo);

// ---- Money ----

// Rounds half away from zero to decimali (0 to 4) decimals. valore may be a
// Currency, a whole number, a double (or float) or a text holding a number;
// null counts as 0. A double is rounded as the program always did: a scaled
// value within 0.00005 below a half rounds up as well. Other decimals: Errore
// (invalid argument); a value that is not a number: Errore (type mismatch).
Currency Arrotonda(const QVariant &valore, int decimali = 2);

// ---- Files and programs ----

// True when a file or folder matches the path; the last part of the path may
// hold the wildcards "*" and "?" ("*.*" matches every name). A path ending in
// "/" or "\" gives false.
[[nodiscard]] bool EsisteFile(const QString &percorso);

// How an external program is started: Nascosta discards its output and gives
// it no input; Normale lets it write to the program's own output.
enum class StileProcesso { Nascosta, Normale };

// Starts the program with its arguments (no shell in between) and returns
// when it has ended, keeping the event loop running meanwhile. A failed start
// is told through Messaggio (style 48, title "Error") and the call returns.
void AvviaProcesso(const QString &programma, const QStringList &argomenti = {},
                   StileProcesso stile = StileProcesso::Nascosta);

// Asks every process of the current user whose program file name is exactly
// nomeImmagine to end (SIGTERM). Throws Errore when the process list cannot be read.
void TerminaProcesso(const QString &nomeImmagine);
// True when a process of the current user runs the program file named exactly nomeImmagine.
[[nodiscard]] bool ProcessoAttivo(const QString &nomeImmagine);

// ---- Zip archives and folders ----

// Adds the file (under its own name, without folders) to the zip archive,
// creating the archive when missing and keeping the entries it held (an entry
// of the same name is replaced). Throws Errore on failure.
void ComprimiFile(const QString &fileZip, const QString &file);
// How much one extraction may write: entries, and bytes of all of them
// together. The defaults fit the largest archives the program unpacks (bulk
// downloads of e-invoices, backups); callers that expect less pass less.
struct LimitiZip
{
    qint64 voci = 100000;
    qint64 byte = 8LL * 1024 * 1024 * 1024;
    // Each file written whole and made durable on disk before the next (a
    // restore); off for unpacking into a private temporary folder, which is
    // emptied before every use.
    bool suDisco = true;
    // Bytes of one entry (0: only the whole archive's cap), by what it
    // declares and by what is really written.
    qint64 byteVoce = 0;
    // Two entries of one name (also differing only by case) refuse the
    // archive whole: the second would overwrite the first.
    bool nomiUnici = false;
};
// Extracts the entry named voce (every entry when voce is empty) into the
// folder, creating it when missing. An archive holding an entry that would
// land outside the folder (absolute path, "..", symbolic link), or more
// entries or bytes than limiti allow by what it declares, is refused whole
// with Errore, before anything is written. The bytes really written are
// counted as well: past limiti.byte the extraction stops with Errore, and the
// file being written is dropped. Other failures throw Errore. The archive
// itself is opened as a file of a shared folder (no link, regular file only).
void EstraiZip(const QString &cartella, const QString &fileZip, const QString &voce = QString(),
               const LimitiZip &limiti = LimitiZip());
// True when entry indice of the open libzip archive is a symbolic link
// (Unix attributes), which no extraction writes.
[[nodiscard]] bool VoceZipCollegamento(::zip *archivio, quint64 indice);
// Number of entries of the archive; Errore when it cannot be read.
qint64 ContaFileZip(const QString &fileZip);
// Names of the entries of the archive, in its order; Errore when it cannot be read.
QStringList VociZip(const QString &fileZip);
// Number of files (not sub-folders) in the folder; Errore when the folder does not exist.
qint64 ContaFileCartella(const QString &cartella);

} // namespace tqSistema
