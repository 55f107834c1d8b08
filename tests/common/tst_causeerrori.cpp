// The Italian causes of a file that cannot be read or written and of a
// program that cannot be run: each row provokes the failure for real.
#include "common/CauseErrori.h"
#include "support/RaccoltaProve.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace tst_causeerrori {

// Qt Test calls init before every data row, not once per function, so each failure starts from a
// fresh folder and no row can see what an earlier one left on disk.
class TestCauseErrori : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void file_data();
    void file();
    void processo_data();
    void processo();

private:
    // Held by pointer because init replaces it: assigning a new folder destroys the previous
    // object, which also removes its folder from disk.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString percorso(const QString &nome) const { return m_dir->filePath(nome); }
};

// Prepares what the rows refer to by name: a folder "cartella" and an empty "file.txt". Anything
// called "manca" must stay uncreated, since those rows rely on its absence.
void TestCauseErrori::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("cartella")));
    QFile f(percorso(QStringLiteral("file.txt")));
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// modo: "salva" a whole file (QSaveFile), "scrivi" a plain one written and
// flushed, "leggi" a file opened for reading.
void TestCauseErrori::file_data()
{
    QTest::addColumn<QString>("modo");
    QTest::addColumn<QString>("relativo");
    QTest::addColumn<QString>("causa");
    QTest::newRow("cartella mancante") << "salva"
                                       << "manca/elenco.txt"
                                       << "file o cartella inesistente";
    QTest::newRow("cartella al posto del file") << "salva"
                                                << "cartella"
                                                << "il percorso indica una cartella, non un file";
    // Here file.txt is a regular file, so the system refuses to walk through it as if it were a
    // folder.
    QTest::newRow("file al posto della cartella") << "scrivi"
                                                  << "file.txt/elenco.txt"
                                                  << "un elemento del percorso non è una cartella";
    // 300 characters exceed the 255-byte limit that common Linux file systems set on a single
    // name.
    QTest::newRow("nome troppo lungo") << "scrivi" << QString(300, QLatin1Char('n')) << "nome del file troppo lungo";
    QTest::newRow("file mancante da leggere") << "leggi"
                                              << "manca.txt"
                                              << "file o cartella inesistente";
    // This device opens normally and then refuses written data with "no space left", so the
    // failure comes after open.
    QTest::newRow("disco pieno") << "scrivi"
                                 << "/dev/full"
                                 << "disco pieno: liberare spazio e riprovare";
}

void TestCauseErrori::file()
{
    QFETCH(QString, modo);
    QFETCH(QString, relativo);
    QFETCH(QString, causa);
    const QString nome = relativo.startsWith(QLatin1Char('/')) ? relativo : percorso(relativo);
    // Only an absolute path, the device, may be skipped when absent; a missing relative path is
    // the very condition some rows test.
    if (!QFileInfo::exists(nome) && relativo.startsWith(QLatin1Char('/')))
        QSKIP("dispositivo non disponibile");
    // The base class lets both kinds of file reach the same final check, and keeps the failed
    // object alive until its error has been read.
    std::unique_ptr<QFileDevice> f;
    if (modo == QLatin1String("salva")) {
        auto s = std::make_unique<QSaveFile>(nome);
        QVERIFY(!s->open(QIODevice::WriteOnly) || s->write("dati") < 0 || !s->commit());
        f = std::move(s);
    } else {
        auto s = std::make_unique<QFile>(nome);
        // For writing, the chain stops at the first step that fails. The 8192 bytes may only reach
        // QFile's buffer, so write can succeed and flush is then what brings out the device's
        // error.
        if (modo == QLatin1String("leggi"))
            QVERIFY(!s->open(QIODevice::ReadOnly));
        else
            QVERIFY(!s->open(QIODevice::WriteOnly) || s->write(QByteArray(8192, 'x')) < 0 || !s->flush());
        f = std::move(s);
    }
    QCOMPARE(CauseErrori::File(*f), causa);
}

// A program that cannot start is told by its file; one that stops abnormally
// as interrupted.
void TestCauseErrori::processo_data()
{
    QTest::addColumn<QString>("programma");
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<QString>("causa");
    QTest::newRow("percorso inesistente") << "@/manca/programma" << QStringList() << "programma non trovato";
    // Without a slash the name is searched for in PATH, a different route from the missing
    // absolute path above.
    QTest::newRow("nome non trovato") << "velmorasti-programma-che-non-c-e" << QStringList() << "programma non trovato";
    QTest::newRow("file non eseguibile") << "@/file.txt" << QStringList() << "il file del programma non è eseguibile";
    QTest::newRow("cartella") << "@/cartella" << QStringList() << "il percorso del programma indica una cartella";
    // The shell replaces $$ with its own process number and kills itself; KILL cannot be caught,
    // so QProcess reports a crash.
    QTest::newRow("interrotto") << "/bin/sh" << QStringList{QStringLiteral("-c"), QStringLiteral("kill -KILL $$")}
                                << "il programma si è interrotto in modo anomalo";
}

void TestCauseErrori::processo()
{
    QFETCH(QString, programma);
    QFETCH(QStringList, argomenti);
    QFETCH(QString, causa);
    // "@" stands for the row's temporary folder, unknown when the table is built: "@/file.txt"
    // becomes that folder followed by "/file.txt".
    programma.replace(QStringLiteral("@"), m_dir->path());
    QProcess p;
    p.start(programma, argomenti);
    // A program that fails to start already has its error set. One that starts must be waited for,
    // because a crash is known only at its end; -1 means no time limit.
    if (p.waitForStarted(-1))
        QVERIFY(p.waitForFinished(-1));
    // QProcess gives UnknownError when nothing has gone wrong, so this stops a row whose program
    // ran normally.
    QVERIFY(p.error() != QProcess::UnknownError);
    QCOMPARE(CauseErrori::Processo(p.error(), programma), causa);
}

PROVA_GUILESS_MAIN(TestCauseErrori)
} // namespace tst_causeerrori

#include "tst_causeerrori.moc"
