#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The program-update check and launch, and the date checks of the maker's
// shared libraries (the rest of the module, ChiaveVersione, VersioneProgramma
// and CartellaTemp, lies in common/tqVersioni.h).
//
// The check publishes the program's data in the settings, resets UPDATE.INI
// of the update folder (slot 3), lets the on-line update component run, then
// looks at the tail of the package "<program>.MSI" of the update folder: when
// its "[Informazioni]" block carries a version newer than the running one,
// the package is copied into the private temporary folder (CopiaPacchetto),
// and that copy and the updater "TQSHELL.EXE" must both carry a valid
// detached signature (file + ".sig" beside the original, Ed25519ph against
// the public key of the setting ChiaveFirmaAggiornamenti); the copy's own
// block must still carry a newer version. Then the updater, copied into the
// private temporary folder, is started there with the arguments
// "/UPDATE:<program>;" and "/PACCHETTO:" followed by the path of the checked
// copy (the package to install: the shared one may have changed since), and
// the check answers True (the caller ends the program). The updater is looked
// for in the update folder, else in the program folder (slot 0).
//
// Every file read from those folders (package, signatures, updater,
// UPDATE.INI) is opened without following links, only when it is a regular
// file, without waiting on a pipe, within a cap for its kind (FileCondivisi):
// a package, a signature or an updater that is refused is told as an update
// that was not installed; a missing package is no update.
//
// With "/LOG" anywhere in the program's arguments (any case) every step is
// written to "<program>.LOG" in the user's own folder of the program
// (CartellaUtente), the settings are then only reported, not written.
namespace tqVersioni {

// ---- The check ----------------------------------------------------------------

// The whole check: True only when the updater has been started. An empty
// cCartellaDati means the data folder of slot 2; without one the check answers
// False and does nothing else. A newer package whose signatures do not verify
// is refused with a message (nothing is started); so is an updater that
// cannot be started.
[[nodiscard]] bool VerificaAggiornamento(const QString &cProgramma, const QString &cCartellaDati,
                                         const QString &cSuffisso, bool lBeta);

// Writes UltimaVerifica = yesterday ("dd/mm/yyyy", from the program's clock)
// into UPDATE.INI of the update folder, so that the next check looks on line.
void AnticipaVerificaAggiornamento();

// Writes FrequenzaVerifica=1, RichiediConferma=False, Server=0,
// TipoAggiornamento=0, in this order, into section Configurazione of
// UPDATE.INI in the update folder.
void ImpostaConfigurazioneAggiornamento();

// ---- The information block ----------------------------------------------------

// The longest block that is found, in bytes, counted up to the file's last byte.
constexpr int LimiteBloccoInformazioni = 20001;
inline const QByteArray InizioBloccoInformazioni = QByteArrayLiteral("[Informazioni]");

// The block within the package's last bytes: from the occurrence of
// "[Informazioni]" nearest the end to the end, when it is not longer than
// LimiteBloccoInformazioni; empty when there is none.
QByteArray BloccoInformazioni(const QByteArray &coda);

// Reads only the tail of the package cFile; when it holds the block, writes
// it followed by CR LF into UPDATE.INF of the temporary folder, changes cFile
// to that path and answers True. False (UPDATE.INF left as it was) when the
// package is missing or holds no block; also when it is there but refused as
// a file of a shared folder (a link, not a regular file, larger than
// FileCondivisi::LimitePacchetto), and then *motivo tells why.
[[nodiscard]] bool EstraiInformazioniAggiornamento(QString &cFile, QString *motivo = nullptr);

// True when versionePacchetto is newer than versioneProgramma (empty: the
// running version); an empty package version counts as the running one.
// Versions that are not three dot-separated numbers are never newer.
bool VersionePiuRecente(const QString &versionePacchetto, const QString &versioneProgramma = QString());

// ---- The log ------------------------------------------------------------------

// One entry of the log (a line of 26 hyphens follows when it closes a
// section); the file is then written again with every entry of the run.
void ScriviLogAggiornamento(const QString &cRiga, bool lFineSezione = false);
// Every entry written in this run.
QString TestoLogAggiornamento();
// The log file of the program (in CartellaUtente).
QString FileLogAggiornamento(const QString &cProgramma);
// True when the program's arguments (not its own path) hold "/LOG" in any case.
bool ModalitaLog();
// The program's path and arguments looked at for "/LOG" (empty: the program's own). For tests.
void ImpostaArgomentiProgramma(const QStringList &argomenti);
// Forgets the log text of the run (tests).
void AzzeraLogAggiornamento();

// ---- The on-line update component ---------------------------------------------

struct DatiProgramma
{
    QString NomeProgramma;         // "Velmorasti"
    QString CodiceProgramma;       // program + edition suffix ("VelmorastiXP")
    QString CartellaAggiornamenti; // slot 3
    QString CartellaArchivi;       // the data folder
    QString VersioneProgramma;     // the running version's key
    bool Beta = false;
};
// The component's check, run once per check before the update folder is
// looked at; it returns when its check is over. By default there is none (no
// on-line service on this system): nothing runs.
using ComponenteAggiornamento = std::function<void(const DatiProgramma &dati)>;
ComponenteAggiornamento ImpostaComponenteAggiornamento(ComponenteAggiornamento componente);
void AvviaComponenteAggiornamento(const QString &cSuffisso, bool lBeta);

// ---- Signatures -----------------------------------------------------------------

// The setting (program key) holding the Ed25519 public key of the updates,
// 32 bytes in Base64 (or 64 hexadecimal digits).
inline const QString ChiaveFirmaAggiornamenti = QStringLiteral("ChiavePubblicaAggiornamenti");
// The detached signature of a file: the file's path followed by ".sig", 64
// bytes, raw or in Base64. It is an Ed25519ph signature (libsodium's
// multi-part API: the release signs with crypto_sign_init, crypto_sign_update
// over the whole file, crypto_sign_final_create), so that the file is checked
// a block at a time. A plain Ed25519 signature of the same file does not verify.
QString FileFirma(const QString &file);
// "" when the signature in fileFirma verifies the bytes of file against the
// public key of the settings; otherwise why not, in Italian (no key, no
// signature, a signature or file refused or unreadable, a signature that does
// not match). Both are read as files of a shared folder: the signature up to
// its size, the file streamed, up to FileCondivisi::LimitePacchetto.
QString VerificaFirma(const QString &file, const QString &fileFirma);
// Where the package of the program is copied to be checked and installed
// (the private temporary folder).
QString CopiaPacchetto(const QString &cProgramma);
// The updater's argument that gives it the checked copy of the package.
inline const QString ArgomentoPacchetto = QStringLiteral("/PACCHETTO:");

// ---- The maker's shared libraries -------------------------------------------------

// The class library "TQ/TQClass.dll" of the common-files folder, when it is
// dated before 19 September 2014: the advice to reinstall (a message only).
void VerificaLibreriaClassi();
// The print library "TQ/TQPrn3.dll", when dated before 2 October 2014: the
// message that PDF export (lPDF) or e-mail need a reinstallation; True when
// it was shown and the caller must stop. Absent libraries are never obsolete.
[[nodiscard]] bool VerificaLibreriaStampa(bool lPDF);

// The text up to, not including, its first NUL character.
QString TagliaAlNul(const QString &cTesto);

// File names.
inline const QString NomeAggiornatore = QStringLiteral("TQSHELL.EXE");
inline const QString NomeFileIni = QStringLiteral("UPDATE.INI");
inline const QString NomeFileInformazioni = QStringLiteral("UPDATE.INF");
inline const QString SezioneConfigurazione = QStringLiteral("Configurazione");

} // namespace tqVersioni
