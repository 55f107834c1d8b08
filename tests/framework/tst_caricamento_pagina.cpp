// A window's side-menu page read alone: from the Menu folder before the
// program's archive, from the archive whatever the case of its entry (the
// unpacked copy removed once read), and what the user is told when there is
// no page, the archive is damaged, or its page is not valid or too large.
#include "common/FileCondivisi.h"
#include "common/Percorsi.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "framework/CaricamentoPagina.h"
#include "support/RaccoltaProve.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_caricamento_pagina {

namespace {

QByteArray pagina(const char *origine)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\">"
                      "<head><title>Prova</title></head><body><span id=\"Origine\">") +
           origine + "</span></body></html>\n";
}

bool scrivi(const QString &percorso, const QByteArray &contenuto)
{
    QFile f(percorso);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(contenuto) == contenuto.size();
}

} // namespace

class TestCaricamentoPagina : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void carica_data();
    void carica();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_programmaPrecedente;
};

void TestCaricamentoPagina::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_programmaPrecedente =
        tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoProgramma, m_dir->path() + QLatin1Char('/'));
    QVERIFY(QDir().mkpath(m_dir->path() + QStringLiteral("/Menu")));
}

void TestCaricamentoPagina::cleanup()
{
    tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoProgramma,
                                m_programmaPrecedente.isEmpty() ? QStringLiteral("/") : m_programmaPrecedente);
    m_dir.reset();
}

void TestCaricamentoPagina::carica_data()
{
    // menu: the page in the Menu folder (none when empty); voce and archivio:
    // the archive's entry and its content ("*" the archive is not a zip file;
    // no archive when empty); origine: the page read ("" none); errore: the
    // start of what the user is told.
    QTest::addColumn<QByteArray>("menu");
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QByteArray>("archivio");
    QTest::addColumn<QString>("origine");
    QTest::addColumn<QString>("errore");
    const QString nonTrovata = QStringLiteral("Pagina del menu laterale non trovata: mnuProva.HTM");
    QTest::newRow("cartella Menu") << pagina("menu") << "" << QByteArray() << "menu"
                                   << "";
    QTest::newRow("Menu prima dell'archivio") << pagina("menu") << "mnuProva.HTM" << pagina("archivio") << "menu"
                                              << "";
    QTest::newRow("archivio, maiuscole diverse") << QByteArray() << "MNUPROVA.htm" << pagina("archivio") << "archivio"
                                                 << "";
    QTest::newRow("da nessuna parte") << QByteArray() << "" << QByteArray() << "" << nonTrovata;
    QTest::newRow("archivio senza la pagina")
        << QByteArray() << "mnuAltra.HTM" << pagina("archivio") << "" << nonTrovata;
    QTest::newRow("archivio illeggibile") << QByteArray() << "*" << QByteArray("non è uno zip") << "" << nonTrovata;
    QTest::newRow("pagina non valida nell'archivio")
        << QByteArray() << "mnuProva.HTM" << QByteArray("<html><body><p>aperto</body></html>") << ""
        << "La pagina del menu laterale mnuProva.HTM non è valida:\n";
    QTest::newRow("pagina troppo grande nell'archivio")
        << QByteArray() << "mnuProva.HTM" << QByteArray(FileCondivisi::LimitePagina + 1, ' ') << ""
        << "L'archivio \"Velmorasti.dll\" supera la dimensione massima";
}

void TestCaricamentoPagina::carica()
{
    QFETCH(QByteArray, menu);
    QFETCH(QString, voce);
    QFETCH(QByteArray, archivio);
    QFETCH(QString, origine);
    QFETCH(QString, errore);
    const QString programma = m_dir->path() + QLatin1Char('/');
    if (!menu.isEmpty())
        QVERIFY(scrivi(programma + QStringLiteral("Menu/mnuProva.HTM"), menu));
    if (voce == QLatin1String("*")) {
        QVERIFY(scrivi(programma + QStringLiteral("Velmorasti.dll"), archivio));
    } else if (!voce.isEmpty()) {
        QVERIFY(QDir().mkpath(programma + QStringLiteral("sorgenti")));
        const QString sorgente = programma + QStringLiteral("sorgenti/") + voce;
        QVERIFY(scrivi(sorgente, archivio));
        tqSistema::ComprimiFile(programma + QStringLiteral("Velmorasti.dll"), sorgente);
    }
    const QString estratta = tqVersioni::CartellaTemp() + QStringLiteral("Velmorasti/") + voce;

    CaricamentoPagina::Esito esito = CaricamentoPagina::Carica(QStringLiteral("mnuProva.HTM"));
    if (origine.isEmpty()) {
        QVERIFY(!esito.pagina);
        QVERIFY2(esito.errore.startsWith(errore), qPrintable(esito.errore));
    } else {
        QVERIFY2(esito.pagina, qPrintable(esito.errore));
        QCOMPARE(esito.pagina->Testo(QStringLiteral("Origine")), origine);
        QVERIFY(esito.errore.isEmpty());
        QCOMPARE(esito.percorso,
                 origine == QLatin1String("menu") ? programma + QStringLiteral("Menu/mnuProva.HTM") : estratta);
    }
    // Nothing unpacked stays in the temporary folder.
    if (!voce.isEmpty())
        QVERIFY(!QFileInfo::exists(estratta));
}

PROVA_GUILESS_MAIN(TestCaricamentoPagina)
} // namespace tst_caricamento_pagina

#include "tst_caricamento_pagina.moc"
