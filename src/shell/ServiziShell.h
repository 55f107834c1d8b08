#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QObject;
class QWidget;

// What the main window and the dispatcher need of parts built elsewhere:
// start-up and end, login and the user-accounts component, data folder,
// update check, help viewer, menu search, minimised windows, backups and the
// lookup run of a framed window. Each service is a replaceable function; the
// parts that provide them install theirs at start-up, and tests install
// recorders. Until a part installs its own, the service does the least that
// keeps the program usable (see each line); the "not yet available" message is
// MessaggioNonDisponibile.
namespace MainModulo {

struct ServiziShell
{
    // Start-up and end. Default: closes every top-level window once and quits the event loop.
    std::function<void()> ChiudiProgramma;

    // Login and recent companies of the user. Defaults: LoginUtente grants
    // every right (as with user accounts not in use) and answers True;
    // SalvaElencoRecenti saves the main window's list under the user key of
    // user 0; AggiornaPannelloUtente hides the USER panel; ApplicaDirittiUtente
    // applies the rights to the main window's menu and toolbar.
    std::function<bool()> LoginUtente;
    std::function<void()> SalvaElencoRecenti;
    std::function<void(bool lMostra)> AggiornaPannelloUtente;
    std::function<void()> ApplicaDirittiUtente;

    // User-accounts component. Defaults: accounts not in use.
    std::function<bool()> AccountAttivi;
    std::function<void()> Disconnetti;
    std::function<void(int modo)> ImpostaModoLogin;
    std::function<bool()> GestioneAccount; // shows the manager; True: renew the session
    std::function<bool()> ChiudiAccesso;   // the last login dialog was closed without a user
    std::function<void()> CambiaPassword;

    // Data folder ("ConfigurazioneRete"). Default: the not-available message.
    std::function<void(bool lPrimoAvvio)> ConfiguraArchivi;

    // Update check: True when the updater was started (the program then ends).
    // Defaults: False. AnticipaVerificaAggiornamento: nothing.
    std::function<bool(const QString &programma, const QString &cartellaDati, const QString &suffisso, bool beta)>
        VerificaAggiornamento;
    std::function<void()> AnticipaVerificaAggiornamento;
    // True when the print library is too old (its message was shown). Default: False.
    std::function<bool(bool lPDF)> VerificaLibreriaStampa;

    // Help viewer. Defaults: the page is kept; MostraGuida shows the not-available message.
    std::function<void(const QString &pagina)> ImpostaPaginaGuida;
    std::function<void()> MostraGuida;

    // Menu keyword search of the main window's search box. Default: the not-available message.
    std::function<void(const QString &testo)> CercaMenu;

    // Minimised windows: removes every tile. Default: nothing (no tiles yet).
    std::function<void()> EliminaIconeForm;

    // Restore of a backup. Default: the not-available message.
    std::function<void()> RipristinaCopiaSicurezza;

    // True when the company in line uses the second Postel file layout. Default: False.
    std::function<bool()> TracciatoPostelAlternativo;

    // Runs the lookup of a fresh window instance through its frame and returns
    // the chosen Id (0 for none). Default: calls the invokable method
    // "Ricerca(qint32 ORDINE, QObject *Chiave, QObject *Descrizione)" of the
    // window's child "tqExplorerBar1"; a window without it is shown modally.
    std::function<qint32(QWidget *finestra, qint32 ordine, QObject *codice, QObject *descrizione)> RicercaElenco;

    // Opens a web address or a "mailto:" link with the desktop's program.
    // Default: QDesktopServices::openUrl.
    std::function<bool(const QUrl &indirizzo)> ApriCollegamento;
};

// The services in force; parts assign their members.
ServiziShell &Servizi();
// Puts every service back to its default (tests).
void RipristinaServizi();

// "Funzione non ancora disponibile in questa versione." titled with the function's name.
void MessaggioNonDisponibile(const QString &funzione);

} // namespace MainModulo
