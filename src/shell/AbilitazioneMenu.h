#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// Which menu items and toolbar buttons follow the company in line and the
// user's rights (AttivaOpzione), and by which rule.
namespace AbilitazioneMenu {

enum class Regola {
    DirittoEAzienda, // the user's right for the option and a company in line
    SoloDiritto,     // the user's right, with or without a company
    SoloAzienda,     // a company in line (no right looked up)
    AccountAttivi,   // user accounts in use
};

struct Voce
{
    QString chiave;
    Regola regola;
};

// Every menu item handled, by key. Items not listed keep their flag.
const std::vector<Voce> &VociMenu();
// The toolbar buttons handled; they follow DirittoEAzienda with the right of
// the menu item of the same key.
const QStringList &PulsantiToolbar();

// The enabled flag by the rule.
bool Abilitata(Regola regola, bool diritto, bool aziendaInLinea, bool accountAttivi);

} // namespace AbilitazioneMenu
