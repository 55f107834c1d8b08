// Every registered framed window on a 1600 x 1000 screen at twice the pixel
// ratio: its cards whole, at its own size and maximised.
#include "support/CartelleProgramma.h"
#include "support/DisposizioneSchede.h"
#include "support/RaccoltaProve.h"

#include <QApplication>
#include <QtTest>

namespace tst_disposizioneschede2x {

static int principale(int argc, char **argv)
{
    DisposizioneSchede::Schermo(2);
    // Every business folder, as main() hands them over.
    DisposizioneSchede::Cartelle(CartelleProgramma());
    QApplication app(argc, argv);
    TestDisposizioneSchede prova;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prova, argc, argv);
}
PROVA_CON_MAIN(principale)
} // namespace tst_disposizioneschede2x
