// The busy lock's takeover and release remove only what they judged: the
// entry read as stale, the lock the holder wrote; never a lock made since by
// another party, nor one put aside by mistake, nor anything that is no lock
// (a folder, a link's target). A lock is made anew only while no lock of a
// holder not gone lies aside. The age of a lock whose holder cannot be seen
// is elapsed time on this PC since its first sighting, kept beside the lock
// whole, whatever time the lock carries.
#include "common/BloccoOccupato.h"
#include "common/Orologio.h"
#include "support/RaccoltaProve.h"

#include <QCryptographicHash>
#include <QDir>
#include <QHostInfo>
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

// The pid of a process of this host that has ended.
qint64 processoFinito()
{
    QProcess p;
    p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
    p.waitForFinished();
    return p.readAllStandardOutput().trimmed().toLongLong();
}

// A lock of this host's process pid.
QByteArray bloccoDiQui(qint64 pid)
{
    return QStringLiteral("Flag\n%1\n%2\n%3\nVelmorasti\n")
        .arg(BloccoOccupato::NomeHost())
        .arg(pid)
        .arg(QDateTime::currentDateTimeUtc().toString(Qt::ISODate))
        .toUtf8();
}

void scrivi(const QString &file, const QByteArray &contenuto)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenuto);
}

QByteArray leggi(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What every PC computes of a lock it reads, to name it in its sighting: the
// SHA-256 of its content, a line end and the time it carries.
QByteArray marca(const BloccoOccupato::Lettura &letta)
{
    return QCryptographicHash::hash(letta.contenuto + '\n' +
                                        BloccoOccupato::Scritto(letta).toUTC().toString(Qt::ISODate).toLatin1(),
                                    QCryptographicHash::Sha256)
        .toHex();
}

// A line of a sighting: that lock, first seen by host at quando.
QByteArray rigaAvvistamento(const QByteArray &m, const QString &host, const QDateTime &quando)
{
    return m + '\t' + host.toUtf8() + '\t' + quando.toUTC().toString(Qt::ISODate).toLatin1() + '\n';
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
    void prendi_data();
    void prendi();
    void rilascia_data();
    void rilascia();
    void eta_data();
    void eta();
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
// next takeover removes it when its process has ended on this host and what
// it holds is stale too; a lock that may be held (another PC's) stays aside,
// as does a live process's or another host's entry, left to its party.
void TestBloccoOccupato::parteAbbandonata_data()
{
    QTest::addColumn<QString>("di"); // whose entry: "finito", "vivo", "altro PC"
    QTest::addColumn<QString>(
        "contiene"); // what it holds: "altro blocco" (another PC's), "finito" (a lock of a process ended)
    QTest::addColumn<bool>("tolta");
    QTest::newRow("di un processo finito di questo PC, un blocco finito") << "finito"
                                                                          << "finito" << true;
    QTest::newRow("di un processo finito di questo PC, il blocco di un altro PC") << "finito"
                                                                                  << "altro blocco" << false;
    QTest::newRow("di un processo vivo di questo PC") << "vivo"
                                                      << "finito" << false;
    QTest::newRow("di un altro PC") << "altro PC"
                                    << "finito" << false;
}

void TestBloccoOccupato::parteAbbandonata()
{
    QFETCH(QString, di);
    QFETCH(QString, contiene);
    QFETCH(bool, tolta);
    qint64 pid = QCoreApplication::applicationPid();
    if (di == QLatin1String("finito")) {
        pid = processoFinito();
        QVERIFY(pid > 0);
    }
    const QString host = di == QLatin1String("altro PC") ? QStringLiteral("pc.due") : BloccoOccupato::NomeHost();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Prova.Flag"));
    const QString parte = QStringLiteral(".Prova.Flag.parte.%1.%2.1").arg(host).arg(pid);
    const QDateTime prima = QDateTime::currentDateTime().addSecs(-3600);
    if (contiene == QLatin1String("finito"))
        scrivi(dir.filePath(parte), bloccoDiQui(processoFinito()));
    else
        metti(dir.filePath(parte), contiene, prima, QString());
    metti(file, QStringLiteral("blocco"), prima, QString());

    QVERIFY(BloccoOccupato::TogliAbbandonato(file, BloccoOccupato::Leggi(file)));
    QCOMPARE(voci(dir.path()), tolta ? QStringList() : QStringList{parte});
}

// A lock is made anew and kept only while no lock of a holder not gone lies
// aside: one a taker moved there by mistake goes back first, never lost.
void TestBloccoOccupato::prendi_data()
{
    QTest::addColumn<QString>("aParte");   // what lies aside: "" nothing, "vivo", "finito", "altro blocco"
    QTest::addColumn<bool>("takerFinito"); // its taker, a process of this host, has ended
    QTest::addColumn<bool>("presa");       // the lock is made and kept
    QTest::addColumn<QString>("nelNome");  // what bears the name afterwards: "mio", "" nothing, or what was aside
    QTest::addColumn<bool>("restaAParte"); // the entry aside is still there
    QTest::newRow("nulla da parte") << "" << false << true << "mio" << false;
    QTest::newRow("il blocco di un processo vivo, da parte per sbaglio") << "vivo" << false << false << "" << true;
    QTest::newRow("un blocco finito che un altro sta togliendo") << "finito" << false << true << "mio" << true;
    QTest::newRow("un blocco finito lasciato da chi è stato ucciso") << "finito" << true << true << "mio" << false;
    QTest::newRow("il blocco di un altro PC lasciato da chi è stato ucciso")
        << "altro blocco" << true << false << "altro blocco" << false;
}

void TestBloccoOccupato::prendi()
{
    QFETCH(QString, aParte);
    QFETCH(bool, takerFinito);
    QFETCH(bool, presa);
    QFETCH(QString, nelNome);
    QFETCH(bool, restaAParte);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Prova.Flag"));
    QProcess vivo;
    QByteArray messo;
    const qint64 taker = takerFinito ? processoFinito() : QCoreApplication::applicationPid();
    const QString parte =
        dir.filePath(QStringLiteral(".Prova.Flag.parte.%1.%2.7").arg(BloccoOccupato::NomeHost()).arg(taker));
    if (aParte == QLatin1String("vivo")) {
        vivo.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(vivo.waitForStarted());
        messo = bloccoDiQui(vivo.processId());
    } else if (aParte == QLatin1String("finito")) {
        messo = bloccoDiQui(processoFinito());
    } else if (aParte == QLatin1String("altro blocco")) {
        messo = bloccoDi(QStringLiteral("pc-due"), QDateTime::currentDateTime());
    }
    if (!messo.isEmpty())
        scrivi(parte, messo);

    BloccoOccupato::Presa p = BloccoOccupato::Presa::Crea(file, QStringLiteral("Flag"));
    QCOMPARE(p.Tenuta(), presa);
    const QByteArray ora = leggi(file);
    if (nelNome == QLatin1String("mio"))
        QVERIFY2(ora.startsWith("Flag\n" + BloccoOccupato::NomeHost().toUtf8() + '\n' +
                                QByteArray::number(QCoreApplication::applicationPid()) + '\n'),
                 ora.constData());
    else if (nelNome.isEmpty())
        QVERIFY(!BloccoOccupato::Leggi(file).presente);
    else
        QCOMPARE(ora, messo);
    QCOMPARE(QFileInfo::exists(parte), restaAParte);
    if (restaAParte)
        QCOMPARE(leggi(parte), messo);
    p.Rilascia();
    vivo.kill();
    vivo.waitForFinished();
}

void TestBloccoOccupato::rilascia_data()
{
    QTest::addColumn<QString>("ora"); // what bears the name when the holder gives it back
    QTest::addColumn<bool>("tolto");
    QTest::newRow("il suo") << "suo" << true;
    QTest::newRow("preso da un altro") << "altro blocco" << false;
    QTest::newRow("nessuno") << "nulla" << false;
    // A taker moved it aside by mistake and was killed before it put it back.
    QTest::newRow("il suo, da parte") << "suo da parte" << true;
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
    if (ora == QLatin1String("suo da parte")) {
        const qint64 finito = processoFinito();
        QVERIFY(QFile::rename(
            file,
            dir.filePath(QStringLiteral(".Prova.Flag.parte.%1.%2.3").arg(BloccoOccupato::NomeHost()).arg(finito))));
    } else if (ora != QLatin1String("suo")) {
        metti(file, ora, QDateTime::currentDateTime(), QString());
    }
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

void TestBloccoOccupato::eta_data()
{
    QTest::addColumn<QString>("ora");          // the time the lock carries, from now: "-600", "-7200", "+3600", "" none
    QTest::addColumn<QString>("avvistamento"); // the sighting found: "" none, "vuoto", "una riga", "guasto",
                                               // "altro blocco", "altro PC", "futuro"
    QTest::newRow("dieci minuti indietro") << "-600"
                                           << "";
    QTest::newRow("due ore indietro") << "-7200"
                                      << "";
    QTest::newRow("tredici ore indietro") << "-46800"
                                          << "";
    QTest::newRow("un'ora avanti") << "+3600"
                                   << "";
    QTest::newRow("senza ora, file di ieri") << ""
                                             << "";
    QTest::newRow("avvistamento vuoto") << "-600"
                                        << "vuoto";
    QTest::newRow("avvistamento di una riga (versione precedente)") << "+3600"
                                                                    << "una riga";
    QTest::newRow("avvistamento guasto") << "-600"
                                         << "guasto";
    QTest::newRow("avvistamento di un altro blocco") << "-600"
                                                     << "altro blocco";
    QTest::newRow("avvistamento di un altro PC, di tre ore fa") << "-600"
                                                                << "altro PC";
    QTest::newRow("avvistamento di questo PC, nel futuro") << "-600"
                                                           << "futuro";
}

// Another PC's lock: this PC counts its age from when it first saw it, a
// start after another too (its sighting kept beside the lock, written whole
// when it is missing, damaged or not this PC's), whatever time it carries.
void TestBloccoOccupato::eta()
{
    QFETCH(QString, ora);
    QFETCH(QString, avvistamento);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Prova.Flag"));
    const QString visto = dir.filePath(QStringLiteral(".Prova.Flag.visto"));
    const QDateTime adesso(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC);
    if (ora.isEmpty()) {
        metti(file, QStringLiteral("vuoto"), QDateTime::currentDateTime().addDays(-1), QString());
    } else {
        scrivi(file, bloccoDi(QStringLiteral("pc-due"), adesso.addSecs(ora.toLongLong())));
    }
    const BloccoOccupato::Lettura letta = BloccoOccupato::Leggi(file);
    const QByteArray m = marca(letta);
    const QByteArray altroPc = rigaAvvistamento(m, QStringLiteral("pc-due"), adesso.addSecs(-3 * 3600));
    if (avvistamento == QLatin1String("vuoto"))
        scrivi(visto, QByteArray());
    else if (avvistamento == QLatin1String("una riga"))
        scrivi(visto, m + '\n');
    else if (avvistamento == QLatin1String("guasto"))
        scrivi(visto, QByteArray("\x01\xff\t\tx\n", 6));
    else if (avvistamento == QLatin1String("altro blocco"))
        scrivi(visto, rigaAvvistamento(QByteArray(64, 'a'), BloccoOccupato::NomeHost(), adesso.addDays(-2)));
    else if (avvistamento == QLatin1String("altro PC"))
        scrivi(visto, altroPc);
    else if (avvistamento == QLatin1String("futuro"))
        scrivi(visto, rigaAvvistamento(m, BloccoOccupato::NomeHost(), adesso.addSecs(3600)));

    // First seen now: no age, whatever the lock or the sighting says.
    BloccoOccupato::Eta primoAvvio;
    QCOMPARE(primoAvvio.Secondi(file, letta, adesso), qint64(0));
    QVERIFY(!BloccoOccupato::Abbandonato(letta.titolare, primoAvvio.Secondi(file, letta, adesso), 80));
    // The sighting, whole: this PC's line, and another PC's kept.
    const QByteArray mia = rigaAvvistamento(m, BloccoOccupato::NomeHost(), adesso);
    QCOMPARE(leggi(visto), avvistamento == QLatin1String("altro PC") ? altroPc + mia : mia);
    QCOMPARE(primoAvvio.Secondi(file, letta, adesso.addSecs(30)), qint64(30));
    // The program started again a minute and a half later: 90 seconds, stale past 80.
    BloccoOccupato::Eta secondoAvvio;
    const qint64 eta = secondoAvvio.Secondi(file, letta, adesso.addSecs(90));
    QCOMPARE(eta, qint64(90));
    QVERIFY(BloccoOccupato::Abbandonato(letta.titolare, eta, 80));
    // Gone with the lock, every PC's line.
    QVERIFY(BloccoOccupato::TogliAbbandonato(file, letta));
    QCOMPARE(voci(dir.path()), QStringList());
}

PROVA_GUILESS_MAIN(TestBloccoOccupato)
} // namespace tst_bloccooccupato

#include "tst_bloccooccupato.moc"
