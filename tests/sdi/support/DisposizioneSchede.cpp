/*
 * Walks the program's windows on a virtual screen and lists, as Italian messages, the controls
 * that are cut off, overlap or leave their container. Esegui sets the screen and the folders to
 * register before the application starts; both are kept in function-local statics that
 * initTestCase reads back. initTestCase opens the test company, registers the windows and keeps
 * the names of those with a tqExplorerBar, which become the data rows of schede. For a row,
 * difettiSchede brings up the views in turn, lets the layout settle and calls Difetti, first at
 * the window's own size and then maximised. The widths recorded in the first pass are the baseline
 * for CampiNonAllargati in the second.
 */
#include "DisposizioneSchede.h"

#include "AziendaFE.h"

#include "common/PosizioneFinestre.h"
#include "common/tqGestioneAccessoMenu.h"
#include "common/tqGestioneTabelle.h"
#include "database/mStruttureMDB.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqMenuLaterale.h"
#include "shell/Avvio.h"
#include "shell/RegistroFinestre.h"
#include "shell/frmMain.h"
#include "support/AmbienteFinestre.h"
#include "support/SchermiVirtuali.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QWindow>
#include <QtTest>

#include <set>

namespace tg = tqGestioneTabelle;

namespace DisposizioneSchede {

namespace {

// Built on first use, so it can be filled before main's other objects exist. It stays empty until
// Cartelle is called, and initTestCase refuses to run on an empty list.
std::vector<MainModulo::RegistrazioneCartella> &cartelleRegistrate()
{
    static std::vector<MainModulo::RegistrazioneCartella> cartelle;
    return cartelle;
}

} // namespace

void Cartelle(std::vector<MainModulo::RegistrazioneCartella> cartelle)
{
    cartelleRegistrate() = std::move(cartelle);
}

namespace {

QSize &dimensioneSchermo()
{
    static QSize d = Schermo1600x1000;
    return d;
}

} // namespace

// Esegui calls this before it creates the QApplication. The size is remembered as well as applied,
// because initTestCase compares the primary screen with it and schede measures the windows against
// it.
void Schermo(double rapportoPixel, QSize dimensione)
{
    dimensioneSchermo() = dimensione;
    SchermiVirtuali::Imposta({{dimensione, rapportoPixel}});
}

namespace {

// Anchored at both ends and needing a number: "corInput0" and "corScheda12" are cards, "corInput"
// and "corInput1b" are not.
const QRegularExpression NomeScheda(QStringLiteral("^cor(Input|Stampa|Scheda)\\d+$"));

bool scheda(const QWidget *w)
{
    return NomeScheda.match(w->objectName()).hasMatch();
}

// A plain container whose children are the card's controls too.
bool contenitore(const QWidget *w)
{
    // Compares the exact class name, where qobject_cast would accept subclasses too. A QLabel is a
    // QFrame by inheritance but reports "QLabel", so it is measured as a control instead of being
    // walked as a container.
    const QByteArray classe = w->metaObject()->className();
    return classe == "QWidget" || classe == "QFrame" || classe == "QGroupBox" || classe == "TQInternalButton";
}

// The name a fault message gives to a control: its object name, else the first 40 characters of
// its caption in quotes, else its class.
QString nome(const QWidget *w)
{
    QString n = w->objectName();
    if (n.isEmpty()) {
        if (const auto *l = qobject_cast<const QLabel *>(w))
            n = QStringLiteral("\"%1\"").arg(l->text().left(40));
        else if (const auto *b = qobject_cast<const QAbstractButton *>(w))
            n = QStringLiteral("\"%1\"").arg(b->text().left(40));
        else
            n = QString::fromLatin1(w->metaObject()->className());
    }
    return n;
}

QString rettangolo(const QRect &r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// What the control needs to be whole; empty when it has no such need.
QSize necessario(const QWidget *w)
{
    // The order of these tests matters, since the first match decides: QPushButton is also a
    // QAbstractButton, and QTableView a QAbstractScrollArea. An empty QSize{} is (-1,-1), which
    // isValid() rejects, so the callers skip the size check for it. A width of 1 means that just
    // the height is in question.
    if (const auto *l = qobject_cast<const QLabel *>(w)) {
        if (l->text().isEmpty())
            return {};
        if (l->wordWrap()) {
            // At the width it has, all its lines.
            return QSize(1, l->heightForWidth(l->width()));
        }
        return l->minimumSizeHint();
    }
    if (w->hasHeightForWidth() && qobject_cast<const QAbstractButton *>(w)) {
        // A caption that wraps: all its lines at the width it has.
        return QSize(1, w->heightForWidth(w->width()));
    }
    if (const auto *p = qobject_cast<const QPushButton *>(w)) {
        // Its caption (without the mnemonic) inside its frame.
        const QFontMetrics fm(p->font());
        QString testo = p->text();
        // Drops an "&" not followed by another, so "&Salva" is measured as "Salva" and "A && B" as
        // "A & B", the way the button draws them.
        testo.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        return QSize(fm.horizontalAdvance(testo) + 4, fm.height());
    }
    if (const auto *b = qobject_cast<const QAbstractButton *>(w)) {
        // A button without a caption is held to its height alone; its width may be anything.
        if (b->text().isEmpty())
            return QSize(1, b->minimumSizeHint().height());
        return b->sizeHint();
    }
    if (const auto *t = qobject_cast<const QLineEdit *>(w)) {
        // As many characters as it takes (up to its usual width), whatever its frame.
        const QFontMetrics fm(t->font());
        // 32767 is QLineEdit's default and means that no length was set. The 1000 characters used
        // instead make the sum below so large that the usual width wins.
        const int caratteri = t->maxLength() > 0 && t->maxLength() < 32767 ? t->maxLength() : 1000;
        // QLineEdit's size hint is 17 "x" wide plus its frame and margins, so taking the 17 away
        // leaves the frame and margins.
        const int margini = t->sizeHint().width() - fm.horizontalAdvance(QLatin1Char('x')) * 17;
        // With "M" 12 px wide, margins of 10 and a maxLength of 5, the field needs 5 * 12 + 10 =
        // 70 px, even if its usual width is 146. A field of 50 characters would come to 610 and is
        // held to 146.
        const int larghezza =
            std::min(t->sizeHint().width(), fm.horizontalAdvance(QLatin1Char('M')) * caratteri + std::max(margini, 6));
        return QSize(larghezza, t->minimumSizeHint().height());
    }
    // A combo box may cut its entries short: 40 px is enough for the width, but the full minimum
    // height is required.
    if (qobject_cast<const QComboBox *>(w))
        return QSize(40, w->minimumSizeHint().height());
    // Containers have no need of their own here; controllaContenitore goes into them and measures
    // their children.
    if (contenitore(w) || scheda(w))
        return {};
    if (qobject_cast<const QAbstractScrollArea *>(w))
        return QSize(40, 30);
    // A widget without a minimum hint returns (-1,-1); raising it to (0,0) gives a valid size that
    // no geometry falls short of.
    return w->minimumSizeHint().expandedTo(QSize(0, 0));
}

// isVisible() is also false when an ancestor is hidden, which leaves out the controls of cards not
// in view. A widget merely covered by another still counts as visible.
bool visibile(const QWidget *w)
{
    return !w->isHidden() && w->isVisible();
}

// Checks the direct children of c for leaving it, for being too small and for overlapping one
// another, then goes down into the containers among them. It appends to difetti and keeps the same
// dove throughout, so a fault deep in a group box is still reported under its card.
void controllaContenitore(const QWidget *c, const QString &dove, QStringList &difetti)
{
    QList<const QWidget *> figli;
    // Cards lying inside this one are left out: Difetti finds them by name and checks them on
    // their own, and an inner card open over the others would otherwise count as an overlap.
    for (const QObject *o : c->children()) {
        const auto *w = qobject_cast<const QWidget *>(o);
        if (!w || w->isWindow() || !visibile(w) || scheda(w))
            continue;
        figli << w;
    }
    const QRect area = c->rect();
    for (const QWidget *w : figli) {
        // geometry() is in the parent's coordinates, the same as c->rect(), so the two can be
        // compared without mapping.
        const QRect g = w->geometry();
        if (!area.contains(g))
            difetti << QStringLiteral("%1: %2 %3 esce da %4 %5")
                           .arg(dove, nome(w), rettangolo(g), nome(c), rettangolo(area));
        const QSize serve = necessario(w);
        if (serve.isValid() && (g.width() < serve.width() || g.height() < serve.height()))
            difetti << QStringLiteral("%1: %2 tagliato, %3x%4 invece di %5x%6")
                           .arg(dove, nome(w))
                           .arg(g.width())
                           .arg(g.height())
                           .arg(serve.width())
                           .arg(serve.height());
        if (contenitore(w))
            controllaContenitore(w, dove, difetti);
    }
    // A frame with nothing inside is a border drawn around other controls.
    auto bordo = [](const QWidget *w) {
        return w->metaObject()->className() == QByteArray("QFrame") && w->findChildren<QWidget *>().isEmpty();
    };
    // Starting j after i takes a pair once and never compares a control with itself. Neighbours
    // that just touch pass: a control at x 0 and 50 wide ends at pixel 49, so one starting at 50
    // does not intersect it.
    for (int i = 0; i < figli.size(); ++i)
        for (int j = i + 1; j < figli.size(); ++j)
            if (!bordo(figli[i]) && !bordo(figli[j]) && figli[i]->geometry().intersects(figli[j]->geometry()))
                difetti << QStringLiteral("%1: %2 %3 sovrapposto a %4 %5")
                               .arg(dove, nome(figli[i]), rettangolo(figli[i]->geometry()), nome(figli[j]),
                                    rettangolo(figli[j]->geometry()));
    // A container smaller than its layout's minimum squeezes what it holds, a fault of the
    // container itself, so it is reported with both sizes.
    if (const QLayout *l = c->layout(); l && c->isVisible()) {
        const QSize minimo = l->totalMinimumSize();
        if (c->width() < minimo.width() || c->height() < minimo.height())
            difetti << QStringLiteral("%1: %2 %3x%4 più piccolo del suo contenuto %5x%6")
                           .arg(dove, nome(c))
                           .arg(c->width())
                           .arg(c->height())
                           .arg(minimo.width())
                           .arg(minimo.height());
    }
}

// Looks at the side menu's width against its viewport. What lies below the viewport is no fault,
// as the menu scrolls.
void controllaMenu(const tqMenuLaterale *menu, const QString &dove, QStringList &difetti)
{
    const QWidget *vista = menu->viewport();
    const QWidget *corpo = menu->widget();
    if (!corpo)
        return;
    if (corpo->width() > vista->width())
        difetti << QStringLiteral("%1: menu laterale largo %2 in un riquadro di %3")
                       .arg(dove)
                       .arg(corpo->width())
                       .arg(vista->width());
    for (const QWidget *w : corpo->findChildren<const QWidget *>()) {
        if (!visibile(w) || !(qobject_cast<const QLabel *>(w) || qobject_cast<const QAbstractButton *>(w)))
            continue;
        // Mapped to the viewport because the labels and buttons may sit several levels down.
        // right() is x + width - 1, hence the - 1 below: in a viewport of 200, an item at x 0 may
        // be 200 wide (right 199) but not 201.
        const QRect g(w->mapTo(vista, QPoint(0, 0)), w->size());
        if (g.right() > vista->width() - 1)
            difetti << QStringLiteral("%1: menu laterale %2 %3 oltre il riquadro largo %4")
                           .arg(dove, nome(w), rettangolo(g))
                           .arg(vista->width());
        const QSize serve = necessario(w);
        if (serve.isValid() && (w->width() < serve.width() || w->height() < serve.height()))
            difetti << QStringLiteral("%1: menu laterale %2 tagliato, %3x%4 invece di %5x%6")
                           .arg(dove, nome(w))
                           .arg(w->width())
                           .arg(w->height())
                           .arg(serve.width())
                           .arg(serve.height());
    }
}

// The headers of a grid (a list, a grid of lines, a table): each column at
// least as wide as its caption's text in the header's font, with the
// header's margins; a hidden or empty column needs nothing.
void controllaIntestazioni(const QTableView *griglia, const QString &dove, QStringList &difetti)
{
    const QHeaderView *h = griglia->horizontalHeader();
    const QAbstractItemModel *modello = griglia->model();
    if (!modello || h->isHidden())
        return;
    const QFontMetrics fm(h->font());
    const int margine = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    // i is the logical index, which sectionSize, isSectionHidden and headerData all take, so
    // columns the user has moved still match their captions.
    for (int i = 0; i < h->count(); ++i) {
        if (h->isSectionHidden(i) || h->sectionSize(i) == 0)
            continue;
        const QString testo = modello->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        if (testo.isEmpty())
            continue;
        // A caption may hold line breaks, and its widest line decides the width.
        int serve = 0;
        for (const QString &riga : testo.split(QLatin1Char('\n')))
            serve = std::max(serve, fm.horizontalAdvance(riga));
        serve += 2 * margine;
        // As the header measures it, with the style's padding.
        QStyleOptionHeader opzione;
        opzione.initFrom(h);
        opzione.section = i;
        opzione.text = testo;
        opzione.fontMetrics = fm;
        // The larger of the two measures counts. A caption of 60 px with margins of 4 needs 68; if
        // the style asks for 72, a column of 70 is reported as "70 invece di 72".
        serve = std::max(serve, h->style()->sizeFromContents(QStyle::CT_HeaderSection, &opzione, QSize(), h).width());
        if (h->sectionSize(i) < serve)
            difetti << QStringLiteral("%1: %2 intestazione \"%3\" tagliata, %4 invece di %5")
                           .arg(dove, nome(griglia), testo)
                           .arg(h->sectionSize(i))
                           .arg(serve);
    }
}

} // namespace

// Judges the window as it stands: it looks at the visible cards, side menu and grids and changes
// nothing. The caller must first bring up the view it wants and let pending layout events run, or
// old geometry is measured.
QStringList Difetti(const QWidget *finestra)
{
    QStringList difetti;
    const QString n = finestra->objectName();
    for (const QWidget *c : finestra->findChildren<const QWidget *>(NomeScheda)) {
        if (!visibile(c))
            continue;
        const QString dove = n + QLatin1Char(' ') + c->objectName();
        // A card that scrolls: the area in the window, the card wholly in reach.
        const QScrollArea *scorrimento = finestra->findChild<const QScrollArea *>(QStringLiteral("scrSchede"));
        // Applies to a card placed directly on the scrolled widget. Any other card cannot be
        // scrolled into sight and must lie inside the window.
        if (scorrimento && scorrimento->widget() && c->parentWidget() == scorrimento->widget()) {
            const QRect g(scorrimento->mapTo(finestra, QPoint(0, 0)), scorrimento->size());
            if (!finestra->rect().contains(g))
                difetti << QStringLiteral("%1: l'area delle schede %2 esce dalla finestra %3")
                               .arg(dove, rettangolo(g), rettangolo(finestra->rect()));
            // A scroll bar's maximum is how far the content can move, so viewport plus maximum is
            // all that can be reached: 800x500 with maxima 0 and 200 gives 800x700, and a card 650
            // high at the top passes.
            const QSize raggiungibile =
                scorrimento->viewport()->size() +
                QSize(scorrimento->horizontalScrollBar()->maximum(), scorrimento->verticalScrollBar()->maximum());
            if (!QRect(QPoint(0, 0), raggiungibile).contains(c->geometry()))
                difetti << QStringLiteral("%1: la scheda %2 non si raggiunge tutta scorrendo (%3x%4)")
                               .arg(dove, rettangolo(c->geometry()))
                               .arg(raggiungibile.width())
                               .arg(raggiungibile.height());
        } else {
            const QRect g(c->mapTo(finestra, QPoint(0, 0)), c->size());
            if (!finestra->rect().contains(g))
                difetti << QStringLiteral("%1: la scheda %2 esce dalla finestra %3")
                               .arg(dove, rettangolo(g), rettangolo(finestra->rect()));
        }
        controllaContenitore(c, dove, difetti);
    }
    if (const auto *menu = finestra->findChild<const tqMenuLaterale *>(); menu && visibile(menu))
        controllaMenu(menu, n, difetti);
    // The grids in sight: the list and those of the card shown.
    for (const QTableView *g : finestra->findChildren<const QTableView *>())
        if (visibile(g) && g->window() == finestra)
            controllaIntestazioni(g, n, difetti);
    difetti.removeDuplicates();
    return difetti;
}

// Widths of the visible text fields, keyed "card.field" by the nearest card above the field, e.g.
// "corInput0.txtNome". Fields outside a card are left out.
QHash<QString, int> LarghezzeCampi(const QWidget *finestra)
{
    QHash<QString, int> larghezze;
    for (const QLineEdit *t : finestra->findChildren<const QLineEdit *>()) {
        // Qt names the line edits inside its own composite widgets with "qt_" (the one in a spin
        // box is "qt_spinbox_lineedit"); they are not fields of the card.
        if (t->objectName().isEmpty() || !visibile(t) || t->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QWidget *c = t->parentWidget();
        while (c && !scheda(c))
            c = c->parentWidget();
        if (c)
            larghezze.insert(c->objectName() + QLatin1Char('.') + t->objectName(), t->width());
    }
    return larghezze;
}

// Compares the widths of now with those taken by LarghezzeCampi at the window's own size. It makes
// sense just when the window has become wider since then, which schede checks before passing the
// baseline.
QStringList CampiNonAllargati(const QWidget *finestra, const QHash<QString, int> &larghezzePredefinite)
{
    QStringList difetti;
    const QHash<QString, int> ora = LarghezzeCampi(finestra);
    for (const QLineEdit *t : finestra->findChildren<const QLineEdit *>()) {
        const QWidget *c = t->parentWidget();
        while (c && !scheda(c))
            c = c->parentWidget();
        if (!c)
            continue;
        // The key must be built as in LarghezzeCampi; with any difference contains() would fail
        // and the fields would be skipped without a word.
        const QString chiave = c->objectName() + QLatin1Char('.') + t->objectName();
        // Only a field of a set length (a date or a number has none).
        if (!ora.contains(chiave) || !larghezzePredefinite.contains(chiave) || t->maxLength() >= 32767)
            continue;
        // A field that shows less than it may hold widens with its window.
        const QFontMetrics fm(t->font());
        // At an average of 7 px, a field of 50 characters needs 350: 200 px before and 200 now is
        // a fault, 200 then 260 is not, and one that already had 360 need not grow. Lengths above
        // 200 count as 200.
        const int serve = fm.averageCharWidth() * std::min(t->maxLength(), 200);
        if (larghezzePredefinite.value(chiave) < serve && ora.value(chiave) <= larghezzePredefinite.value(chiave))
            difetti << QStringLiteral("%1 %2: %3 non si allarga con la finestra (%4 px, ne contiene %5 caratteri)")
                           .arg(finestra->objectName(), c->objectName(), t->objectName())
                           .arg(ora.value(chiave))
                           .arg(t->maxLength());
    }
    return difetti;
}

// The body of a test program's main. The screen and the folders are set before the QApplication is
// created, and the result is that of qExec: 0 when all passed, otherwise the number of failures.
int Esegui(int argc, char **argv, double rapportoPixel, QSize dimensione,
           std::vector<MainModulo::RegistrazioneCartella> cartelle)
{
    Schermo(rapportoPixel, dimensione);
    Cartelle(std::move(cartelle));
    QApplication app(argc, argv);
    TestDisposizioneSchede prova;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prova, argc, argv);
}

} // namespace DisposizioneSchede

// ---- The test ---------------------------------------------------------------------------

namespace {

using namespace DisposizioneSchede;

// The frame of a window (nullptr for a window without one).
tqExplorerBar *frameDi(const QWidget *w)
{
    return w ? w->findChild<tqExplorerBar *>() : nullptr;
}

// Handling a layout request can post further ones to the widgets inside, so a single round could
// leave sizes half settled. Three rounds are run, without waiting for any condition.
void attendiDisposizione()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The faults of every card of the window at the size it has now; the widths
// of its text fields by card.
QStringList difettiSchede(QWidget *w, tqExplorerBar *f, QHash<QString, int> *larghezze,
                          const QHash<QString, int> *predefinite)
{
    QStringList difetti;
    // With VELMORASTI_CATTURE naming a folder, every view is also grabbed
    // there, to be looked at.
    const QString catture = qEnvironmentVariable("VELMORASTI_CATTURE");
    // Settles the layout, then checks the view now showing. Both pointers may be null: larghezze
    // gathers the widths of this pass, predefinite holds those of an earlier one to compare with.
    auto annota = [&] {
        attendiDisposizione();
        if (!catture.isEmpty()) {
            QString vista = f->Visualizza() == tqFrame::Vista::Elenco ? QStringLiteral("elenco") : QString();
            // The visible cards go into the picture's name and the window's size follows, so an
            // inner card gets a picture of its own and the maximised pass does not overwrite the
            // first.
            for (const QWidget *c : w->findChildren<const QWidget *>(NomeScheda))
                if (c->isVisible())
                    vista += (vista.isEmpty() ? QString() : QStringLiteral("-")) + c->objectName();
            w->grab().save(QStringLiteral("%1/%2-%3-%4x%5.png")
                               .arg(catture, w->objectName(), vista)
                               .arg(w->width())
                               .arg(w->height()));
        }
        difetti << Difetti(w);
        if (larghezze)
            larghezze->insert(LarghezzeCampi(w));
        if (predefinite)
            difetti << CampiNonAllargati(w, *predefinite);
    };
    if (f->HaElenco()) {
        f->Visualizza(tqFrame::Vista::Elenco);
        annota();
    }
    for (quint8 n = 0; n < f->NumeroSchedeInput(); ++n) {
        f->Visualizza(tqFrame::Vista::SchedaInput);
        f->SchedaInput(n);
        annota();
        // Its inner card, open over it.
        if (auto *interna = w->findChild<QWidget *>(QStringLiteral("corScheda%1").arg(n))) {
            interna->show();
            interna->raise();
            annota();
            // Hidden again before the next card, since Difetti checks any card it finds visible.
            interna->hide();
        }
    }
    for (quint8 n = 0; n < f->NumeroSchedeStampa(); ++n) {
        f->Visualizza(tqFrame::Vista::SchedaStampa);
        f->SchedaStampa(n);
        annota();
    }
    // Faults of the side menu and the grids carry the window's name but no card, so the same one
    // comes back with view after view; one copy is kept.
    difetti.removeDuplicates();
    return difetti;
}

} // namespace

TestDisposizioneSchede::TestDisposizioneSchede() = default;
TestDisposizioneSchede::~TestDisposizioneSchede() = default;

// Prepares what the other tests share. QtTest runs it first and skips the tests if it fails, so
// schede_data can rely on m_incorniciate being filled.
void TestDisposizioneSchede::initTestCase()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    QVERIFY(s);
    // Confirms that the virtual screen took effect. Text widths depend on the dots per inch, so
    // the check below fixes them at 96.
    QCOMPARE(s->geometry().size(), dimensioneSchermo());
    QCOMPARE(s->logicalDotsPerInchX(), 96.0);
    qInfo() << "rapporto pixel" << s->devicePixelRatio();

    m_a = std::make_unique<AziendaFE>();
    m_a->copiaPagine();
    m_a->datiFE({});
    mStruttureMDB::StrutturaCatalogoDitte();
    QVERIFY(tg::ApriDatabase(tg::PercorsoArchivi, QStringLiteral("CatalogoDitte"), MainModulo::ConnessioneCatalogo));

    // The windows as the program registers them.
    RegistroFinestre::Azzera();
    // Without folders there would be no window to walk and schede would have nothing to fail on,
    // so an empty list stops the run here.
    QVERIFY2(!cartelleRegistrate().empty(), "nessuna cartella da percorrere");
    MainModulo::RegistraFinestreShell(cartelleRegistrate());

    AmbienteFinestre ambiente;
    tqGestioneAccessoMenu::ImpostaDirittiComando(QString());
    // Creates every registered window once, just to see whether it has a frame. frameDi accepts a
    // null window and so does delete.
    for (const QString &nome : RegistroFinestre::NomiRegistrati()) {
        QWidget *w = RegistroFinestre::NuovaIstanza(nome, nullptr);
        if (frameDi(w))
            m_incorniciate << nome;
        delete w;
    }
    // Sorted so that the data rows of schede come in a fixed order.
    m_incorniciate.sort();
}

void TestDisposizioneSchede::cleanupTestCase()
{
    RegistroFinestre::Azzera();
    m_a.reset();
}

// schede takes its rows from m_incorniciate, so a window missing from it would go unnoticed there.
// These names, looked up one by one, make such a gap a failure.
void TestDisposizioneSchede::finestreRegistrate()
{
    // The walk reaches the windows of every folder.
    for (const char *nome : {"frmDatiGeneraliAzienda", "frmRubrica", "frmPrestazioni", "frmFatturaImmediata",
                             "frmStampaFatture", "frmFatturaElettronica"})
        QVERIFY2(m_incorniciate.contains(QLatin1String(nome)), nome);
}

// Checks the place twice: as ConCornice gives it before the window is shown, and as the real frame
// geometry once it is on screen.
void TestDisposizioneSchede::finestraPrincipale()
{
    // Its first size, before any place of the user's: inside the screen's
    // free area, frame and all.
    frmMain principale;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect prima = PosizioneFinestre::ConCornice(&principale);
    QVERIFY2(
        area.contains(prima),
        qPrintable(QStringLiteral("%1,%2 %3x%4").arg(prima.x()).arg(prima.y()).arg(prima.width()).arg(prima.height())));
    principale.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principale));
    attendiDisposizione();
    QVERIFY2(
        area.contains(principale.frameGeometry()),
        qPrintable(
            QStringLiteral("%1x%2").arg(principale.frameGeometry().width()).arg(principale.frameGeometry().height())));
}

void TestDisposizioneSchede::schede_data()
{
    QTest::addColumn<QString>("finestra");
    for (const QString &nome : m_incorniciate)
        QTest::newRow(qPrintable(nome)) << nome;
}

void TestDisposizioneSchede::schede()
{
    QFETCH(QString, finestra);
    AmbienteFinestre ambiente;
    tqGestioneAccessoMenu::ImpostaDirittiComando(QString());
    // A QPointer turns null if the window deletes itself while events run. The wait below tests w
    // before touching f, which would be gone with it, and the QVERIFY after it ends the test in
    // that case.
    QPointer<QWidget> w = RegistroFinestre::NuovaIstanza(finestra, nullptr);
    QVERIFY(w);
    // Not null here: m_incorniciate holds just the names for which frameDi found a frame.
    tqExplorerBar *f = frameDi(w);
    w->show();
    QVERIFY(QTest::qWaitFor([&] { return !w || f->Inizializzato(); }, 10000));
    QVERIFY(w);
    m_a->messaggi.azzera();

    // At the window's own size, which fits the screen.
    QVERIFY2(w->frameGeometry().width() <= dimensioneSchermo().width() &&
                 w->frameGeometry().height() <= dimensioneSchermo().height(),
             qPrintable(finestra + QStringLiteral(" più grande dello schermo")));
    QHash<QString, int> larghezze;
    QStringList difetti = difettiSchede(w, f, &larghezze, nullptr);
    const int larghezzaPropria = w->width();

    // Maximised while a card with an inner grid shows: the card and what the
    // frame placed on it (the inner button strip) follow at once.
    for (quint8 n = 0; n < f->NumeroSchedeInput(); ++n)
        if (w->findChild<QWidget *>(QStringLiteral("grdInput%1").arg(n))) {
            f->Visualizza(tqFrame::Vista::SchedaInput);
            f->SchedaInput(n);
            attendiDisposizione();
            break;
        }
    w->showMaximized();
    // Maximising may take effect later, so the new width is waited for, up to five seconds. On a
    // screen 1600 wide it must pass 1600 * 9 / 10 = 1440.
    QVERIFY(QTest::qWaitFor([&] { return w->width() > dimensioneSchermo().width() * 9 / 10; }, 5000));
    attendiDisposizione();
    // Taken before difettiSchede switches views, as a switch could place the controls afresh and
    // hide that they had not followed.
    difetti << Difetti(w);
    // Then every card, maximised: the cards follow, their long fields widen
    // (where maximised is wider: on a small screen the window may have the
    // whole width at its own size).
    difetti << difettiSchede(w, f, nullptr, w->width() > larghezzaPropria ? &larghezze : nullptr);
    // Deleted ahead of the final QVERIFY2, which returns from the function when it fails and would
    // leave the window open for the next row.
    delete w;
    difetti.removeDuplicates();
    // Every fault on the output; the first ones in the failure.
    for (const QString &d : std::as_const(difetti))
        qInfo().noquote() << d;
    QVERIFY2(difetti.isEmpty(),
             qPrintable(QStringLiteral("%1 difetti, il primo: %2").arg(difetti.size()).arg(difetti.value(0))));
}
