#pragma once

#include <QString>
#include <functional>

// The one way to run a command key ("Rubrica", "FatturaImmediata2", "Chiudi",
// ...) from anywhere in the program. The command dispatcher of the shell
// registers itself at start-up; libraries that come before the shell (the
// company session, the frame) run commands through here.
namespace tqComandi {

using Esecutore = std::function<void(const QString &chiave, quint8 indice)>;

// Installs the dispatcher; returns the previous one (tests install recorders).
Esecutore ImpostaEsecutore(Esecutore esecutore);

// Runs the command through the installed dispatcher; without one it does nothing.
void EseguiComando(const QString &chiave, quint8 indice = 0);

} // namespace tqComandi
