/*
 * Checks the waiting window from two sides: the working.htm page it writes to the program's
 * temporary folder, and the widgets it shows. The tests reach the window through
 * frmAttesa::Istanza() and drive it with Msg(), then read the file back or look the child widgets
 * up by object name. The temporary folder is redirected once, before the first test, and the
 * window is unloaded after each one, so that no test inherits another's message or size.
 */
#include "common/frmAttesa.h"
#include "common/tqVersioni.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <QMainWindow>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTextBrowser>

namespace tst_attesa {

class TestAttesa : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this after each test function and after each data row. unaSolaFinestra()
    // relies on it, since it expects no window to be loaded when it starts.
    void cleanup() { frmAttesa::Scarica(); }

    void pagina();
    void altezzaEBarra_data();
    void altezzaEBarra();
    void secondoMessaggioSostituisce();
    void unaSolaFinestra();

private:
    QTemporaryDir m_dir;
    static QString leggi(const QString &file);
};

void TestAttesa::initTestCase()
{
    // A failure here stops the whole class, so the page is not written outside the test's own
    // folder.
    QVERIFY(m_dir.isValid());
    // The temporary folder of the program lies inside the test's own folder.
    qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
    QVERIFY(tqVersioni::CartellaTemp().startsWith(m_dir.path()));
}

QString TestAttesa::leggi(const QString &file)
{
    QFile f(file);
    // The marker tells a page that could not be opened from one that is empty, and shows up as
    // such in a failed comparison.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<mancante>");
}

void TestAttesa::pagina()
{
    // The message is expected in the page unescaped, its <br> still a tag. Without further
    // arguments the font size is 2 and the window has no progress bar.
    frmAttesa::Istanza()->Msg(QStringLiteral("Apertura azienda<br>in corso..."));
    QCOMPARE(leggi(tqVersioni::CartellaTemp() + QStringLiteral("working.htm")),
             QStringLiteral("<html><body><p align=\"center\" style=\"margin-top: 0; margin-bottom: 0\">"
                            "<font face=\"Tahoma\" size=\"2\">Apertura azienda<br>in corso...</font></p>"
                            "<p align=\"center\" style=\"margin-top: 0; margin-bottom: 0\">"
                            "<img border=\"0\" src=\"working.gif\" width=\"300\" height=\"10\"></p>"
                            "</body></html>\n"));

    // The third argument ends up as the font size, here 4 instead of 2.
    frmAttesa::Istanza()->Msg(QStringLiteral("Attendere"), false, 4);
    QVERIFY(leggi(tqVersioni::CartellaTemp() + QStringLiteral("working.htm"))
                .contains(QStringLiteral("<font face=\"Tahoma\" size=\"4\">Attendere</font>")));
}

void TestAttesa::altezzaEBarra_data()
{
    QTest::addColumn<bool>("progresso");
    QTest::addColumn<int>("altezza");
    // Heights are in the unit that Pixel() converts, not in pixels; the bar adds 500 to the plain
    // 800.
    QTest::newRow("senza barra di avanzamento") << false << 800;
    QTest::newRow("con barra di avanzamento") << true << 1300;
}

void TestAttesa::altezzaEBarra()
{
    QFETCH(bool, progresso);
    QFETCH(int, altezza);
    frmAttesa *f = frmAttesa::Istanza();
    f->Msg(QStringLiteral("Compattazione del database in corso"), progresso);
    QVERIFY(f->isVisible());
    // The expected sizes go through the window's own Pixel(), so the test does not depend on the
    // screen's resolution. Heights pass true as second argument, the width does not.
    QCOMPARE(f->height(), f->Pixel(altezza, true));
    QCOMPARE(f->width(), f->Pixel(6015));
    QVERIFY(f->windowFlags() & Qt::FramelessWindowHint);
    auto *barra = f->findChild<QProgressBar *>(QStringLiteral("barProgress"));
    QVERIFY(barra);
    QCOMPARE(barra->isVisible(), progresso);
    QVERIFY(f->findChild<QWidget *>(QStringLiteral("picAttesa")));
    // Centred on the screen.
    QCOMPARE(f->frameGeometry().center(), f->screen()->availableGeometry().center());

    // Back to the plain height.
    f->Msg(QStringLiteral("Fine"));
    // The same window is used again on purpose: after the 1300 row this proves that a message
    // without progress shrinks it and hides the bar.
    QCOMPARE(f->height(), f->Pixel(800, true));
    QVERIFY(!barra->isVisible());
}

void TestAttesa::secondoMessaggioSostituisce()
{
    frmAttesa *f = frmAttesa::Istanza();
    f->Msg(QStringLiteral("Primo passo"));
    f->Msg(QStringLiteral("<b>Secondo</b> passo<br>di due"));
    auto *browser = f->findChild<QTextBrowser *>(QStringLiteral("WebBrowser1"));
    QVERIFY(browser);
    // The plain text drops the mark-up, so a tag found in it would mean that the message had been
    // shown literally.
    const QString mostrato = browser->toPlainText();
    // Mark-up is shown as mark-up: the line break breaks the line, no tags appear.
    QVERIFY2(
        mostrato.contains(QStringLiteral("Secondo passo\ndi due")) ||
            mostrato.contains(QStringLiteral("Secondo passo") + QChar(QChar::LineSeparator) + QStringLiteral("di due")),
        qPrintable(mostrato));
    QVERIFY(!mostrato.contains(QStringLiteral("<b>")));
    QVERIFY(!mostrato.contains(QStringLiteral("Primo")));
    QVERIFY(browser->toHtml().contains(QStringLiteral("font-weight")));
    QVERIFY(
        leggi(tqVersioni::CartellaTemp() + QStringLiteral("working.htm")).contains(QStringLiteral("<b>Secondo</b>")));

    // Accented letters and the euro sign are shown as written.
    f->Msg(QStringLiteral("Apertura società in corso… 10 €"));
    QVERIFY2(browser->toPlainText().contains(QStringLiteral("Apertura società in corso… 10 €")),
             qPrintable(browser->toPlainText()));
}

void TestAttesa::unaSolaFinestra()
{
    // Shown before the first Istanza(), so that the waiting window can find it and take it as
    // parent. A child still alive is deleted with it at the end of this function, before cleanup()
    // calls Scarica().
    QMainWindow principale;
    principale.show();
    QVERIFY(!frmAttesa::Caricata());
    frmAttesa *f = frmAttesa::Istanza();
    QVERIFY(frmAttesa::Caricata());
    QCOMPARE(frmAttesa::Istanza(), f);
    // Owned by the main window, yet a window of its own.
    QCOMPARE(f->parentWidget(), &principale);
    QVERIFY(f->isWindow());
    f->Msg(QStringLiteral("Uno"));
    frmAttesa::Scarica();
    QVERIFY(!frmAttesa::Caricata());
    frmAttesa::Scarica(); // unloading twice is no error
    // After unloading, the next request gives a window again rather than null.
    QVERIFY(frmAttesa::Istanza() != nullptr);
}

PROVA_MAIN(TestAttesa)
} // namespace tst_attesa

#include "tst_attesa.moc"
