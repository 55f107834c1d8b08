#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <QLockFile>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>

namespace tst_istanza {

// The test runs real copies of itself: started with "--copia <title>" the
// executable acts as a later copy of the program, calls IstanzaUnica and,
// when that returns, ends with CodiceProsegue.
namespace {
constexpr int CodiceProsegue = 3;
const QString TitoloFinestra = QStringLiteral("Velmorasti - Gestione clienti");
} // namespace

class TestIstanza : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_tmpdir = qgetenv("TMPDIR"); }
    void cleanup()
    {
        // Each case makes its temporary folder under the system's own.
        if (m_tmpdir.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_tmpdir);
    }
    void primaCopiaProsegue();
    void copiaAncoraInAvvioTermina();
    void secondaCopiaAlzaLaPrima();

private:
    QByteArray m_tmpdir;
    // Runs a later copy with the temporary folder of cartellaTmp; returns its exit code.
    static int avviaCopia(const QString &cartellaTmp);
};

int TestIstanza::avviaCopia(const QString &cartellaTmp)
{
    QProcess copia;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("TMPDIR"), cartellaTmp);
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    copia.setProcessEnvironment(ambiente);
    copia.setProcessChannelMode(QProcess::ForwardedChannels);
    copia.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--copia"), TitoloFinestra});
    if (!copia.waitForStarted())
        return -1;
    // The first copy must keep answering while the later one runs.
    QEventLoop attesa;
    QObject::connect(&copia, &QProcess::finished, &attesa, &QEventLoop::quit);
    if (copia.state() != QProcess::NotRunning)
        attesa.exec();
    return copia.exitStatus() == QProcess::NormalExit ? copia.exitCode() : -2;
}

void TestIstanza::primaCopiaProsegue()
{
    // Nobody else runs: the copy goes on.
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QCOMPARE(avviaCopia(tmp.path()), CodiceProsegue);
}

void TestIstanza::copiaAncoraInAvvioTermina()
{
    // Another copy holds the lock file but has no window yet.
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    QLockFile blocco(tqVersioni::CartellaTemp() + QStringLiteral("TQ-Velmorasti.EXEC"));
    QVERIFY(blocco.tryLock(0));
    QCOMPARE(avviaCopia(tmp.path()), 0);
    blocco.unlock();
    QCOMPARE(avviaCopia(tmp.path()), CodiceProsegue);
}

void TestIstanza::secondaCopiaAlzaLaPrima()
{
    // This process is the first copy: it passes the guard and shows its window.
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    tqSistema::IstanzaUnica(TitoloFinestra);
    QVERIFY(QFile::exists(tqVersioni::CartellaTemp() + QStringLiteral("TQ-Velmorasti.EXEC")));

    QMainWindow principale;
    principale.setWindowTitle(TitoloFinestra);
    principale.resize(400, 300);
    principale.show();
    QVERIFY(!(principale.windowState() & Qt::WindowMaximized));

    QCOMPARE(avviaCopia(tmp.path()), 0);
    QTRY_VERIFY(principale.windowState() & Qt::WindowMaximized);
    QVERIFY(principale.isVisible());
}

// The second instance: it ends at once when the first one answers, else it goes on.
const RaccoltaProve::Figli Figli = {
    {.opzione = "--copia",
     .valori = 1,
     .esegui =
         [](const QStringList &v) {
             tqSistema::IstanzaUnica(v[0]);
             return CodiceProsegue;
         },
     .applicazione = RaccoltaProve::ApplicazioneFiglio::Finestre},
};
PROVA_MAIN_CON_FIGLI(TestIstanza, QApplication, Figli)

} // namespace tst_istanza

#include "tst_istanza.moc"
