#include "framework/ScorrimentoSchede.h"

#include "framework/SpazioScheda.h"

#include <QGridLayout>
#include <QRegularExpression>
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
    // The area never takes the focus itself (a click on a card's free
    // space would give it): hidden with the focus, it would pass it on along
    // the window's chain, to the list, moving its current row.
    area->setFocusPolicy(Qt::NoFocus);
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

} // namespace

QScrollArea *Area(const QWidget *finestra)
{
    return finestra ? finestra->findChild<QScrollArea *>(NomeArea, Qt::FindDirectChildrenOnly) : nullptr;
}

void Prepara(QWidget *finestra)
{
    if (!finestra)
        return;
    static const QRegularExpression nome(QStringLiteral("^cor(Input|Stampa)\\d+$"));
    const QList<QWidget *> schede = finestra->findChildren<QWidget *>(nome, Qt::FindDirectChildrenOnly);
    QScrollArea *area = Area(finestra);
    if (schede.isEmpty())
        return;
    if (!area)
        area = creaArea(finestra);
    auto *griglia = static_cast<QGridLayout *>(area->widget()->layout());
    for (QWidget *s : schede) {
        const bool mostrata = !s->isHidden();
        s->setParent(area->widget());
        griglia->addWidget(s, 0, 0);
        s->setVisible(mostrata);
    }
    Aggiorna(finestra);
}

void Disponi(QWidget *finestra, const QRect &contenuto)
{
    // A card the window made after the frame attached joins the others.
    Prepara(finestra);
    if (QScrollArea *area = Area(finestra)) {
        area->setGeometry(contenuto);
        Aggiorna(finestra);
    }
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
        serve = serve.expandedTo(SpazioScheda::Necessario(s, SpazioScheda::Interne::Aperte));
    }
    if (contenuto->minimumSize() != serve)
        contenuto->setMinimumSize(serve);
    area->setVisible(mostrata);
    if (mostrata)
        area->raise();
}

} // namespace ScorrimentoSchede
