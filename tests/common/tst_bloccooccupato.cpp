// The busy lock's takeover and release remove only what they judged: the
// entry read as stale, the lock the holder wrote; never a lock made since by
// another party, nor anything that is no lock (a folder, a link's target).
#include "common/BloccoOccupato.h"
#include "support/RaccoltaProve.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/time.h>

namespace tst_bloccooccupato {

namespace {

// A lock as another host's program wrote it at quando.
QByteArray bloccoDi(const QString &host, const QDateTime &quando)
{
    return QStringLiteral("Flag\n%1\n4242\n%2\nVelmorasti\n").arg(host, quando.toUTC().toString(Qt::ISODate)).toUtf8();
}

// Puts at file what tipo says, its last change at quando: "blocco" (another
// PC's lock), "altro blocco" (another PC's, later), "vuoto" (an empty file),
// "collegamento" (a link to altrove), "cartella", "nulla".
void metti(const QString &file, const QString &tipo, const QDateTime &quando, const QString &altrove)
{
    QDir().rmdir(file);
    QFile::remove(file);
    if (tipo == QLatin1String("nulla"))
        return;
    if (tipo == QLatin1String("cartella")) {
        QVERIFY(QDir().mkdir(file));
    } else if (tipo == QLatin1String("collegamento")) {
        QVERIFY(QFile::link(altrove, file));
    } else {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::NewOnly));
        if (tipo == QLatin1String("blocco"))
            f.write(bloccoDi(QStringLiteral("pc-uno"), quando));
        else if (tipo == QLatin1String("altro blocco"))
            f.write(bloccoDi(QStringLiteral("pc-due"), quando));
    }
    struct timeval t[2];
    t[0].tv_sec = t[1].tv_sec = time_t(quando.toSecsSinceEpoch());
    t[0].tv_usec = t[1].tv_usec = 0;
    QCOMPARE(::lutimes(QFile::encodeName(file).constData(), t), 0);
}

// What a folder holds, hidden names too.
QStringList voci(const QString &cartella)
{
    return QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestBloccoOccupato : public QObject
{
    Q_OBJECT

private slots:
    void togliAbbandonato_data();
    void togliAbbandonato();
    void parteAbbandonata_data();
    void parteAbbandonata();
    void rilascia_data();
    void rilascia();
};

void TestBloccoOccupato::togliAbbandonato_data()
{
    QTest::addColumn<QString>("giudicato"); // what bore the name when it was judged stale
    QTest::addColumn<QString>("ora");       // what bears it when it is taken away ("" the same)
    QTest::addColumn<bool>("tolto");        // taken away, the name free
    QTest::newRow("il blocco giudicato") << "blocco"
                                         << "" << true;
    QTest::newRow("un file vuoto") << "vuoto"
                                   << "" << true;
    QTest::newRow("un collegamento, non seguito") << "collegamento"
                                                  << "" << true;
    // Another party took it over meanwhile and made its own.
    QTest::newRow("un blocco nuovo di un altro") << "blocco"
                                                 << "altro blocco" << false;
    QTest::newRow("un file vuoto nuovo al posto di uno vecchio") << "vuoto"
                                                                 << "vuoto" << false;
    QTest::newRow("più nulla") << "blocco"
                               << "nulla" << false;
    // Nobody's lock: it stays as it is.
    QTest::newRow("una cartella") << "cartella"
                                  << "" << false;
}

void TestBloccoOccupato::togliAbbandonato()
{
    QFETCH(QString, giudicato);
    QFETCH(QString, ora);
    QFETCH(bool, tolto);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Prova.Flag"));
    const QString altrove = dir.filePath(QStringLiteral("altrove.txt"));
    {
        QFile f(altrove);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("un file dell'utente");
    }
    const QDateTime prima = QDateTime::currentDateTime().addSecs(-3600);
    metti(file, giudicato, prima, altrove);
    const BloccoOccupato::Lettura letta = BloccoOccupato::Leggi(file);
    QVERIFY(letta.presente);
    if (!ora.isEmpty())
        metti(file, ora, QDateTime::currentDateTime(), altrove);
    const BloccoOccupato::Lettura dopo = BloccoOccupato::Leggi(file);

    QCOMPARE(BloccoOccupato::TogliAbbandonato(file, letta), tolto);
    if (tolto) {
        QVERIFY(!BloccoOccupato::Leggi(file).presente);
    } else {
        const BloccoOccupato::Lettura rimasta = BloccoOccupato::Leggi(file);
        QVERIFY(rimasta.Stessa(dopo));
        QCOMPARE(rimasta.modificaNs, dopo.modificaNs);
    }
    QStringList attese{QStringLiteral("altrove.txt")};
    if (!tolto && ora != QLatin1String("nulla"))
        attese.prepend(QStringLiteral("Prova.Flag"));
    QCOMPARE(voci(dir.path()), attese);
    QFile f(altrove);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("un file dell'utente"));
}

// A taker killed while it held a lock aside leaves it under its own name: the
// next takeover removes it when its process has ended on this host, and leaves
// a live process's or another host's entry to its party.
void TestBloccoOccupato::parteAbbandonata_data()
{
    QTest::addColumn<QString>("di"); // whose entry: "finito", "vivo", "altro PC"
    QTest::addColumn<bool>("tolta");
    QTest::newRow("di un processo finito di questo PC") << "finito" << true;
    QTest::newRow("di un processo vivo di questo PC") << "vivo" << false;
    QTest::newRow("di un altro PC") << "altro PC" << false;
}

void TestBloccoOccupato::parteAbbandonata()
{
    QFETCH(QString, di);
    QFETCH(bool, tolta);
    qint64 pid = QCoreApplication::applicationPid();
    if (di == QLatin1String("finito")) {
        QProcess p;
        p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
        QVERIFY(p.waitForFinished());
        pid = p.readAllStandardOutput().trimmed().toLongLong();
        QVERIFY(pid > 0);
    }
    const QString host = di == QLatin1String("altro PC") ? QStringLiteral("pc.due") : BloccoOccupato::NomeHost();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Prova.Flag"));
    const QString parte = QStringLiteral(".Prova.Flag.parte.%1.%2.1").arg(host).arg(pid);
    const QDateTime prima = QDateTime::currentDateTime().addSecs(-3600);
    metti(dir.filePath(parte), QStringLiteral("altro blocco"), prima, QString());
    metti(file, QStringLiteral("blocco"), prima, QString());

    QVERIFY(BloccoOccupato::TogliAbbandonato(file, BloccoOccupato::Leggi(file)));
    QCOMPARE(voci(dir.path()), tolta ? QStringList() : QStringList{parte});
}

void TestBloccoOccupato::rilascia_data()
{
    QTest::addColumn<QString>("ora"); // what bears the name when the holder gives it back
    QTest::addColumn<bool>("tolto");
    QTest::newRow("il suo") << "suo" << true;
    QTest::newRow("preso da un altro") << "altro blocco" << false;
    QTest::newRow("nessuno") << "nulla" << false;
}

void TestBloccoOccupato::rilascia()
{
    QFETCH(QString, ora);
    QFETCH(bool, tolto);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Prova.Flag"));
    BloccoOccupato::Presa presa = BloccoOccupato::Presa::Crea(file, QStringLiteral("Flag"));
    QVERIFY(presa.Tenuta());
    QVERIFY(!BloccoOccupato::Presa::Crea(file, QStringLiteral("Flag")).Tenuta());
    if (ora != QLatin1String("suo"))
        metti(file, ora, QDateTime::currentDateTime(), QString());
    const BloccoOccupato::Lettura prima = BloccoOccupato::Leggi(file);
    presa.Rilascia();
    QVERIFY(!presa.Tenuta());
    const BloccoOccupato::Lettura dopo = BloccoOccupato::Leggi(file);
    if (tolto)
        QVERIFY(!dopo.presente);
    else
        QVERIFY(dopo.Stessa(prima));
    QCOMPARE(voci(dir.path()), dopo.presente ? QStringList{QStringLiteral("Prova.Flag")} : QStringList());
}

PROVA_GUILESS_MAIN(TestBloccoOccupato)
} // namespace tst_bloccooccupato

#include "tst_bloccooccupato.moc"
