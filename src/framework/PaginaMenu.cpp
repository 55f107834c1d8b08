/*
 * Loads an XHTML page into a flat list of elements linked by parent and child indexes, then keeps
 * its live state: visibility, values, selections and texts. User actions such as clicks, typing
 * and focus change that state and may set the title, which carries commands out to the observer.
 * Messages come in the other way through RiceviMessaggio, which shows, hides or fills elements
 * according to their data attributes. State is stored before avvisa is called, so an observer that
 * looks back at the page finds the new value.
 */
#include "framework/PaginaMenu.h"

#include "common/FileCondivisi.h"

#include <QRegularExpression>
#include <QXmlStreamEntityResolver>
#include <QXmlStreamReader>

namespace {

// The HTML entities that pages write by name (XML knows only five).
class EntitaHtml : public QXmlStreamEntityResolver
{
public:
    // Names are case-sensitive, since "agrave" and "Agrave" are different letters. An unlisted
    // name gives an empty string, which the reader takes as unresolved and reports as an error.
    QString resolveUndeclaredEntity(const QString &name) override
    {
        static const QHash<QString, QString> entita = {
            {QStringLiteral("nbsp"), QString(QChar(0xA0))},  {QStringLiteral("agrave"), QStringLiteral("à")},
            {QStringLiteral("egrave"), QStringLiteral("è")}, {QStringLiteral("eacute"), QStringLiteral("é")},
            {QStringLiteral("igrave"), QStringLiteral("ì")}, {QStringLiteral("ograve"), QStringLiteral("ò")},
            {QStringLiteral("ugrave"), QStringLiteral("ù")}, {QStringLiteral("Agrave"), QStringLiteral("À")},
            {QStringLiteral("Egrave"), QStringLiteral("È")}, {QStringLiteral("Eacute"), QStringLiteral("É")},
            {QStringLiteral("Igrave"), QStringLiteral("Ì")}, {QStringLiteral("Ograve"), QStringLiteral("Ò")},
            {QStringLiteral("Ugrave"), QStringLiteral("Ù")}, {QStringLiteral("euro"), QStringLiteral("€")},
            {QStringLiteral("copy"), QStringLiteral("©")},   {QStringLiteral("deg"), QStringLiteral("°")},
            {QStringLiteral("laquo"), QStringLiteral("«")},  {QStringLiteral("raquo"), QStringLiteral("»")},
            {QStringLiteral("middot"), QStringLiteral("·")}, {QStringLiteral("hellip"), QStringLiteral("…")},
            {QStringLiteral("ndash"), QStringLiteral("–")},  {QStringLiteral("mdash"), QStringLiteral("—")},
            {QStringLiteral("rsquo"), QStringLiteral("’")},  {QStringLiteral("lsquo"), QStringLiteral("‘")},
        };
        return entita.value(name);
    }
};

// Takes the first display declaration in lower case: "color:red; DISPLAY: None" gives "none". An
// empty result means the style does not say.
QString displayDaStile(const QString &stile)
{
    static const QRegularExpression re(QStringLiteral("display\\s*:\\s*([A-Za-z-]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(stile);
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

// Runs of white space become one blank and the ends are trimmed. The newline that testoDi adds for
// a br thus separates words but does not survive as a line break.
QString compatta(const QString &testo)
{
    return testo.simplified();
}

// Why the page's text could not be read, in Italian: the reader's own words
// are English.
QString causaXml(const QXmlStreamReader &xml)
{
    switch (xml.error()) {
    case QXmlStreamReader::PrematureEndOfDocumentError:
        return QStringLiteral("la pagina finisce prima di chiudere i suoi elementi: il file è troncato");
    case QXmlStreamReader::NotWellFormedError:
        return QStringLiteral("la pagina non è XML ben formato: un elemento non chiuso o diverso da quello aperto, "
                              "un carattere o un'entità non ammessi");
    case QXmlStreamReader::UnexpectedElementError:
        return QStringLiteral("la pagina contiene un elemento inatteso");
    case QXmlStreamReader::NoError:
    case QXmlStreamReader::CustomError:
        break;
    }
    return QStringLiteral("errore imprevisto (codice %1)").arg(int(xml.error()));
}

} // namespace

bool PaginaMenu::LeggiFile(const QString &percorso, QString *errore)
{
    // Pages lie beside the program, where anyone may put a file: a pipe, a
    // link to a device or a huge file must not hold up the frame.
    QByteArray contenuto;
    QString motivo;
    // On failure Leggi is not reached, so a page loaded earlier stays in place.
    if (!FileCondivisi::Leggi(percorso, FileCondivisi::LimitePagina, contenuto, &motivo)) {
        if (errore)
            *errore = QStringLiteral("Impossibile leggere la pagina %1: %2").arg(percorso, motivo);
        return false;
    }
    return Leggi(contenuto, errore);
}

// Elements are stored in document order, each text run as its own "#testo" entry. If a div at
// index 4 holds a text and then a br, these get 5 and 6, and the div's figli are 5, 6. The
// observer is not told of a load, so the caller has to refresh whatever shows the page.
bool PaginaMenu::Leggi(const QByteArray &contenuto, QString *errore)
{
    m_elementi.clear();
    m_id.clear();
    m_corpo = -1;
    m_titolo.clear();
    m_modo.clear();

    QXmlStreamReader xml(contenuto);
    EntitaHtml entita;
    xml.setEntityResolver(&entita);
    // Index of the innermost open element; -1 while outside the root.
    int corrente = -1;
    bool inTitolo = false;
    // atEnd is also true after an error, so a malformed page ends the loop and is dealt with
    // below.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            Elemento e;
            e.tag = xml.name().toString().toLower();
            // Tag names are lowered but attribute names keep their case, so the lookups of "id" or
            // "data-macro" need them written in lower case in the page.
            for (const auto &a : xml.attributes())
                e.attributi.insert(a.name().toString(), a.value().toString());
            e.id = e.attributi.value(QStringLiteral("id"));
            e.display = displayDaStile(e.attributi.value(QStringLiteral("style")));
            e.valore = e.attributi.value(QStringLiteral("value"));
            e.selezionato = e.attributi.contains(QStringLiteral("checked"));
            e.genitore = corrente;
            // Taken before the push, when the size equals the index the new element will have.
            // Links are indexes rather than pointers, so they hold while the list grows.
            const int i = int(m_elementi.size());
            m_elementi.push_back(std::move(e));
            if (corrente >= 0)
                m_elementi[size_t(corrente)].figli.push_back(i);
            const Elemento &nuovo = m_elementi.back();
            // With duplicate ids the first element in the document wins; later ones can be reached
            // only by index.
            if (!nuovo.id.isEmpty() && !m_id.contains(nuovo.id))
                m_id.insert(nuovo.id, i);
            if (nuovo.tag == QLatin1String("body") && m_corpo < 0)
                m_corpo = i;
            // Set at each start tag, so an element nested in the title ends the title's text.
            inTitolo = nuovo.tag == QLatin1String("title");
            corrente = i;
        } else if (xml.isEndElement()) {
            inTitolo = false;
            // Steps back to the parent; closing the root returns to -1.
            if (corrente >= 0)
                corrente = m_elementi[size_t(corrente)].genitore;
        } else if (xml.isCharacters() && corrente >= 0) {
            // Title text is kept out of the tree, so it never becomes part of what Testo returns.
            if (inTitolo) {
                m_titolo += xml.text().toString();
                continue;
            }
            Elemento t;
            t.tag = QStringLiteral("#testo");
            t.testo = xml.text().toString();
            t.genitore = corrente;
            const int i = int(m_elementi.size());
            m_elementi.push_back(std::move(t));
            m_elementi[size_t(corrente)].figli.push_back(i);
        }
    }
    if (xml.hasError()) {
        if (errore)
            *errore = QStringLiteral("%1 (riga %2, colonna %3)")
                          .arg(causaXml(xml))
                          .arg(xml.lineNumber())
                          .arg(xml.columnNumber());
        // Drops the part read before the error, so a failed load leaves an empty page where each
        // id lookup gives -1.
        m_elementi.clear();
        m_id.clear();
        m_corpo = -1;
        return false;
    }
    // The title written in the file is the page's name, not a command.
    m_titolo.clear();
    return true;
}

// The -1 for an unknown id is what the methods taking an id rely on to do nothing or return an
// empty or false result.
int PaginaMenu::Trova(const QString &id) const
{
    return m_id.value(id, -1);
}

void PaginaMenu::testoDi(int i, QString &risultato) const
{
    const Elemento &e = m_elementi[size_t(i)];
    if (e.tag == QLatin1String("#testo")) {
        risultato += e.testo;
        return;
    }
    // A text set by a variable message replaces the whole content: the children are no longer
    // visited, though they stay in the tree.
    if (e.testoImpostato) {
        risultato += e.testo;
        return;
    }
    if (e.tag == QLatin1String("br"))
        risultato += QLatin1Char('\n');
    for (int f : e.figli)
        testoDi(f, risultato);
}

QString PaginaMenu::Testo(int i) const
{
    if (i < 0 || i >= Conteggio())
        return QString();
    QString r;
    testoDi(i, r);
    return compatta(r);
}

QString PaginaMenu::Testo(const QString &id) const
{
    return Testo(Trova(id));
}

// An empty result means there is no such id. An element without a display of its own reports
// "block", whatever its tag.
QString PaginaMenu::Display(const QString &id) const
{
    const int i = Trova(id);
    if (i < 0)
        return QString();
    const Elemento &e = m_elementi[size_t(i)];
    return e.display.isEmpty() ? QStringLiteral("block") : e.display;
}

void PaginaMenu::ImpostaDisplay(const QString &id, const QString &display)
{
    const int i = Trova(id);
    if (i < 0)
        return;
    Elemento &e = m_elementi[size_t(i)];
    const QString nuovo = display.trimmed().toLower();
    // Compares with the stored word, not with the default that Display reports: setting "block" on
    // an element with no display still notifies.
    if (e.display == nuovo)
        return;
    e.display = nuovo;
    avvisa(i, Cambiamento::Visibilita);
}

// Looks at the element's own two flags and not at its ancestors, so it can be true inside a hidden
// parent. The index must be valid, as there is no range test here.
bool PaginaMenu::Visibile(int i) const
{
    const Elemento &e = m_elementi.at(size_t(i));
    return e.display != QLatin1String("none") && !e.nascostoForzato;
}

// This flag is separate from display: a macro or mode may set the element to "block" meanwhile,
// and it appears only once the flag is lifted.
void PaginaMenu::ImpostaNascostoForzato(const QString &id, bool nascosto)
{
    const int i = Trova(id);
    if (i < 0 || m_elementi[size_t(i)].nascostoForzato == nascosto)
        return;
    m_elementi[size_t(i)].nascostoForzato = nascosto;
    avvisa(i, Cambiamento::Visibilita);
}

void PaginaMenu::impostaVisibile(int i, bool visibile)
{
    Elemento &e = m_elementi[size_t(i)];
    const QString nuovo = visibile ? QStringLiteral("block") : QStringLiteral("none");
    // Acts only when visibility really changes, so an element shown as "inline" keeps that word.
    // Once hidden and shown again it becomes "block".
    if ((e.display == QLatin1String("none")) == !visibile)
        return;
    e.display = nuovo;
    avvisa(i, Cambiamento::Visibilita);
}

QString PaginaMenu::Valore(const QString &id) const
{
    const int i = Trova(id);
    return i < 0 ? QString() : m_elementi[size_t(i)].valore;
}

void PaginaMenu::ImpostaValore(const QString &id, const QString &valore)
{
    impostaValore(Trova(id), valore);
}

void PaginaMenu::impostaValore(int i, const QString &valore)
{
    // The range test also absorbs the -1 of an unknown id. Equal values are dropped so that the
    // observer hears only of real changes.
    if (i < 0 || i >= Conteggio() || m_elementi[size_t(i)].valore == valore)
        return;
    m_elementi[size_t(i)].valore = valore;
    avvisa(i, Cambiamento::Valore);
}

bool PaginaMenu::Selezionato(const QString &id) const
{
    const int i = Trova(id);
    return i >= 0 && m_elementi[size_t(i)].selezionato;
}

void PaginaMenu::ImpostaSelezionato(const QString &id, bool selezionato)
{
    impostaSelezionato(Trova(id), selezionato);
}

namespace {
// Radio buttons; the tag was lowered on loading, while the type keeps the page's spelling and is
// compared without regard to case.
bool opzione(const PaginaMenu::Elemento &e)
{
    return e.tag == QLatin1String("input") &&
           e.attributi.value(QStringLiteral("type")).compare(QLatin1String("radio"), Qt::CaseInsensitive) == 0;
}
bool casella(const PaginaMenu::Elemento &e)
{
    return e.tag == QLatin1String("input") &&
           e.attributi.value(QStringLiteral("type")).compare(QLatin1String("checkbox"), Qt::CaseInsensitive) == 0;
}
} // namespace

void PaginaMenu::impostaSelezionato(int i, bool selezionato)
{
    if (i < 0 || i >= Conteggio())
        return;
    // Selecting a radio button first clears the others with the same name anywhere in the page,
    // and each one cleared is notified. During those notices the new one is not yet selected.
    // Radio buttons without a name count as one group, since their empty names are equal.
    if (selezionato && opzione(m_elementi[size_t(i)])) {
        const QString nome = m_elementi[size_t(i)].attributi.value(QStringLiteral("name"));
        for (int k = 0; k < Conteggio(); ++k) {
            Elemento &altro = m_elementi[size_t(k)];
            if (k != i && altro.selezionato && opzione(altro) &&
                altro.attributi.value(QStringLiteral("name")) == nome) {
                altro.selezionato = false;
                avvisa(k, Cambiamento::Selezione);
            }
        }
    }
    Elemento &e = m_elementi[size_t(i)];
    if (e.selezionato == selezionato)
        return;
    e.selezionato = selezionato;
    avvisa(i, Cambiamento::Selezione);
}

// Notifies even when the title is unchanged, because titles carry commands and the same command
// may be given twice. The index -1 says that no element is concerned.
void PaginaMenu::ImpostaTitolo(const QString &titolo)
{
    m_titolo = titolo;
    avvisa(-1, Cambiamento::Titolo);
}

bool PaginaMenu::Clicca(const QString &id)
{
    return Clicca(Trova(id));
}

// Order matters: selection, group and message are handled before the command is sent, so whoever
// receives the command finds the page already updated. The result is true for an existing element,
// whether or not it has a command.
bool PaginaMenu::Clicca(int i)
{
    if (i < 0 || i >= Conteggio())
        return false;
    if (opzione(m_elementi[size_t(i)]))
        impostaSelezionato(i, true);
    else if (casella(m_elementi[size_t(i)]))
        impostaSelezionato(i, !m_elementi[size_t(i)].selezionato);
    const QString id = m_elementi[size_t(i)].id;
    if (id.startsWith(QLatin1String("title"))) {
        // Element "title3" opens and closes "grp3": the first five characters are cut and the rest
        // names the group.
        const int g = Trova(QStringLiteral("grp") + id.mid(5));
        if (g >= 0)
            impostaVisibile(g, m_elementi[size_t(g)].display == QLatin1String("none"));
    }
    // Clicking the channel element handles the value it holds as if that message had just arrived.
    if (id == QLatin1String("txtInterfaceVB"))
        RiceviMessaggio(m_elementi[size_t(i)].valore);
    const QString comando = m_elementi[size_t(i)].attributi.value(QStringLiteral("data-comando"));
    if (!comando.isEmpty())
        ImpostaTitolo(comando);
    return true;
}

QString PaginaMenu::ComandoCollegamento(const QString &indirizzo)
{
    // "#" and a word of four letters ending in ":" (CMD, MNU, HLP, WEB, DOC,
    // any case), then the command word up to a quote or a blank.
    static const QRegularExpression comando(QStringLiteral("#(CMD|MNU|HLP|WEB|DOC):([^'\"\\s,)]*)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString t = indirizzo.trimmed();
    // In a script link the command may stand anywhere after the call's name:
    // "javascript:EventoVB('#CMD:Salva')" gives "#CMD:Salva".
    const bool script = t.startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive) &&
                        t.contains(QLatin1String("EventoVB("), Qt::CaseInsensitive);
    if (!t.startsWith(QLatin1Char('#')) && !script)
        return QString();
    const QRegularExpressionMatch m = comando.match(t);
    // Without a script the command must open the address, and a command with no word after the
    // colon is refused. "#CMD:a b" gives "#CMD:a", as the blank ends the word.
    if (!m.hasMatch() || (!script && m.capturedStart() != 0) || m.captured(2).isEmpty())
        return QString();
    return m.captured(0);
}

bool PaginaMenu::SeguiCollegamento(const QString &indirizzo)
{
    const QString comando = ComandoCollegamento(indirizzo);
    // False tells the caller that the address holds no command and the title was left alone.
    if (comando.isEmpty())
        return false;
    ImpostaTitolo(comando);
    return true;
}

void PaginaMenu::Digita(int i, const QString &testo)
{
    if (i < 0 || i >= Conteggio())
        return;
    // The value is stored before the command goes out, so its receiver can read the new text. The
    // command is sent even if the text did not change.
    impostaValore(i, testo);
    const QString comando = m_elementi[size_t(i)].attributi.value(QStringLiteral("data-comando"));
    if (!comando.isEmpty())
        ImpostaTitolo(comando);
}

void PaginaMenu::Seleziona(int i, bool selezionato)
{
    if (i < 0 || i >= Conteggio())
        return;
    // A radio button cannot be switched off by itself: a request to deselect it selects it, and
    // only choosing another of its group clears it.
    impostaSelezionato(i, selezionato || opzione(m_elementi[size_t(i)]));
    const QString comando = m_elementi[size_t(i)].attributi.value(QStringLiteral("data-comando"));
    if (!comando.isEmpty())
        ImpostaTitolo(comando);
}

void PaginaMenu::Fuoco(int i, bool entra)
{
    if (i < 0 || i >= Conteggio())
        return;
    const QString comando = m_elementi[size_t(i)].attributi.value(entra ? QStringLiteral("data-comando-focus")
                                                                        : QStringLiteral("data-comando-blur"));
    if (!comando.isEmpty())
        ImpostaTitolo(comando);
}

bool PaginaMenu::modoCorrisponde(const QString &elenco, const QString &modo) const
{
    // "EditMode*" stands for a card's word, "EditMode" and the card's number:
    // only digits may follow the stem, so that the list's "EditModeOFF" never
    // shows an item meant for the cards.
    const auto numeroDopo = [&modo](const QString &radice) {
        // At least one digit must follow the stem: "EditMode*" accepts "EditMode12" but not
        // "EditMode".
        if (modo.size() <= radice.size() || !modo.startsWith(radice))
            return false;
        for (qsizetype i = radice.size(); i < modo.size(); ++i)
            if (!modo.at(i).isDigit())
                return false;
        return true;
    };
    // The list holds words separated by blanks and one match is enough. An empty list matches
    // nothing, so its element is hidden in every mode.
    const QStringList voci = elenco.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &v : voci) {
        if (v.endsWith(QLatin1Char('*')) ? numeroDopo(v.chopped(1)) : modo == v)
            return true;
    }
    return false;
}

// Sorts a message by its form: "macro" name ":" value changes visibility, "var" name ":" value
// changes content, and anything else is taken as a mode word. The first colon ends the name, so
// the value may hold further colons.
void PaginaMenu::RiceviMessaggio(const QString &messaggio)
{
    const int canale = Trova(QStringLiteral("txtInterfaceVB"));
    // The channel element mirrors the latest message, and the observer hears of it before the
    // message takes effect.
    if (canale >= 0 && m_elementi[size_t(canale)].valore != messaggio) {
        m_elementi[size_t(canale)].valore = messaggio;
        avvisa(canale, Cambiamento::Valore);
    }
    // Visits the elements that have the attribute. The value handed to f refers into the element's
    // own attributes, so f must not alter them.
    const auto perElementi = [this](const QString &attributo, const std::function<void(int, const QString &)> &f) {
        for (int i = 0; i < Conteggio(); ++i) {
            const auto it = m_elementi[size_t(i)].attributi.constFind(attributo);
            if (it != m_elementi[size_t(i)].attributi.constEnd())
                f(i, it.value());
        }
    };
    const int duePunti = int(messaggio.indexOf(QLatin1Char(':')));
    // A colon beyond position 5 means the name is not empty; "macro:" alone falls through and is
    // treated as a mode word.
    if (messaggio.startsWith(QLatin1String("macro")) && duePunti > 5) {
        const QString nome = messaggio.mid(5, duePunti - 5);
        const QString valore = messaggio.mid(duePunti + 1);
        perElementi(QStringLiteral("data-macro"), [&](int i, const QString &regola) {
            // For "macroTipo:A" the rule "Tipo=A" shows its element and "Tipo=B" hides it. A bare
            // "Tipo" hides, as the value is not "True", and "!Tipo" shows. Rules about other
            // macros leave their elements untouched.
            const QString r = regola.trimmed();
            if (r == nome)
                impostaVisibile(i, valore == QLatin1String("True"));
            else if (r == QLatin1Char('!') + nome)
                impostaVisibile(i, valore != QLatin1String("True"));
            else if (r.startsWith(nome + QLatin1Char('=')))
                impostaVisibile(i, valore == r.mid(nome.size() + 1));
        });
        return;
    }
    if (messaggio.startsWith(QLatin1String("var")) && duePunti > 3) {
        const QString nome = messaggio.mid(3, duePunti - 3);
        const QString valore = messaggio.mid(duePunti + 1);
        perElementi(QStringLiteral("data-var"), [&](int i, const QString &v) {
            if (v.trimmed() != nome)
                return;
            Elemento &e = m_elementi[size_t(i)];
            // The flag tells a text never set from one set to empty, so a first empty value still
            // replaces the page's own content and is notified.
            if (e.testoImpostato && e.testo == valore)
                return;
            e.testo = valore;
            e.testoImpostato = true;
            avvisa(i, Cambiamento::Testo);
        });
        perElementi(QStringLiteral("data-var-html"), [&](int i, const QString &v) {
            if (v.trimmed() != nome)
                return;
            Elemento &e = m_elementi[size_t(i)];
            if (e.htmlImpostato && e.html == valore)
                return;
            // Kept apart from the plain text with its own flag, so one element can take both kinds
            // of variable.
            e.html = valore;
            e.htmlImpostato = true;
            avvisa(i, Cambiamento::Testo);
        });
        return;
    }
    m_modo = messaggio;
    // Elements without this attribute keep their visibility when the mode changes.
    perElementi(QStringLiteral("data-modi"),
                [&](int i, const QString &elenco) { impostaVisibile(i, modoCorrisponde(elenco, messaggio)); });
}

// The observer is optional; without one the state still changes, silently.
void PaginaMenu::avvisa(int i, Cambiamento c)
{
    if (m_osservatore)
        m_osservatore(i, c);
}
