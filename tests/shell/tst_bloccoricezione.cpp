// The reception lock in the shared e-invoice folder: whatever another
// installation leaves in its place is never waited on.

#include "shell/BloccoRicezione.h"
#include "support/RaccoltaProve.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace tst_bloccoricezione {

class TestBloccoRicezione : public QObject
{
    Q_OBJECT

private slots:
    void rilascioDiUnBloccoNonOrdinario_data();
    void rilascioDiUnBloccoNonOrdinario();
    void bloccoDelGruppo();
};

// The lock lies in the shared e-invoice folder: the office's group's, whatever the mask.
void TestBloccoRicezione::bloccoDelGruppo()
{
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    const QString blocco = cartella.filePath(BloccoRicezione::NomeFile);
    const mode_t prima = ::umask(022);
    const bool creato = BloccoRicezione::Crea(blocco);
    ::umask(prima);
    QVERIFY(creato);
    struct stat st;
    QCOMPARE(::lstat(QFile::encodeName(blocco).constData(), &st), 0);
    QCOMPARE(QString::number(st.st_mode & 07777, 8), QStringLiteral("660"));
    QVERIFY(!BloccoRicezione::Crea(blocco));
    QVERIFY(BloccoRicezione::Rilascia(blocco));
}

void TestBloccoRicezione::rilascioDiUnBloccoNonOrdinario_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::newRow("pipe con nome") << "fifo";
    QTest::newRow("collegamento a /dev/zero") << "zero";
}

void TestBloccoRicezione::rilascioDiUnBloccoNonOrdinario()
{
    QFETCH(QString, tipo);
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    const QString blocco = cartella.filePath(BloccoRicezione::NomeFile);
    QVERIFY(BloccoRicezione::Crea(blocco));
    // During the reception, another installation puts something else in its place.
    QVERIFY(QFile::remove(blocco));
    if (tipo == QStringLiteral("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(blocco).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), blocco));

    // Not this run's lock: left where it is.
    QVERIFY(!BloccoRicezione::Rilascia(blocco));
    const QFileInfo dopo(blocco);
    QVERIFY(dopo.exists() || dopo.isSymLink());
    QVERIFY(!dopo.isFile());
}

PROVA_MAIN(TestBloccoRicezione)
} // namespace tst_bloccoricezione

#include "tst_bloccoricezione.moc"
