// The help viewer: the page shown from the folder beside the help file, the
// first page when none is set, one window for the whole program, pages that
// are missing or lie outside the folder told with a message, nothing while
// the viewer is switched off.

#include "support/MessaggiScriptati.h"

#include "platform/cGuidaInLinea.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

class TestGuida : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void pagine_data();
    void pagine();
    void unaSolaFinestra();
    void guidaSpenta();

private:
    void scrivi(const QString &relativo, const QByteArray &testo);
    QTemporaryDir m_dir;
};

void TestGuida::scrivi(const QString &relativo, const QByteArray &testo)
{
    const QString file = m_dir.path() + QLatin1Char('/') + relativo;
    QDir().mkpath(QFileInfo(file).path());
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(testo);
}

void TestGuida::initTestCase()
{
    QVERIFY(m_dir.isValid());
    scrivi(QStringLiteral("programma/Guida/index.htm"), "<html><title>Indice</title><body>Benvenuto</body></html>");
    scrivi(QStringLiteral("programma/Guida/Upgrade.htm"),
           "<html><title>Novit&agrave;</title><body>Versione 2</body></html>");
    scrivi(QStringLiteral("programma/segreto.htm"), "<html><body>Fuori dalla guida</body></html>");
    cGuidaInLinea &g = cGuidaInLinea::Globale();
    g.ImpostaFileGuida(m_dir.path() + QStringLiteral("/programma/Velmorasti.chm"));
    g.ImpostaGuidaAttiva(true);
}

void TestGuida::cleanup()
{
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
    QTest::newRow("nessuna pagina: la prima") << ""
                                              << "Benvenuto"
                                              << "";
    QTest::newRow("pagina mancante") << "DolvenstraXp.htm"
                                     << ""
                                     << "La pagina della guida 'DolvenstraXp.htm' non è disponibile in questa "
                                        "installazione.";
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
    QCOMPARE(messaggi.testi(), messaggio.isEmpty() ? QStringList{} : QStringList{messaggio});
    if (testo.isEmpty()) {
        QVERIFY(!w);
        return;
    }
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->objectName(), QStringLiteral("frmGuida"));
    QCOMPARE(w->findChild<QTextBrowser *>(QStringLiteral("txtGuida"))->toPlainText().trimmed(), testo);
}

void TestGuida::unaSolaFinestra()
{
    cGuidaInLinea &g = cGuidaInLinea::Globale();
    g.ImpostaPaginaGuida(QString());
    QPointer<QWidget> prima = g.MostraGuida();
    QVERIFY(prima);
    g.ImpostaPaginaGuida(QStringLiteral("Upgrade.htm"));
    QCOMPARE(g.MostraGuida(), prima.data());
    QCOMPARE(prima->windowTitle(), QStringLiteral("Guida - Novità"));
    QCOMPARE(prima->findChild<QTextBrowser *>(QStringLiteral("txtGuida"))->toPlainText().trimmed(),
             QStringLiteral("Versione 2"));
    // Closed, it is made again at the next request.
    prima->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!prima);
    QVERIFY(g.MostraGuida());
}

void TestGuida::guidaSpenta()
{
    MessaggiScriptati messaggi;
    cGuidaInLinea &g = cGuidaInLinea::Globale();
    g.ImpostaGuidaAttiva(false);
    g.ImpostaPaginaGuida(QStringLiteral("DolvenstraXp.htm"));
    QVERIFY(!g.MostraGuida());
    QCOMPARE(messaggi.conteggio(), 0);
}

QTEST_MAIN(TestGuida)
#include "tst_guida.moc"
