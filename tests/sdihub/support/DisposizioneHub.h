#pragma once

// The layout check of a hub window on the hub's company (the program-wide
// walks open the hub's windows on a company without the hub): the faults of
// every card and inner card, at the window's own size and maximised.
#include "support/FinestraDiProva.h"

#include "sdi/support/DisposizioneSchede.h"

#include <QStringList>
#include <QtTest>

class QWidget;
class tqExplorerBar;

namespace DisposizioneHub {

// The faults of every card of the framed window as it is sized now.
QStringList DifettiSchede(QWidget *w, tqExplorerBar *f);

// The faults of the window at its own size and maximised.
template <class W> QStringList DifettiFinestra(FinestraDiProva<W> &f)
{
    QStringList difetti = DifettiSchede(f.finestra(), f.frame());
    f->showMaximized();
    if (!QTest::qWaitFor([&] { return f->width() > DisposizioneSchede::Schermo1600x1000.width() * 9 / 10; }, 5000))
        difetti << QStringLiteral("non ingrandita");
    difetti << DifettiSchede(f.finestra(), f.frame());
    difetti.removeDuplicates();
    return difetti;
}

} // namespace DisposizioneHub
