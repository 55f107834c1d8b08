// The incomplete-address dialog offscreen: its caption, bold text and
// read-only scrolling list as the opener built it; OK, Enter, Esc and the
// close box all close it.
#include "postel/frmControlloSedi.h"
#include "support/RaccoltaProve.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace tst_frmcontrollosedi {

// Builds the dialog straight from a customer list and checks it in two ways. contenuto shows it
// without blocking and finds its widgets by object name; chiusura runs it modally once per row of
// chiusura_data, with the key or click sent from inside its own event loop. Both tests create a
// dialog of their own, so no state passes between them.
class TestFrmControlloSedi : public QObject
{
    Q_OBJECT

private slots:
    void contenuto();
    void chiusura_data();
    void chiusura();
};

void TestFrmControlloSedi::contenuto()
{
    QString elenco;
    // The list must be longer than its viewport, or the scroll bar check further down would have
    // nothing to scroll.
    for (int i = 1; i <= 60; ++i)
        elenco += QStringLiteral("%1 - Cliente %1 Srl\r\n").arg(i);
    frmControlloSedi d(elenco);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.windowTitle(), QStringLiteral("Errore"));
    auto *testo = d.findChild<QLabel *>(QStringLiteral("etcLabel"));
    QVERIFY(testo);
    QCOMPARE(testo->text(), QStringLiteral("La generazione del file è stata interrotta perchè sono stati rilevati "
                                           "errori bloccanti. Controllare gli indirizzi dei seguenti nominativi:"));
    QVERIFY(testo->font().bold());
    auto *clienti = d.findChild<QPlainTextEdit *>(QStringLiteral("txtClienti"));
    QVERIFY(clienti);
    QVERIFY(clienti->isReadOnly());
    // Skipping empty parts drops the piece after the last line break, so 60 lines give 60 entries
    // and not 61.
    const QStringList righe = clienti->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(righe.size(), 60);
    QCOMPARE(righe.constFirst().trimmed(), QStringLiteral("1 - Cliente 1 Srl"));
    QCOMPARE(righe.constLast().trimmed(), QStringLiteral("60 - Cliente 60 Srl"));
    QVERIFY(clienti->verticalScrollBar()->maximum() > 0);
    // Typing changes nothing.
    clienti->setFocus();
    QTest::keyClicks(clienti, QStringLiteral("xyz"));
    QCOMPARE(clienti->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 60);
    QVERIFY(!clienti->toPlainText().contains(QLatin1String("xyz")));
    // The focus starts on OK.
    auto *ok = d.findChild<QPushButton *>(QStringLiteral("cmdOk"));
    QVERIFY(ok);
    QCOMPARE(ok->text(), QStringLiteral("&OK"));
}

void TestFrmControlloSedi::chiusura_data()
{
    QTest::addColumn<int>("modo");
    QTest::newRow("OK clicked") << 0;
    QTest::newRow("Enter") << 1;
    QTest::newRow("Esc") << 2;
    // Here the key goes to the text widget, so the dialog closes only if Esc gets past it.
    QTest::newRow("Esc on the list") << 3;
    QTest::newRow("close box") << 4;
}

void TestFrmControlloSedi::chiusura()
{
    QFETCH(int, modo);
    frmControlloSedi d(QStringLiteral("12 - Rossi Srl\r\n"));
    QString fuoco;
    // exec() blocks, so the steps are queued first and run once the dialog's event loop turns.
    // Capturing fuoco by reference works because it outlives exec().
    QTimer::singleShot(0, &d, [&d, modo, &fuoco] {
        d.activateWindow();
        (void)QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 2000);
        // Read before any key or click, since those close the dialog and take the focus away.
        fuoco = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        auto *ok = d.findChild<QPushButton *>(QStringLiteral("cmdOk"));
        auto *clienti = d.findChild<QPlainTextEdit *>(QStringLiteral("txtClienti"));
        switch (modo) {
        case 0:
            QTest::mouseClick(ok, Qt::LeftButton);
            break;
        case 1:
            // Enter goes to whichever widget has the focus, not to OK by name, so this row depends
            // on the initial focus.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, Qt::Key_Return);
            break;
        case 2:
            QTest::keyClick(ok, Qt::Key_Escape);
            break;
        case 3:
            QTest::keyClick(clienti, Qt::Key_Escape);
            break;
        default:
            d.close();
        }
    });
    // If the dialog ignored the input, exec() would never return; after 5 seconds the guard ends
    // it with 99, which the comparison below reports as a failure.
    QTimer guardia;
    guardia.setSingleShot(true);
    connect(&guardia, &QTimer::timeout, &d, [&d] { d.done(99); });
    guardia.start(5000);
    QCOMPARE_NE(d.exec(), 99);
    // The focus was on OK from the start, so that Enter closes.
    QCOMPARE(fuoco, QStringLiteral("cmdOk"));
    QVERIFY(!d.isVisible());
}

PROVA_MAIN(TestFrmControlloSedi)
} // namespace tst_frmcontrollosedi

#include "tst_frmcontrollosedi.moc"
