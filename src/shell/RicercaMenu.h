#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Keyword stems of Italian texts: the rule by which the menu search reduces
// both what it indexes and what the user types.
namespace tqIndicizzazioneTesti {

struct ParolaChiave
{
    QString parola; // the word in lower case
    QString radice; // its stem
};

// The keyword rows of a text: one row more than the text has blank-separated
// words; the kept words fill the first rows (word in lower case, its stem),
// the others stay empty. A text beginning with a digit loses its first two
// characters first (cTesto is changed too). An empty text gives no rows.
// Kept are the words of three letters or more that are not in the stop list;
// the stem is the word without its last letter, and without a final "h"
// left then ("fatture" and "fattura" give "fattur", "banche" gives "banc").
QList<ParolaChiave> EstraiParoleChiave(QString &cTesto);
inline QList<ParolaChiave> EstraiParoleChiave(const QString &cTesto)
{
    QString t = cTesto;
    return EstraiParoleChiave(t);
}

// The text (at most 255 characters) with every character that is not a
// letter A-Z, a-z or one of à è é ì ò ù replaced by a blank.
QString SoloLettere(const QString &cTesto);

// True when the word (compared in upper case) is in the stop list.
bool ParolaVuota(const QString &parola);

} // namespace tqIndicizzazioneTesti

// The menu keyword search: the index of the menu commands (their captions and
// the card titles of their windows' side-menu pages), the weights of a
// search, the result page and the search box's command.
//
// The index is the database "Velmorasti.db" in the user's own folder of the
// program (CartellaUtente), never in the program folder: it is built from the
// program's own menu and pages when missing or when they changed. Its table
// Chiavi (Chiave, Peso, IDElemento) receives the weights of each search, its
// view Risultati (Menu, NomeForm, NomeScheda, Scheda, TITOLO) gives the
// matching elements, the rows of one command together and, within them, the
// rows of one card together.
namespace RicercaMenu {

// The longest search text.
constexpr int LunghezzaMassima = 50;
// The placeholder of the idle search box.
inline const QString TestoSegnaposto = QStringLiteral("Cerca...");

// The search text cut to at most 50 characters: after the last blank among
// its first 50 (the blank stays), or at 50 when none of them is a blank; a
// shorter text stays whole.
QString TagliaTestoRicerca(const QString &testo);

// The title with the search words (each word of the search text, then each
// stem, its first occurrence without regard to case) wrapped in
// "<span style='background-color: #CCFFCC'>" and "</span>"; the title's own
// characters are escaped for HTML.
QString EvidenziaParole(const QString &titolo, const QString &testoRicerca);

// A row of Risultati.
struct RigaRisultato
{
    QString Menu;
    QString NomeForm;
    QString NomeScheda;
    bool Scheda = false;
    QString TITOLO;
};

// The menu item bearing a command key: visible and enabled; nothing when no
// item bears it (the command is not listed).
struct StatoVoce
{
    bool visibile = true;
    bool abilitata = true;
};
using StatoComando = std::function<std::optional<StatoVoce>(const QString &chiave)>;

struct Pagina
{
    QString testo;          // the whole page
    int corrispondenze = 0; // commands listed
};
// The result page: a hidden command is left out, a disabled one is listed
// without a link, the others link to "#" + their key.
Pagina ComponiPagina(const QList<RigaRisultato> &righe, const QString &testoRicerca, const StatoComando &stato);

// ---- The index -------------------------------------------------------------------------

// An element of the index: a menu command or a card of its window, and the
// text its keywords come from.
struct Elemento
{
    RigaRisultato riga;
    QString testoChiavi;
};
// The elements of the program's menu (and of the side-menu pages of the
// program folder's Menu/ folder), in menu order. A command that no menu item
// bears and that the page of a menu item's window links ("#MNU:") is an
// element too, under the first such item: its menu path is the item's
// followed by the link's text, its keywords the link's text and the cards of
// its own window.
QList<Elemento> ElementiMenu();

// The commands that no menu item bears, reached from the side-menu page of a
// menu item's window: for each, the key of the first such item (in menu order).
QHash<QString, QString> VociDiAccesso();

// The index file.
QString FileIndice();
// Builds the index file from the elements when it is missing or was built
// from other ones; false when it cannot be written.
[[nodiscard]] bool PreparaIndice(const QString &file, const QList<Elemento> &elementi);

// The search: the weights of the text's stems set in Chiavi (bound values),
// the rows of Risultati read, on the named connection "dbRicerca" opened on
// the index for the length of the search.
QList<RigaRisultato> Cerca(const QString &testoRicerca);

// The search text's page for the main window's menu (items by key).
Pagina PaginaRicerca(const QString &testoRicerca);

// The search box's command (Enter or the magnifier): shows the results
// ("Trova Menù"), empties the box and runs the command the user clicked.
// The placeholder and a blank text do nothing.
void CercaMenu(const QString &testo);

} // namespace RicercaMenu
