/*
 * Runs ApriDatabase and the functions around it against real SQLite files in a temporary folder,
 * covering registration, version stamps, lock files, daily copies, repair, linked tables and the
 * Italian wording of failures. A test builds its files, installs hooks for the fix-ups, the wait
 * messages or the clock, opens, then checks the files left on disk, the messages and the open
 * connection. The registry of connections, the current database and those hooks are shared by the
 * whole process, so cleanup resets them after every row. Waits and days pass mostly on a scripted
 * clock that the wait observer moves forward.
 */
#include "support/ArchiviGuasti.h"
#include "support/DatiDiProva.h"
#include "support/MessaggiScriptati.h"

#include "common/BloccoOccupato.h"
#include "common/CauseErrori.h"
#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqVersioni.h"
#include "support/RaccoltaProve.h"

#include <QHostInfo>
#include <QtTest>

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace tst_connessioni {

using namespace tqGestioneTabelle;

namespace {

// Adds the delta to the revision alone, with no carry into the minor number: at program version
// 1.4.7 a delta of -1 gives "1.4.6".
QString versioneConRevisione(int delta)
{
    return QStringLiteral("%1.%2.%3")
        .arg(VELMORASTI_VERSIONE_MAJOR)
        .arg(VELMORASTI_VERSIONE_MINOR)
        .arg(VELMORASTI_VERSIONE_REVISION + delta);
}

// Gives the file a chosen age. It must run after the last write and close, since a later write
// would put the real time back.
void dataModifica(const QString &file, const QDateTime &quando)
{
    struct timeval t[2];
    // utimes takes the access time first and the modification time second. Both get the same whole
    // second, with the microseconds at zero.
    t[0].tv_sec = t[1].tv_sec = time_t(quando.toSecsSinceEpoch());
    t[0].tv_usec = t[1].tv_usec = 0;
    ::utimes(QFile::encodeName(file).constData(), t);
}

// A file that cannot be opened and an empty file both give an empty array, so a comparison says
// something about existence only when the expected content is not empty.
QByteArray leggiFile(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The inode tells a file rewritten in place, which keeps its number, from another file renamed
// onto the same path, which brings its own.
ino_t inode(const QString &file)
{
    struct stat st
    {
    };
    ::stat(QFile::encodeName(file).constData(), &st);
    return st.st_ino;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data is called
// once to fill the table of rows, then init, the test and cleanup run again for each row, so every
// row starts with an empty folder and no open connections.
class TestConnessioni : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void apriDueVolte();
    void databaseMancante();
    void fileNonDatabase();
    void versione_data();
    void versione();
    void aggiornamentoFallito();
    void timbroPiuNuovoScrittoNelFrattempo();
    void chiusura();
    void blocco_data();
    void blocco();
    void bloccoDiUnProcessoVivo();
    void bloccoDiUnAltroProgramma_data();
    void bloccoDiUnAltroProgramma();
    void bloccoCheNonEUnBlocco_data();
    void bloccoCheNonEUnBlocco();
    void attesaLimitata_data();
    void attesaLimitata();
    void compattazioneGiornaliera();
    void compattazioneNonRinomina();
    void archivioDanneggiato_data();
    void archivioDanneggiato();
    void copiaGiornalieraDiUnArchivioDanneggiato();
    void copiaGiornalieraNonTogliePrimaLaPrecedente();
    void copiaResidua_data();
    void copiaResidua();
    void copiaResiduaDiUnByte_data();
    void copiaResiduaDiUnByte();
    void collegaTabella();
    void causeInItaliano_data();
    void causeInItaliano();
    void aggiornamentoDiretto_data();
    void aggiornamentoDiretto();
    void causaPerCodice_data();
    void causaPerCodice();
    void ogniCodiceHaUnaCausa();
    void regolaRifiutataFuoriDallaConnessione_data();
    void regolaRifiutataFuoriDallaConnessione();

private:
    // Owned by the class from init to cleanup, and deleting it removes the folder from the disk.
    // It is null while a _data slot runs, because init comes after it, so rows cannot use paths in
    // the folder.
    QTemporaryDir *m_dir = nullptr;
    // Ends with a slash because callers append names straight to it, as in cartella() + "manca/".
    QString cartella() const { return m_dir->path() + QLatin1Char('/'); }
};

void TestConnessioni::init()
{
    m_dir = new QTemporaryDir();
    QVERIFY(m_dir->isValid());
    // Points the documents folder at the temporary one, so that an opening with PercorsoDocumenti
    // finds the files the test creates through m_dir.
    Percorso(PercorsoDocumenti, cartella());
}

// Runs after a failed check too, where the test returned early with its databases still open and
// its hooks still set.
void TestConnessioni::cleanup()
{
    // Connections go first, while their files and folder still exist.
    DatiDiProva::ChiudiTutto();
    // The three hooks often hold lambdas that capture local variables of the test by reference.
    // Those variables are gone by now, so a hook left in place would touch dead memory at the next
    // opening.
    ImpostaAggiornamentoDati(nullptr);
    ImpostaOsservatoreAttesa(nullptr);
    Orologio::Imposta(nullptr);
    delete m_dir;
    m_dir = nullptr;
}

void TestConnessioni::apriDueVolte()
{
    DatiDiProva::CreaDatabase(m_dir->filePath("Catalogo.db"), {"CREATE TABLE Documenti (ID INTEGER PRIMARY KEY)"});
    DatiDiProva::CreaDatabase(m_dir->filePath("Altro.db"), {});
    int aggiornamenti = 0;
    // Counts the runs of the fix-ups over all the openings, whatever the database.
    ImpostaAggiornamentoDati([&](const QString &, const QString &, const QString &) { ++aggiornamenti; });
    QVERIFY(ApriDatabase(PercorsoDocumenti, "Catalogo", "dbDocumenti"));
    // The address is kept because equal names would not prove it is the same object. Had the
    // second opening replaced the connection, references held by the first window would dangle.
    Connessione *prima = &ConnessioniAperte("dbDocumenti");
    QVERIFY(ApriDatabase(0, "Altro", "dbAltro", cartella()));
    QCOMPARE(DatabaseCorrente(), QStringLiteral("dbAltro"));
    // A second window opening the same name: one connection, made current, no steps again.
    QVERIFY(ApriDatabase(PercorsoDocumenti, "Catalogo", "DBDOCUMENTI"));
    QCOMPARE(&ConnessioniAperte("dbdocumenti"), prima);
    // The name keeps the spelling of the first opening, although the last one asked for
    // "DBDOCUMENTI". Look-up ignores case.
    QCOMPARE(DatabaseCorrente(), QStringLiteral("dbDocumenti"));
    // An empty name stands for the current connection.
    QCOMPARE(&ConnessioniAperte(""), prima);
    // One run for Catalogo and one for Altro. The third call found dbDocumenti already open and
    // added none.
    QCOMPARE(aggiornamenti, 2);
    QVERIFY(DatabaseAperto("DbDocumenti"));
    QCOMPARE(NomiConnessioniAperte().size(), 2);
    // An empty connection name is the file name.
    QVERIFY(ApriDatabase(PercorsoDocumenti, "Catalogo"));
    // The same file is now open under a second name as well. The connection name decides whether
    // an opening is a repeat, not the file.
    QVERIFY(DatabaseAperto("Catalogo"));
    // Foreign keys on, rollback journal.
    QCOMPARE(ConnessioniAperte("dbDocumenti").Valore("PRAGMA foreign_keys").toInt(), 1);
    QCOMPARE(ConnessioniAperte("dbDocumenti").Valore("PRAGMA journal_mode").toString(), QStringLiteral("delete"));
}

// A missing file is reported by the false result alone: no message box, no exception, and no
// change to what was open before.
void TestConnessioni::databaseMancante()
{
    MessaggiScriptati messaggi;
    DatiDiProva::CreaDatabase(m_dir->filePath("Presente.db"), {});
    // A first database is opened so that there is a current one to lose. The failed opening that
    // follows must leave it current.
    QVERIFY(ApriDatabase(0, "Presente", "dbPresente", cartella()));
    QVERIFY(!ApriDatabase(0, "Mancante", "dbMancante", cartella()));
    QCOMPARE(messaggi.conteggio(), 0);
    QVERIFY(!DatabaseAperto("dbMancante"));
    QCOMPARE(DatabaseCorrente(), QStringLiteral("dbPresente"));
    // A plain SQLite open with the create flag would leave an empty file here, which the next
    // opening would then find and judge.
    QVERIFY(!QFileInfo::exists(m_dir->filePath("Mancante.db")));
    // With create a new empty database is made.
    QVERIFY(ApriDatabase(0, "Nuovo", "dbNuovo", cartella(), true));
    QVERIFY(QFileInfo::exists(m_dir->filePath("Nuovo.db")));
    // A missing folder fails even with create.
    QVERIFY(!ApriDatabase(0, "Nuovo", "dbNo", cartella() + "manca/", true));
}

// The file is full of bytes that are not an SQLite header, so it is neither missing nor empty.
// Both openings must refuse it, and the create flag must not be taken as leave to start afresh
// over it.
void TestConnessioni::fileNonDatabase()
{
    QFile f(m_dir->filePath("Rotto.db"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    QVERIFY(!ApriDatabase(0, "Rotto", "dbRotto", cartella()));
    QVERIFY(!ApriDatabase(0, "Rotto", "dbRotto", cartella(), true)); // never replaced
    // Still 4096 bytes, so neither attempt truncated or rebuilt it.
    QCOMPARE(QFileInfo(m_dir->filePath("Rotto.db")).size(), 4096);
}

// The rows cover the states a stamp can be in. The fix-ups are expected in all of them, even when
// the stored version equals or passes the program's, and the final stamp is the higher of the two.
void TestConnessioni::versione_data()
{
    QTest::addColumn<QStringList>("preparazione");
    QTest::addColumn<QString>("memorizzata"); // what the fix-ups receive
    QTest::addColumn<QString>("finale");      // the stamp afterwards
    // There is no version table at all. The opening makes it with 0.0.0 before the fix-ups run, so
    // they start from the very beginning.
    QTest::newRow("database nuovo") << QStringList() << "0.0.0" << tqVersioni::VersioneProgramma();
    // The table is there without a row. The version is then taken as one revision below the
    // program's, not 0.0.0, so the old fix-ups are not run again on a database that has a history.
    QTest::newRow("tabella svuotata") << QStringList{"CREATE TABLE TQVersione (Versione TEXT(20))"}
                                      << versioneConRevisione(-1) << tqVersioni::VersioneProgramma();
    QTest::newRow("versione precedente") << QStringList{"CREATE TABLE TQVersione (Versione TEXT(20))",
                                                        "INSERT INTO TQVersione VALUES ('0.9.12')"}
                                         << "0.9.12" << tqVersioni::VersioneProgramma();
    // The database was already used by a later program. Writing this program's version over 99.3.0
    // would make that later program repeat its steps.
    QTest::newRow("programma piu nuovo") << QStringList{"CREATE TABLE TQVersione (Versione TEXT(20))",
                                                        "INSERT INTO TQVersione VALUES ('99.3.0')"}
                                         << "99.3.0"
                                         << "99.3.0";
    QTest::newRow("stessa versione")
        << QStringList{"CREATE TABLE TQVersione (Versione TEXT(20))",
                       QStringLiteral("INSERT INTO TQVersione VALUES ('%1')").arg(tqVersioni::VersioneProgramma())}
        << tqVersioni::VersioneProgramma() << tqVersioni::VersioneProgramma();
}

// Opens once with a fix-up hook that checks the state it is called in and notes its arguments,
// then compares the stamp before and after.
void TestConnessioni::versione()
{
    QFETCH(QStringList, preparazione);
    QFETCH(QString, memorizzata);
    QFETCH(QString, finale);
    const QString file = m_dir->filePath("Velmorasti.db");
    DatiDiProva::CreaDatabase(file, preparazione);
    QStringList chiamate;
    // A check that fails inside this lambda leaves the lambda only. The opening carries on, but
    // the test is still marked as failed.
    ImpostaAggiornamentoDati([&](const QString &nome, const QString &versione, const QString &percorso) {
        // Registered already when the fix-ups run; the stamp not yet raised.
        QVERIFY(DatabaseAperto(nome));
        // Read through the file path and not through the new connection, so the old stamp has to
        // be in the file already when the fix-ups start.
        QCOMPARE(DatiDiProva::Leggi(percorso, "SELECT Versione FROM TQVersione").toString(), versione);
        chiamate << nome + "|" + versione + "|" + percorso;
    });
    QVERIFY(ApriDatabase(0, "Velmorasti", "dbDolvenstra", cartella()));
    // The list must hold exactly one entry, so this also fails when the fix-ups run twice or not
    // at all. For the 0.9.12 row it is "dbDolvenstra|0.9.12|" and the path of the file.
    QCOMPARE(chiamate, QStringList{"dbDolvenstra|" + memorizzata + "|" + file});
    QCOMPARE(DatiDiProva::Leggi(file, "SELECT Versione FROM TQVersione").toString(), finale);
    // The stamp is changed in its row. A second row would make the version read by SELECT depend
    // on the row order.
    QCOMPARE(DatiDiProva::Leggi(file, "SELECT count(*) FROM TQVersione").toInt(), 1);
}

// An error thrown by a fix-up must pass through the opening unchanged, undo the registration, give
// the current place back to the earlier database and leave the stamp as it was.
void TestConnessioni::aggiornamentoFallito()
{
    const QString file = m_dir->filePath("Velmorasti.db");
    DatiDiProva::CreaDatabase(
        file, {"CREATE TABLE TQVersione (Versione TEXT(20))", "INSERT INTO TQVersione VALUES ('0.9.0')"});
    DatiDiProva::CreaDatabase(m_dir->filePath("Altro.db"), {});
    // Opened first so that there is a current database to return to. Without it the check on
    // DatabaseCorrente could not tell a restored name from an empty one.
    QVERIFY(ApriDatabase(0, "Altro", "dbAltro", cartella()));
    ImpostaAggiornamentoDati(
        [](const QString &, const QString &, const QString &) { throw Errore(3146, QStringLiteral("passo fallito")); });
    // Getting past the call without an exception is itself a failure, hence the QFAIL right after
    // it.
    try {
        (void)ApriDatabase(0, "Velmorasti", "dbDolvenstra", cartella());
        QFAIL("nessun errore");
    } catch (const Errore &e) {
        QCOMPARE(e.Descrizione(), QStringLiteral("passo fallito"));
    }
    // The connection is registered before the fix-ups run, so a failure has to take it out again.
    // Left in, a retry would count as a repeated opening and skip the steps.
    QVERIFY(!DatabaseAperto("dbDolvenstra"));
    QCOMPARE(DatabaseCorrente(), QStringLiteral("dbAltro"));
    QCOMPARE(DatiDiProva::Leggi(file, "SELECT Versione FROM TQVersione").toString(), QStringLiteral("0.9.0"));
    // Nothing lost: the next opening runs the fix-ups from the same version.
    QString ricevuta;
    // Replaces the failing hook with one that notes the version it gets. The stamp is raised only
    // after the fix-ups succeed, so the second attempt starts from 0.9.0 again.
    ImpostaAggiornamentoDati([&](const QString &, const QString &v, const QString &) { ricevuta = v; });
    QVERIFY(ApriDatabase(0, "Velmorasti", "dbDolvenstra", cartella()));
    QCOMPARE(ricevuta, QStringLiteral("0.9.0"));
    QCOMPARE(DatiDiProva::Leggi(file, "SELECT Versione FROM TQVersione").toString(), tqVersioni::VersioneProgramma());
}

void TestConnessioni::timbroPiuNuovoScrittoNelFrattempo()
{
    const QString file = m_dir->filePath("Velmorasti.db");
    DatiDiProva::CreaDatabase(
        file, {"CREATE TABLE TQVersione (Versione TEXT(20))", "INSERT INTO TQVersione VALUES ('0.9.0')"});
    // While this opening runs its fix-ups, a newer program of another user stamps the database.
    ImpostaAggiornamentoDati([](const QString &, const QString &, const QString &percorso) {
        Connessione::Apri(percorso)->Esegui("UPDATE TQVersione SET Versione = '9.0.0'");
    });
    QVERIFY(ApriDatabase(0, "Velmorasti", "dbDolvenstra", cartella()));
    // The opening read 0.9.0 before the fix-ups and 9.0.0 was written during them. Raising the
    // stamp must compare with what the file holds at that moment, because going by the value read
    // earlier would lower it.
    QCOMPARE(DatiDiProva::Leggi(file, "SELECT Versione FROM TQVersione").toString(), QStringLiteral("9.0.0"));
}

// Follows what is left after a close: the current name, the look-ups, an open recordset and the
// backup of a compacting close.
void TestConnessioni::chiusura()
{
    DatiDiProva::CreaDatabase(m_dir->filePath("A.db"), DatiDiProva::SchemaClienti());
    DatiDiProva::CreaDatabase(m_dir->filePath("B.db"), {});
    QVERIFY(ApriDatabase(0, "A", "dbA", cartella()));
    // dbB is opened last and so becomes current. The close of dbA below is therefore that of a
    // connection which is not current.
    QVERIFY(ApriDatabase(0, "B", "dbB", cartella()));
    ConnessioniAperte("dbA").Esegui("INSERT INTO Clienti (Codice) VALUES ('X')");
    QVERIFY(ApriTabella("dbA", "SELECT * FROM Clienti", {}, 3, 4, "rs"));
    // Closing a connection other than the current one still empties DatabaseCorrente.
    ChiudiDatabase("dbA");
    QCOMPARE(DatabaseCorrente(), QString());
    QVERIFY(!DatabaseAperto("dbA"));
    // With no current connection the empty name has nothing to stand for, and it throws although
    // dbB is still open. dbB stays reachable by its own name, as the last step shows.
    QVERIFY_THROWS_EXCEPTION(Errore, ConnessioniAperte(""));
    QVERIFY_THROWS_EXCEPTION(Errore, IniziaTransazione(""));
    QVERIFY_THROWS_EXCEPTION(Errore, ChiudiDatabase("dbA"));
    // A recordset of a closed connection keeps its rows but cannot write.
    Recordset &rs = TabelleAperte("rs");
    QCOMPARE(rs["Codice"].Testo(), QStringLiteral("X"));
    // The assignment only changes the row held by the recordset. The closed connection is met at
    // Update, which is where the error must come from.
    rs["Codice"] = "Y";
    try {
        rs.Update();
        QFAIL("scritto");
    } catch (const Errore &e) {
        QCOMPARE(e.Numero(), ErroriDati::OggettoChiuso);
    }
    // Close with compaction keeps "<file>.db.bak".
    ChiudiDatabase("dbB", true);
    // The name is "B.db.bak", with the full file name in front. The daily copy uses "B.bak"
    // instead, so the two do not overwrite each other.
    QVERIFY(QFileInfo::exists(m_dir->filePath("B.db.bak")));
    QVERIFY(QFileInfo::exists(m_dir->filePath("B.db")));
}

// Each row describes a lock file left beside the database and the countdown expected before the
// opening takes it over.
void TestConnessioni::blocco_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("processoFinito");
    QTest::addColumn<int>("eta"); // seconds since the lock was written (negative: still to come)
    QTest::addColumn<QString>(
        "ora"); // how the lock carries its time: "" not at all (its file's date), "iso", "secondi"
    // The count starts at 80 and the test moves the clock 45 seconds at each numbered message: 80,
    // then 80 - 45 = 35, then 35 - 45 = -10, which is shown as 0. After that the lock is taken
    // over.
    QTest::addColumn<QList<int>>("attese"); // the seconds left shown, in order, until the lock goes
    // Another computer's lock counts from when this PC first saw it, whatever
    // time it carries (its clock may be late or ahead) or its file's date says.
    QTest::newRow("altro computer, file di 200 secondi fa")
        << "altro-pc" << false << 200 << "" << QList<int>{80, 35, 0};
    QTest::newRow("altro computer, file recente") << "altro-pc" << false << 10 << "" << QList<int>{80, 35, 0};
    // A negative age puts the date an hour ahead. Counting from it would keep the user waiting
    // 3600 + 80 seconds.
    QTest::newRow("altro computer, data futura") << "altro-pc" << false << -3600 << "" << QList<int>{80, 35, 0};
    QTest::newRow("altro computer, ora nel blocco futura")
        << "altro-pc" << false << -3600 << "iso" << QList<int>{80, 35, 0};
    QTest::newRow("altro computer, ora nel blocco 200 secondi indietro")
        << "altro-pc" << false << 200 << "iso" << QList<int>{80, 35, 0};
    QTest::newRow("altro computer, orologio dieci minuti indietro")
        << "altro-pc" << false << 600 << "iso" << QList<int>{80, 35, 0};
    QTest::newRow("altro computer, orologio due ore indietro")
        << "altro-pc" << false << 7200 << "iso" << QList<int>{80, 35, 0};
    QTest::newRow("altro computer, ora nel blocco in secondi, 200 secondi indietro")
        << "altro-pc" << false << 200 << "secondi" << QList<int>{80, 35, 0};
    QTest::newRow("altro computer, ora nel blocco, recente")
        << "altro-pc" << false << 10 << "iso" << QList<int>{80, 35, 0};
    // A process of this host that has ended left it: stale at once.
    QTest::newRow("questo computer, processo finito, vecchio") << "" << true << 81 << "" << QList<int>{80};
    // Ten seconds is far below the limit, yet one message is enough: the ended process decides
    // here, not the age of the lock.
    QTest::newRow("questo computer, processo finito, recente") << "" << true << 10 << "" << QList<int>{80};
    QTest::newRow("questo computer, processo finito, ora nel blocco") << "" << true << 10 << "iso" << QList<int>{80};
}

// Writes a lock by hand, sets its dates, scripts the clock and compares the whole list of messages
// shown while ApriDatabase waits.
void TestConnessioni::blocco()
{
    QFETCH(QString, host);
    QFETCH(bool, processoFinito);
    QFETCH(int, eta);
    QFETCH(QString, ora);
    QFETCH(QList<int>, attese);
    DatiDiProva::CreaDatabase(m_dir->filePath("CatalogoDitte.db"), {});
    // Process 1 is running on any Unix system. A lock of another computer that was checked against
    // the processes of this one would therefore look held by somebody.
    qint64 pid = 1;
    if (processoFinito) {
        // Gives the number of a process that has really ended. Waiting for its end also collects
        // it, so it does not linger in the process table as a zombie.
        QProcess p;
        p.start("true", {});
        QVERIFY(p.waitForStarted());
        // Read while the process is known, because QProcess gives 0 once it has finished.
        pid = p.processId();
        QVERIFY(p.waitForFinished());
    }
    const QDateTime scritto = QDateTime::currentDateTime().addSecs(-eta);
    const QString blocco = m_dir->filePath("CatalogoDitte.Flag");
    QFile f(blocco);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The shortest form of a lock is three lines: the word Flag, the host and the process number.
    // An empty host in the row means this computer.
    f.write(QStringLiteral("Flag\n%1\n%2\n").arg(host.isEmpty() ? QHostInfo::localHostName() : host).arg(pid).toUtf8());
    // The optional fourth line is the time of writing, either as UTC in ISO form or as seconds
    // since the epoch. With neither, the lock has no time of its own.
    if (ora == QLatin1String("iso"))
        f.write((scritto.toUTC().toString(Qt::ISODate) + QLatin1Char('\n')).toUtf8());
    else if (ora == QLatin1String("secondi"))
        f.write(QByteArray::number(scritto.toSecsSinceEpoch()) + '\n');
    f.close();
    // A lock that carries its time has a file date that says the opposite, so
    // that only the time it carries can give the result.
    const QDateTime dataFile =
        eta > LimiteAttesaBlocco ? QDateTime::currentDateTime() : QDateTime::currentDateTime().addSecs(-200);
    // For a row of 200 seconds with a time inside, the file is dated now; for one of 10 seconds it
    // is dated 200 seconds ago. Without a time inside, the file date is the age itself. This comes
    // after the close, which could still write and change the date.
    dataModifica(blocco, ora.isEmpty() ? scritto : dataFile);
    QDateTime adesso = QDateTime::currentDateTime();
    // The program's clock stands still at adesso and moves only when the observer moves it, so the
    // countdown does not depend on the speed of the machine.
    Orologio::Imposta([&] { return adesso; });
    QStringList messaggi;
    // The first message has no seconds in it and leaves the clock alone. Each later one has a
    // bracket and adds 45 seconds.
    ImpostaOsservatoreAttesa([&](const QString &m) {
        messaggi << m;
        // The clock moves on while the user waits.
        if (m.contains(QLatin1Char('(')))
            adesso = adesso.addSecs(45);
    });
    QVERIFY(ApriDatabase(0, "CatalogoDitte", "dbCatalogoDitte", cartella()));
    // The lock that was taken over is given back at the end of the opening, so the next one does
    // not have to wait.
    QVERIFY(!QFileInfo::exists(blocco));
    // Guards the checks below: first() needs an entry, and a list with the opening message alone
    // would mean that no countdown was shown.
    QVERIFY(messaggi.size() >= 2);
    QCOMPARE(messaggi.first(), QStringLiteral("Attendere prego, Archivio CatalogoDitte bloccato da altro utente..."));
    QStringList attesi;
    for (int restano : std::as_const(attese))
        attesi
            << QStringLiteral("Attendere prego (%1s), Archivio CatalogoDitte bloccato da altro utente...").arg(restano);
    // Compares the full sequence, so a message too many fails as well as one missing.
    QCOMPARE(messaggi.mid(1), attesi);
}

// The counterpart of the ended process: while the owner lives on this computer, an old date does
// not make the lock stale. The clock is the real one here.
void TestConnessioni::bloccoDiUnProcessoVivo()
{
    DatiDiProva::CreaDatabase(m_dir->filePath("CatalogoDitte.db"), {});
    const QString blocco = m_dir->filePath("CatalogoDitte.Flag");
    QFile f(blocco);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The owner is the test program itself, which is certainly running. This lock carries no
    // identity line, so the process number is all there is to go by.
    f.write(QStringLiteral("Flag\n%1\n%2\n").arg(QHostInfo::localHostName()).arg(qint64(::getpid())).toUtf8());
    f.close();
    dataModifica(blocco, QDateTime::currentDateTime().addSecs(-3600)); // old, but its owner is alive
    bool rimosso = false;
    // The timer fires only if the opening lets the event loop run while it waits. The captured
    // variables are still alive at that point, because the opening cannot return before the lock
    // is gone.
    QTimer::singleShot(300, [&] { rimosso = QFile::remove(blocco); });
    QStringList messaggi;
    ImpostaOsservatoreAttesa([&](const QString &m) { messaggi << m; });
    QVERIFY(ApriDatabase(0, "CatalogoDitte", "dbCatalogoDitte", cartella()));
    QVERIFY(rimosso); // the owner removed it: the wait went on until then
    // The lock goes after about 300 milliseconds, before the count has had time to leave 80.
    QCOMPARE(messaggi.last(),
             QStringLiteral("Attendere prego (80s), Archivio CatalogoDitte bloccato da altro utente..."));
}

// A process number can be used again, so a lock may also carry the identity of its writer. The
// rows change one part of that identity at a time.
void TestConnessioni::bloccoDiUnAltroProgramma_data()
{
    QTest::addColumn<QString>("identita"); // what the lock says of the process that wrote it
    QTest::addColumn<bool>("tenuto");      // the opening waits until the lock is removed
    QTest::newRow("scritto prima di un riavvio") << "altro avvio" << false;
    QTest::newRow("scritto da un processo di cui il numero è tornato") << "altro inizio" << false;
    QTest::newRow("scritto dal processo che vive") << "la sua" << true;
}

// A lock of this PC names a live process: the one that wrote it holds it;
// another program that has its number now (the PC restarted, or the numbers
// came round again) holds nothing, and the opening takes the lock over.
void TestConnessioni::bloccoDiUnAltroProgramma()
{
    QFETCH(QString, identita);
    QFETCH(bool, tenuto);
    DatiDiProva::CreaDatabase(m_dir->filePath("CatalogoDitte.db"), {});
    // A real process that lives through the test. It has the very number written in the lock, so
    // the number alone would say the lock is held in all three rows.
    QProcess vivo;
    vivo.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    QVERIFY(vivo.waitForStarted());
    // The identity is two parts with a space between. The test splits them so that it can replace
    // one and keep the other.
    const QString sua = BloccoOccupato::IdentitaProcesso(vivo.processId());
    QVERIFY(!sua.isEmpty());
    const QString avvio = sua.section(QLatin1Char(' '), 0, 0);
    const qint64 inizio = sua.section(QLatin1Char(' '), 1).toLongLong();
    // The start stays true and the boot part does not match: the same number and start under
    // another boot is another process.
    if (identita == QLatin1String("altro avvio"))
        identita = QStringLiteral("00000000-0000-0000-0000-000000000000 %1").arg(inizio);
    else if (identita == QLatin1String("altro inizio"))
        identita = QStringLiteral("%1 %2").arg(avvio).arg(inizio + 1);
    else
        identita = sua;
    const QString blocco = m_dir->filePath("CatalogoDitte.Flag");
    QFile f(blocco);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The long form of the lock: Flag, host, process number, UTC time, program name and identity,
    // one to a line. The time is an hour old in every row, so age cannot explain why one is held
    // and the others are not.
    f.write(QStringLiteral("Flag\n%1\n%2\n%3\nVelmorasti\n%4\n")
                .arg(QHostInfo::localHostName())
                .arg(vivo.processId())
                .arg(QDateTime::currentDateTimeUtc().addSecs(-3600).toString(Qt::ISODate), identita)
                .toUtf8());
    f.close();
    // Its holder gives it back after a while (when the opening waits for it).
    bool rimosso = false;
    // A timer object, not a static single shot: when the lock is taken over at once the test ends
    // before the 500 milliseconds, and the timer dies with the function instead of firing on
    // variables that are gone.
    QTimer titolare;
    titolare.setSingleShot(true);
    QObject::connect(&titolare, &QTimer::timeout, [&] { rimosso = QFile::remove(blocco); });
    titolare.start(500);
    QStringList messaggi;
    ImpostaOsservatoreAttesa([&](const QString &m) { messaggi << m; });
    QVERIFY(ApriDatabase(0, "CatalogoDitte", "dbCatalogoDitte", cartella()));
    // In the row that is held, the owner's timer must have removed the lock before the opening
    // went on. In the other rows the opening has to be done before that timer fires.
    QCOMPARE(rimosso, tenuto);
    QVERIFY(!QFileInfo::exists(blocco));
    QCOMPARE(messaggi.last(),
             QStringLiteral("Attendere prego (80s), Archivio CatalogoDitte bloccato da altro utente..."));
    // Hidden helper files beginning with the database name must not pile up in the shared folder,
    // whichever way the lock went.
    QCOMPARE(QDir(cartella()).entryList({QStringLiteral(".CatalogoDitte*")}, QDir::Files | QDir::Hidden),
             QStringList());
    // Ends the sleeping process now, so that it does not run on for its 30 seconds, and waits to
    // collect it.
    vivo.kill();
    vivo.waitForFinished();
}

void TestConnessioni::bloccoCheNonEUnBlocco_data()
{
    QTest::addColumn<bool>("unaCartella"); // a folder bears the lock's name, else a file too large for a lock
    QTest::addColumn<bool>("resta");
    QTest::newRow("una cartella") << true << true;
    QTest::newRow("un file troppo grande") << false << false;
}

// What bears the lock's name and cannot be read as a lock is stale by its
// last change: once past the limit the opening goes on, removing it when it
// can (never a folder).
void TestConnessioni::bloccoCheNonEUnBlocco()
{
    // With a folder in the lock's place the opening succeeds and the folder stays. With an
    // oversized file it succeeds and the file is removed.
    QFETCH(bool, unaCartella);
    QFETCH(bool, resta);
    DatiDiProva::CreaDatabase(m_dir->filePath("CatalogoDitte.db"), {});
    const QString blocco = m_dir->filePath("CatalogoDitte.Flag");
    if (unaCartella) {
        QVERIFY(QDir().mkdir(blocco));
    } else {
        QFile f(blocco);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 131072 bytes of line ends: it can be read, but it is far longer than the few lines of a
        // lock.
        f.write(QByteArray(128 * 1024, '\n'));
    }
    // Set after the content is written. 200 seconds is past the limit, so what lies there is
    // already old when the opening first meets it.
    dataModifica(blocco, QDateTime::currentDateTime().addSecs(-200));
    QDateTime adesso = QDateTime::currentDateTime();
    Orologio::Imposta([&] { return adesso; });
    QStringList messaggi;
    // Here the clock moves at the first message too, and the test looks only at the last message,
    // where the count has reached 0.
    ImpostaOsservatoreAttesa([&](const QString &m) {
        messaggi << m;
        adesso = adesso.addSecs(45);
    });
    QVERIFY(ApriDatabase(0, "CatalogoDitte", "dbCatalogoDitte", cartella()));
    QCOMPARE(messaggi.last(),
             QStringLiteral("Attendere prego (0s), Archivio CatalogoDitte bloccato da altro utente..."));
    QCOMPARE(QFileInfo::exists(blocco), resta);
    // What stays keeps this PC's sighting of it.
    QCOMPARE(QDir(cartella()).entryList({QStringLiteral(".CatalogoDitte*")}, QDir::AllEntries | QDir::Hidden),
             resta ? QStringList{QStringLiteral(".CatalogoDitte.Flag.visto")} : QStringList());
}

// The rows pair a holder with the state of the day copy it may be writing, and say whether the
// lock changes hands at the end of the wait.
void TestConnessioni::attesaLimitata_data()
{
    QTest::addColumn<QString>(
        "titolare");                    // "vivo" a live process of this PC, "altro-pc" another PC's (10 minutes late)
    QTest::addColumn<QString>("copia"); // its day copy "Velmorasti.db_.tmp": "" none, "in scrittura", "ferma"
    QTest::addColumn<bool>("preso");    // the opening took the lock over
    QTest::newRow("processo vivo di questo PC") << "vivo"
                                                << "" << false;
    // A process number of another computer cannot be checked from here. A day copy that keeps
    // growing is the sign that its holder is at work.
    QTest::newRow("altro PC, copia giornaliera in scrittura") << "altro-pc"
                                                              << "in scrittura" << false;
    QTest::newRow("altro PC, copia giornaliera ferma") << "altro-pc"
                                                       << "ferma" << true;
}

// The opening waits at most 80 seconds from the start of its wait (elapsed
// time). A holder that lives keeps its lock, and its day copy: a process of
// this PC, or another PC whose day copy grows meanwhile; the opening then
// goes on without the lock. Another PC's lock whose day copy stood still is
// taken over, and the copy it left goes.
void TestConnessioni::attesaLimitata()
{
    QFETCH(QString, titolare);
    QFETCH(QString, copia);
    QFETCH(bool, preso);
    const QString file = m_dir->filePath("Velmorasti.db");
    DatiDiProva::CreaDatabase(file, {"CREATE TABLE T (ID INTEGER PRIMARY KEY)"});
    const QString blocco = m_dir->filePath("Velmorasti.Flag");
    // The name of a copy still being written: "Velmorasti.db_.tmp". Finished copies lose the
    // ".tmp".
    const QString inScrittura = file + QStringLiteral("_.tmp");
    QDateTime adesso = QDateTime::currentDateTime();
    {
        QFile f(blocco);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The live holder is the test program, and its lock is made by BloccoOccupato itself, so
        // it has the form the program writes. The other lock is written by hand with a time ten
        // minutes behind.
        if (titolare == QLatin1String("vivo"))
            f.write(BloccoOccupato::Contenuto(QStringLiteral("Flag")));
        else
            f.write(QStringLiteral("Flag\naltro-pc\n4242\n%1\nVelmorasti\n")
                        .arg(adesso.addSecs(-600).toUTC().toString(Qt::ISODate))
                        .toUtf8());
    }
    // Kept so that a lock left to its holder can be compared byte for byte. An opening that goes
    // on without the lock must not rewrite it.
    const QByteArray contenuto = leggiFile(blocco);
    if (!copia.isEmpty())
        ArchiviGuasti::Scrivi(inScrittura, QByteArray(4096, 'c'));
    Orologio::Imposta([&] { return adesso; });
    QStringList messaggi;
    ImpostaOsservatoreAttesa([&](const QString &m) {
        messaggi << m;
        // The clock moves at the first message as well, yet the list checked below starts at 80:
        // the count begins after that message, not before it.
        adesso = adesso.addSecs(45);
        // The other PC writes its day copy on.
        if (copia == QLatin1String("in scrittura")) {
            // The copy grows by 4096 bytes at each message. With the four messages of a full wait
            // it goes from 4096 to 20480 bytes, so it is larger at every look.
            QFile f(inScrittura);
            QVERIFY(f.open(QIODevice::Append));
            f.write(QByteArray(4096, 'c'));
        }
    });
    QVERIFY(ApriDatabase(0, "Velmorasti", "dbDolvenstra", cartella()));
    QStringList attesi;
    for (int restano : {80, 35, 0})
        attesi << QStringLiteral("Attendere prego (%1s), Archivio Velmorasti bloccato da altro utente...").arg(restano);
    QCOMPARE(messaggi.mid(1), attesi);
    // Taken over and given back, or left to its holder as it was.
    QCOMPARE(QFileInfo::exists(blocco), !preso);
    if (!preso)
        QCOMPARE(leggiFile(blocco), contenuto);
    // A copy whose writer has been given up goes with the lock. One that belongs to a living
    // holder must stay, because removing it would spoil that holder's work.
    QCOMPARE(QFileInfo::exists(inScrittura), !copia.isEmpty() && !preso);
    // The database is usable in all the rows, including those where the opening went on without
    // the lock.
    QCOMPARE(ConnessioniAperte("dbDolvenstra").Valore("SELECT count(*) FROM T").toInt(), 0);
}

// Opens the same database over two scripted days and reads from the number of rows in the backup
// whether a new daily copy was made: the table gains a row between openings, and a fresh copy
// would show it.
void TestConnessioni::compattazioneGiornaliera()
{
    const QString file = m_dir->filePath("CatalogoDitte.db");
    const QString backup = m_dir->filePath("CatalogoDitte.bak");
    DatiDiProva::CreaDatabase(file, {"CREATE TABLE Ditte (ID INTEGER PRIMARY KEY, Nome TEXT(20))",
                                     "INSERT INTO Ditte (Nome) VALUES ('uno')"});
    // A compaction copy cut short by an interrupted run is removed.
    DatiDiProva::CreaDatabase(file + "_", {"CREATE TABLE Residuo (x)", "CREATE TABLE Altro (y)"});
    // Cut to 1024 bytes the leftover keeps the start of a database but not the whole of it. It
    // must be dropped and not taken for a finished copy.
    ArchiviGuasti::Tronca(file + "_", 1024);
    const ino_t prima = inode(file);
    QDateTime adesso(QDate(2026, 3, 10), QTime(9, 0));
    Orologio::Imposta([&] { return adesso; });

    // The last argument asks for the daily compaction. The fourth is left empty because
    // PercorsoDocumenti already gives the folder.
    QVERIFY(ApriDatabase(PercorsoDocumenti, "CatalogoDitte", "dbCatalogoDitte", QString(), false, false, true));
    QVERIFY(QFileInfo::exists(backup));
    QVERIFY(!QFileInfo::exists(file + "_"));
    QVERIFY(!QFileInfo::exists(m_dir->filePath("CatalogoDitte.Flag")));
    QCOMPARE(inode(file), prima); // compacted in place, never renamed
    // One row: the backup holds the database as it was when opened. The row 'due' is added after
    // this.
    QCOMPARE(DatiDiProva::Leggi(backup, "SELECT count(*) FROM Ditte").toInt(), 1);
    // The office's group's, as every database the program makes.
    QCOMPARE(QFile::permissions(backup), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                             QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::WriteGroup);
    ConnessioniAperte("dbCatalogoDitte").Esegui("INSERT INTO Ditte (Nome) VALUES ('due')");
    ChiudiDatabase("dbCatalogoDitte");

    // Same day, file changed today: no second compaction.
    adesso = adesso.addSecs(3600);
    // The insert stamped the file with the real date. It is set back to the scripted day, since
    // the decision compares the file's date with that day.
    dataModifica(file, adesso);
    QVERIFY(ApriDatabase(PercorsoDocumenti, "CatalogoDitte", "dbCatalogoDitte", QString(), false, false, true));
    // Still one row while the file has two, so the backup of the morning was not written again.
    QCOMPARE(DatiDiProva::Leggi(backup, "SELECT count(*) FROM Ditte").toInt(), 1);
    ChiudiDatabase("dbCatalogoDitte");

    // Next day, the file changed since: the backup becomes the file as it was.
    adesso = QDateTime(QDate(2026, 3, 11), QTime(8, 0));
    dataModifica(file, adesso);
    QVERIFY(ApriDatabase(PercorsoDocumenti, "CatalogoDitte", "dbCatalogoDitte", QString(), false, false, true));
    // Two rows now: the second day's copy has replaced the first and includes 'due'.
    QCOMPARE(DatiDiProva::Leggi(backup, "SELECT count(*) FROM Ditte").toInt(), 2);
    QCOMPARE(ConnessioniAperte("").Valore("SELECT count(*) FROM Ditte").toInt(), 2);
    // The backup carries the scripted day and not the real one. A date from the system clock would
    // upset the comparison at the next opening.
    QCOMPARE(QFileInfo(backup).lastModified().date(), QDate(2026, 3, 11));
    QCOMPARE(inode(file), prima);
    // Without daily compaction nothing is copied.
    ChiudiDatabase("dbCatalogoDitte");
    // Removed first, so that its absence after the opening proves that no copy was made.
    QFile::remove(backup);
    QVERIFY(ApriDatabase(PercorsoDocumenti, "CatalogoDitte", "dbCatalogoDitte"));
    QVERIFY(!QFileInfo::exists(backup));
}

void TestConnessioni::compattazioneNonRinomina()
{
    const QString file = m_dir->filePath("Velmorasti.db");
    // The stamp already equals the program's version, so the opening has no version to raise. The
    // other user's read lock would stand in the way of that write.
    DatiDiProva::CreaDatabase(
        file, {"CREATE TABLE Ditte (ID INTEGER PRIMARY KEY, Nome TEXT(20))", "INSERT INTO Ditte (Nome) VALUES ('uno')",
               "CREATE TABLE TQVersione (Versione TEXT(20))",
               QStringLiteral("INSERT INTO TQVersione VALUES ('%1')").arg(tqVersioni::VersioneProgramma())});
    // Another user has the database open and is reading it.
    auto altro = Connessione::Apri(file);
    // BEGIN alone takes no lock in SQLite. The SELECT that follows takes the shared one, and the
    // transaction holds it until COMMIT.
    altro->Esegui("BEGIN");
    QCOMPARE(altro->Valore("SELECT count(*) FROM Ditte").toInt(), 1);
    const ino_t prima = inode(file);
    QVERIFY(ApriDatabase(0, "Velmorasti", "dbDolvenstra", cartella(), false, false, true));
    // The daily copy only needs to read the database, so it is made even with a reader inside.
    QVERIFY(QFileInfo::exists(m_dir->filePath("Velmorasti.bak")));
    // Had a compacted file been renamed onto the path, the other user would go on writing into the
    // old one, now without a name, and that work would vanish when it is closed.
    QCOMPARE(inode(file), prima);
    // The other user's work lands in the file everyone uses.
    altro->Esegui("INSERT INTO Ditte (Nome) VALUES ('due')");
    altro->Esegui("COMMIT");
    altro->Chiudi();
    // Two rows seen through the new connection: 'uno' and the one the other user wrote after the
    // opening.
    QCOMPARE(ConnessioniAperte("dbDolvenstra").Valore("SELECT count(*) FROM Ditte").toInt(), 2);
}

// Crosses what is left of the file with the presence of a daily copy, the user's answer and the
// create flag. An answer of 0 means that no question is expected, because there is no copy to
// offer.
void TestConnessioni::archivioDanneggiato_data()
{
    QTest::addColumn<QByteArray>("contenuto"); // what is left of the database file
    QTest::addColumn<bool>("conCopia");        // a good daily copy beside it
    QTest::addColumn<int>("risposta");         // the user's answer to the offer of the copy
    QTest::addColumn<bool>("crea");
    // Text repeated 200 times, longer than a database page, so the file is refused for its content
    // and not for being short.
    const QByteArray spazzatura = QByteArray("Questo non è un archivio.\n").repeated(200);
    QTest::newRow("vuoto, senza copia") << QByteArray() << false << 0 << false;
    // The create flag makes a database where there is none. A file that exists but is empty counts
    // as damaged, and building into it would hide the loss.
    QTest::newRow("vuoto, senza copia, con crea") << QByteArray() << false << 0 << true;
    QTest::newRow("vuoto, copia rifiutata") << QByteArray() << true << int(tqSistema::vbNo) << false;
    QTest::newRow("vuoto, copia ripristinata") << QByteArray() << true << int(tqSistema::vbYes) << false;
    QTest::newRow("vuoto, copia ripristinata, con crea") << QByteArray() << true << int(tqSistema::vbYes) << true;
    // One byte left: SQLite reads it as an empty database, which no database of the program is.
    QTest::newRow("un byte, senza copia") << QByteArray("S") << false << 0 << false;
    QTest::newRow("un byte, senza copia, con crea") << QByteArray("S") << false << 0 << true;
    QTest::newRow("un byte, copia rifiutata") << QByteArray("S") << true << int(tqSistema::vbNo) << false;
    QTest::newRow("un byte, copia ripristinata") << QByteArray("S") << true << int(tqSistema::vbYes) << false;
    QTest::newRow("illeggibile, copia rifiutata") << spazzatura << true << int(tqSistema::vbNo) << false;
    QTest::newRow("illeggibile, copia ripristinata") << spazzatura << true << int(tqSistema::vbYes) << false;
}

// Only a Yes to the offer opens the database. In every other row the opening fails and the damaged
// file must be found again byte for byte.
void TestConnessioni::archivioDanneggiato()
{
    QFETCH(QByteArray, contenuto);
    QFETCH(bool, conCopia);
    QFETCH(int, risposta);
    QFETCH(bool, crea);
    const QString file = m_dir->filePath("Velmorasti.db");
    const QString copia = m_dir->filePath("Velmorasti.bak");
    const QString errato = m_dir->filePath("Velmorasti.err");
    if (conCopia)
        DatiDiProva::CreaDatabase(copia, {"CREATE TABLE Ditte (ID INTEGER PRIMARY KEY, Nome TEXT(20))",
                                          "INSERT INTO Ditte (Nome) VALUES ('ieri')"});
    // Empty when the row has no copy. The comparison further down then checks that none has
    // appeared.
    const QByteArray copiaPrima = ArchiviGuasti::Contenuto(copia);
    ArchiviGuasti::Scrivi(file, contenuto);
    MessaggiScriptati messaggi;
    // Scripted only when a question is due. The count of messages below fails if one is asked in a
    // row without a copy.
    if (risposta)
        messaggi.rispondi({quint8(risposta)});

    const bool aperto = ApriDatabase(0, "Velmorasti", "dbDolvenstra", cartella(), crea);

    QCOMPARE(aperto, risposta == tqSistema::vbYes);
    // Restoring copies the daily copy and does not move it, so it is still there if the restored
    // database is damaged too.
    QCOMPARE(ArchiviGuasti::Contenuto(copia), copiaPrima);
    if (conCopia) {
        QCOMPARE(messaggi.conteggio(), 1);
        QVERIFY2(messaggi.ultima().testo.startsWith(QStringLiteral("Impossibile aprire il file ") + file +
                                                    QStringLiteral("\nl'archivio è vuoto o danneggiato!")),
                 qPrintable(messaggi.ultima().testo));
        QVERIFY(messaggi.ultima().testo.contains(copia));
        // The second button is the default, which is No in a Yes/No box: pressing Enter without
        // reading does not replace the file.
        QCOMPARE(messaggi.ultima().stile, tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2);
    } else {
        QCOMPARE(messaggi.conteggio(), 0);
    }
    if (aperto) {
        // The copy took the file's place; the damaged file is kept.
        QCOMPARE(ConnessioniAperte("dbDolvenstra").Valore("SELECT Nome FROM Ditte").toString(), QStringLiteral("ieri"));
        QVERIFY(QFileInfo::exists(errato));
        // Setting the damaged file aside as ".err" keeps whatever could still be recovered from
        // it.
        QCOMPARE(ArchiviGuasti::Contenuto(errato), contenuto);
    } else {
        // Left as it was: nothing built into it, nothing set aside.
        QVERIFY(!DatabaseAperto("dbDolvenstra"));
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(ArchiviGuasti::Contenuto(file), contenuto);
        QVERIFY(!QFileInfo::exists(errato));
    }
    // The restored copy is built under this name before it takes its place, and no row may leave
    // it behind.
    QVERIFY(!QFileInfo::exists(file + ".ripristino"));
}

// The damage is found only by the check made for the daily copy. Copying first and checking later
// would replace the last good copy with a bad one.
void TestConnessioni::copiaGiornalieraDiUnArchivioDanneggiato()
{
    const QString file = m_dir->filePath("Velmorasti.db");
    const QString copia = m_dir->filePath("Velmorasti.bak");
    const QStringList tabella = {"CREATE TABLE Ditte (ID INTEGER PRIMARY KEY, Nome TEXT(20))",
                                 "CREATE INDEX DitteNome ON Ditte (Nome)", "INSERT INTO Ditte (Nome) VALUES ('ieri')"};
    DatiDiProva::CreaDatabase(copia, tabella);
    DatiDiProva::CreaDatabase(file, QStringList(tabella) << "INSERT INTO Ditte (Nome) VALUES ('oggi')");
    // A page of the index is damaged: the file opens, quick_check fails.
    ArchiviGuasti::GuastaPagina(file, "DitteNome");
    const QDateTime adesso(QDate(2026, 3, 11), QTime(9, 0));
    Orologio::Imposta([&] { return adesso; });
    // The copy is from yesterday and the file from today, so a new daily copy is due and the
    // opening has a reason to check the file.
    ArchiviGuasti::DataModifica(copia, adesso.addDays(-1));
    ArchiviGuasti::DataModifica(file, adesso);
    const QByteArray copiaPrima = ArchiviGuasti::Contenuto(copia);
    const QByteArray filePrima = ArchiviGuasti::Contenuto(file);

    MessaggiScriptati messaggi;
    // The refusal leaves everything in place, which lets the second half of the test repeat the
    // opening from the same state.
    messaggi.rispondi({tqSistema::vbNo});
    QVERIFY(!ApriDatabase(0, "Velmorasti", "dbDolvenstra", cartella(), false, false, true));
    // Yesterday's copy is still there, whole; the file as it was.
    QCOMPARE(ArchiviGuasti::Contenuto(copia), copiaPrima);
    QCOMPARE(ArchiviGuasti::Contenuto(file), filePrima);
    QVERIFY(!QFileInfo::exists(file + "_"));
    QVERIFY(!QFileInfo::exists(m_dir->filePath("Velmorasti.Flag")));
    QCOMPARE(messaggi.conteggio(), 1);
    QVERIFY(messaggi.ultima().testo.startsWith(QStringLiteral("Impossibile aprire il file ") + file));

    // Asked again, the user takes the copy back.
    messaggi.rispondi({tqSistema::vbYes});
    QVERIFY(ApriDatabase(0, "Velmorasti", "dbDolvenstra", cartella(), false, false, true));
    // Only 'ieri' is there. The row 'oggi' was added after the copy and is now found only in the
    // damaged file set aside.
    QCOMPARE(ConnessioniAperte("dbDolvenstra").Valore("SELECT group_concat(Nome) FROM Ditte").toString(),
             QStringLiteral("ieri"));
    QCOMPARE(ArchiviGuasti::Contenuto(m_dir->filePath("Velmorasti.err")), filePrima);
    QCOMPARE(DatiDiProva::Leggi(copia, "SELECT group_concat(Nome) FROM Ditte").toString(), QStringLiteral("ieri"));
}

// Takes the new copy away before it gets its final name and checks that yesterday's is still
// there. Removing the old one first would leave a moment with no copy at all.
void TestConnessioni::copiaGiornalieraNonTogliePrimaLaPrecedente()
{
    const QString file = m_dir->filePath("Velmorasti.db");
    const QString copia = m_dir->filePath("Velmorasti.bak");
    const QStringList tabella = {"CREATE TABLE Ditte (ID INTEGER PRIMARY KEY, Nome TEXT(20))",
                                 "INSERT INTO Ditte (Nome) VALUES ('ieri')"};
    DatiDiProva::CreaDatabase(copia, tabella);
    DatiDiProva::CreaDatabase(file, QStringList(tabella) << "INSERT INTO Ditte (Nome) VALUES ('oggi')");
    const QDateTime adesso(QDate(2026, 3, 11), QTime(9, 0));
    Orologio::Imposta([&] { return adesso; });
    ArchiviGuasti::DataModifica(copia, adesso.addDays(-1));
    ArchiviGuasti::DataModifica(file, adesso);
    // The new copy never takes its place (as when the program ends between
    // the steps): the previous one must still be there.
    QTimer togli;
    // An interval of 0 fires at each turn of the event loop, so the finished copy is removed as
    // soon as the opening lets events run between writing and renaming it.
    togli.setInterval(0);
    connect(&togli, &QTimer::timeout, [&] {
        if (QFileInfo::exists(file + "_"))
            QFile::remove(file + "_");
    });
    togli.start();
    // Losing the daily copy must not stop the user: the opening still succeeds.
    QVERIFY(ApriDatabase(0, "Velmorasti", "dbDolvenstra", cartella(), false, false, true));
    togli.stop();
    QVERIFY(QFileInfo::exists(copia));
    // A new copy would read "ieri,oggi". The single name shows that the previous one was never
    // touched.
    QCOMPARE(DatiDiProva::Leggi(copia, "SELECT group_concat(Nome) FROM Ditte").toString(), QStringLiteral("ieri"));
}

// An interrupted run can leave "Velmorasti.db_", a finished copy not yet renamed, or
// "Velmorasti.db_.tmp", one still being written. The rows say which of them may become the daily
// copy.
void TestConnessioni::copiaResidua_data()
{
    QTest::addColumn<QString>("residuo");   // the leftover beside the file
    QTest::addColumn<bool>("intero");       // a whole database, or one cut short
    QTest::addColumn<bool>("conCopia");     // a daily copy is there
    QTest::addColumn<QString>("copiaDopo"); // what the daily copy holds afterwards ("" none)
    // With no daily copy the finished leftover is worth keeping, so it is adopted as one. In the
    // next row a copy already exists and the leftover is simply removed.
    QTest::newRow("copia finita, nessuna copia giornaliera") << "_" << true << false << "residuo";
    QTest::newRow("copia finita, copia giornaliera presente") << "_" << true << true << "ieri";
    QTest::newRow("copia tagliata, nessuna copia giornaliera") << "_" << false << false << "";
    // The content is whole, but the name says that writing had not ended, so it is dropped without
    // being trusted.
    QTest::newRow("copia ancora in scrittura") << "_.tmp" << true << false << "";
}

void TestConnessioni::copiaResidua()
{
    QFETCH(QString, residuo);
    QFETCH(bool, intero);
    QFETCH(bool, conCopia);
    QFETCH(QString, copiaDopo);
    const QString file = m_dir->filePath("Velmorasti.db");
    const QString copia = m_dir->filePath("Velmorasti.bak");
    // Each database holds one name, 'oggi' in the file, 'ieri' in the copy and 'residuo' in the
    // leftover, so a single read tells which one ended up where.
    auto ditte = [](const char *nome) {
        return QStringList{"CREATE TABLE Ditte (ID INTEGER PRIMARY KEY, Nome TEXT(20))",
                           QStringLiteral("INSERT INTO Ditte (Nome) VALUES ('%1')").arg(QLatin1String(nome))};
    };
    DatiDiProva::CreaDatabase(file, ditte("oggi"));
    if (conCopia)
        DatiDiProva::CreaDatabase(copia, ditte("ieri"));
    DatiDiProva::CreaDatabase(file + residuo, QStringList(ditte("residuo")) << "CREATE TABLE Altro (x)");
    if (!intero)
        ArchiviGuasti::Tronca(file + residuo, 1024);

    // No daily compaction is asked for here: leftovers are dealt with at any opening.
    QVERIFY(ApriDatabase(0, "Velmorasti", "dbDolvenstra", cartella()));
    QVERIFY(!QFileInfo::exists(file + residuo));
    QCOMPARE(QFileInfo::exists(copia), !copiaDopo.isEmpty());
    if (!copiaDopo.isEmpty())
        QCOMPARE(DatiDiProva::Leggi(copia, "SELECT Nome FROM Ditte").toString(), copiaDopo);
    // Whatever happens to the leftover, its rows must not find their way into the database itself.
    QCOMPARE(ConnessioniAperte("dbDolvenstra").Valore("SELECT Nome FROM Ditte").toString(), QStringLiteral("oggi"));
}

void TestConnessioni::copiaResiduaDiUnByte_data()
{
    QTest::addColumn<bool>("compattazione");
    QTest::newRow("apertura semplice") << false;
    QTest::newRow("apertura con la copia giornaliera") << true;
}

// A compaction copy "T.db_" cut to one byte (SQLite reads it as an empty
// database) is no daily copy: it goes; the daily copy, when due, is the
// database as it is.
void TestConnessioni::copiaResiduaDiUnByte()
{
    QFETCH(bool, compattazione);
    const QString file = m_dir->filePath("T.db");
    const QString copia = m_dir->filePath("T.bak");
    DatiDiProva::CreaDatabase(file, {"CREATE TABLE Ditte (ID INTEGER PRIMARY KEY, Nome TEXT(20))",
                                     "INSERT INTO Ditte (Nome) VALUES ('oggi')"});
    // Not an empty file but a single byte, so a test on the size being zero would let it through
    // as a finished copy.
    ArchiviGuasti::Scrivi(file + "_", QByteArray("S"));

    QVERIFY(ApriDatabase(0, "T", "dbT", cartella(), false, false, compattazione));
    QVERIFY(!QFileInfo::exists(file + "_"));
    // A simple opening leaves no daily copy at all. With compaction there is one, and it must come
    // from T.db and not from the leftover.
    QCOMPARE(QFileInfo::exists(copia), compattazione);
    if (compattazione)
        QCOMPARE(DatiDiProva::Leggi(copia, "SELECT Nome FROM Ditte").toString(), QStringLiteral("oggi"));
    QCOMPARE(ConnessioniAperte("dbT").Valore("SELECT Nome FROM Ditte").toString(), QStringLiteral("oggi"));
}

// Links a table of another file under a local name and checks reading, writing back, refusals,
// persistence and removal.
void TestConnessioni::collegaTabella()
{
    const QString origine = m_dir->filePath("Vecchio.db");
    const QString destinazione = m_dir->filePath("Velmorasti.db");
    DatiDiProva::CreaDatabase(origine, {"CREATE TABLE TIRVO02 (ID INTEGER PRIMARY KEY, Nome TEXT(20))",
                                        "INSERT INTO TIRVO02 (Nome) VALUES ('a'), ('b')"});
    DatiDiProva::CreaDatabase(destinazione, {"CREATE TABLE Rubrica (ID INTEGER PRIMARY KEY)"});
    QVERIFY(ApriDatabase(0, "Velmorasti", "dbDolvenstra", cartella()));
    // With no fourth argument the local name is the name in the source file. The database is
    // already open, and the link can be used at once through that connection.
    CollegaTabella(destinazione, origine, "TIRVO02");
    QVERIFY(ApriTabella("dbDolvenstra", "SELECT * FROM TIRVO02 ORDER BY ID", {}, 3, 4, "rsT"));
    Recordset &rs = TabelleAperte("rsT");
    QCOMPARE(rs.RecordCount(), 2);
    rs["Nome"] = "a2"; // written back into the source file
    rs.Update();
    // Read directly from the source file: the update of row 1 went through the link and was not
    // kept in a local copy.
    QCOMPARE(DatiDiProva::Leggi(origine, "SELECT Nome FROM TIRVO02 WHERE ID=1").toString(), QStringLiteral("a2"));
    ChiudiTabella("rsT");
    // A taken name is refused.
    QVERIFY_THROWS_EXCEPTION(Errore, CollegaTabella(destinazione, origine, "TIRVO02"));
    // "Rubrica" is a real local table. A link under its name would hide it or be hidden by it.
    QVERIFY_THROWS_EXCEPTION(Errore, CollegaTabella(destinazione, origine, "TIRVO02", "Rubrica"));
    QVERIFY_THROWS_EXCEPTION(Errore, CollegaTabella(destinazione, origine, "Manca", "Locale"));
    QVERIFY_THROWS_EXCEPTION(Errore, CollegaTabella(destinazione, m_dir->filePath("Manca.db"), "T", "L2"));
    // The failed link must not create its missing source, which would later pass for an empty
    // database.
    QVERIFY(!QFileInfo::exists(m_dir->filePath("Manca.db")));
    // The link is kept: a later opening reads it under its local name.
    ChiudiDatabase("dbDolvenstra");
    // Made while the database is closed: the function works on the file and needs no open
    // connection. The same source table now has two local names.
    CollegaTabella(destinazione, origine, "TIRVO02", "Importati");
    QVERIFY(ApriDatabase(0, "Velmorasti", "dbDolvenstra", cartella()));
    QCOMPARE(ConnessioniAperte("dbDolvenstra").Valore("SELECT count(*) FROM Importati").toInt(), 2);
    QCOMPARE(ConnessioniAperte("dbDolvenstra").Valore("SELECT count(*) FROM TIRVO02").toInt(), 2);
    ScollegaTabella(destinazione, "TIRVO02");
    // Unlinking goes by the local name, so the other link to the same source table stays.
    QVERIFY(!ConnessioniAperte("dbDolvenstra").EsisteTabella("TIRVO02"));
    QVERIFY(ConnessioniAperte("dbDolvenstra").EsisteTabella("Importati"));
}

// Every failure of the database says its cause in Italian, whatever SQLite
// said: each row provokes the cause for real on a file of its own.
void TestConnessioni::causeInItaliano_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("atteso");
    const QString inUso =
        QStringLiteral("Errore del database: archivio in uso da un altro utente: riprovare tra qualche istante");
    QTest::newRow("un altro utente sta scrivendo") << "altroUtente" << inUso;
    QTest::newRow("tabella letta mentre si elimina") << "tabellaBloccata" << inUso;
    QTest::newRow("disco pieno") << "pieno"
                                 << "Errore del database: disco pieno: liberare spazio e riprovare";
    QTest::newRow("sola lettura")
        << "solaLettura"
        << "Errore del database: archivio in sola lettura: verificare i permessi del file e della sua cartella";
    QTest::newRow("pagina danneggiata")
        << "danneggiato"
        << "Errore del database: il file dell'archivio è danneggiato: ripristinare l'ultima copia di sicurezza";
    QTest::newRow("tabella di un'altra versione") << "tabellaMancante"
                                                  << "Errore del database: tabella inesistente: Ordini";
    // A refusal by the table's rules is a full sentence of its own, without the "Errore del
    // database:" in front that the technical causes have.
    QTest::newRow("regola della tabella") << "regola"
                                          << "Un valore immesso non è consentito dalle regole della tabella "
                                             "(ImportoPositivo).";
    // The path is not known when the rows are made, because each row gets its own folder later, so
    // the test puts it in place of @FILE@.
    QTest::newRow("file che non è un archivio")
        << "nonArchivio"
        << "Impossibile aprire il database '@FILE@': il file non è un archivio del programma o è danneggiato";
}

// Every case ends in the same catch. If nothing is thrown the description stays empty and the
// final comparison fails.
void TestConnessioni::causeInItaliano()
{
    QFETCH(QString, caso);
    QFETCH(QString, atteso);
    const QString file = m_dir->filePath(QStringLiteral("Cause.db"));
    DatiDiProva::CreaDatabase(file, {"CREATE TABLE Clienti (ID INTEGER PRIMARY KEY, Importo INTEGER "
                                     "CONSTRAINT ImportoPositivo CHECK (Importo >= 0))",
                                     "INSERT INTO Clienti (ID, Importo) VALUES (1, 10)"});
    atteso.replace(QStringLiteral("@FILE@"), file);
    // A connection through plain SQLite, standing for another PC. Closing a null handle does
    // nothing, so the guard can stay in place for the cases that never open it.
    sqlite3 *altro = nullptr;
    const auto chiudiAltro = qScopeGuard([&altro] { sqlite3_close(altro); });
    QString descrizione;
    try {
        if (caso == QLatin1String("nonArchivio")) {
            // The database just created is overwritten, and the opening on the next line throws.
            // The common opening further down is not reached.
            ArchiviGuasti::Scrivi(file, QByteArray(4096, 'x'));
            Connessione::Apri(file);
        }
        // Damaged before the connection is opened, so no sound page can be left in its cache.
        if (caso == QLatin1String("danneggiato"))
            ArchiviGuasti::GuastaPagina(file, QStringLiteral("Clienti"));
        auto c = Connessione::Apri(file);
        if (caso == QLatin1String("altroUtente")) {
            // This user is reading when another PC takes the write lock: the
            // write that follows cannot wait for it.
            QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &altro), SQLITE_OK);
            c->Esegui(QStringLiteral("BEGIN"));
            QCOMPARE(c->Valore(QStringLiteral("SELECT count(*) FROM Clienti")).toInt(), 1);
            // The reader's shared lock does not stop this one, which reserves the right to write.
            // The insert after it wants the same right and gets SQLITE_BUSY.
            QCOMPARE(sqlite3_exec(altro, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
            c->Esegui(QStringLiteral("INSERT INTO Clienti (ID, Importo) VALUES (2, 5)"));
        } else if (caso == QLatin1String("tabellaBloccata")) {
            // The statement is left in the middle of its rows, so DROP TABLE on the same
            // connection is refused with SQLITE_LOCKED. The user reads the same phrase as for a
            // busy file.
            sqlite3_stmt *lettura = c->Prepara(QStringLiteral("SELECT ID FROM Clienti"));
            QCOMPARE(c->Passo(lettura), SQLITE_ROW);
            c->Esegui(QStringLiteral("DROP TABLE Clienti"));
        } else if (caso == QLatin1String("pieno")) {
            // The limit is set to the pages already in use, so the 5000 rows run out of room and
            // give SQLITE_FULL without filling a disk.
            const int pagine = c->Valore(QStringLiteral("PRAGMA page_count")).toInt();
            c->Esegui(QStringLiteral("PRAGMA max_page_count = %1").arg(pagine));
            c->Esegui(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 5000) "
                                     "INSERT INTO Clienti (Importo) SELECT x FROM n"));
        } else if (caso == QLatin1String("solaLettura")) {
            // Gives the read-only error without changing file permissions, which would not hold
            // back a test run as root.
            c->Esegui(QStringLiteral("PRAGMA query_only = 1"));
            c->Esegui(QStringLiteral("UPDATE Clienti SET Importo = 3"));
        } else if (caso == QLatin1String("danneggiato")) {
            // The sum has to read the rows on the damaged page. The opening before it may well
            // succeed.
            c->Valore(QStringLiteral("SELECT sum(Importo) FROM Clienti"));
        } else if (caso == QLatin1String("tabellaMancante")) {
            c->Valore(QStringLiteral("SELECT count(*) FROM Ordini"));
        } else if (caso == QLatin1String("regola")) {
            c->Esegui(QStringLiteral("UPDATE Clienti SET Importo = -1"));
        }
    } catch (const Errore &e) {
        descrizione = e.Descrizione();
    }
    QCOMPARE(descrizione, atteso);
}

// A fix-up of the opening that reaches SQLite by itself, or fails in a way
// of its own: the opening says the cause in Italian, never what the library
// said. Each row provokes the cause for real.
void TestConnessioni::aggiornamentoDiretto_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("causa");
    QTest::newRow("un altro utente sta scrivendo")
        << "altroUtente"
        << "archivio in uso da un altro utente: riprovare tra qualche istante";
    QTest::newRow("archivio letto danneggiato")
        << "danneggiato"
        << "il file dell'archivio è danneggiato: ripristinare l'ultima copia di sicurezza";
    QTest::newRow("tabella di un'altra versione") << "tabellaMancante"
                                                  << "tabella inesistente: Ordini";
    QTest::newRow("eccezione di una libreria") << "libreria"
                                               << "errore imprevisto del programma";
}

// The fix-up talks to SQLite on its own and lets a foreign exception escape. The opening must turn
// it into an Errore with the file name and the cause, and leave nothing registered.
void TestConnessioni::aggiornamentoDiretto()
{
    QFETCH(QString, caso);
    QFETCH(QString, causa);
    const QString file = m_dir->filePath("Velmorasti.db");
    const QString letto = m_dir->filePath("Precedente.db");
    DatiDiProva::CreaDatabase(file, {"CREATE TABLE TQVersione (Versione TEXT(20))",
                                     "INSERT INTO TQVersione VALUES ('0.9.0')", "CREATE TABLE Clienti (ID INTEGER)"});
    // A second file that the fix-up reads from. In the damaged case this is the bad one, while the
    // message still names the database being opened.
    DatiDiProva::CreaDatabase(letto, {"CREATE TABLE Clienti (ID INTEGER PRIMARY KEY, Nome TEXT)",
                                      "INSERT INTO Clienti (Nome) VALUES ('Rossi')"});
    if (caso == QLatin1String("danneggiato"))
        ArchiviGuasti::GuastaPagina(letto, QStringLiteral("Clienti"));
    // Another PC holds the write lock of the file being opened.
    sqlite3 *altro = nullptr;
    const auto chiudiAltro = qScopeGuard([&altro] { sqlite3_close(altro); });
    if (caso == QLatin1String("altroUtente")) {
        QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &altro), SQLITE_OK);
        // Taken before the opening, which can still read the file up to the fix-ups. Only a second
        // request to write is refused.
        QCOMPARE(sqlite3_exec(altro, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    QString inglese;
    // The text of the library is noted on the way out, and "throw;" passes on the same exception
    // with its type, which a new one would lose.
    ImpostaAggiornamentoDati([&](const QString &, const QString &, const QString &percorso) {
        try {
            if (caso == QLatin1String("altroUtente")) {
                SQLite::Database db(percorso.toStdString(), SQLite::OPEN_READWRITE);
                db.exec("BEGIN IMMEDIATE");
            } else if (caso == QLatin1String("danneggiato")) {
                SQLite::Database db(letto.toStdString(), SQLite::OPEN_READONLY);
                db.execAndGet("SELECT count(Nome) FROM Clienti");
            } else if (caso == QLatin1String("tabellaMancante")) {
                SQLite::Database db(percorso.toStdString(), SQLite::OPEN_READONLY);
                db.execAndGet("SELECT count(*) FROM Ordini");
            } else {
                // An exception that has nothing to do with SQLite. It has no cause to translate
                // and gets the generic phrase.
                throw std::runtime_error("unexpected end of stream");
            }
        } catch (const std::exception &e) {
            inglese = QString::fromUtf8(e.what());
            throw;
        }
    });
    QString descrizione;
    try {
        (void)ApriDatabase(0, "Velmorasti", "dbDolvenstra", cartella());
    } catch (const Errore &e) {
        descrizione = e.Descrizione();
    }
    QCOMPARE(descrizione, QStringLiteral("Impossibile aprire il database '%1': %2").arg(file, causa));
    // Shows that the fix-up did run and fail with a text, so there is something to look for in the
    // next check.
    QVERIFY(!inglese.isEmpty());
    QVERIFY2(!descrizione.contains(inglese), qPrintable(inglese));
    QVERIFY(!DatabaseAperto("dbDolvenstra"));
}

// The cause of each code a user meets, whoever caught the failure: the
// extended codes fall back on their primary code's phrase unless the remedy
// differs; a refusal of the table's rules says what the data layer says of
// it, as a phrase.
void TestConnessioni::causaPerCodice_data()
{
    QTest::addColumn<int>("codice");
    QTest::addColumn<QString>("testoSqlite");
    QTest::addColumn<QString>("causa");
    const QString inUso = QStringLiteral("archivio in uso da un altro utente: riprovare tra qualche istante");
    const QString danneggiato =
        QStringLiteral("il file dell'archivio è danneggiato: ripristinare l'ultima copia di sicurezza");
    const QString disco = QStringLiteral("errore di lettura o scrittura sul disco dell'archivio");
    const QString bloccato =
        QStringLiteral("impossibile bloccare il file dell'archivio: verificare che la cartella condivisa lo consenta");
    const QString duplicati = QStringLiteral("le modifiche richieste alla tabella non sono state apportate perché "
                                             "creerebbero valori duplicati nell'indice, nella chiave primaria o nella "
                                             "relazione");
    const QString regola = QStringLiteral("un valore immesso non è consentito dalle regole della tabella");
    QTest::newRow("occupato") << SQLITE_BUSY << "database is locked" << inUso;
    // An extended code keeps its primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and
    // 517 & 255 = 5, which is SQLITE_BUSY. The phrase is the same even with no text from SQLite.
    QTest::newRow("occupato, istantanea") << SQLITE_BUSY_SNAPSHOT << "" << inUso;
    QTest::newRow("occupato, ripristino") << SQLITE_BUSY_RECOVERY << "" << inUso;
    QTest::newRow("bloccato") << SQLITE_LOCKED << "database table is locked" << inUso;
    QTest::newRow("bloccato, cache condivisa") << SQLITE_LOCKED_SHAREDCACHE << "" << inUso;
    QTest::newRow("disco pieno") << SQLITE_FULL << "database or disk is full"
                                 << "disco pieno: liberare spazio e riprovare";
    QTest::newRow("sola lettura") << SQLITE_READONLY << "attempt to write a readonly database"
                                  << "archivio in sola lettura: verificare i permessi del file e della sua cartella";
    QTest::newRow("sola lettura, da ripristinare")
        << SQLITE_READONLY_ROLLBACK << ""
        << "archivio in sola lettura: verificare i permessi del file e della sua cartella";
    // An exception to the fallback: the permissions to look at are those of the folder, not of the
    // file.
    QTest::newRow("sola lettura, cartella")
        << SQLITE_READONLY_DIRECTORY << ""
        << "la cartella dell'archivio è in sola lettura: verificare i suoi permessi";
    QTest::newRow("non apribile")
        << SQLITE_CANTOPEN << "unable to open database file"
        << "impossibile aprire il file dell'archivio: verificare che esista e che la cartella sia accessibile";
    QTest::newRow("non apribile, cartella") << SQLITE_CANTOPEN_ISDIR << ""
                                            << "il percorso dell'archivio indica una cartella, non un file";
    QTest::newRow("non apribile, collegamento")
        << SQLITE_CANTOPEN_SYMLINK << ""
        << "il file dell'archivio è un collegamento simbolico, che non viene seguito";
    QTest::newRow("danneggiato") << SQLITE_CORRUPT << "database disk image is malformed" << danneggiato;
    QTest::newRow("danneggiato, indice") << SQLITE_CORRUPT_INDEX << "" << danneggiato;
    QTest::newRow("non un archivio") << SQLITE_NOTADB << "file is not a database"
                                     << "il file non è un archivio del programma o è danneggiato";
    QTest::newRow("scrittura") << SQLITE_IOERR_WRITE << "disk I/O error" << disco;
    QTest::newRow("lettura breve") << SQLITE_IOERR_SHORT_READ << "" << disco;
    QTest::newRow("scrittura sul disco") << SQLITE_IOERR_FSYNC << "" << disco;
    QTest::newRow("giornale non eliminato") << SQLITE_IOERR_DELETE << "" << disco;
    // Failures to lock are I/O errors too, but the remedy is in the shared folder and not in the
    // disk, so they have their own phrase.
    QTest::newRow("blocco del file") << SQLITE_IOERR_LOCK << "" << bloccato;
    QTest::newRow("blocco in lettura") << SQLITE_IOERR_RDLOCK << "" << bloccato;
    QTest::newRow("memoria dell'I/O") << SQLITE_IOERR_NOMEM << ""
                                      << "memoria insufficiente";
    QTest::newRow("file troppo grande") << SQLITE_NOLFS << ""
                                        << "file dell'archivio troppo grande per il sistema";
    QTest::newRow("valori duplicati") << SQLITE_CONSTRAINT_UNIQUE << "UNIQUE constraint failed: Clienti.Codice"
                                      << duplicati;
    QTest::newRow("chiave primaria") << SQLITE_CONSTRAINT_PRIMARYKEY << "" << duplicati;
    // The column is taken from SQLite's text after the colon and put into the Italian sentence.
    QTest::newRow("campo Null") << SQLITE_CONSTRAINT_NOTNULL << "NOT NULL constraint failed: Clienti.Nome"
                                << "il campo 'Clienti.Nome' non può contenere un valore Null";
    QTest::newRow("record correlato")
        << SQLITE_CONSTRAINT_FOREIGNKEY << "FOREIGN KEY constraint failed"
        << "impossibile aggiungere o modificare il record. È necessario un record correlato";
    QTest::newRow("regola con nome") << SQLITE_CONSTRAINT_CHECK << "CHECK constraint failed: ImportoPositivo"
                                     << regola + QStringLiteral(" (ImportoPositivo)");
    // Without a text there is no rule name to show, and the brackets go with it.
    QTest::newRow("regola senza nome") << SQLITE_CONSTRAINT_CHECK << "" << regola;
    // What a trigger says is already written for the user, so it passes through whole, with its
    // capital and full stop.
    QTest::newRow("trigger del programma") << SQLITE_CONSTRAINT_TRIGGER << "Fattura già inviata allo SdI."
                                           << "Fattura già inviata allo SdI.";
    QTest::newRow("trigger senza testo") << SQLITE_CONSTRAINT_TRIGGER << "" << regola;
    QTest::newRow("altra regola") << SQLITE_CONSTRAINT << "constraint failed" << regola;
    // 0x7F is 127 in decimal, the number shown in the phrase. This is the generic text for codes
    // with no cause of their own.
    QTest::newRow("codice sconosciuto") << 0x7F << ""
                                        << "errore dell'archivio (codice 127)";
}

void TestConnessioni::causaPerCodice()
{
    QFETCH(int, codice);
    QFETCH(QString, testoSqlite);
    QFETCH(QString, causa);
    QCOMPARE(CausaSqlite(codice, testoSqlite), causa);
}

// No result code of a failure is left to the generic phrase with its number.
void TestConnessioni::ogniCodiceHaUnaCausa()
{
    // Runs from 2 to 26, which is 25 primary codes, with no text passed. SQLITE_ERROR is left out
    // of the range.
    for (int codice = SQLITE_ERROR + 1; codice <= SQLITE_NOTADB; ++codice)
        QVERIFY2(!CausaSqlite(codice).contains(QLatin1String("(codice")),
                 qPrintable(QStringLiteral("%1: %2").arg(codice).arg(CausaSqlite(codice))));
}

// A row refused by the table's rules where SQLite is reached directly (a
// fix-up, a copy) says in Italian what the data layer says of the same
// refusal, and the data layer's own words stay as they are.
void TestConnessioni::regolaRifiutataFuoriDallaConnessione_data()
{
    QTest::addColumn<QString>("istruzione");
    QTest::addColumn<QString>("testo"); // the data layer's
    QTest::addColumn<QString>("causa"); // SQLite reached directly
    // The two texts differ in form only: the data layer gives a sentence with capital and full
    // stop, the direct cause a phrase that can follow other words.
    QTest::newRow("codice doppio") << "INSERT INTO Clienti (Codice, Nome, IDGruppo) VALUES ('A', 'Bianchi', 1)"
                                   << "Le modifiche richieste alla tabella non sono state apportate perché "
                                      "creerebbero valori duplicati nell'indice, nella chiave primaria o nella "
                                      "relazione."
                                   << "le modifiche richieste alla tabella non sono state apportate perché "
                                      "creerebbero valori duplicati nell'indice, nella chiave primaria o nella "
                                      "relazione";
    QTest::newRow("nome Null") << "INSERT INTO Clienti (Codice, IDGruppo) VALUES ('B', 1)"
                               << "Il campo 'Clienti.Nome' non può contenere un valore Null."
                               << "il campo 'Clienti.Nome' non può contenere un valore Null";
    QTest::newRow("regola") << "UPDATE Clienti SET Importo = -1"
                            << "Un valore immesso non è consentito dalle regole della tabella (ImportoPositivo)."
                            << "un valore immesso non è consentito dalle regole della tabella (ImportoPositivo)";
    QTest::newRow("gruppo mancante") << "UPDATE Clienti SET IDGruppo = 9"
                                     << "Impossibile aggiungere o modificare il record. È necessario un record "
                                        "correlato."
                                     << "impossibile aggiungere o modificare il record. È necessario un record "
                                        "correlato";
    // The same in both columns, since the trigger's own words are not reshaped.
    QTest::newRow("trigger") << "DELETE FROM Clienti"
                             << "Il cliente A ha fatture: non può essere eliminato."
                             << "Il cliente A ha fatture: non può essere eliminato.";
}

void TestConnessioni::regolaRifiutataFuoriDallaConnessione()
{
    QFETCH(QString, istruzione);
    QFETCH(QString, testo);
    QFETCH(QString, causa);
    const QString file = m_dir->filePath(QStringLiteral("Regole.db"));
    // One group with ID 1 and one customer 'A' in it. That is enough for each row to break one
    // rule: a second 'A', a missing name, an amount of -1, a group 9 that does not exist, a delete
    // the trigger stops.
    DatiDiProva::CreaDatabase(file,
                              {"CREATE TABLE Gruppi (ID INTEGER PRIMARY KEY)", "INSERT INTO Gruppi (ID) VALUES (1)",
                               "CREATE TABLE Clienti (ID INTEGER PRIMARY KEY, Codice TEXT UNIQUE, Nome TEXT NOT NULL, "
                               "IDGruppo INTEGER REFERENCES Gruppi (ID), "
                               "Importo INTEGER CONSTRAINT ImportoPositivo CHECK (Importo >= 0))",
                               "INSERT INTO Clienti (Codice, Nome, IDGruppo, Importo) VALUES ('A', 'Rossi', 1, 10)",
                               "CREATE TRIGGER ConFatture BEFORE DELETE ON Clienti "
                               "BEGIN SELECT RAISE(ABORT, 'Il cliente A ha fatture: non può essere eliminato.'); END"});

    // SQLite reached directly, its failure told by the causes of any exception.
    QString diretta;
    try {
        SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE);
        // A plain SQLite connection usually starts with foreign keys off, and the update to group
        // 9 would then be accepted. Connessione needs no such line below.
        db.exec("PRAGMA foreign_keys = ON");
        db.exec(istruzione.toStdString());
    } catch (const std::exception &e) {
        diretta = CauseErrori::Eccezione(e);
    }
    QCOMPARE(diretta, causa);

    // The same statement through the data layer.
    QString descrizione;
    int numero = 0;
    try {
        // The first attempt was refused and changed nothing, so the same statement meets the same
        // data here.
        Connessione::Apri(file)->Esegui(istruzione);
    } catch (const Errore &e) {
        descrizione = e.Descrizione();
        numero = e.Numero();
    }
    QCOMPARE(descrizione, testo);
    // All five refusals share one number, so callers can recognise them without reading the text.
    QCOMPARE(numero, int(ErroriDati::RigaRifiutata));
}

PROVA_MAIN(TestConnessioni)
} // namespace tst_connessioni

#include "tst_connessioni.moc"
