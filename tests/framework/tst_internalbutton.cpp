// The inner button strip as a control: positions in twips, repacking,
// Enabled, stored settings; the further-inserts question window.
#include "framework/TQInternalButton.h"
#include "framework/frmNuovoInserimento.h"
#include "support/RaccoltaProve.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace tst_internalbutton {

// Checks two widgets from the outside, the strip of three buttons and the question window, by
// setting properties, sending real clicks and keys and reading back what they expose. Each slot
// builds its own widget as a local object, so no state passes between tests. The strip's buttons
// are addressed by index, 0 Aggiungi, 1 Modifica, 2 Elimina, and the same index comes back in its
// Click signal. Its lengths are compared in twips, and pixels are derived from them through the
// widget's own DPI.
class TestInternalButton : public QObject
{
    Q_OBJECT

private slots:
    void disposizione();
    void abilitazione();
    void click();
    void proprietaSalvate();
    void nuovoInserimento_data();
    void nuovoInserimento();
    void nuovoInserimentoNonSiChiude();
};

void TestInternalButton::disposizione()
{
    TQInternalButton strip;
    // Must come before the visibility checks: a child of a hidden parent is never visible, so the
    // check on Modifica below would pass without testing anything.
    strip.show();
    QCOMPARE(strip.Pulsante(0)->text(), QStringLiteral("&Aggiungi"));
    QCOMPARE(strip.Pulsante(1)->text(), QStringLiteral("&Modifica"));
    QCOMPARE(strip.Pulsante(2)->text(), QStringLiteral("&Elimina"));
    // Each button is 900 twips wide with a gap of 80, so the lefts go by steps of 980. The total
    // has no gap after the last button: 1960 + 900 = 2860.
    QCOMPARE(strip.SinistraPulsanteTwip(0), 0.0);
    QCOMPARE(strip.SinistraPulsanteTwip(1), 980.0);
    QCOMPARE(strip.SinistraPulsanteTwip(2), 1960.0);
    QCOMPARE(strip.LarghezzaTwip(), 2860.0);
    QCOMPARE(strip.AltezzaTwip(), 260.0);
    // There are 1440 twips to an inch, so at 96 DPI a pixel is 15 twips. Every pixel value is
    // rounded from its own twip value, not added up from rounded steps: 1960 / 15 gives 131, while
    // two steps of 980 rounded to 65 would give 130.
    const double tpp = 1440.0 / strip.logicalDpiX();
    QCOMPARE(strip.width(), int(std::lround(2860 / tpp)));
    QCOMPARE(strip.Pulsante(2)->x(), int(std::lround(1960 / tpp)));

    // Hiding Modifica moves Elimina into its place.
    strip.tqModificaVisible(false);
    QVERIFY(!strip.tqModificaVisible());
    QVERIFY(!strip.Pulsante(1)->isVisible());
    QCOMPARE(strip.SinistraPulsanteTwip(2), 980.0);
    // Two buttons and one gap: 900 + 80 + 900.
    QCOMPARE(strip.LarghezzaTwip(), 1880.0);
    QCOMPARE(strip.width(), int(std::lround(1880 / tpp)));

    // Only Modifica: at the left edge.
    strip.tqModificaVisible(true);
    strip.tqAggiungiVisible(false);
    strip.tqEliminaVisible(false);
    QCOMPARE(strip.SinistraPulsanteTwip(1), 0.0);
    QCOMPARE(strip.LarghezzaTwip(), 900.0);

    // No button: the strip keeps its width.
    strip.tqModificaVisible(false);
    QCOMPARE(strip.LarghezzaTwip(), 900.0);
}

void TestInternalButton::abilitazione()
{
    TQInternalButton strip;
    strip.Enabled(false);
    for (int i = 0; i < 3; ++i)
        QVERIFY(!strip.Pulsante(i)->isEnabled());
    QVERIFY(!strip.Enabled());
    // The property tells the button's own setting, not its effective state: Aggiungi is still
    // switched on though the disabled strip greys it.
    QVERIFY(strip.tqAggiungiEnabled());
    strip.Enabled(true);
    strip.tqEliminaEnabled(false);
    QVERIFY(!strip.Pulsante(2)->isEnabled());
    QVERIFY(strip.Pulsante(0)->isEnabled());
    // Switching off a single button leaves the strip's own Enabled as it was.
    QVERIFY(strip.Enabled());
    // Disabled and enabled again as a whole, a button switched off stays off.
    strip.Enabled(false);
    strip.Enabled(true);
    QVERIFY(strip.Pulsante(0)->isEnabled());
    QVERIFY(strip.Pulsante(1)->isEnabled());
    QVERIFY(!strip.Pulsante(2)->isEnabled());
    QVERIFY(!strip.tqEliminaEnabled());
}

void TestInternalButton::click()
{
    TQInternalButton strip;
    strip.show();
    // The spy has to exist before the clicks, as it records only what is emitted after it is
    // attached.
    QSignalSpy click(&strip, &TQInternalButton::Click);
    QTest::mouseClick(strip.Pulsante(2), Qt::LeftButton);
    QTest::mouseClick(strip.Pulsante(0), Qt::LeftButton);
    strip.tqModificaEnabled(false);
    QTest::mouseClick(strip.Pulsante(1), Qt::LeftButton);
    // Three clicks but two signals: the one on the disabled Modifica is not reported.
    QCOMPARE(click.size(), 2);
    QCOMPARE(click.at(0).at(0).toInt(), 2);
    QCOMPARE(click.at(1).at(0).toInt(), 0);
}

void TestInternalButton::proprietaSalvate()
{
    TQInternalButton salvata;
    salvata.tqEliminaVisible(false);
    salvata.tqAggiungiEnabled(false);
    auto proprieta = salvata.SalvaProprieta();
    QCOMPARE(proprieta.value(QStringLiteral("tqEliminaVisible")), QVariant(false));
    // A visibility still at its initial True is left out of the stored settings, while the enabled
    // state is left out even when changed, as Aggiungi was above.
    QVERIFY(!proprieta.contains(QStringLiteral("tqAggiungiVisible")));
    QVERIFY(!proprieta.contains(QStringLiteral("tqAggiungiEnabled")));
    proprieta.insert(QStringLiteral("ButtonWidth"), 1200);

    TQInternalButton letta;
    letta.CaricaProprieta(proprieta);
    QVERIFY(!letta.tqEliminaVisible());
    // Aggiungi was disabled in the saved strip, but that setting does not travel, so the loaded
    // strip has it enabled.
    QVERIFY(letta.tqAggiungiEnabled());
    QVERIFY(letta.Pulsante(0)->isEnabled());
    const double tpp = 1440.0 / letta.logicalDpiX();
    QCOMPARE(letta.Pulsante(0)->width(), int(std::lround(1200 / tpp)));
    // The stored width replaces the 900 and the gap stays 80: Modifica starts at 1200 + 80 = 1280.
    // With Elimina hidden the strip measures 1280 + 1200 = 2480.
    QCOMPARE(letta.SinistraPulsanteTwip(1), 1280.0);
    QCOMPARE(letta.LarghezzaTwip(), 2480.0);
}

void TestInternalButton::nuovoInserimento_data()
{
    // Either "Invio" for the Enter key or the object name of the button to click, which the test
    // looks up with findChild.
    QTest::addColumn<QString>("gesto");
    QTest::addColumn<int>("scelta");
    QTest::newRow("Invio: No") << "Invio" << 0;
    QTest::newRow("No") << "cmdButton0" << 0;
    QTest::newRow("Si") << "cmdButton1" << 1;
    QTest::newRow("Si, tanti") << "cmdButton2" << 2;
}

void TestInternalButton::nuovoInserimento()
{
    QFETCH(QString, gesto);
    frmNuovoInserimento f;
    QCOMPARE(f.windowTitle(), QStringLiteral("Modalità Nuovo Inserimento"));
    QCOMPARE(f.Pulsante(0)->text(), QStringLiteral("&No"));
    QCOMPARE(f.Pulsante(1)->text(), QStringLiteral("&Si"));
    QCOMPARE(f.Pulsante(2)->text(), QStringLiteral("Si, &tanti"));
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    if (gesto == QLatin1String("Invio"))
        QTest::keyClick(&f, Qt::Key_Return);
    else
        QTest::mouseClick(f.findChild<QPushButton *>(gesto), Qt::LeftButton);
    // The choice is kept and the window only hides.
    QTEST(f.nScelta, "scelta");
    QVERIFY(!f.isVisible());
    QCOMPARE(f.Pulsante(0)->text(), QStringLiteral("&No"));
}

void TestInternalButton::nuovoInserimentoNonSiChiude()
{
    frmNuovoInserimento f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // Neither the close box nor Esc closes it; only the program does.
    QVERIFY(!f.close());
    QTest::keyClick(&f, Qt::Key_Escape);
    QVERIFY(f.isVisible());
    // The choices are 0, 1 and 2, so -1 tells that none has been made; the refused close and Esc
    // must not change it.
    QCOMPARE(f.nScelta, -1);
    f.Scarica();
    QVERIFY(!f.isVisible());
}

PROVA_MAIN(TestInternalButton)
} // namespace tst_internalbutton

#include "tst_internalbutton.moc"
