#include "framework/ScorrimentoSchede.h"

#include "framework/MisuraSchede.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

namespace ScorrimentoSchede {

namespace {

const QString NomeArea = QStringLiteral("scrSchede");

QScrollArea *creaArea(QWidget *finestra)
{
    auto *area = new QScrollArea(finestra);
    area->setObjectName(NomeArea);
    area->setFrameShape(QFrame::NoFrame);
    // The content follows the area's size, never below what the card shown
    // needs (Aggiorna sets it): beyond that the area scrolls.
    area->setWidgetResizable(true);
    auto *contenuto = new QWidget;
    contenuto->setObjectName(QStringLiteral("scrSchedeContenuto"));
    // Every card over the whole content; a hidden card takes no room.
    auto *griglia = new QGridLayout(contenuto);
    griglia->setContentsMargins(0, 0, 0, 0);
    area->setWidget(contenuto);
    area->hide();
    return area;
}

// The field the user is in, through a move of its card: the focus that the
// move takes away (a widget changing parent is hidden) and gives back is not
// told to the field, which keeps its own state (a line edit would take it for
// the user leaving the field, and not tell the real leaving).
class FuocoTrattenuto : public QObject
{
public:
    explicit FuocoTrattenuto(QWidget *campo) : m_campo(campo)
    {
        if (campo)
            campo->installEventFilter(this);
    }
    ~FuocoTrattenuto() override
    {
        if (m_campo)
            m_campo->removeEventFilter(this);
    }
    FuocoTrattenuto(const FuocoTrattenuto &) = delete;
    FuocoTrattenuto &operator=(const FuocoTrattenuto &) = delete;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        if (evento->type() == QEvent::FocusOut || evento->type() == QEvent::FocusIn)
            return true;
        return QObject::eventFilter(oggetto, evento);
    }

private:
    QPointer<QWidget> m_campo;
};

} // namespace

QScrollArea *Area(const QWidget *finestra)
{
    return finestra ? finestra->findChild<QScrollArea *>(NomeArea, Qt::FindDirectChildrenOnly) : nullptr;
}

void Disponi(QWidget *finestra, const QList<QWidget *> &schede, const QRect &contenuto)
{
    QScrollArea *area = Area(finestra);
    if (!area) {
        bool stretta = false;
        for (const QWidget *s : schede) {
            const QSize serve = MisuraSchede::MinimoScheda(s);
            stretta = stretta || serve.width() > contenuto.width() || serve.height() > contenuto.height();
        }
        if (!stretta) {
            for (QWidget *s : schede)
                s->setGeometry(contenuto);
            return;
        }
        area = creaArea(finestra);
    }
    auto *griglia = static_cast<QGridLayout *>(area->widget()->layout());
    // A card moved while the user is in one of its fields (its controls grew
    // once shown): the field keeps the focus that the move takes away.
    QPointer<QWidget> fuoco = QApplication::focusWidget();
    if (fuoco && fuoco->window() != finestra)
        fuoco = nullptr;
    const FuocoTrattenuto trattenuto(fuoco);
    for (QWidget *s : schede) {
        // Only the window's own cards (a sub-frame stays in its card).
        if (s->parentWidget() != finestra)
            continue;
        const bool mostrata = !s->isHidden();
        s->setParent(area->widget());
        griglia->addWidget(s, 0, 0);
        s->setVisible(mostrata);
    }
    area->setGeometry(contenuto);
    Aggiorna(finestra);
    if (fuoco && area->widget()->isAncestorOf(fuoco) && fuoco->isVisible() && !fuoco->hasFocus())
        fuoco->setFocus(Qt::OtherFocusReason);
}

void Aggiorna(QWidget *finestra)
{
    QScrollArea *area = Area(finestra);
    if (!area)
        return;
    QWidget *contenuto = area->widget();
    QSize serve(0, 0);
    bool mostrata = false;
    for (QObject *o : contenuto->children()) {
        auto *s = qobject_cast<QWidget *>(o);
        if (!s || s->isHidden())
            continue;
        mostrata = true;
        serve = serve.expandedTo(MisuraSchede::MinimoScheda(s));
    }
    if (contenuto->minimumSize() != serve)
        contenuto->setMinimumSize(serve);
    area->setVisible(mostrata);
    if (mostrata)
        area->raise();
}

} // namespace ScorrimentoSchede
