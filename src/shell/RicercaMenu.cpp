/*
 * Finds menu commands, and the cards of their windows, from words typed by the user, and writes
 * the result as an HTML page of links. ElementiMenu collects the searchable elements from the menu
 * tree and the side-menu pages; PreparaIndice stores their word stems in a database file and
 * rebuilds it when their fingerprint changes. Cerca marks the stems that match and reads the
 * ordered rows, which ComponiPagina groups by command and card. Index and search text must go
 * through the same stemming, because stems are compared whole. CercaMenu runs the dialog and then
 * the command chosen in it.
 */
#include "shell/RicercaMenu.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Percorsi.h"
#include "common/Recordset.h"
#include "common/tqGestioneTabelle.h"
#include "framework/PaginaMenu.h"
#include "framework/tqExplorerBar.h"
#include "platform/UtentiDiritti.h"
#include "shell/CartellaUtente.h"
#include "shell/Dispatcher.h"
#include "shell/Edizione.h"
#include "shell/TabellaComandi.h"
#include "shell/VociMenu.h"
#include "shell/frmMain.h"
#include "shell/frmRicerca.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QSet>

#include <algorithm>

// ---- Keyword stems -----------------------------------------------------------------------

namespace tqIndicizzazioneTesti {

namespace {

// The words are kept in capitals, and ParolaVuota raises its argument to match. The empty string
// is among them, so the empty pieces left by splitting at consecutive blanks are dropped by the
// same test, and so is each single letter from A to Z.
const QSet<QString> &paroleVuote()
{
    static const QSet<QString> parole = [] {
        QSet<QString> p{QString()};
        for (char c = 'A'; c <= 'Z'; ++c)
            p.insert(QString(QLatin1Char(c)));
        const char *const elenco[] = {"DI",    "A",     "DA",    "IN",    "CON",   "SU",    "PER",   "TRA",   "FRA",
                                      "AL",    "NEL",   "SUL",   "DEL",   "DAL",   "COL",   "ALL",   "NELL",  "SULL",
                                      "DELL",  "DALL",  "ALLO",  "NELLO", "SULLO", "DELLO", "DALLO", "AI",    "NEI",
                                      "SUI",   "DEI",   "DAI",   "COI",   "AGLI",  "NEGLI", "SUGLI", "DEGLI", "DAGLI",
                                      "ALLA",  "NELLA", "SULLA", "DELLA", "DALLA", "ALLE",  "NELLE", "SULLE", "DELLE",
                                      "DALLE", "IL",    "LO",    "LA",    "I",     "GLI",   "LE",    "UN",    "UNO",
                                      "UNA",   "AD",    "ED",    "GIÀ",   "PIÙ",   "NON",   "SOLO",  "ECCO"};
        // The list holds accented letters, so it is read as UTF-8; a Latin-1 reading would store
        // words that never match.
        for (const char *e : elenco)
            p.insert(QString::fromUtf8(e));
        return p;
    }();
    return parole;
}

// Accented vowels are accepted in lower case only; a capital one separates words like a digit or a
// punctuation mark.
bool letteraAmmessa(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'))
        return true;
    return u == u'à' || u == u'è' || u == u'é' || u == u'ì' || u == u'ò' || u == u'ù';
}

} // namespace

bool ParolaVuota(const QString &parola)
{
    return paroleVuote().contains(parola.toUpper());
}

// Characters are replaced one for one, not removed, so words on either side of a sign stay apart:
// "dell'anno" becomes "dell anno", and "dell" is then dropped as an empty word. Text beyond the
// first 255 characters is ignored.
QString SoloLettere(const QString &cTesto)
{
    QString r = cTesto.left(255);
    for (QChar &c : r)
        if (!letteraAmmessa(c))
            c = QLatin1Char(' ');
    return r;
}

// Turns a text into rows of word and stem, filled from the top; the rows left over stay empty, and
// the first of them marks the end for the reader. The argument is changed in place when it begins
// with a digit.
QList<ParolaChiave> EstraiParoleChiave(QString &cTesto)
{
    if (cTesto.isEmpty())
        return {};
    // A leading digit costs the text its first two characters, whatever the second one is: "1
    // Clienti" becomes "Clienti".
    if (cTesto.front().unicode() >= u'0' && cTesto.front().unicode() <= u'9') {
        cTesto = cTesto.mid(2);
        if (cTesto.isEmpty())
            return {};
    }
    const QStringList parole = SoloLettere(cTesto).split(QLatin1Char(' '));
    // One row more than there are words, so at least one empty row closes the list even when each
    // word is kept.
    QList<ParolaChiave> righe(parole.size() + 1);
    int libera = 0;
    for (const QString &p : parole) {
        if (ParolaVuota(p))
            continue;
        const QString parola = p.toLower();
        // Two-letter words that are not in the list of empty words are dropped here; the shortest
        // stem therefore comes from a word of three letters.
        if (parola.size() <= 2)
            continue;
        // Dropping the last letter, and then an "h" left at the end, brings singular and plural
        // together: "banca" gives "banc", and "banche" gives "banch" and then "banc".
        QString radice = parola.left(parola.size() - 1);
        if (radice.endsWith(QLatin1Char('h')))
            radice.chop(1);
        righe[libera++] = ParolaChiave{parola, radice};
    }
    return righe;
}

} // namespace tqIndicizzazioneTesti

// ---- The search ---------------------------------------------------------------------------

namespace RicercaMenu {

namespace {

namespace tg = tqGestioneTabelle;
namespace ti = tqIndicizzazioneTesti;

const QString ConnessioneRicerca = QStringLiteral("dbRicerca");
const QString RecordsetRicerca = QStringLiteral("rsRicerca");
const QString InizioEvidenza = QStringLiteral("<span style='background-color: #CCFFCC'>");
const QString FineEvidenza = QStringLiteral("</span>");
const QString Separatore = QStringLiteral(", ");

// The stems of a search text, in row order, up to the first empty row.
QStringList radici(const QString &testo)
{
    QStringList r;
    for (const ti::ParolaChiave &p : ti::EstraiParoleChiave(testo)) {
        if (p.parola.isEmpty())
            break;
        r << p.radice;
    }
    return r;
}

// Every stem of an indexed text (no digit rule: captions are not search texts).
QStringList radiciIndice(const QString &testo)
{
    QStringList r;
    // The blank in front keeps a caption's first digit from being its first character, so the
    // digit rule does not cut it. Repeated stems are skipped, which gives one row in Chiavi for
    // each stem of an element.
    for (const QString &radice : radici(QLatin1Char(' ') + testo))
        if (!r.contains(radice))
            r << radice;
    return r;
}

void togliSeparatoreFinale(QString &testo)
{
    if (testo.endsWith(Separatore))
        testo.chop(Separatore.size());
}

// Text made safe inside the page: "&", "<" and quotes escaped (">" alone is
// harmless, so the menu's "->" stays as written).
QString escapeHtml(const QString &testo)
{
    QString r;
    r.reserve(testo.size());
    for (QChar c : testo) {
        if (c == QLatin1Char('&'))
            r += QStringLiteral("&amp;");
        else if (c == QLatin1Char('<'))
            r += QStringLiteral("&lt;");
        else if (c == QLatin1Char('"'))
            r += QStringLiteral("&quot;");
        else if (c == QLatin1Char('\''))
            r += QStringLiteral("&#39;");
        else
            r += c;
    }
    return r;
}

// The menu path of an item: the captions from the bar down, without their
// access-key marks, joined by " -> ".
QString percorsoMenu(const VociMenu::Voce &voce)
{
    // Climbs from the item to the bar, putting each parent's caption in front. It ends at an empty
    // parent key or at one that no item has, so the chain of parents must not return to itself.
    QStringList parti{UtentiDiritti::TitoloSenzaTasti(voce.testo).trimmed()};
    QString padre = voce.padre;
    while (!padre.isEmpty()) {
        const VociMenu::Voce *p = VociMenu::VoceDaChiave(padre);
        if (!p)
            break;
        parti.prepend(UtentiDiritti::TitoloSenzaTasti(p->testo).trimmed());
        padre = p->padre;
    }
    return parti.join(QStringLiteral(" -> "));
}

// The hash covers each value that creaIndice takes from the elements, in their order, so a changed
// caption, card or position gives a new fingerprint. The leading text stands for the layout of the
// file: change it whenever the tables or the stemming change, or an index built the earlier way
// would still be accepted as current.
QString impronta(const QList<Elemento> &elementi)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(QStringLiteral("indice 1|").toUtf8());
    for (const Elemento &e : elementi)
        h.addData(QStringList{e.riga.Menu, e.riga.NomeForm, e.riga.NomeScheda,
                              e.riga.Scheda ? QStringLiteral("1") : QStringLiteral("0"), e.riga.TITOLO, e.testoChiavi}
                      .join(QChar(0x1f))
                      .toUtf8());
    return QString::fromLatin1(h.result().toHex());
}

// An empty result means there is no usable index: the file is missing, cannot be read or lacks one
// of the tables tested. It never equals a real SHA-1 text, so PreparaIndice then builds the file
// again.
QString improntaFile(const QString &file)
{
    if (!QFileInfo::exists(file))
        return QString();
    try {
        auto c = tg::Connessione::Apri(file);
        QString valore;
        if (c->EsisteTabella(QStringLiteral("IndiceMenu")) && c->EsisteTabella(QStringLiteral("Chiavi")) &&
            c->EsisteTabella(QStringLiteral("Risultati")))
            valore = c->Valore(QStringLiteral("SELECT Impronta FROM IndiceMenu")).toString();
        c->Chiudi();
        return valore;
    } catch (const Errore &) {
        return QString();
    }
}

void creaIndice(const QString &file, const QList<Elemento> &elementi, const QString &firma)
{
    QFile::remove(file);
    auto c = tg::Connessione::Apri(file, true);
    // One transaction around the whole build spares a separate commit for each inserted row.
    c->IniziaTransazione();
    c->Esegui(QStringLiteral("CREATE TABLE IndiceMenu (Impronta TEXT)"));
    c->Esegui(QStringLiteral("CREATE TABLE Elementi (Id INTEGER PRIMARY KEY, Ordine INTEGER, OrdineVoce INTEGER, "
                             "OrdineScheda INTEGER, Menu TEXT, NomeForm TEXT, NomeScheda TEXT, Scheda INTEGER, "
                             "TITOLO TEXT)"));
    // Peso is 0 in a new index; Cerca sets it to 1 on the rows whose stem was searched for. The
    // view below reads it twice: the highest Peso of an element decides whether it is listed, and
    // the number of different matching stems over all rows of a command decides its place.
    // Searching "fatture clienti", a command with "fattur" in its caption and "client" in a card
    // scores 2 and comes before one that has just "fattur".
    c->Esegui(QStringLiteral("CREATE TABLE Chiavi (Id INTEGER PRIMARY KEY, Chiave TEXT COLLATE NOCASE, "
                             "Peso INTEGER NOT NULL DEFAULT 0, IDElemento INTEGER NOT NULL)"));
    c->Esegui(QStringLiteral("CREATE INDEX ChiaviChiave ON Chiavi (Chiave)"));
    // The matching elements: a command's rows together (the commands that
    // match more of the stems first, then in menu order), a card's rows together.
    c->Esegui(
        QStringLiteral("CREATE VIEW Risultati AS "
                       "WITH Elemento AS (SELECT IDElemento, MAX(Peso) AS Punti FROM Chiavi GROUP BY IDElemento), "
                       "Voce AS (SELECT e.NomeForm AS NomeForm, COUNT(DISTINCT k.Chiave) AS Punti FROM Chiavi k "
                       "JOIN Elementi e ON e.Id = k.IDElemento WHERE k.Peso > 0 GROUP BY e.NomeForm) "
                       "SELECT e.Menu, e.NomeForm, e.NomeScheda, e.Scheda, e.TITOLO FROM Elementi e "
                       "JOIN Elemento p ON p.IDElemento = e.Id JOIN Voce v ON v.NomeForm = e.NomeForm "
                       "WHERE p.Punti > 0 ORDER BY v.Punti DESC, e.OrdineVoce, e.OrdineScheda, e.Ordine"));
    c->Esegui(QStringLiteral("INSERT INTO IndiceMenu (Impronta) VALUES (?)"), {firma});
    QHash<QString, int> ordineVoce;
    QHash<QString, int> ordineScheda;
    for (int i = 0; i < elementi.size(); ++i) {
        const RigaRisultato &r = elementi.at(i).riga;
        // The size is taken before the insertion, so commands are ranked 0, 1, 2 in the order of
        // their first element. The view needs this rank to keep a command's rows together when
        // scores are equal.
        if (!ordineVoce.contains(r.NomeForm))
            ordineVoce.insert(r.NomeForm, int(ordineVoce.size()));
        // The command is part of the key, because two windows can have cards of the same name. A
        // command's own element has an empty card name and comes first, so it ranks before its
        // cards.
        const QString scheda = r.NomeForm + QChar(0x1f) + r.NomeScheda;
        if (!ordineScheda.contains(scheda))
            ordineScheda.insert(scheda, int(ordineScheda.size()));
        const qint64 id = i + 1;
        c->Esegui(QStringLiteral("INSERT INTO Elementi (Id, Ordine, OrdineVoce, OrdineScheda, Menu, NomeForm, "
                                 "NomeScheda, Scheda, TITOLO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {id, i, ordineVoce.value(r.NomeForm), ordineScheda.value(scheda), r.Menu, r.NomeForm, r.NomeScheda,
                   r.Scheda ? 1 : 0, r.TITOLO});
        for (const QString &radice : radiciIndice(elementi.at(i).testoChiavi))
            c->Esegui(QStringLiteral("INSERT INTO Chiavi (Chiave, Peso, IDElemento) VALUES (?, 0, ?)"), {radice, id});
    }
    c->ConfermaTransazione();
    c->Chiudi();
}

// The links of a side-menu page to a command of the menu ("#MNU:" and the
// key), with their texts, in page order.
QList<QPair<QString, QString>> collegamentiMenu(const PaginaMenu &pagina)
{
    static const QString Prefisso = QStringLiteral("#MNU:");
    QList<QPair<QString, QString>> collegamenti;
    for (int i = 0; i < pagina.Conteggio(); ++i) {
        // An element without the attribute gives an empty string and is passed over. The prefix is
        // matched in either case, while the key after it is kept as the page writes it.
        const QString comando = pagina.elemento(i).attributi.value(QStringLiteral("data-comando"));
        if (comando.startsWith(Prefisso, Qt::CaseInsensitive))
            collegamenti.append({comando.mid(Prefisso.size()), pagina.Testo(i)});
    }
    return collegamenti;
}

// The side-menu page of the command's window in the program's Menu folder;
// false when the command shows no window or its window has no page there.
bool leggiPagina(const QString &chiave, PaginaMenu &pagina)
{
    const TabellaComandi::Comando *c = TabellaComandi::Cerca(chiave);
    if (!c || c->finestra.isEmpty())
        return false;
    const QString file =
        tg::Percorso(tg::PercorsoProgramma) + QStringLiteral("Menu/") + tqExplorerBar::NomePagina(c->finestra);
    QString errore;
    return QFileInfo(file).isFile() && pagina.LeggiFile(file, &errore);
}

// The cards of the page, as elements of the command's search rows.
void aggiungiSchede(const PaginaMenu &pagina, const QString &menu, const QString &chiave, QList<Elemento> &elementi)
{
    // A missing or non-numeric total converts to 0, and the page then adds no cards.
    const int schede = pagina.Testo(QStringLiteral("TotaleSchedeInput")).toInt();
    for (int n = 1; n <= schede; ++n) {
        const QString scheda = pagina.Testo(QStringLiteral("TitoloSchedaInput%1").arg(n));
        // An untitled card is skipped without ending the loop, since later numbers can still have
        // a title.
        if (scheda.isEmpty())
            continue;
        Elemento e;
        e.riga = RigaRisultato{menu, chiave, scheda, false, scheda};
        e.testoChiavi = scheda;
        elementi << e;
    }
}

// The menu's commands, in menu order: no separators, menus or recent companies.
QList<const VociMenu::Voce *> comandiMenu()
{
    // The pointers lead into the list that VociMenu::AlberoMenu returns, so that list must stay in
    // place and unchanged while they are used.
    QList<const VociMenu::Voce *> comandi;
    QSet<QString> viste;
    for (const VociMenu::Voce &v : VociMenu::AlberoMenu()) {
        if (v.chiave.isEmpty() || v.chiave.startsWith(QStringLiteral("mnu")) ||
            v.chiave.startsWith(QStringLiteral("MRUList")) || viste.contains(v.chiave))
            continue;
        viste.insert(v.chiave);
        // An item that another one names as its parent is a menu, even when its key does not begin
        // with "mnu". When a key occurs more than once, its first item is the one considered.
        const bool padre = std::any_of(VociMenu::AlberoMenu().cbegin(), VociMenu::AlberoMenu().cend(),
                                       [&v](const VociMenu::Voce &x) { return x.padre == v.chiave; });
        if (!padre)
            comandi << &v;
    }
    return comandi;
}

// The main window's menu items by key.
std::optional<StatoVoce> statoVoceMenu(const QString &chiave)
{
    frmMain *f = frmMain::Istanza();
    if (!f || chiave.isEmpty())
        return std::nullopt;
    // Index 0 means that the menu has no item with this key. The empty result makes ComponiPagina
    // leave the command out, as it does for a hidden one.
    const int indice = f->barMenu.IndiceDaChiave(chiave);
    if (!indice)
        return std::nullopt;
    return StatoVoce{f->barMenu.VisibileVoce(indice), f->barMenu.AbilitataVoce(indice)};
}

} // namespace

// Cuts at the last blank within the limit, so that no half word is searched, and keeps that blank.
// With a limit of 10, "fatture clienti" is first "fatture cl" and then "fatture ". Without a blank
// the cut falls inside the word. A text exactly as long as the limit goes through the cut too.
QString TagliaTestoRicerca(const QString &testo)
{
    if (testo.size() < LunghezzaMassima)
        return testo;
    const QString primi = testo.left(LunghezzaMassima);
    const qsizetype blank = primi.lastIndexOf(QLatin1Char(' '));
    return blank < 0 ? primi : primi.left(blank + 1);
}

QString EvidenziaParole(const QString &titolo, const QString &testoRicerca)
{
    // Spans over the title's own characters, in the order they were found.
    struct Tratto
    {
        qsizetype inizio;
        qsizetype fine;
    };
    QList<Tratto> tratti;
    const auto evidenzia = [&](const QString &termine) {
        if (termine.isEmpty())
            return;
        // Positions are measured on the plain title, before escaping, and just the first
        // occurrence of a term is marked.
        const qsizetype p = titolo.indexOf(termine, 0, Qt::CaseInsensitive);
        if (p >= 0)
            tratti << Tratto{p, p + termine.size()};
    };
    // Words as typed come before their stems, so the longer span opens first. For the title
    // "Fatture" and the search "fatture" the spans are 0 to 7 and 0 to 6; searching "fattura"
    // finds the stem alone and marks "Fattur".
    for (const QString &parola : testoRicerca.split(QLatin1Char(' ')))
        evidenzia(parola);
    for (const QString &radice : radici(testoRicerca))
        evidenzia(radice);

    QString r;
    // The loop goes one step past the last character so that spans ending with the title are
    // closed. At each position closings come before openings, and in reverse order, so that spans
    // with the same start nest. Escaping one character at a time keeps a tag from landing inside
    // an entity.
    for (qsizetype i = 0; i <= titolo.size(); ++i) {
        for (qsizetype k = tratti.size() - 1; k >= 0; --k)
            if (tratti.at(k).fine == i)
                r += FineEvidenza;
        if (i == titolo.size())
            break;
        for (const Tratto &t : std::as_const(tratti))
            if (t.inizio == i)
                r += InizioEvidenza;
        r += escapeHtml(QString(titolo.at(i)));
    }
    return r;
}

// Rows of one command must be adjacent, and within it the rows of one card, as the view Risultati
// returns them: a heading is written whenever the path or the card changes, so scattered rows
// would repeat headings and raise the count.
Pagina ComponiPagina(const QList<RigaRisultato> &righe, const QString &testoRicerca, const StatoComando &stato)
{
    Pagina p;
    QString testo = QStringLiteral(":<BR>");
    bool primaVoce = true;
    QString menuCorrente;
    // "*" stands for no card seen yet. It differs from the empty card name of a command's own row,
    // so that row still counts as a change of card.
    QString schedaCorrente = QStringLiteral("*");
    bool elencato = false;
    for (const RigaRisultato &r : righe) {
        if (primaVoce || r.Menu != menuCorrente) {
            primaVoce = false;
            togliSeparatoreFinale(testo);
            menuCorrente = r.Menu;
            schedaCorrente = QStringLiteral("*");
            // The state is asked once for each command and holds for its following rows. Without a
            // callback, or without an item, nothing of the command is written or counted.
            const std::optional<StatoVoce> voce = stato ? stato(r.NomeForm) : std::nullopt;
            elencato = voce && voce->visibile;
            if (elencato) {
                ++p.corrispondenze;
                const qsizetype freccia = r.Menu.lastIndexOf(QStringLiteral("->"));
                // The three characters are the arrow and its blank. In "Archivi -> Clienti" the
                // arrow is at 8 and the cut at 11, so "Archivi -> " stays plain and "Clienti"
                // becomes the link. qMin covers a path that ends with the arrow.
                const qsizetype taglio = freccia < 0 ? 0 : qMin(r.Menu.size(), freccia + 3);
                testo += QStringLiteral("<BR><BR><B>") + escapeHtml(r.Menu.left(taglio));
                const QString resto = escapeHtml(r.Menu.mid(taglio));
                // A disabled command is listed and counted, but its caption carries no link.
                if (voce->abilitata)
                    testo += QStringLiteral("<A HREF='#") + escapeHtml(r.NomeForm) + QStringLiteral("'>") + resto +
                             QStringLiteral("</A></B>");
                else
                    testo += resto + QStringLiteral("</B>");
            }
        }
        if (!elencato)
            continue;
        // A command's own row has neither card nor title: it writes no heading and adds just a
        // separator, which is taken off again before the next heading or at the end of the page.
        if (r.NomeScheda != schedaCorrente) {
            togliSeparatoreFinale(testo);
            schedaCorrente = r.NomeScheda;
            if (!schedaCorrente.isEmpty() || r.Scheda)
                testo += QStringLiteral("<BR>Scheda <I>") + escapeHtml(schedaCorrente) + QStringLiteral("</I>: ");
        }
        if (schedaCorrente != QStringLiteral("*") || r.Scheda) {
            if (r.Scheda) {
                if (!testo.endsWith(QStringLiteral("<BR>")))
                    testo += QStringLiteral("<BR>");
                testo += QStringLiteral("Scheda <I>");
            }
            testo += EvidenziaParole(r.TITOLO, testoRicerca);
            if (r.Scheda)
                testo += QStringLiteral("</I>");
            testo += Separatore;
        }
    }
    togliSeparatoreFinale(testo);

    if (p.corrispondenze == 0)
        p.testo = QStringLiteral("Nessuna corrispondenza trovata!");
    else if (p.corrispondenze == 1)
        p.testo = QStringLiteral("E' stata trovata 1 corrispondenza") + testo;
    else
        p.testo = QStringLiteral("Sono state trovate %1 corrispondenze").arg(p.corrispondenze) + testo;
    return p;
}

// ---- Index ----------------------------------------------------------------------------------

QList<Elemento> ElementiMenu()
{
    QList<Elemento> elementi;
    // Holds the linked commands already taken, so one that several pages link is indexed once,
    // under the first item that leads to it.
    QSet<QString> daPagina;
    for (const VociMenu::Voce *v : comandiMenu()) {
        const QString menu = percorsoMenu(*v);
        const QString titolo = UtentiDiritti::TitoloSenzaTasti(v->testo).trimmed();
        Elemento comando;
        comando.riga = RigaRisultato{menu, v->chiave, QString(), false, QString()};
        // The help text is indexed with the caption, so a command is also found by words that its
        // menu path does not show.
        comando.testoChiavi = titolo + QLatin1Char(' ') + v->aiuto;
        elementi << comando;

        // The cards of the command's window, from its side-menu page.
        PaginaMenu pagina;
        if (!leggiPagina(v->chiave, pagina))
            continue;
        aggiungiSchede(pagina, menu, v->chiave, elementi);

        // The commands that no menu item bears and that the page links:
        // found under the first item whose window links them.
        for (const auto &[chiave, testo] : collegamentiMenu(pagina)) {
            if (VociMenu::VoceDaChiave(chiave) || !TabellaComandi::Cerca(chiave) || daPagina.contains(chiave))
                continue;
            daPagina.insert(chiave);
            const QString percorso = menu + QStringLiteral(" -> ") + testo;
            Elemento collegato;
            collegato.riga = RigaRisultato{percorso, chiave, QString(), false, QString()};
            collegato.testoChiavi = testo;
            elementi << collegato;
            // Links are followed one level deep: the linked command's page gives its cards, but
            // the links on that page are not read.
            PaginaMenu suaPagina;
            if (leggiPagina(chiave, suaPagina))
                aggiungiSchede(suaPagina, percorso, chiave, elementi);
        }
    }
    return elementi;
}

// Gives for each linked command the menu item it is reached from. The walk and the conditions must
// stay the same as in ElementiMenu, or a command would be shown under one item's path with another
// item's state.
QHash<QString, QString> VociDiAccesso()
{
    QHash<QString, QString> voci;
    for (const VociMenu::Voce *v : comandiMenu()) {
        PaginaMenu pagina;
        if (!leggiPagina(v->chiave, pagina))
            continue;
        for (const auto &[chiave, testo] : collegamentiMenu(pagina))
            if (!VociMenu::VoceDaChiave(chiave) && TabellaComandi::Cerca(chiave) && !voci.contains(chiave))
                voci.insert(chiave, v->chiave);
    }
    return voci;
}

// Empty when there is no user folder; PreparaIndice then returns false and Cerca throws.
QString FileIndice()
{
    const QString cartella = CartellaUtente::Cartella();
    return cartella.isEmpty() ? QString() : cartella + Edizione::NomeProgramma + QStringLiteral(".db");
}

// Makes sure that the file holds the index of these elements, building it just when the stored
// fingerprint differs. False means that no current index is in place.
bool PreparaIndice(const QString &file, const QList<Elemento> &elementi)
{
    if (file.isEmpty())
        return false;
    const QString firma = impronta(elementi);
    if (improntaFile(file) == firma)
        return true;
    // Built aside and then put in place, so that a search never finds half an index.
    const QString nuovo = file + QStringLiteral(".nuovo");
    try {
        creaIndice(nuovo, elementi, firma);
    } catch (const Errore &) {
        QFile::remove(nuovo);
        return false;
    }
    // QFile::rename does not overwrite an existing file, so the old index has to go first.
    QFile::remove(file);
    return QFile::rename(nuovo, file);
}

QList<RigaRisultato> Cerca(const QString &testoRicerca)
{
    const QString file = FileIndice();
    if (!PreparaIndice(file, ElementiMenu()))
        throw Errore(CodiciErrore::ErroreDatabase,
                     QStringLiteral("Impossibile preparare l'indice della ricerca nel menu (") + file +
                         QStringLiteral(")."),
                     QStringLiteral("RicercaMenu"));
    const QFileInfo fi(file);
    if (!tg::ApriDatabase(tg::PercorsoProgramma, fi.completeBaseName(), ConnessioneRicerca,
                          fi.absolutePath() + QLatin1Char('/')))
        throw Errore(CodiciErrore::ErroreDatabase,
                     QStringLiteral("Impossibile aprire l'indice della ricerca nel menu (") + file +
                         QStringLiteral(")."),
                     QStringLiteral("RicercaMenu"));
    QList<RigaRisultato> righe;
    try {
        const QStringList stems = radici(testoRicerca);
        // Without stems the condition is the constant 0: the update still runs and clears the
        // weights, and the view gives no rows.
        QString condizione = QStringLiteral("0");
        QVariantList valori;
        if (!stems.isEmpty()) {
            QStringList segni;
            for (const QString &s : stems) {
                segni << QStringLiteral("?");
                valori << s;
            }
            condizione = QStringLiteral("Chiave IN (") + segni.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        // The update has no WHERE clause on purpose: weights stay in the file between searches,
        // and those of the previous one must return to 0. For two stems the expression is
        // ABS(Chiave IN (?,?)), which is 1 on a match and 0 otherwise.
        tg::ConnessioniAperte(ConnessioneRicerca)
            .Esegui(QStringLiteral("UPDATE Chiavi SET Peso = ABS(") + condizione + QLatin1Char(')'), valori);
        if (tg::ApriTabella(ConnessioneRicerca,
                            QStringLiteral("SELECT Menu, NomeForm, NomeScheda, Scheda, TITOLO FROM Risultati"), {},
                            tg::adOpenStatic, tg::adLockReadOnly, RecordsetRicerca)) {
            tg::Recordset &rs = tg::TabelleAperte(RecordsetRicerca);
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
                righe << RigaRisultato{
                    rs.Valore(QStringLiteral("Menu")).toString(), rs.Valore(QStringLiteral("NomeForm")).toString(),
                    rs.Valore(QStringLiteral("NomeScheda")).toString(),
                    rs.Valore(QStringLiteral("Scheda")).toInt() != 0, rs.Valore(QStringLiteral("TITOLO")).toString()};
            tg::ChiudiTabella(RecordsetRicerca);
        }
    } catch (...) {
        // The recordset is closed before its connection, and both are released before the error
        // goes on, so that the next search can open them under the same names.
        if (tg::TabellaAperta(RecordsetRicerca))
            tg::ChiudiTabella(RecordsetRicerca);
        tg::ChiudiDatabase(ConnessioneRicerca, false);
        throw;
    }
    tg::ChiudiDatabase(ConnessioneRicerca, false);
    return righe;
}

Pagina PaginaRicerca(const QString &testoRicerca)
{
    // A command reached from a window's page is listed as the item of that window is.
    const QHash<QString, QString> accessi = VociDiAccesso();
    // A key missing from accessi is a menu item of its own and is looked up as it is.
    return ComponiPagina(Cerca(testoRicerca), testoRicerca,
                         [&accessi](const QString &chiave) { return statoVoceMenu(accessi.value(chiave, chiave)); });
}

void CercaMenu(const QString &testo)
{
    if (testo == TestoSegnaposto || testo.trimmed().isEmpty())
        return;
    frmMain *principale = frmMain::Istanza();
    // The dialog is a child of the main window and could be destroyed with it while exec() runs;
    // the QPointer is then null, no command is read and the delete does nothing.
    QPointer<frmRicerca> finestra = new frmRicerca(principale);
    finestra->ImpostaTestoRicerca(testo);
    finestra->exec();
    const QString comando = finestra ? finestra->cMenu : QString();
    delete finestra.data();
    if (principale) {
        if (auto *casella = principale->findChild<QLineEdit *>(QStringLiteral("txtRicerca")))
            casella->clear();
        if (auto *riquadro = principale->findChild<QWidget *>(QStringLiteral("picRicerca")))
            riquadro->setFocus();
    }
    // Run last, when the dialog is gone and the search box is empty, so the command does not start
    // under an open search.
    if (!comando.isEmpty())
        MainModulo::EseguiComando(comando, 0);
}

} // namespace RicercaMenu
