/*
 * Races several copies of the test program for one lock and checks from a log that no two held it
 * at once. Corri starts the children, giri releases them together with a newline on standard
 * input, and Contendi, running in each child, answers FATTO when its turn is over. Holds are
 * logged in registro as "+pid" and "-pid", and Corri reads them back once the children have ended.
 */
#include "support/GaraBlocchi.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QProcess>
#include <QtTest>

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace GaraBlocchi {

QByteArray BloccoAbbandonato(const QString &intestazione, const char *fineRiga)
{
    QProcess finito;
    finito.start(QStringLiteral("true"), QStringList());
    // The pid is read before waitForFinished, since QProcess reports 0 once the process has ended.
    const qint64 pid = finito.waitForStarted() ? finito.processId() : 0;
    if (pid <= 0 || !finito.waitForFinished())
        qFatal("processo di prova non avviato");
    QByteArray testo;
    for (const QString &riga : {intestazione, QHostInfo::localHostName(), QString::number(pid),
                                QDateTime::currentDateTimeUtc().toString(Qt::ISODate), QStringLiteral("Velmorasti")})
        testo += riga.toUtf8() + fineRiga;
    return testo;
}

// Returns 0 when the parent closes standard input, 3 when giro fails. giro is expected to call
// tenuto while it holds the lock.
int Contendi(const QString &registro, const std::function<bool(const std::function<bool()> &tenuto)> &giro)
{
    const auto annota = [&registro](char segno) {
        const QByteArray riga = segno + QByteArray::number(qint64(::getpid())) + '\n';
        // O_APPEND and a single write per line keep the lines of competing processes from
        // overwriting one another.
        const int fd = ::open(QFile::encodeName(registro).constData(), O_WRONLY | O_APPEND | O_CREAT, 0600);
        const bool scritto = fd >= 0 && ::write(fd, riga.constData(), size_t(riga.size())) == riga.size();
        if (fd >= 0)
            ::close(fd);
        return scritto;
    };
    // The 2 ms pause between the marks gives an overlapping holder time to log its "+" in between.
    const auto tenuto = [&annota] {
        if (!annota('+'))
            return false;
        ::usleep(2000);
        return annota('-');
    };
    char riga[16];
    while (std::fgets(riga, sizeof riga, stdin)) {
        if (!giro(tenuto))
            return 3;
        std::printf("FATTO\n");
        // Standard output is a pipe here and thus buffered: without the flush the parent would
        // wait in vain for the answer.
        std::fflush(stdout);
    }
    return 0;
}

namespace {

// The rounds, as far as they went.
void giri(const std::vector<std::unique_ptr<QProcess>> &corse, int quanti, const QString &fileBlocco,
          const std::function<void()> &prepara)
{
    for (int giro = 0; giro < quanti; ++giro) {
        // Every child has answered the previous round by now, so prepara runs while they all wait
        // for input.
        prepara();
        // All at once.
        for (const auto &p : corse)
            p->write("\n");
        for (const auto &p : corse)
            QVERIFY(p->waitForBytesWritten(10000));
        for (const auto &p : corse) {
            while (!p->canReadLine())
                QVERIFY2(p->waitForReadyRead(30000), qPrintable(QStringLiteral("giro %1").arg(giro)));
            QCOMPARE(p->readLine(), QByteArray("FATTO\n"));
        }
        QVERIFY2(!QFileInfo::exists(fileBlocco), qPrintable(QStringLiteral("giro %1").arg(giro)));
    }
}

} // namespace

void Corri(const QStringList &argomenti, int figli, int quanti, const QString &fileBlocco, const QString &registro,
           const std::function<void()> &prepara)
{
    std::vector<std::unique_ptr<QProcess>> corse;
    for (int i = 0; i < figli; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProgram(QCoreApplication::applicationFilePath());
        p->setArguments(argomenti);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start();
        QVERIFY(p->waitForStarted());
        corse.push_back(std::move(p));
    }
    // A failed QVERIFY returns from giri alone, so the children are still closed and waited for
    // below before the failure ends Corri.
    giri(corse, quanti, fileBlocco, prepara);
    for (const auto &p : corse) {
        p->closeWriteChannel();
        if (!p->waitForFinished(30000))
            p->kill();
    }
    if (QTest::currentTestFailed())
        return;
    for (const auto &p : corse)
        QCOMPARE(p->exitCode(), 0);
    // Each hold begins after the one before has ended; every round one at least.
    QFile f(registro);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> righe = f.readAll().trimmed().split('\n');
    // Three rounds, for instance, need at least six lines.
    QVERIFY(righe.size() >= 2 * quanti);
    // "+12, -12, +15, -15" passes; "+12, +15" fails at index 1, where a "-" is due. Each "-" must
    // also carry the pid of the "+" just before it.
    for (qsizetype i = 0; i < righe.size(); ++i) {
        const char atteso = i % 2 == 0 ? '+' : '-';
        QVERIFY2(righe.at(i).at(0) == atteso, qPrintable(QStringLiteral("riga %1: %2 dopo %3")
                                                             .arg(i)
                                                             .arg(QString::fromLatin1(righe.at(i)))
                                                             .arg(QString::fromLatin1(righe.value(i - 1)))));
        if (atteso == '-')
            QCOMPARE(righe.at(i).mid(1), righe.at(i - 1).mid(1));
    }
}

} // namespace GaraBlocchi
