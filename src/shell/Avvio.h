#pragma once

#include "framework/FinestreF4.h"

#include <QString>

#include <functional>
#include <vector>

// The program's start and end, the shared connections and the shell's windows.
namespace MainModulo {

// A business folder's one registration function (RegistraAziende ...): it
// registers the folder's windows through the function it is handed and
// installs the folder's start-up hooks. main() hands them to Main, which
// runs them at start-up right after the shell's own windows.
// RegistrazioneFinestra is the window registry's entry (framework/RegistraFinestra.h).
using RegistrazioneCartella = std::function<void(const RegistrazioneFinestra &registra)>;

// Registers the shell's own windows in the window registry: frmAbout,
// frmProprieta, frmUpgrade, frmAvvertenzaAggiornamento,
// frmLocalizzazioneArchivi, frmRicerca, frmElencoTutorial, frmTeleAssistenza,
// frmImpostazioniProgramma;
// then the windows and hooks of each business folder given.
void RegistraFinestreShell(const std::vector<RegistrazioneCartella> &cartelle = {});

// Puts the real services of the start-up, login, data folder, update check,
// help viewer and menu search into Servizi() (ServiziShell.h).
void InstallaServizi();

// Runs the program: the process's permissions, QApplication, the start-up
// sequence, then the event loop until the program ends. Returns the
// process's exit code.
int Main(int argc, char **argv, std::vector<RegistrazioneCartella> cartelle = {});

// What the program makes is shared with the office's group and nobody else:
// the process's file-creation mask becomes 007, so that folders are made
// 0770 and files 0660 at most (the private temporary folder and the
// settings file set their own, narrower modes). Called once, first thing.
void ImpostaPermessiProcesso();

// Qt's own texts (file and print dialogs, the context menu of every text
// box, the buttons of its dialogs) in Italian: Qt's Italian translations
// ("qtbase_it.qm" of Qt's translations folder) are installed on the running
// application. False, and Qt's texts stay as they are, when the file is
// missing. Called once, right after the application is made.
bool InstallaTraduzioniQt();

struct OpzioniAvvio
{
    // The business folders' registrations, in building order.
    std::vector<RegistrazioneCartella> cartelle;
    // Step 1, the single-instance guard (tests that start the program
    // several times in one process leave it off: it is tested on its own).
    bool istanzaUnica = true;
    // Runs once the program's services are installed, before step 2 (tests
    // put recorders in place of some of them).
    std::function<void()> dopoServizi;
};

// The start-up sequence on a running QApplication, from the single-instance
// guard to the main window enabled with the company last in line opened.
// False when the program ended during it (another instance, an update
// started, a refused login, a first configuration given up): ChiudiProgramma
// has then run. The main window stays loaded until the program ends.
[[nodiscard]] bool AvviaProgramma(const OpzioniAvvio &opzioni = {});

// The end: closes the company in line (remembered for the next start) and
// the shared connections, closes every window once and ends the event loop.
// A second entry (the main window's closing handler calls it while the first
// run closes the windows) only closes what is still open.
void ChiudiProgramma();
// True once ChiudiProgramma has run (until the next AvviaProgramma).
bool ProgrammaTerminato();

// The shared connections: the company catalogue and the code tables.
inline const QString ConnessioneCatalogo = QStringLiteral("dbCatalogoDitte");
inline const QString ConnessioneTabelle = QStringLiteral("dbTabelle");

// Opens the shared connections: the catalogue dbCatalogoDitte (brought up to
// date first, with daily compaction) and the code tables dbTabelle. Returns
// the result of the second opening. A catalogue (or its daily copy) that an
// earlier version left open to other accounts becomes 0660 first.
bool ApriArchiviComuni();
// Closes them; with lAzzeraMenu the company items are switched off and the
// first recent company unmarked; with lNessunaAzienda no company stays in line.
void ChiudiArchiviComuni(bool lNessunaAzienda, bool lAzzeraMenu);

// The shared-files step of the start-up: "_Tabelle.db" of the program folder
// replaces "Tabelle.db" there, by a copy written under a temporary name and
// renamed (a "_Tabelle.db" that is a link or not a regular file is not
// read). Failures leave the previous file in place.
void PreparaFileComuni();

// The program folder, ending in "/": where the executable lies, unless set
// (tests). Filled into path slots 0, 1 and 6.
QString CartellaProgramma();
void ImpostaCartellaProgramma(const QString &cartella);

// The reception of the intermediary's packages run by the start-up under its
// lock (by default the window frmSDIRicerca, modal, when the program has it;
// where no exchange with the intermediary is set up, nothing: the
// reception is then not connected).
// Returns the previous one.
using RicezioneAvvio = std::function<void()>;
RicezioneAvvio ImpostaRicezioneAvvio(RicezioneAvvio ricezione);

// Step 15 of the start-up: the reception under the lock "Download.flag" of
// the shared e-invoice folder (slot 15), at the program clock's now.
void EseguiRicezioneAvvio();

} // namespace MainModulo
