// The help viewer: the page shown from the folder beside the help file, the
// first page when none is set, one window for the whole program, pages that
// are missing or lie outside the folder told with a message, nothing while
// the viewer is switched off; pages that are not plain files of their size
// (links, pipes, huge files) refused, never waited on.

#include "support/MessaggiScriptati.h"

#include "common/FileCondivisi.h"
#include "platform/cGuidaInLinea.h"
#include "support/RaccoltaProve.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include <sys/stat.h>

namespace tst_guida {

// Shows pages through the shared cGuidaInLinea::Globale() from a small help folder built once in a
// temporary directory. initTestCase writes the pages, a link and a pipe, then gives the viewer its
// help file path. A test chooses a page with ImpostaPaginaGuida, calls MostraGuida and checks the
// returned window and the messages gathered by MessaggiScriptati. The viewer object outlives each
// test, so cleanup resets its page and switch and deletes the windows, which keeps one data row
// from affecting the next.
class TestGuida : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void pagine_data();
    void pagine();
    void pagineRifiutate_data();
    void pagineRifiutate();
    void collegamentoAUnaPipe();
    void unaSolaFinestra();
    void guidaSpenta();

private:
    void scrivi(const QString &relativo, const QByteArray &testo);
    // A member, because the pages must last for the whole run; QTemporaryDir removes the folder
    // and its content when the test object is destroyed.
    QTemporaryDir m_dir;
};

void TestGuida::scrivi(const QString &relativo, const QByteArray &testo)
{
    const QString file = m_dir.path() + QLatin1Char('/') + relativo;
    // QFile does not create folders, so the parent path is made first; otherwise the open below
    // would fail for the first page in Guida.
    QDir().mkpath(QFileInfo(file).path());
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(testo);
}

void TestGuida::initTestCase()
{
    QVERIFY(m_dir.isValid());
    scrivi(QStringLiteral("programma/Guida/index.htm"), "<html><title>Indice</title><body>Benvenuto</body></html>");
    // The title uses an entity on purpose: unaSolaFinestra expects it decoded in the window title,
    // as "Guida - Novità".
    scrivi(QStringLiteral("programma/Guida/Upgrade.htm"),
           "<html><title>Novit&agrave;</title><body>Versione 2</body></html>");
    scrivi(QStringLiteral("programma/segreto.htm"), "<html><body>Fuori dalla guida</body></html>");
    // The filler alone is LimitePagina bytes long and the tags add 12 + 14, so the page is 26
    // bytes over the limit.
    scrivi(QStringLiteral("programma/Guida/Grande.htm"),
           "<html><body>" + QByteArray(FileCondivisi::LimitePagina, 'x') + "</body></html>");
    const QString guida = m_dir.path() + QStringLiteral("/programma/Guida/");
    // QFile::link takes the target first and the link's name second: Altrove.htm lies in the help
    // folder but leads to segreto.htm, one level above it.
    QVERIFY(
        QFile::link(m_dir.path() + QStringLiteral("/programma/segreto.htm"), guida + QStringLiteral("Altrove.htm")));
    // Nothing ever opens this pipe for writing, so an ordinary blocking open for reading would
    // hang the test instead of failing it.
    QCOMPARE(::mkfifo(QFile::encodeName(guida + QStringLiteral("Tubo.htm")).constData(), 0600), 0);
    scrivi(QStringLiteral("programma/Guida/Rimandi.htm"),
           "<html><body><a href=\"Tubo.htm\">Tubo</a> <a href=\"Altrove.htm\">Altrove</a></body></html>");
    cGuidaInLinea &g = cGuidaInLinea::Globale();
    // The .chm itself is not created here; the tests need only its folder, where Guida lies beside
    // it.
    g.ImpostaFileGuida(m_dir.path() + QStringLiteral("/programma/Velmorasti.chm"));
    g.ImpostaGuidaAttiva(true);
}

void TestGuida::cleanup()
{
    // topLevelWidgets returns a list by value, so deleting the windows does not disturb the one
    // being walked.
    for (QWidget *w : QApplication::topLevelWidgets())
        delete w;
    cGuidaInLinea::Globale().ImpostaPaginaGuida(QString());
    cGuidaInLinea::Globale().ImpostaGuidaAttiva(true);
}

void TestGuida::pagine_data()
{
    QTest::addColumn<QString>("pagina");
    QTest::addColumn<QString>("testo");     // the text shown, "" none
    QTest::addColumn<QString>("messaggio"); // "" none

    QTest::newRow("pagina presente") << "Upgrade.htm"
                                     << "Versione 2"
                                     << "";
    // An empty name must lead to index.htm, whose body is "Benvenuto".
    QTest::newRow("nessuna pagina: la prima") << ""
                                              << "Benvenuto"
                                              << "";
    QTest::newRow("pagina mancante") << "DolvenstraXp.htm"
                                     << ""
                                     << "La pagina della guida 'DolvenstraXp.htm' non è disponibile in questa "
                                        "installazione.";
    // segreto.htm does exist one folder up, so this refusal comes from its place and not from its
    // absence; the user reads the same message as for a missing page.
    QTest::newRow("fuori dalla cartella della guida")
        << "../segreto.htm"
        << ""
        << "La pagina della guida '../segreto.htm' non è disponibile in questa installazione.";
}

void TestGuida::pagine()
{
    QFETCH(QString, pagina);
    QFETCH(QString, testo);
    QFETCH(QString, messaggio);
    MessaggiScriptati messaggi;
    cGuidaInLinea::Globale().ImpostaPaginaGuida(pagina);
    QWidget *w = cGuidaInLinea::Globale().MostraGuida();
    // The whole list is compared, so a second message, or one shown along with a page that opened
    // well, fails the row.
    QCOMPARE(messaggi.testi(), messaggio.isEmpty() ? QStringList{} : QStringList{messaggio});
    // An empty expected text means that no window may be returned at all, not that a blank one is
    // shown.
    if (testo.isEmpty()) {
        QVERIFY(!w);
        return;
    }
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->objectName(), QStringLiteral("frmGuida"));
    QCOMPARE(w->findChild<QTextBrowser *>(QStringLiteral("txtGuida"))->toPlainText().trimmed(), testo);
}

void TestGuida::pagineRifiutate_data()
{
    QTest::addColumn<QString>("pagina");
    QTest::addColumn<QString>("messaggio"); // its beginning
    QTest::addColumn<QString>("motivo");    // a part of the reason

    QTest::newRow("pagina troppo grande") << "Grande.htm"
                                          << "La pagina della guida 'Grande.htm' non può essere mostrata: "
                                          << "è troppo grande";
    QTest::newRow("collegamento a una pagina fuori dalla guida")
        << "Altrove.htm"
        << "La pagina della guida 'Altrove.htm' non può essere mostrata: "
        << "è un collegamento";
    // Opened directly, the pipe is reported like a missing page, with no separate reason; the
    // empty motivo passes because every string contains the empty one.
    QTest::newRow("pipe con nome") << "Tubo.htm"
                                   << "La pagina della guida 'Tubo.htm' non è disponibile in questa installazione."
                                   << "";
}

void TestGuida::pagineRifiutate()
{
    QFETCH(QString, pagina);
    QFETCH(QString, messaggio);
    QFETCH(QString, motivo);
    MessaggiScriptati messaggi;
    cGuidaInLinea::Globale().ImpostaPaginaGuida(pagina);
    QVERIFY(!cGuidaInLinea::Globale().MostraGuida());
    QCOMPARE(messaggi.conteggio(), 1);
    QVERIFY2(messaggi.ultima().testo.startsWith(messaggio), qPrintable(messaggi.ultima().testo));
    QVERIFY2(messaggi.ultima().testo.contains(motivo), qPrintable(messaggi.ultima().testo));
}

// Here the refusals appear as text inside the browser already open, while those of MostraGuida
// come as messages; hence the message count stays 0 to the end.
void TestGuida::collegamentoAUnaPipe()
{
    // Links followed inside the viewer are read under the same rules.
    MessaggiScriptati messaggi;
    cGuidaInLinea::Globale().ImpostaPaginaGuida(QStringLiteral("Rimandi.htm"));
    QWidget *w = cGuidaInLinea::Globale().MostraGuida();
    QVERIFY(w);
    auto *testo = w->findChild<QTextBrowser *>(QStringLiteral("txtGuida"));
    QCOMPARE(testo->toPlainText().trimmed(), QStringLiteral("Tubo Altrove"));
    // setSource stands in for a click: the relative name is resolved against the page being shown,
    // so it points into the same folder.
    testo->setSource(QUrl(QStringLiteral("Tubo.htm")));
    QVERIFY2(testo->toPlainText().contains(QStringLiteral("La pagina non può essere mostrata")),
             qPrintable(testo->toPlainText()));
    QVERIFY(testo->toPlainText().contains(QStringLiteral("non è un file ordinario")));
    testo->setSource(QUrl(QStringLiteral("Altrove.htm")));
    QVERIFY2(testo->toPlainText().contains(QStringLiteral("è un collegamento")), qPrintable(testo->toPlainText()));
    // The reason alone is not enough: the text of the page behind the link must not appear either.
    QVERIFY(!testo->toPlainText().contains(QStringLiteral("Fuori dalla guida")));
    QCOMPARE(messaggi.conteggio(), 0);
}

void TestGuida::unaSolaFinestra()
{
    cGuidaInLinea &g = cGuidaInLinea::Globale();
    g.ImpostaPaginaGuida(QString());
    // A QPointer turns null when its widget is destroyed, which is how the end of this test can
    // tell that the window is gone.
    QPointer<QWidget> prima = g.MostraGuida();
    QVERIFY(prima);
    g.ImpostaPaginaGuida(QStringLiteral("Upgrade.htm"));
    QCOMPARE(g.MostraGuida(), prima.data());
    QCOMPARE(prima->windowTitle(), QStringLiteral("Guida - Novità"));
    QCOMPARE(prima->findChild<QTextBrowser *>(QStringLiteral("txtGuida"))->toPlainText().trimmed(),
             QStringLiteral("Versione 2"));
    // Closed, it is made again at the next request.
    prima->close();
    // Closing only queues the deletion of the window, and no event loop runs here to carry it out;
    // without this call prima would still be set on the next line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!prima);
    QVERIFY(g.MostraGuida());
}

void TestGuida::guidaSpenta()
{
    MessaggiScriptati messaggi;
    cGuidaInLinea &g = cGuidaInLinea::Globale();
    g.ImpostaGuidaAttiva(false);
    // This page is missing and would raise a message with the viewer on, so a count of 0 shows
    // that the switch also silences errors.
    g.ImpostaPaginaGuida(QStringLiteral("DolvenstraXp.htm"));
    QVERIFY(!g.MostraGuida());
    QCOMPARE(messaggi.conteggio(), 0);
}

PROVA_MAIN(TestGuida)
} // namespace tst_guida

#include "tst_guida.moc"
