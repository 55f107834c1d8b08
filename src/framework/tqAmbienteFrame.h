#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// What the frame needs of the program's main window, which lives in the
// shell (a later library): the main window registers itself at start-up;
// tests register a stand-in. Without a registered one the frame writes no
// status panel, counts no other window and sees no user accounts.
class tqAmbienteFrame
{
public:
    virtual ~tqAmbienteFrame() = default;
    // The main window's status-bar panel "ACCESSO": its text and visibility.
    virtual void ImpostaPannelloAccesso(const QString &cTesto, bool lVisibile) = 0;
    // Hides that panel.
    virtual void NascondiPannelloAccesso() = 0;
    // Windows loaded, the main window included (the main window and one
    // framed window make 2).
    virtual int FinestreCaricate() const = 0;
    // User accounts are in use (a login is required).
    virtual bool AccountAttivi() const = 0;
};

namespace tqAmbiente {

// Registers the main window's side (nullptr removes it); returns the previous one.
tqAmbienteFrame *Registra(tqAmbienteFrame *ambiente);
tqAmbienteFrame *Corrente();

// Opens an address or a file with its associated program (the side menu's
// "WEB:" links). Tests replace it; returns the previous opener.
using Apertura = std::function<void(const QString &indirizzo)>;
Apertura ImpostaApertura(Apertura apertura);
void ApriIndirizzo(const QString &indirizzo);

} // namespace tqAmbiente
