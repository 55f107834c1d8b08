// Every registered framed window on a small screen of 1280 x 720 at 96 dots per
// inch: its cards whole or scrolling, at its own size and maximised; the main
// window's first size inside the screen.
#include "support/CartelleProgramma.h"
#include "support/DisposizioneSchede.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_disposizioneschede1280x720 {

static int principale(int argc, char **argv)
{
    // Every business folder, as main() hands them over.
    return DisposizioneSchede::Esegui(argc, argv, 1, QSize(1280, 720), CartelleProgramma());
}
PROVA_CON_MAIN(principale)
} // namespace tst_disposizioneschede1280x720
