#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <vector>

// The main menu and the command toolbar as data: one row per item, in the
// order the items are added to the menu object. The menu bar, the toolbar, the
// dispatcher's rights step and the enabling all read these rows.
namespace VociMenu {

struct Voce
{
    QString chiave; // command key; "" for separators
    QString testo;  // caption: "&" access key, "-" separator, "-Titolo" titled separator
    QString aiuto;  // help text
    qint32 codice;  // option code: last three digits = rights position; 255 menus, 0 outside the rights
    QString padre;  // key of the parent item; "" for a menu of the bar
    int icona;      // picture number of the menu pictures; -1 none
    bool abilitata; // enabled when added (the recent companies are not)
};

// The whole tree, parents before their children.
const std::vector<Voce> &AlberoMenu();

// The row of the item that bears the key; nullptr when no item bears it (or the key is empty).
const Voce *VoceDaChiave(const QString &chiave);

// The rights position of an option code: its last three digits as a number.
int PosizioneDiritti(qint32 codice);

// The service menu's key (a menu, so the dispatcher ignores it).
inline const QString ChiaveMenuServizi = QStringLiteral("mnuServizi");

// Buttons of the command toolbar, in order; an empty key is a separator.
struct Pulsante
{
    QString chiave;
    int immagine;        // picture number of the toolbar pictures
    QString descrizione; // tooltip
};
const std::vector<Pulsante> &PulsantiToolbar();

// The pictures, numbered from 0, from the desktop's icon theme (66 for the
// menu, 12 for the toolbar). A number without a picture gives an empty icon.
QList<QIcon> ImmaginiMenu();
QList<QIcon> ImmaginiToolbar();
// The theme names tried for a picture, in order.
QStringList NomiIconaMenu(int numero);
QStringList NomiIconaToolbar(int numero);

// Makes the theme lookup work on a desktop without an icon theme of its own
// (offscreen, minimal sessions): the icon theme installed with the program
// becomes the fallback.
void PreparaTemaIcone();

} // namespace VociMenu
