#pragma once

#include <QString>

// The command dispatcher: every menu item, toolbar button, search hit,
// side-menu link, minimised-window tile and window request reaches the
// program as a command key handed to EseguiComando.
namespace MainModulo {

// Runs the command key (compared exactly, case included). First the rights of
// the menu item that bears the key are kept in DirittiComando (empty when no
// item bears it); a key whose item the user has no right to open is refused
// with "Utente non abilitato ..." wherever it comes from. Then the key's
// action runs; an unknown key shows "Opzione non disponibile in questa
// versione!" (keys beginning with "mnu" are ignored). nIndice is carried for
// side-menu links and used by no key. Errors of the windows and procedures
// called pass to the caller.
void EseguiComando(const QString &cComando, quint8 nIndice = 0);

// The key of the command that EseguiComando is running ("" when none; the
// innermost one when a command runs another).
QString ComandoInCorso();

// The caption of the menu item whose command shows the window (without its
// access-key marks): the
// command running when it shows it, otherwise the first command of the table
// that shows it from a menu item. "" when no menu item shows the window.
QString DidascaliaFinestra(const QString &nomeFinestra);

// Makes EseguiComando the program-wide command runner (tqComandi).
void InstallaDispatcher();

// The flag that the update advice window sets when the user confirms the update.
void ImpostaConfermaAggiornamento(bool lConferma);
bool ConfermaAggiornamento();

// Texts of the dispatcher.
inline const QString MessaggioNonAbilitato =
    QStringLiteral("Utente non abilitato ad eseguire questa operazione. Contattare l'amministratore !");
inline const QString MessaggioOpzioneNonDisponibile = QStringLiteral("Opzione non disponibile in questa versione!");

} // namespace MainModulo
