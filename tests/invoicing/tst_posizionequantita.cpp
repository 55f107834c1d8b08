// The quantity dialog over the amount cell: centred on the cell with its top
// at the cell's top, and kept on the screen at each of its four edges.
#include "invoicing/PosizioneQuantita.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_posizionequantita {

class TestPosizioneQuantita : public QObject
{
    Q_OBJECT

private slots:
    void posizione_data();
    void posizione();
};

void TestPosizioneQuantita::posizione_data()
{
    QTest::addColumn<QSize>("dialogo");
    QTest::addColumn<QRect>("cella");
    QTest::addColumn<QRect>("schermo");
    QTest::addColumn<QPoint>("attesa");

    const QSize d(200, 100);
    const QRect s(0, 0, 1000, 800);
    QTest::newRow("al centro della cella") << d << QRect(400, 300, 100, 20) << s << QPoint(350, 300);
    QTest::newRow("bordo destro") << d << QRect(900, 300, 100, 20) << s << QPoint(800, 300);
    QTest::newRow("bordo inferiore") << d << QRect(400, 760, 100, 20) << s << QPoint(350, 700);
    QTest::newRow("angolo in basso a destra") << d << QRect(950, 790, 50, 10) << s << QPoint(800, 700);
    QTest::newRow("bordo sinistro") << d << QRect(0, 300, 60, 20) << s << QPoint(0, 300);
    QTest::newRow("bordo superiore") << d << QRect(400, -15, 100, 20) << s << QPoint(350, 0);
    QTest::newRow("dialogo più grande dello schermo")
        << QSize(1200, 900) << QRect(400, 300, 100, 20) << s << QPoint(0, 0);
    // A screen that does not start at the origin (a second monitor).
    const QRect s2(1000, 100, 800, 600);
    QTest::newRow("secondo schermo, destra") << d << QRect(1750, 300, 50, 20) << s2 << QPoint(1600, 300);
    QTest::newRow("secondo schermo, sinistra") << d << QRect(1000, 90, 40, 20) << s2 << QPoint(1000, 100);
    QTest::newRow("secondo schermo, sotto") << d << QRect(1400, 650, 100, 20) << s2 << QPoint(1350, 600);
}

void TestPosizioneQuantita::posizione()
{
    QFETCH(QSize, dialogo);
    QFETCH(QRect, cella);
    QFETCH(QRect, schermo);
    QFETCH(QPoint, attesa);
    QCOMPARE(PosizioneQuantita::PosizionaFinestraSuCella(dialogo, cella, schermo), attesa);
}

PROVA_APPLESS_MAIN(TestPosizioneQuantita)
} // namespace tst_posizionequantita

#include "tst_posizionequantita.moc"
