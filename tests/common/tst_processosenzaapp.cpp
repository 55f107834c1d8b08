#include "common/tqSistema.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_processosenzaapp {

// AvviaProcesso called where no application object exists (a command-line
// tool, a conversion run): it still waits for the program to end instead of
// abandoning it half-way.
class TestProcessoSenzaApp : public QObject
{
    Q_OBJECT

private slots:
    void attendeLaFine();
};

void TestProcessoSenzaApp::attendeLaFine()
{
    QVERIFY(!QCoreApplication::instance());
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    const QString segno = cartella.filePath(QStringLiteral("finito.txt"));
    tqSistema::AvviaProcesso(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("sleep 0.3; echo fatto > \"$1\""), QStringLiteral("sh"), segno});
    QVERIFY(QFile::exists(segno));
}

PROVA_APPLESS_MAIN(TestProcessoSenzaApp)
} // namespace tst_processosenzaapp

#include "tst_processosenzaapp.moc"
