// Twips and pixels: the arithmetic at several resolutions, and a window sized
// in twips and centred on its screen.
#include "common/Twip.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tst_twip {

class TestTwip : public QObject
{
    Q_OBJECT

private slots:
    void conversioni_data();
    void conversioni();
    void finestraCentrata();
};

void TestTwip::conversioni_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<double>("twip");
    QTest::addColumn<double>("perPixel");
    QTest::addColumn<int>("pixel");
    QTest::addColumn<int>("indietro");

    QTest::newRow("96 dpi") << 96.0 << 10500.0 << 15.0 << 700 << 10500;
    // 1095 twips are 73 pixels exactly at 96 dpi, 91.25 at 120.
    QTest::newRow("120 dpi") << 120.0 << 1095.0 << 12.0 << 91 << 1092;
    // Halves go away from zero: 375 twips at 144 dpi are 37.5 pixels.
    QTest::newRow("144 dpi, mezzo pixel") << 144.0 << 375.0 << 10.0 << 38 << 380;
    QTest::newRow("144 dpi, negativo") << 144.0 << -375.0 << 10.0 << -38 << -380;
    // A resolution that is not known counts as 96 dots per inch.
    QTest::newRow("risoluzione zero") << 0.0 << 4680.0 << 15.0 << 312 << 4680;
    QTest::newRow("risoluzione negativa") << -1.0 << 1140.0 << 15.0 << 76 << 1140;
}

void TestTwip::conversioni()
{
    QFETCH(double, dpi);
    QFETCH(double, twip);
    QFETCH(double, perPixel);
    QFETCH(int, pixel);
    QFETCH(int, indietro);
    QCOMPARE(Twip::PerPixel(dpi), perPixel);
    QCOMPARE(Twip::InPixel(twip, dpi), pixel);
    QCOMPARE(Twip::InTwip(pixel, dpi), indietro);
}

void TestTwip::finestraCentrata()
{
    QWidget finestra;
    const QScreen *schermo = QGuiApplication::primaryScreen();
    QVERIFY(schermo);
    const double dpiX = schermo->logicalDotsPerInchX();
    const double dpiY = schermo->logicalDotsPerInchY();
    QCOMPARE(Twip::DpiX(&finestra), dpiX);
    QCOMPARE(Twip::PerPixelY(&finestra), 1440.0 / dpiY);

    Twip::DimensionaECentra(&finestra, 8955, 5370);
    QCOMPARE(finestra.size(), QSize(qRound(8955 * dpiX / 1440), qRound(5370 * dpiY / 1440)));
    QCOMPARE(finestra.geometry().center(), schermo->availableGeometry().center());
}

PROVA_MAIN(TestTwip)
} // namespace tst_twip

#include "tst_twip.moc"
