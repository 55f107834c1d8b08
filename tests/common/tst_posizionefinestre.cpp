// Where a window goes: inside the free area of its screen, moved the least
// and made smaller only where it is larger than the area; a window centred
// on a screen lower than it is.
#include "common/PosizioneFinestre.h"
#include "common/Twip.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tst_posizionefinestre {

class TestPosizioneFinestre : public QObject
{
    Q_OBJECT

private slots:
    void dentroArea_data();
    void dentroArea();
    void finestraPiuAltaDelloSchermo();
};

void TestPosizioneFinestre::dentroArea_data()
{
    QTest::addColumn<QRect>("finestra");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("attesa");

    const QRect schermo(0, 0, 1600, 1000);
    QTest::newRow("già dentro") << QRect(100, 50, 800, 600) << schermo << QRect(100, 50, 800, 600);
    // The customer card (1095 x 854 with its frame) given y 260 on a screen 1000 high.
    QTest::newRow("piede oltre il bordo") << QRect(252, 260, 1095, 854) << schermo << QRect(252, 146, 1095, 854);
    QTest::newRow("a destra oltre il bordo") << QRect(1200, 10, 700, 450) << schermo << QRect(900, 10, 700, 450);
    QTest::newRow("sopra e a sinistra") << QRect(-40, -25, 700, 450) << schermo << QRect(0, 0, 700, 450);
    QTest::newRow("più alta dell'area") << QRect(100, 30, 1095, 854) << QRect(0, 0, 1280, 720)
                                        << QRect(100, 0, 1095, 720);
    QTest::newRow("più grande dell'area") << QRect(300, 200, 1800, 1200) << schermo << QRect(0, 0, 1600, 1000);
    // A place remembered from a screen on the right, now gone.
    QTest::newRow("su uno schermo che non c'è più")
        << QRect(2100, 300, 1000, 700) << QRect(0, 0, 1366, 768) << QRect(366, 68, 1000, 700);
    // An area that does not start at the origin (a panel on the left and on top,
    // or a second screen).
    QTest::newRow("area spostata") << QRect(1600, 0, 800, 600) << QRect(1648, 28, 1280, 692)
                                   << QRect(1648, 28, 800, 600);
    QTest::newRow("area vuota") << QRect(10, 2000, 300, 200) << QRect() << QRect(10, 2000, 300, 200);
}

void TestPosizioneFinestre::dentroArea()
{
    QFETCH(QRect, finestra);
    QFETCH(QRect, area);
    QFETCH(QRect, attesa);
    QCOMPARE(PosizioneFinestre::DentroArea(finestra, area), attesa);
}

void TestPosizioneFinestre::finestraPiuAltaDelloSchermo()
{
    const QScreen *schermo = QGuiApplication::primaryScreen();
    QVERIFY(schermo);
    const QRect libero = schermo->availableGeometry();
    QWidget finestra;
    finestra.setMinimumSize(libero.size() - QSize(100, 100));
    // Larger than the screen both ways, in twips as a window gives its size.
    Twip::DimensionaECentra(&finestra, Twip::InTwip(libero.width() + 200, Twip::DpiX(&finestra)),
                            Twip::InTwip(libero.height() + 300, Twip::DpiY(&finestra)));
    const QRect esterno = PosizioneFinestre::ConCornice(&finestra);
    QVERIFY2(libero.contains(esterno), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                      .arg(esterno.x())
                                                      .arg(esterno.y())
                                                      .arg(esterno.width())
                                                      .arg(esterno.height())));
    QCOMPARE(esterno.size(), libero.size());
    // Its least size gave way; shown, it stays so.
    QVERIFY(finestra.minimumHeight() <= finestra.height());
    finestra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&finestra));
    QVERIFY(libero.contains(finestra.frameGeometry()));
}

PROVA_MAIN(TestPosizioneFinestre)
} // namespace tst_posizionefinestre

#include "tst_posizionefinestre.moc"
