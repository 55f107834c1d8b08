/*
 * Checks that a version text becomes a fixed-width key that sorts correctly, and that the
 * program's temporary folder is private to its owner. The key tests call one function with full,
 * empty and too short versions. The folder test steers the location through TMPDIR, so that
 * variable has to be set before each call.
 */
#include "common/Errore.h"
#include "common/tqVersioni.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <sys/stat.h>

namespace tst_versioni {

class TestVersioni : public QObject
{
    Q_OBJECT

private slots:
    void chiave_data();
    void chiave();
    void chiaveVuotaRiceveLaVersione();
    void chiaveCortaSollevaErrore();
    void cartellaTempPrivata();
};

void TestVersioni::chiave_data()
{
    QTest::addColumn<QString>("versione");
    QTest::addColumn<QString>("attesa");
    // Each of the three parts is padded to four digits: 1, 0 and 98 give 0001 0000 0098.
    QTest::newRow("1.0.98") << "1.0.98"
                            << "000100000098";
    QTest::newRow("parti oltre la terza ignorate") << "2.31.7.5"
                                                   << "000200310007";
    QTest::newRow("zero") << "0.0.0"
                          << "000000000000";
}

void TestVersioni::chiave()
{
    QFETCH(QString, versione);
    QFETCH(QString, attesa);
    QCOMPARE(tqVersioni::ChiaveVersione(versione), attesa);
    // Keys order versions numerically.
    QVERIFY(tqVersioni::ChiaveVersione(QStringLiteral("1.2.29")) <
            tqVersioni::ChiaveVersione(QStringLiteral("1.2.30")));
    // As plain text "1.10.0" sorts before "1.9.99"; padded, 0010 comes after 0009.
    QVERIFY(tqVersioni::ChiaveVersione(QStringLiteral("1.10.0")) >
            tqVersioni::ChiaveVersione(QStringLiteral("1.9.99")));
}

void TestVersioni::chiaveVuotaRiceveLaVersione()
{
    // Passed by reference, since the call writes the program's version into an empty string.
    QString v;
    const QString chiave = tqVersioni::ChiaveVersione(v);
    QCOMPARE(v, tqVersioni::VersioneProgramma());
    QCOMPARE(chiave.size(), 12);
}

void TestVersioni::chiaveCortaSollevaErrore()
{
    QString v = QStringLiteral("1.2");
    QVERIFY_THROWS_EXCEPTION(Errore, tqVersioni::ChiaveVersione(v));
}

void TestVersioni::cartellaTempPrivata()
{
    QTemporaryDir radice;
    qputenv("TMPDIR", radice.path().toLocal8Bit());
    const QString cartella = tqVersioni::CartellaTemp();
    QVERIFY(cartella.startsWith(radice.path()));
    QVERIFY(cartella.endsWith(QLatin1Char('/')));
    struct stat st
    {
    };
    QCOMPARE(stat(QFile::encodeName(cartella).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0700);

    // A folder of that name that is a link elsewhere is not used.
    QTemporaryDir altrove;
    QTemporaryDir radice2;
    qputenv("TMPDIR", radice2.path().toLocal8Bit());
    const QString fisso = tqVersioni::CartellaTemp();
    QVERIFY(QDir(fisso).removeRecursively());
    // The real folder has to go first, as a link cannot replace it. chopped(1) drops the final
    // slash, which a link's name cannot carry.
    QVERIFY(QFile::link(altrove.path(), fisso.chopped(1)));
    const QString scelta = tqVersioni::CartellaTemp();
    QVERIFY(scelta != fisso);
    QVERIFY(!scelta.startsWith(altrove.path()));
    qunsetenv("TMPDIR");
}

PROVA_APPLESS_MAIN(TestVersioni)
} // namespace tst_versioni

#include "tst_versioni.moc"
