#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// What the frame needs of the program around it: the main window's status
// panel, the user accounts, the rights of a command key (the dispatcher lives
// in the shell, a later library), the help viewer and the printer. Every
// member has the program's own answer; tests (and the shell, where it knows
// better) register an environment of their own.
class tqAmbienteFrame
{
public:
    virtual ~tqAmbienteFrame() = default;
    // The main window's status-bar panel "ACCESSO": its text and visibility.
    virtual void ImpostaPannelloAccesso(const QString &cTesto, bool lVisibile);
    // Hides that panel.
    virtual void NascondiPannelloAccesso();
    // Windows loaded, the main window included (the main window and one
    // framed window make 2): the count of RegistroFinestreCaricate.
    virtual int FinestreCaricate() const;
    // User accounts are in use (a login is required): cGestioneUtenti.
    virtual bool AccountAttivi() const;
    // The rights of the menu item that bears the command key, as the
    // dispatcher keeps them in DirittiComando while the key runs (eight
    // characters "0"/"1"; "" every right, for a key that no menu item bears);
    // std::nullopt when they cannot be told (no dispatcher has said how).
    // Default: the function installed with tqAmbiente::ImpostaDirittiChiave.
    virtual std::optional<QString> DirittiChiave(const QString &cChiave) const;
    // Opens the help viewer on a topic page ("Rubrica.HTM"). Default: the
    // opener installed with tqAmbiente::ImpostaApriGuida, else a message that
    // the help is not available yet.
    virtual void MostraGuida(const QString &cPagina);
    // The system has a printer to print on (QPrinterInfo's default printer).
    virtual bool StampantePresente() const;
};

namespace tqAmbiente {

// Registers an environment (nullptr goes back to the program's own); returns
// the one registered before (nullptr when it was the program's own).
tqAmbienteFrame *Registra(tqAmbienteFrame *ambiente);
// The environment in force: the registered one, else the program's own.
tqAmbienteFrame *Corrente();

// The rights of a command key (see tqAmbienteFrame::DirittiChiave); the
// dispatcher installs it. Returns the previous function.
using DirittiDiChiave = std::function<std::optional<QString>(const QString &chiave)>;
DirittiDiChiave ImpostaDirittiChiave(DirittiDiChiave diritti);

// The help viewer: opens the page. Until the viewer exists the program shows
// "Funzione non ancora disponibile in questa versione.". Returns the previous opener.
using AperturaGuida = std::function<void(const QString &pagina)>;
AperturaGuida ImpostaApriGuida(AperturaGuida apertura);

// Opens an address or a file with its associated program (the side menu's
// "WEB:" links). Only http, https and mailto addresses and existing files of
// the program's own folders are opened (IndirizzoConsentito); anything else
// is refused with a message and false. Tests replace the opener; returns the
// previous opener.
using Apertura = std::function<void(const QString &indirizzo)>;
Apertura ImpostaApertura(Apertura apertura);
[[nodiscard]] bool ApriIndirizzo(const QString &indirizzo);

// An address that a side-menu link may open: an http, https or mailto
// address, or a file (a path, relative to the program folder when it is not
// absolute, or a file: URL) that exists inside the program folder, the data
// folder, the support, e-invoice or temporary folders of the program, once
// links and ".." are resolved. *url receives what to open.
[[nodiscard]] bool IndirizzoConsentito(const QString &indirizzo, QUrl *url = nullptr);

} // namespace tqAmbiente
