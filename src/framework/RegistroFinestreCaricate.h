#pragma once

#include <QList>

class QWidget;

// The program's windows that are loaded, in the order they were loaded: the
// main window first, then each window as it loads. Framed windows come in when
// their frame attaches to them (the window's Load) and go when they unload;
// other windows register themselves the same way. A window that is deleted
// goes out on its own. Wherever the program counts the loaded windows or takes
// the window loaded before another, it reads this one list.
//
// The main window is the one registered with ImpostaPrincipale; until one is,
// the company session's main window (ServiziAzienda::Principale().Finestra()),
// when there is one, counts as the first loaded window.
namespace RegistroFinestreCaricate {

// The window has loaded: it goes last (a window already listed keeps its place).
void Carica(QWidget *finestra);
// The window has unloaded: it leaves the list (nothing when it is not listed).
void Scarica(QWidget *finestra);
// The main window: first in the list (nullptr forgets it).
void ImpostaPrincipale(QWidget *finestra);

// The loaded windows in load order, the main window first.
QList<QWidget *> Finestre();
int Conteggio();
bool Caricata(const QWidget *finestra);
// The main window (the first loaded), nullptr when none.
QWidget *Principale();
// The window loaded just before this one; nullptr when it is the first or not listed.
QWidget *Precedente(const QWidget *finestra);
// The last window loaded, nullptr when none.
QWidget *Ultima();

// Forgets every window (tests).
void Azzera();

} // namespace RegistroFinestreCaricate
