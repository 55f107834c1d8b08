#include "support/DatiDiProva.h"
#include "support/GaraBlocchi.h"

#include "common/BloccoOccupato.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/frmAttesa.h"
#include "common/tqGestioneTabelle.h"
#include "support/RaccoltaProve.h"

#include <QHostInfo>
#include <QRegularExpression>
#include <QtTest>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tst_concorrenza {

using namespace tqGestioneTabelle;

namespace {

// Child: another user compacting, i.e. holding the busy lock for a while.
int tieniBlocco(const QString &fileBlocco, int millisecondi)
{
    QFile f(fileBlocco);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return 2;
    f.write(QStringLiteral("Flag\n%1\n%2\n").arg(QHostInfo::localHostName()).arg(qint64(::getpid())).toUtf8());
    f.close();
    std::printf("BLOCCATO\n");
    std::fflush(stdout);
    ::usleep(useconds_t(millisecondi) * 1000);
    // Still ours: nobody took it as stale meanwhile.
    return QFile::remove(fileBlocco) ? 0 : 3;
}

// Child: a user adding rows one at a time, checking that each ID read right
// after NuovoRecord is the one stored.
int aggiungiRighe(const QString &cartella, int quante, const QString &prefisso)
{
    if (!ApriDatabase(0, QStringLiteral("Prova"), QStringLiteral("dbProva"), cartella))
        return 2;
    if (!ApriTabella("dbProva", "SELECT * FROM Clienti WHERE ID = 0", {}, 2, 3, "TabClienti"))
        return 3;
    Recordset &rs = TabelleAperte("TabClienti");
    for (int i = 0; i < quante; ++i) {
        NuovoRecord("TabClienti");
        const QVariant id = rs["ID"].Value();
        const QString codice = prefisso + QString::number(i);
        rs["Codice"] = codice;
        AggiornaRecord("TabClienti");
        if (ConnessioniAperte("dbProva").Valore("SELECT Codice FROM Clienti WHERE ID = ?", {id}).toString() != codice)
            return 4;
    }
    return 0;
}

// Child: a user adding 1 to a value again and again by reading the row,
// assigning and writing it back; a row refused because the other user changed
// it meanwhile is read again and tried again. Prints the refusals.
int incrementa(const QString &cartella, int volte)
{
    if (!ApriDatabase(0, QStringLiteral("Prova"), QStringLiteral("dbProva"), cartella))
        return 2;
    if (!ApriTabella("dbProva", "SELECT ID, Numero FROM Clienti WHERE Codice = 'C'", {}, 2, 3, "TabContatore"))
        return 3;
    Recordset &rs = TabelleAperte("TabContatore");
    // Both users start together.
    std::printf("PRONTO\n");
    std::fflush(stdout);
    if (std::getchar() == EOF)
        return 4;
    int rifiutate = 0;
    for (int i = 0; i < volte; ++i) {
        for (;;) {
            rs.Requery();
            rs["Numero"] = rs["Numero"].Intero() + 1;
            // A moment between reading and writing, as a user's card has:
            // the other user reads and writes meanwhile.
            ::usleep(500);
            try {
                AggiornaRecord("TabContatore");
                break;
            } catch (const Errore &e) {
                if (e.Numero() != ErroriDati::RigaNonTrovata)
                    throw;
                rs.CancelUpdate();
                ++rifiutate;
            }
        }
    }
    std::printf("RIFIUTATE %d\n", rifiutate);
    return 0;
}

// Child: another user writing to the file and keeping its write lock for a while.
int scriviTenendo(const QString &file, int millisecondi)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(file).constData(), &db) != SQLITE_OK)
        return 2;
    sqlite3_busy_timeout(db, 10000); // the commit waits for the other user's reading
    if (sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO Ditte (ID) VALUES (1)", nullptr, nullptr, nullptr) != SQLITE_OK)
        return 3;
    std::printf("BLOCCATO\n");
    std::fflush(stdout);
    ::usleep(useconds_t(millisecondi) * 1000);
    const int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc == SQLITE_OK ? 0 : 4;
}

// Child: an opening that, at each line read, waits for the busy lock of the
// database and takes it, as the day's work does (taken over from a holder
// that is gone, or made anew).
int contendi(const QString &base, const QString &registro)
{
    // Each message of the wait takes a moment to show, as the wait window does.
    ImpostaOsservatoreAttesa([](const QString &) { ::usleep(2000); });
    return GaraBlocchi::Contendi(registro, [&base](const std::function<bool()> &tenuto) {
        BloccoOccupato::Presa blocco = AttendiBloccoArchivio(base, QStringLiteral("Prova"));
        if (!blocco.Tenuta())
            blocco = BloccoOccupato::Presa::Crea(base + QStringLiteral(".Flag"), QStringLiteral("Flag"));
        return !blocco.Tenuta() || tenuto();
    });
}

// Child: a start of the program that opens the database, the clock at adesso
// and 45 seconds further at each second of the wait told; with fermati, the
// program is closed at the first second told.
int apriConOrologio(const QString &cartella, const QString &adesso, bool fermati)
{
    QDateTime ora = QDateTime::fromString(adesso, Qt::ISODate);
    Orologio::Imposta([&ora] { return ora; });
    ImpostaOsservatoreAttesa([&](const QString &m) {
        std::printf("%s\n", qPrintable(m));
        std::fflush(stdout);
        if (!m.contains(QLatin1Char('(')))
            return;
        if (fermati)
            std::_Exit(0);
        ora = ora.addSecs(45);
    });
    if (!ApriDatabase(0, QStringLiteral("Prova"), QStringLiteral("dbProva"), cartella))
        return 2;
    std::printf("APERTO\n");
    return 0;
}

} // namespace

class TestConcorrenza : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void attesaDelBloccoDiUnAltroUtente();
    void bloccoAbbandonatoConteso();
    void bloccoTraDueAvvii_data();
    void bloccoTraDueAvvii();
    void dueUtentiAggiungonoRighe();
    void dueUtentiIncrementanoUnValore();
    void attesaDellArchivioInUso_data();
    void attesaDellArchivioInUso();
    void nuovoArchivioScrivibileDalGruppo();
};

void TestConcorrenza::cleanup()
{
    DatiDiProva::ChiudiTutto();
    ImpostaOsservatoreAttesa(nullptr);
    Connessione::ImpostaOsservatoreAttesa(nullptr);
}

void TestConcorrenza::attesaDelBloccoDiUnAltroUtente()
{
    QTemporaryDir dir;
    DatiDiProva::CreaDatabase(dir.filePath("CatalogoDitte.db"), {"CREATE TABLE Ditte (ID INTEGER PRIMARY KEY)"});
    const QString blocco = dir.filePath("CatalogoDitte.Flag");
    QProcess altro;
    altro.setProgram(QCoreApplication::applicationFilePath());
    altro.setArguments({"--blocca", blocco, "1500"});
    altro.start();
    QVERIFY(altro.waitForStarted());
    QVERIFY(altro.waitForReadyRead(10000));
    QVERIFY(altro.readAllStandardOutput().contains("BLOCCATO"));

    QStringList messaggi;
    ImpostaOsservatoreAttesa([&](const QString &m) { messaggi << m; });
    QVERIFY(ApriDatabase(0, "CatalogoDitte", "dbCatalogoDitte", dir.path() + "/"));
    // The wait ended when the other user removed the lock, not before.
    QVERIFY(!QFileInfo::exists(blocco));
    // The other process may already have been reaped by the wait's event loop.
    QVERIFY(altro.state() == QProcess::NotRunning || altro.waitForFinished(10000));
    QCOMPARE(altro.exitCode(), 0);
    QVERIFY(messaggi.size() >= 2);
    QCOMPARE(messaggi.first(), QStringLiteral("Attendere prego, Archivio CatalogoDitte bloccato da altro utente..."));
    static const QRegularExpression attesa(
        QStringLiteral("^Attendere prego \\((\\d+)s\\), Archivio CatalogoDitte bloccato da altro utente\\.\\.\\.$"));
    const auto m = attesa.match(messaggi.at(1));
    QVERIFY2(m.hasMatch(), qPrintable(messaggi.at(1)));
    QVERIFY(m.captured(1).toInt() <= 80);
    QCOMPARE(ConnessioniAperte("dbCatalogoDitte").Valore("SELECT count(*) FROM Ditte").toInt(), 0);
}

// Two openings find the same lock left by a process that has ended, round
// after round: one takes it over, the other waits for it; never both hold it.
void TestConcorrenza::bloccoAbbandonatoConteso()
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("Prova"));
    const QString blocco = base + QStringLiteral(".Flag");
    const QString registro = dir.filePath(QStringLiteral("registro.txt"));
    const QByteArray abbandonato = GaraBlocchi::BloccoAbbandonato(QStringLiteral("Flag"), "\n");
    GaraBlocchi::Corri({QStringLiteral("--contendi"), base, registro}, 2, 200, blocco, registro, [&] {
        QFile f(blocco);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::NewOnly));
        f.write(abbandonato);
    });
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral(".Prova*")}, QDir::Files | QDir::Hidden), QStringList());
}

void TestConcorrenza::bloccoTraDueAvvii_data()
{
    QTest::addColumn<int>("ora");          // seconds from now of the time the other PC's lock carries
    QTest::addColumn<QByteArray>("visto"); // the sighting found beside the lock ("-" none)
    QTest::newRow("orologio un'ora avanti") << 3600 << QByteArray("-");
    QTest::newRow("orologio dieci minuti indietro") << -600 << QByteArray("-");
    QTest::newRow("orologio due ore indietro") << -7200 << QByteArray("-");
    // What a writer killed between making and writing it leaves, and what an
    // earlier version wrote: replaced whole, never read as "seen now".
    QTest::newRow("avvistamento vuoto") << -600 << QByteArray();
    QTest::newRow("avvistamento di una riga") << 3600 << QByteArray("e3b0c44298fc1c149afbf4c8996fb924\n");
    QTest::newRow("avvistamento guasto") << -600 << QByteArray("\t\t\t\x01\x02");
}

// Another PC left its lock, its clock late or ahead: the program started and
// closed while it waits, then started again, counts from the first sighting
// (kept beside the lock), not from its own start nor from the lock's time.
void TestConcorrenza::bloccoTraDueAvvii()
{
    QFETCH(int, ora);
    QFETCH(QByteArray, visto);
    QTemporaryDir dir;
    DatiDiProva::CreaDatabase(dir.filePath("Prova.db"), {"CREATE TABLE T (ID INTEGER PRIMARY KEY)"});
    const QDateTime adesso(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC);
    const QString blocco = dir.filePath("Prova.Flag");
    QFile f(blocco);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("Flag\naltro-pc\n4242\n%1\nVelmorasti\n")
                .arg(adesso.addSecs(ora).toString(Qt::ISODate))
                .toUtf8());
    f.close();
    if (visto != "-") {
        QFile v(dir.filePath(".Prova.Flag.visto"));
        QVERIFY(v.open(QIODevice::WriteOnly));
        v.write(visto);
    }
    const auto avvio = [&](const QDateTime &quando, bool fermati) {
        QProcess p;
        p.setProgram(QCoreApplication::applicationFilePath());
        p.setArguments({QStringLiteral("--apri-con-orologio"), dir.path() + QLatin1Char('/'),
                        quando.toString(Qt::ISODate), fermati ? QStringLiteral("1") : QStringLiteral("0")});
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start();
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return QStringList{QStringLiteral("<non finito>")};
        QStringList righe = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return righe.mid(1); // after "Attendere prego, Archivio Prova bloccato..."
    };
    const auto attesa = [](int secondi) {
        return QStringLiteral("Attendere prego (%1s), Archivio Prova bloccato da altro utente...").arg(secondi);
    };
    QCOMPARE(avvio(adesso, true), QStringList{attesa(80)});
    // A minute later: 20 seconds are left, then the lock is taken over.
    QCOMPARE(avvio(adesso.addSecs(60), false), (QStringList{attesa(20), attesa(0), QStringLiteral("APERTO")}));
    QVERIFY(!QFileInfo::exists(blocco));
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral(".Prova*")}, QDir::Files | QDir::Hidden), QStringList());
}

void TestConcorrenza::dueUtentiAggiungonoRighe()
{
    QTemporaryDir dir;
    DatiDiProva::CreaDatabase(dir.filePath("Prova.db"), DatiDiProva::SchemaClienti());
    QProcess primo, secondo;
    for (auto *p : {&primo, &secondo}) {
        p->setProgram(QCoreApplication::applicationFilePath());
        p->setArguments({"--aggiungi", dir.path() + "/", "150", p == &primo ? "P" : "S"});
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    primo.start();
    secondo.start();
    QVERIFY(primo.waitForFinished(120000));
    QVERIFY(secondo.waitForFinished(120000));
    QCOMPARE(primo.exitCode(), 0);
    QCOMPARE(secondo.exitCode(), 0);
    const QString file = dir.filePath("Prova.db");
    QCOMPARE(DatiDiProva::Leggi(file, "SELECT count(*) FROM Clienti").toInt(), 300);
    QCOMPARE(DatiDiProva::Leggi(file, "SELECT count(DISTINCT ID) FROM Clienti").toInt(), 300);
}

void TestConcorrenza::dueUtentiIncrementanoUnValore()
{
    QTemporaryDir dir;
    DatiDiProva::CreaDatabase(dir.filePath("Prova.db"), DatiDiProva::SchemaClienti());
    DatiDiProva::CreaDatabase(dir.filePath("Prova.db"), {"INSERT INTO Clienti (Codice, Numero) VALUES ('C', 0)"});
    QProcess primo, secondo;
    for (auto *p : {&primo, &secondo}) {
        p->setProgram(QCoreApplication::applicationFilePath());
        p->setArguments({"--incrementa", dir.path() + "/", "500"});
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    for (auto *p : {&primo, &secondo}) {
        p->start();
        QVERIFY(p->waitForStarted());
        QVERIFY(p->waitForReadyRead(10000));
        QCOMPARE(p->readLine().trimmed(), QByteArray("PRONTO"));
    }
    for (auto *p : {&primo, &secondo}) {
        p->write("\n");
        QVERIFY(p->waitForBytesWritten(10000));
    }
    QVERIFY(primo.waitForFinished(120000));
    QVERIFY(secondo.waitForFinished(120000));
    QCOMPARE(primo.exitCode(), 0);
    QCOMPARE(secondo.exitCode(), 0);
    // Every increment is there: a row changed by the other user is refused,
    // never written over.
    QCOMPARE(DatiDiProva::Leggi(dir.filePath("Prova.db"), "SELECT Numero FROM Clienti WHERE Codice = 'C'").toInt(),
             1000);
    qInfo("rifiutate: %s / %s", primo.readAllStandardOutput().trimmed().constData(),
          secondo.readAllStandardOutput().trimmed().constData());
}

void TestConcorrenza::attesaDellArchivioInUso_data()
{
    QTest::addColumn<QString>("giaAperta"); // message of a wait window already open, if any
    QTest::newRow("nessuna finestra di attesa") << QString();
    QTest::newRow("finestra di attesa già aperta") << QStringLiteral("Apertura azienda in corso...");
}

void TestConcorrenza::attesaDellArchivioInUso()
{
    QFETCH(QString, giaAperta);
    if (!giaAperta.isEmpty())
        frmAttesa::Istanza()->Msg(giaAperta, true, 3);
    QTemporaryDir dir;
    const QString file = dir.filePath("CatalogoDitte.db");
    DatiDiProva::CreaDatabase(file, {"CREATE TABLE Ditte (ID INTEGER PRIMARY KEY)"});
    auto c = Connessione::Apri(file);
    QProcess altro;
    altro.setProgram(QCoreApplication::applicationFilePath());
    altro.setArguments({"--scrivi-tenendo", file, "2000"});
    altro.start();
    QVERIFY(altro.waitForStarted());
    QVERIFY(altro.waitForReadyRead(10000));
    QVERIFY(altro.readAllStandardOutput().contains("BLOCCATO"));

    struct Visto
    {
        QString messaggio;
        bool finestra;
        bool riusoRifiutato;
        bool timerScattato;
    };
    QList<Visto> visti;
    bool timerScattato = false;
    QTimer::singleShot(1, this, [&] { timerScattato = true; });
    Connessione::ImpostaOsservatoreAttesa([&](const QString &m) {
        // The connection that waits cannot be used meanwhile.
        bool rifiutato = false;
        try {
            c->Valore("SELECT count(*) FROM Ditte");
        } catch (const Errore &) {
            rifiutato = true;
        }
        visti.append({m, frmAttesa::Caricata() && frmAttesa::Istanza()->isVisible(), rifiutato, timerScattato});
    });
    // Waits for the other user's lock, then writes.
    c->Esegui("INSERT INTO Ditte (ID) VALUES (2)");
    QVERIFY(altro.state() == QProcess::NotRunning || altro.waitForFinished(10000));
    QCOMPARE(altro.exitCode(), 0);
    QCOMPARE(c->Valore("SELECT count(*) FROM Ditte").toInt(), 2);

    // The wait window was shown, then went when the statement got through.
    QCOMPARE(visti.size(), 2);
    QCOMPARE(visti.at(0).messaggio, QStringLiteral("Attendere prego, archivio in uso da parte di un altro utente..."));
    QVERIFY(visti.at(0).finestra);
    QVERIFY(visti.at(0).riusoRifiutato);
    QCOMPARE(visti.at(1).messaggio, QString());
    if (giaAperta.isEmpty()) {
        QVERIFY(!frmAttesa::Caricata());
    } else {
        // The window shown before the wait stays, with what it said.
        QVERIFY(frmAttesa::Caricata());
        QCOMPARE(frmAttesa::Istanza()->Messaggio(), giaAperta);
        QVERIFY(frmAttesa::Istanza()->ConProgresso());
        QCOMPARE(frmAttesa::Istanza()->Dimensione(), quint8(3));
        frmAttesa::Scarica();
    }
    // Timers were held back during the wait, and run after it.
    QVERIFY(!visti.at(1).timerScattato);
    QTRY_VERIFY(timerScattato);
}

// A database the program creates is written by every PC of the office's
// group and by nobody else, whatever mode SQLite would give a new file.
void TestConcorrenza::nuovoArchivioScrivibileDalGruppo()
{
    QTemporaryDir dir;
    const mode_t precedente = ::umask(007);
    const QString file = dir.filePath(QStringLiteral("Nuovo.db"));
    {
        auto c = Connessione::Apri(file, true);
        c->Esegui(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY)"));
    }
    ::umask(precedente);
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0660));

    // An existing file keeps the mode it has.
    QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    Connessione::Apri(file, true);
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
}

// The children make no application object; a refusal ends them with 5.
const RaccoltaProve::Figli Figli = {
    {.opzione = "--contendi",
     .valori = 2,
     .esegui = [](const QStringList &v) { return contendi(v[0], v[1]); },
     .applicazione = RaccoltaProve::ApplicazioneFiglio::Nessuna,
     .codiceEccezione = 5},
    {.opzione = "--apri-con-orologio",
     .valori = 3,
     .esegui = [](const QStringList &v) { return apriConOrologio(v[0], v[1], v[2] == QLatin1String("1")); },
     .applicazione = RaccoltaProve::ApplicazioneFiglio::Nessuna,
     .codiceEccezione = 5},
    {.opzione = "--blocca",
     .valori = 2,
     .esegui = [](const QStringList &v) { return tieniBlocco(v[0], v[1].toInt()); },
     .applicazione = RaccoltaProve::ApplicazioneFiglio::Nessuna,
     .codiceEccezione = 5},
    {.opzione = "--incrementa",
     .valori = 2,
     .esegui = [](const QStringList &v) { return incrementa(v[0], v[1].toInt()); },
     .applicazione = RaccoltaProve::ApplicazioneFiglio::Nessuna,
     .codiceEccezione = 5},
    {.opzione = "--scrivi-tenendo",
     .valori = 2,
     .esegui = [](const QStringList &v) { return scriviTenendo(v[0], v[1].toInt()); },
     .applicazione = RaccoltaProve::ApplicazioneFiglio::Nessuna,
     .codiceEccezione = 5},
    {.opzione = "--aggiungi",
     .valori = 3,
     .esegui = [](const QStringList &v) { return aggiungiRighe(v[0], v[1].toInt(), v[2]); },
     .applicazione = RaccoltaProve::ApplicazioneFiglio::Nessuna,
     .codiceEccezione = 5},
};
PROVA_MAIN_CON_FIGLI(TestConcorrenza, QApplication, Figli)

} // namespace tst_concorrenza

#include "tst_concorrenza.moc"
