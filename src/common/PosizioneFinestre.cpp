#include "common/PosizioneFinestre.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace PosizioneFinestre {

namespace {

// The free area's start and end along one side: the window's start moved
// the least that keeps it inside (its size already no larger than the area's).
int dentro(int inizio, int lunghezza, int inizioArea, int lunghezzaArea)
{
    const int ultimo = inizioArea + lunghezzaArea - lunghezza;
    return std::max(inizioArea, std::min(inizio, ultimo));
}

const QScreen *schermo(const QWidget *finestra)
{
    if (!finestra)
        return QGuiApplication::primaryScreen();
    // A window not yet made has the screen of where it lies, or of the
    // window it belongs to (a lookup opened from a card on another screen).
    if (!finestra->testAttribute(Qt::WA_WState_Created) && finestra->parentWidget())
        if (const QScreen *s = finestra->parentWidget()->window()->screen())
            return s;
    if (const QScreen *s = finestra->screen())
        return s;
    return QGuiApplication::primaryScreen();
}

bool intera(const QWidget *finestra)
{
    return !(finestra->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

void applica(QWidget *finestra, const QRect &prima, const QRect &dopo)
{
    const QMargins m = Cornice(finestra);
    if (dopo.size() != prima.size()) {
        // A window smaller than its least size: the least size gives way.
        const QSize dimensione = dopo.size().shrunkBy(m).expandedTo(QSize(1, 1));
        if (finestra->minimumWidth() > dimensione.width() || finestra->minimumHeight() > dimensione.height())
            finestra->setMinimumSize(finestra->minimumSize().boundedTo(dimensione));
        finestra->resize(dimensione);
    }
    if (dopo.topLeft() != finestra->pos())
        finestra->move(dopo.topLeft());
}

} // namespace

QRect DentroArea(const QRect &finestra, const QRect &area)
{
    if (area.isEmpty() || !finestra.isValid())
        return finestra;
    const int larghezza = std::min(finestra.width(), area.width());
    const int altezza = std::min(finestra.height(), area.height());
    return QRect(dentro(finestra.left(), larghezza, area.left(), area.width()),
                 dentro(finestra.top(), altezza, area.top(), area.height()), larghezza, altezza);
}

QRect AreaLibera(const QWidget *finestra)
{
    const QScreen *s = schermo(finestra);
    return s ? s->availableGeometry() : QRect();
}

QMargins Cornice(const QWidget *finestra)
{
    // Known once the window system shows the window (none, for a window
    // without a frame).
    if (finestra && finestra->isWindow() && finestra->windowHandle() && finestra->windowHandle()->isExposed()) {
        const QRect esterno = finestra->frameGeometry();
        const QRect interno = finestra->geometry();
        return QMargins(interno.left() - esterno.left(), interno.top() - esterno.top(),
                        esterno.right() - interno.right(), esterno.bottom() - interno.bottom());
    }
    return CorniceStimata;
}

QSize DimensioneMassima(const QWidget *finestra)
{
    const QRect area = AreaLibera(finestra);
    if (area.isEmpty())
        return QSize();
    return area.size().shrunkBy(Cornice(finestra));
}

void Colloca(QWidget *finestra)
{
    if (!finestra || !finestra->isWindow() || !intera(finestra))
        return;
    const QRect area = AreaLibera(finestra);
    if (area.isEmpty())
        return;
    const QRect prima = ConCornice(finestra);
    applica(finestra, prima, DentroArea(prima, area));
}

QRect ConCornice(const QWidget *finestra)
{
    return QRect(finestra->pos(), finestra->size().grownBy(Cornice(finestra)));
}

void CentraSu(QWidget *finestra, const QPoint &centro)
{
    if (!finestra || !finestra->isWindow() || !intera(finestra))
        return;
    const QRect prima = ConCornice(finestra);
    QRect propria(QPoint(0, 0), finestra->size());
    propria.moveCenter(centro);
    const QRect centrata(propria.topLeft(), prima.size());
    const QRect area = AreaLibera(finestra);
    applica(finestra, prima, area.isEmpty() ? centrata : DentroArea(centrata, area));
}

} // namespace PosizioneFinestre
