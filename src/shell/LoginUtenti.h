#pragma once

#include <QString>

// The program's side of the user accounts (cGestioneUtenti): its settings,
// the login at start-up and after a change of account or data folder, the
// last access and the recent companies of each user under a settings key of
// that user ("<program key>\<id in five digits>"), the user panel of the
// status bar and the rights on the menu.
namespace MainModulo {

// Gives the accounts object its settings (catalogue name, data folder,
// program folder, product name and edition) and, with lConMenu, the main
// menu bar; then prepares it.
void PreparaAccountUtenti(bool lConMenu);

// The login: True when work may go on (a user logged in, or accounts not in
// use), False when it was refused after "Utente non riconosciuto." (the
// caller ends the program). After a login: the user's recent companies are
// loaded and shown, the main window takes the user's place and size,
// UltimoAccesso is written, the rights are applied and the accounts object is
// prepared again.
[[nodiscard]] bool LoginUtente();

// Saves the main window's recent companies, and its place, size and
// maximised state, under the logged-in user's key (at the end of the
// program and before a user is logged out).
void SalvaElencoRecenti();

// Hides the panel USER; with lMostra, and accounts in use, shows
// "UTENTE: " + the user's name + " " there.
void AggiornaPannelloUtente(bool lMostra);

// The logged-in user's rights on the menu items and toolbar buttons, then
// the company-dependent items.
void ApplicaDirittiUtente();

// The settings key of a user.
QString ChiaveUtente(int idUtente);
// The text of UltimoAccesso for a user name at the program's clock's now.
QString TestoUltimoAccesso(const QString &nomeUtente);

} // namespace MainModulo
