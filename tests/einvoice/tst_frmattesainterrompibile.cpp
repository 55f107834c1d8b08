// The interruptible wait window: its owner disabled while it is shown and
// enabled at its close; "Interrompi" raises the stop flag only on Si.

#include "support/MessaggiScriptati.h"

#include "einvoice/frmAttesaInterrompibile.h"
#include "support/RaccoltaProve.h"

#include <QPushButton>
#include <QtTest>

namespace tst_frmattesainterrompibile {

// Drives the wait window directly: one test follows the enabled state of the owner through show
// and close, the other clicks the button with a scripted answer and reads the stop flag. That flag
// is reached through static functions and outlives the window, so each row resets it first.
class TestFrmAttesaInterrompibile : public QObject
{
    Q_OBJECT

private slots:
    void proprietario()
    {
        QWidget finestra;
        frmAttesaInterrompibile attesa;
        // Set before show(), since showing the window is what disables the owner.
        attesa.objForm = &finestra;
        attesa.show();
        QVERIFY(!finestra.isEnabled());
        attesa.close();
        QVERIFY(finestra.isEnabled());
    }

    void interrompi_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::addColumn<bool>("interrotta");
        QTest::newRow("Si") << int(tqSistema::vbYes) << true;
        QTest::newRow("No") << int(tqSistema::vbNo) << false;
    }
    void interrompi()
    {
        QFETCH(int, risposta);
        QFETCH(bool, interrotta);
        // Without this the "No" row would still find the flag raised by the "Si" row.
        frmAttesaInterrompibile::AzzeraInterruzione();
        MessaggiScriptati messaggi;
        // Queued before the click, because the question is asked and answered while click() runs.
        messaggi.rispondi({quint8(risposta)});
        frmAttesaInterrompibile attesa;
        auto *b = attesa.findChild<QPushButton *>(QStringLiteral("cmdInterrompi"));
        QVERIFY(b && b->isHidden());
        // The window is never shown here; click() needs the button enabled, not visible.
        b->click();
        QCOMPARE(messaggi.conteggio(), 1);
        QCOMPARE(messaggi.ultima().testo, QStringLiteral("Sei sicuro di voler interrompere l'elaborazione?"));
        QCOMPARE(messaggi.ultima().titolo, QStringLiteral("Interrompi elaborazione"));
        // The second button is the default, so pressing Enter by mistake answers No and the work
        // goes on.
        QCOMPARE(messaggi.ultima().stile, tqSistema::vbYesNo | tqSistema::vbQuestion | tqSistema::vbDefaultButton2);
        QCOMPARE(frmAttesaInterrompibile::InterrompiElaborazione(), interrotta);
    }
};

PROVA_MAIN(TestFrmAttesaInterrompibile)
} // namespace tst_frmattesainterrompibile

#include "tst_frmattesainterrompibile.moc"
