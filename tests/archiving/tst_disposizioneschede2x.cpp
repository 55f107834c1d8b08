// Every registered framed window on a 1600 x 1000 screen at twice the pixel
// ratio: its cards whole, at its own size and maximised.
#include "support/CartelleProgramma.h"
#include "support/DisposizioneSchede.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_disposizioneschede2x {

static int principale(int argc, char **argv)
{
    // Every business folder, as main() hands them over.
    return DisposizioneSchede::Esegui(argc, argv, 2, DisposizioneSchede::Schermo1600x1000, CartelleProgramma());
}
PROVA_CON_MAIN(principale)
} // namespace tst_disposizioneschede2x
