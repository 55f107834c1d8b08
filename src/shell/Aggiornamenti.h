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
// the package and the updater "TQSHELL.EXE" must both carry a valid detached
// signature (file + ".sig", Ed25519, against the public key of the setting
// ChiaveFirmaAggiornamenti); then the updater is copied into the private
// temporary folder and started there with the one argument
// "/UPDATE:<program>;", and the check answers True (the caller ends the
// program). The updater is looked for in the update folder, else in the
// program folder (slot 0).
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
// package is missing or holds no block.
[[nodiscard]] bool EstraiInformazioniAggiornamento(QString &cFile);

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
// bytes, raw or in Base64.
QString FileFirma(const QString &file);
// "" when the signature in fileFirma verifies the bytes of file against the
// public key of the settings; otherwise why not, in Italian (no key, no
// signature, an unreadable file, a signature that does not match).
QString VerificaFirma(const QString &file, const QString &fileFirma);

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
