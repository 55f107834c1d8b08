#pragma once

#include <QString>

#include <optional>

// What a framed window lets the user do, decided at its start-up from the
// user's rights: pure computations, which the frame feeds with what it reads
// (the rights in force, the accounts, the loaded windows) and applies.
namespace DirittiFrame {

struct Ingressi
{
    // The rights of the command in force as the window starts
    // (tqGestioneAccessoMenu::DirittiComando: "" or eight "0"/"1").
    QString dirittiInVigore;
    // User accounts are in use (a login is required).
    bool accountAttivi = false;
    // Windows loaded, the main window and this one included.
    int finestreCaricate = 0;
    // The rights of the window's own command key (its name without "frm"),
    // when ChiedeDirittiPropri says they count; std::nullopt when they
    // cannot be told.
    std::optional<QString> dirittiPropri;
};

// A window opened from another window (more windows loaded than the main
// window and this one) while accounts are in use did not come through its
// own menu command: it takes the rights of its own command key, as the
// dispatcher would have given them.
bool ChiedeDirittiPropri(bool accountAttivi, int finestreCaricate);

struct Diritti
{
    // The rights text the window runs with.
    QString diritti;
    bool aggiungi = true;
    bool modifica = true;
    bool elimina = true;
    // The option is enabled: the user may use the window.
    bool abilitato = true;
    // The main window's access panel: its text, and whether it shows.
    QString testoPannello;
    bool pannelloVisibile = false;
};

// The window's rights: the window's own ones when ChiedeDirittiPropri and
// they can be told, else those in force.
Diritti Calcola(const Ingressi &ingressi);

// The user may choose the list's current row (OK, Enter, double click). Out
// of a lookup with the modify right; in a lookup whenever the user may use
// the window that asked for it (chiamanteAbilitato: its frame's abilitato;
// std::nullopt for the main window or a window without a frame, which the
// user is using), whatever the lookup's own rights.
bool Scelta(bool ricerca, bool modifica, std::optional<bool> chiamanteAbilitato);

} // namespace DirittiFrame
