/*
 * Walks a window through its list view, its input cards with their inner cards, and its print
 * cards, collecting the layout faults found at each stop into one list without duplicates.
 */
#include "DisposizioneHub.h"

#include "framework/tqExplorerBar.h"

#include <QCoreApplication>
#include <QWidget>

namespace {

// Handling one event can post others, such as a layout request after a resize, so several rounds
// are run before measuring.
void attendi()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

namespace DisposizioneHub {

QStringList DifettiSchede(QWidget *w, tqExplorerBar *f)
{
    QStringList difetti;
    const auto annota = [&] {
        attendi();
        difetti << DisposizioneSchede::Difetti(w);
    };
    f->Visualizza(tqFrame::Vista::Elenco);
    annota();
    for (quint8 n = 0; n < f->NumeroSchedeInput(); ++n) {
        f->Visualizza(tqFrame::Vista::SchedaInput);
        f->SchedaInput(n);
        annota();
        // An inner card is optional and found by name, corScheda0 for card 0. It is raised to be
        // measured, then hidden so that it doesn't cover the next card.
        if (auto *interna = w->findChild<QWidget *>(QStringLiteral("corScheda%1").arg(n))) {
            interna->show();
            interna->raise();
            annota();
            interna->hide();
        }
    }
    for (quint8 n = 0; n < f->NumeroSchedeStampa(); ++n) {
        f->Visualizza(tqFrame::Vista::SchedaStampa);
        f->SchedaStampa(n);
        annota();
    }
    difetti.removeDuplicates();
    return difetti;
}

} // namespace DisposizioneHub
