/*
 * Turns the element tree of a PaginaMenu into Qt widgets in a scroll area and keeps the two in
 * step. MostraPagina takes over a page, builds its widgets recursively from the body down and then
 * registers an observer. User actions go to the page as calls with an element index, and the
 * page's changes come back through aggiorna, which finds the widget for that index. The page holds
 * the state: widgets are set from it and keep no separate copy to be trusted. Indices and widgets
 * belong to the current page, so both maps are emptied when it is replaced.
 */
#include "framework/tqMenuLaterale.h"

#include <QCheckBox>
#include <QEnterEvent>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Elements with one of these tags get no widget, and soloTesto passes over them without looking at
// their children.
bool ignorato(const QString &tag)
{
    static const QStringList tag_ = {QStringLiteral("head"),  QStringLiteral("script"), QStringLiteral("style"),
                                     QStringLiteral("title"), QStringLiteral("meta"),   QStringLiteral("link"),
                                     QStringLiteral("img"),   QStringLiteral("object")};
    return tag_.contains(tag);
}

// The digit test keeps "hr" out, which also has two characters and starts with h.
bool intestazione(const QString &tag)
{
    return tag.size() == 2 && tag.at(0) == QLatin1Char('h') && tag.at(1).isDigit();
}

// An element the page can address or change later. costruisci gives it a widget even while it is
// hidden, so that it can be shown afterwards, and soloTesto refuses to melt it into its parent's
// label, where it could not change by itself.
bool reattivo(const PaginaMenu::Elemento &e)
{
    return !e.id.isEmpty() || e.attributi.contains(QStringLiteral("data-modi")) ||
           e.attributi.contains(QStringLiteral("data-macro")) || e.attributi.contains(QStringLiteral("data-var")) ||
           e.attributi.contains(QStringLiteral("data-var-html")) ||
           e.attributi.contains(QStringLiteral("data-comando"));
}

// Tags that need a widget of their own: one of them inside a block stops soloTesto from reducing
// the block to a single label.
bool interattivo(const QString &tag)
{
    return tag == QLatin1String("input") || tag == QLatin1String("a") || tag == QLatin1String("hr") ||
           tag == QLatin1String("select") || tag == QLatin1String("textarea");
}

// A link of the page: a flat button whose caption wraps at the pane's width
// (a long caption is never cut), underlined under the pointer.
class LinkMenu : public QPushButton
{
public:
    LinkMenu(const QString &testo, QWidget *parent) : QPushButton(testo, parent), m_testo(new QLabel(testo, this))
    {
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        m_testo->setTextFormat(Qt::PlainText);
        m_testo->setWordWrap(true);
        // Clicks fall through the label to the button beneath, which emits clicked.
        m_testo->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_testo->setStyleSheet(QStringLiteral("color: #1F3F8F;"));
        m_testo->move(Margine, Margine);
        QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // A layout asks heightForWidth only when the size policy says that height depends on
        // width; without this a wrapped caption would not get its extra lines.
        politica.setHeightForWidth(true);
        setSizePolicy(politica);
    }
    QSize sizeHint() const override { return m_testo->sizeHint() + QSize(2 * Margine, 2 * Margine); }
    QSize minimumSizeHint() const override
    {
        // As narrow as the longest word.
        return QSize(m_testo->minimumSizeHint().width() + 2 * Margine, m_testo->heightForWidth(0) + 2 * Margine);
    }
    bool hasHeightForWidth() const override { return true; }
    // Height of the wrapped caption plus both margins: at width 104 the label has 100 to wrap in,
    // and if that takes 30 the link asks for 34. The qMax keeps the label's width positive in a
    // very narrow pane.
    int heightForWidth(int larghezza) const override
    {
        return m_testo->heightForWidth(qMax(1, larghezza - 2 * Margine)) + 2 * Margine;
    }

protected:
    // The button draws nothing itself, since its own caption would appear on one line beneath the
    // wrapped label.
    void paintEvent(QPaintEvent *) override {}
    void resizeEvent(QResizeEvent *evento) override
    {
        QPushButton::resizeEvent(evento);
        m_testo->resize(qMax(1, width() - 2 * Margine), qMax(1, height() - 2 * Margine));
    }
    void enterEvent(QEnterEvent *evento) override
    {
        QPushButton::enterEvent(evento);
        sottolinea(true);
    }
    void leaveEvent(QEvent *evento) override
    {
        QPushButton::leaveEvent(evento);
        sottolinea(false);
    }

private:
    static constexpr int Margine = 2;
    void sottolinea(bool si)
    {
        QFont f = m_testo->font();
        f.setUnderline(si);
        m_testo->setFont(f);
    }
    QLabel *m_testo;
};

} // namespace

tqMenuLaterale::tqMenuLaterale(QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("barHelp"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// The observer captures this, so it is detached before the members go.
tqMenuLaterale::~tqMenuLaterale()
{
    if (m_pagina)
        m_pagina->ImpostaOsservatore(nullptr);
}

// Null without a page, and also when the element was given no widget.
QWidget *tqMenuLaterale::Controllo(const QString &id) const
{
    if (!m_pagina)
        return nullptr;
    return m_controlli.value(m_pagina->Trova(id), nullptr);
}

// Replaces the page, or just empties the pane when given null. The order matters: the old observer
// is silenced first, the maps drop their raw pointers before the widgets are deleted, and the old
// page goes after the widgets whose handlers call it.
void tqMenuLaterale::MostraPagina(std::unique_ptr<PaginaMenu> pagina)
{
    if (m_pagina)
        m_pagina->ImpostaOsservatore(nullptr);
    m_controlli.clear();
    m_righe.clear();
    // takeWidget hands ownership back to the caller, hence the delete.
    delete takeWidget();
    m_contenuto = nullptr;
    m_pagina = std::move(pagina);
    if (!m_pagina)
        return;
    m_contenuto = new QWidget;
    m_contenuto->setObjectName(QStringLiteral("corpoMenu"));
    auto *layout = new QVBoxLayout(m_contenuto);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(4);
    const int corpo = m_pagina->Corpo();
    if (corpo >= 0)
        costruisciFigli(corpo, m_contenuto, layout);
    // Takes up the spare height, so a short page stays at the top.
    layout->addStretch(1);
    setWidget(m_contenuto);
    // Set last: the widgets read their first state straight from the page, and from here on
    // changes arrive one at a time.
    m_pagina->ImpostaOsservatore([this](int i, PaginaMenu::Cambiamento cosa) { aggiorna(i, cosa); });
}

// True when everything below the element can be shown as one label. It looks at the descendants
// and not at the element itself, and an element without children passes. A paragraph with text and
// a plain bold word is true; give that word an id and it is false.
bool tqMenuLaterale::soloTesto(int i) const
{
    for (int f : m_pagina->elemento(i).figli) {
        const auto &e = m_pagina->elemento(f);
        if (e.tag == QLatin1String("#testo") || e.tag == QLatin1String("br"))
            continue;
        if (ignorato(e.tag))
            continue;
        if (reattivo(e) || interattivo(e.tag) || !soloTesto(f))
            return false;
    }
    return true;
}

QString tqMenuLaterale::testoInLinea(int i) const
{
    return m_pagina->Testo(i);
}

// Index of the text-only span with an id that follows the link, or -1. Blank text between them is
// skipped, but the first other sibling decides, so real text or a br after the link means no mark.
int tqMenuLaterale::segnoDelLink(int i, size_t posizione) const
{
    const auto &figli = m_pagina->elemento(m_pagina->elemento(i).genitore).figli;
    for (size_t k = posizione + 1; k < figli.size(); ++k) {
        const PaginaMenu::Elemento &e = m_pagina->elemento(figli[k]);
        if (e.tag == QLatin1String("#testo") && e.testo.simplified().isEmpty())
            continue;
        return e.tag == QLatin1String("span") && !e.id.isEmpty() && soloTesto(figli[k]) ? figli[k] : -1;
    }
    return -1;
}

void tqMenuLaterale::costruisciFigli(int i, QWidget *contenitore, QVBoxLayout *layout)
{
    const auto &figli = m_pagina->elemento(i).figli;
    for (size_t k = 0; k < figli.size(); ++k) {
        const int f = figli[k];
        const PaginaMenu::Elemento &e = m_pagina->elemento(f);
        // The same visibility test as in costruisci: a link that would get no widget must not
        // reach costruisciRigaLink, which uses the result unchecked.
        const bool link = e.tag == QLatin1String("a") && (reattivo(e) || m_pagina->Visibile(f));
        const int segno = link ? segnoDelLink(f, k) : -1;
        if (segno < 0) {
            if (QWidget *w = costruisci(f, contenitore))
                layout->addWidget(w);
            continue;
        }
        // The row has consumed the mark too, so k moves up to it and the loop's own step goes past
        // it. With link, blank text and span at 0, 1 and 2, k stops at 2 and the next child is 3.
        layout->addWidget(costruisciRigaLink(f, segno, contenitore));
        while (figli[k] != segno)
            ++k;
    }
}

QWidget *tqMenuLaterale::costruisciRigaLink(int link, int segno, QWidget *genitore)
{
    // A link and the mark that follows it (a card's "►") share one row, as
    // inline text does: the mark sits right after the caption and keeps its
    // room while hidden, so that showing or hiding it moves nothing.
    auto *riga = new QWidget(genitore);
    auto *layout = new QHBoxLayout(riga);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    QWidget *l = costruisci(link, riga);
    QWidget *s = costruisci(segno, riga);
    if (auto *etichetta = qobject_cast<QLabel *>(s)) {
        etichetta->setWordWrap(false);
        // The caption's own margin: the mark lines up with its first line.
        etichetta->setContentsMargins(0, 2, 0, 2);
    }
    // Fixed keeps the mark at the size of its text, next to the caption; the stretch added below
    // takes the rest of the row.
    QSizePolicy politica(QSizePolicy::Fixed, QSizePolicy::Fixed);
    politica.setRetainSizeWhenHidden(true);
    s->setSizePolicy(politica);
    layout->addWidget(l, 0);
    layout->addWidget(s, 0, Qt::AlignTop);
    layout->addStretch(1);
    // Entered under both indices, so a visibility change of either element finds the row.
    m_righe.insert(link, {riga, link, segno});
    m_righe.insert(segno, {riga, link, segno});
    aggiornaRiga(link);
    return riga;
}

// Does nothing for an element that is not part of a link row.
void tqMenuLaterale::aggiornaRiga(int i)
{
    const auto it = m_righe.constFind(i);
    if (it == m_righe.constEnd())
        return;
    // The row takes room while its link or its mark shows.
    it->riga->setVisible(m_pagina->Visibile(it->link) || m_pagina->Visibile(it->segno));
}

// Builds the widget for one element and, through costruisciFigli, for what it contains. Null means
// there is nothing to show, and the caller then adds nothing to its layout. Plain text nodes
// return early and are not entered in m_controlli, so later changes do not reach them.
QWidget *tqMenuLaterale::costruisci(int i, QWidget *genitore)
{
    const PaginaMenu::Elemento &e = m_pagina->elemento(i);
    if (e.tag == QLatin1String("#testo")) {
        const QString t = e.testo.simplified();
        if (t.isEmpty())
            return nullptr;
        auto *l = new QLabel(t, genitore);
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        return l;
    }
    if (ignorato(e.tag) || e.tag == QLatin1String("br"))
        return nullptr;
    // A block hidden for good (the page's declarations) is not shown at all.
    if (!m_pagina->Visibile(i) && !reattivo(e))
        return nullptr;

    const QString tipo = e.attributi.value(QStringLiteral("type")).toLower();
    QWidget *w = nullptr;
    if (e.tag == QLatin1String("input") || (e.tag == QLatin1String("label") && [&] {
            for (int f : e.figli)
                if (m_pagina->elemento(f).tag == QLatin1String("input"))
                    return true;
            return false;
        }())) {
        // An input, or a label around one (the label's text captions it).
        int ingresso = i;
        QString didascalia = e.attributi.value(QStringLiteral("data-etichetta"));
        if (e.tag == QLatin1String("label")) {
            QString testo;
            for (int f : e.figli) {
                const auto &figlio = m_pagina->elemento(f);
                if (figlio.tag == QLatin1String("input"))
                    ingresso = f;
                else
                    testo += QLatin1Char(' ') + m_pagina->Testo(f);
            }
            didascalia = testo.simplified();
        }
        const PaginaMenu::Elemento &in = m_pagina->elemento(ingresso);
        const QString tipoIngresso = in.attributi.value(QStringLiteral("type")).toLower();
        if (tipoIngresso == QLatin1String("hidden"))
            return nullptr;
        if (tipoIngresso == QLatin1String("radio") || tipoIngresso == QLatin1String("checkbox")) {
            QAbstractButton *b = nullptr;
            if (tipoIngresso == QLatin1String("radio")) {
                auto *r = new QRadioButton(didascalia, genitore);
                // Qt would otherwise make radio buttons with the same parent exclusive by itself;
                // here the page decides which are selected.
                r->setAutoExclusive(false);
                b = r;
            } else {
                b = new QCheckBox(didascalia, genitore);
            }
            b->setChecked(in.selezionato);
            // clicked comes from the user's action and not from setChecked, so updates from the
            // page do not loop back. Seleziona may lead to another page being shown, which deletes
            // this button: the QPointer and the second look at m_pagina cover that.
            connect(b, &QAbstractButton::clicked, this,
                    [this, b = QPointer<QAbstractButton>(b), ingresso](bool selezionato) {
                        if (!m_pagina)
                            return;
                        m_pagina->Seleziona(ingresso, selezionato);
                        // The page decides (an option clicked again stays checked).
                        if (b && m_pagina && b->isChecked() != m_pagina->elemento(ingresso).selezionato) {
                            const QSignalBlocker blocco(b);
                            b->setChecked(m_pagina->elemento(ingresso).selezionato);
                        }
                    });
            w = b;
        } else {
            auto *l = new QLineEdit(in.valore, genitore);
            // Lets eventFilter report focus changes to the page.
            l->installEventFilter(this);
            // textEdited is not emitted by setText, so a value written by aggiorna is not sent
            // back as typing.
            connect(l, &QLineEdit::textEdited, this, [this, ingresso](const QString &testo) {
                if (m_pagina)
                    m_pagina->Digita(ingresso, testo);
            });
            w = l;
        }
        if (!in.id.isEmpty())
            w->setObjectName(in.id);
        // Keyed by the input's own index, under which value and selection changes arrive, even
        // when a label wraps it.
        m_controlli.insert(ingresso, w);
        if (ingresso != i) {
            // The label is the element that shows and hides.
            m_controlli.insert(i, w);
        }
        w->setVisible(m_pagina->Visibile(i) && m_pagina->Visibile(ingresso));
        return w;
    }

    // A group's heading is recognised by its id: the 5 characters of "title" are replaced by
    // "grp", so "titleDati" is a heading if "grpDati" exists in the page.
    const bool titoloGruppo =
        e.id.startsWith(QLatin1String("title")) && m_pagina->Esiste(QStringLiteral("grp") + e.id.mid(5));
    if (titoloGruppo || e.tag == QLatin1String("a")) {
        QAbstractButton *b = nullptr;
        if (titoloGruppo) {
            auto *t = new QToolButton(genitore);
            t->setText(testoInLinea(i));
            t->setAutoRaise(true);
            t->setToolButtonStyle(Qt::ToolButtonTextOnly);
            QFont f = t->font();
            f.setBold(true);
            t->setFont(f);
            t->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            b = t;
        } else {
            b = new LinkMenu(testoInLinea(i), genitore);
        }
        // Clicking a link or heading leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QAbstractButton::clicked, this, [this, i] {
            if (m_pagina)
                m_pagina->Clicca(i);
        });
        w = b;
    } else if (e.tag == QLatin1String("hr")) {
        auto *linea = new QFrame(genitore);
        linea->setFrameShape(QFrame::HLine);
        linea->setFrameShadow(QFrame::Sunken);
        w = linea;
    } else if (e.attributi.contains(QStringLiteral("data-var-html")) || soloTesto(i)) {
        auto *l = new QLabel(genitore);
        l->setWordWrap(true);
        // Links in an HTML area reach the frame as the page's own links do.
        l->setOpenExternalLinks(false);
        l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        connect(l, &QLabel::linkActivated, this, [this](const QString &indirizzo) {
            if (m_pagina)
                (void)m_pagina->SeguiCollegamento(indirizzo);
        });
        if (intestazione(e.tag) || e.tag == QLatin1String("b") || e.tag == QLatin1String("strong")) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
        w = l;
        // Entered before aggiornaTesto, which looks the label up in this map.
        m_controlli.insert(i, w);
        aggiornaTesto(i);
    } else {
        // Anything else is a container with a column of its children; a "grp" block is indented by
        // 8 and has a gap of 4 below.
        w = new QWidget(genitore);
        auto *layout = new QVBoxLayout(w);
        const bool gruppo = e.id.startsWith(QLatin1String("grp"));
        layout->setContentsMargins(gruppo ? 8 : 0, 0, 0, gruppo ? 4 : 0);
        layout->setSpacing(2);
        costruisciFigli(i, w, layout);
    }
    if (!e.id.isEmpty())
        w->setObjectName(e.id);
    m_controlli.insert(i, w);
    w->setVisible(m_pagina->Visibile(i));
    return w;
}

// Changes labels only: for a button, a field or an element without a widget the cast gives null
// and nothing happens.
void tqMenuLaterale::aggiornaTesto(int i)
{
    auto *l = qobject_cast<QLabel *>(m_controlli.value(i, nullptr));
    if (!l)
        return;
    const PaginaMenu::Elemento &e = m_pagina->elemento(i);
    if (e.htmlImpostato) {
        // The value is HTML that the program composed; its data are escaped by whoever composed it.
        l->setTextFormat(Qt::RichText);
        l->setText(e.html);
    } else {
        // Set again each time, because the label may have held HTML before; as plain text, markup
        // characters show literally.
        l->setTextFormat(Qt::PlainText);
        l->setText(m_pagina->Testo(i));
    }
}

void tqMenuLaterale::aggiorna(int i, PaginaMenu::Cambiamento cosa)
{
    // The title belongs to the page as a whole, so it is passed on before the search for a widget.
    if (cosa == PaginaMenu::Cambiamento::Titolo) {
        emit titoloCambiato(m_pagina->Titolo());
        return;
    }
    QWidget *w = m_controlli.value(i, nullptr);
    if (!w)
        return;
    switch (cosa) {
    case PaginaMenu::Cambiamento::Visibilita:
        w->setVisible(m_pagina->Visibile(i));
        aggiornaRiga(i);
        break;
    case PaginaMenu::Cambiamento::Valore:
        // setText moves the cursor to the end, so it is skipped when the field already shows the
        // value, as after the user's own typing.
        if (auto *l = qobject_cast<QLineEdit *>(w); l && l->text() != m_pagina->elemento(i).valore)
            l->setText(m_pagina->elemento(i).valore);
        break;
    case PaginaMenu::Cambiamento::Selezione:
        if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            const QSignalBlocker blocco(b);
            b->setChecked(m_pagina->elemento(i).selezionato);
        }
        break;
    case PaginaMenu::Cambiamento::Testo:
        aggiornaTesto(i);
        break;
    default:
        break;
    }
}

// Tells the page when one of its text fields gains or loses focus. The event is observed, not
// consumed: the base class still decides the result.
bool tqMenuLaterale::eventFilter(QObject *oggetto, QEvent *evento)
{
    if ((evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut) && m_pagina) {
        for (auto it = m_controlli.constBegin(); it != m_controlli.constEnd(); ++it) {
            // A label and the input inside it share one widget, so the tag test picks the input's
            // index. The break also means the iterator is not used again after Fuoco.
            if (it.value() == oggetto && m_pagina->elemento(it.key()).tag == QLatin1String("input")) {
                m_pagina->Fuoco(it.key(), evento->type() == QEvent::FocusIn);
                break;
            }
        }
    }
    return QScrollArea::eventFilter(oggetto, evento);
}
