#include "common/OrdineFinestre.h"

#include <QApplication>
#include <QWindow>

namespace OrdineFinestre {

namespace {

// The window brought forward whose activation the window system has not
// reported yet.
QPointer<QWidget> &inAttesa()
{
    static QPointer<QWidget> w;
    return w;
}

bool mostrata(const QWidget *w)
{
    return w && w->isVisible() && !w->isMinimized();
}

// Any window made active ends the wait: the one asked for, or another the
// user chose meanwhile.
void seguiAttivazioni()
{
    static bool collegato = false;
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (collegato || !app)
        return;
    collegato = true;
    QObject::connect(app, &QGuiApplication::focusWindowChanged, app, [](QWindow *attiva) {
        if (attiva)
            inAttesa() = nullptr;
    });
}

} // namespace

QWidget *Proprietaria()
{
    if (QWidget *modale = QApplication::activeModalWidget(); mostrata(modale))
        return modale;
    if (QWidget *attesa = inAttesa().data(); mostrata(attesa))
        return attesa;
    if (QWidget *attiva = QApplication::activeWindow(); mostrata(attiva))
        return attiva;
    return nullptr;
}

void PortaAvanti(QWidget *finestra)
{
    QWidget *w = finestra ? finestra->window() : nullptr;
    if (!mostrata(w))
        return;
    w->raise();
    if (w->isActiveWindow()) {
        inAttesa() = nullptr;
        return;
    }
    seguiAttivazioni();
    inAttesa() = w;
    w->activateWindow();
}

} // namespace OrdineFinestre
