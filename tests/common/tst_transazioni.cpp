/*
 * Exercises transactions on SQLite databases, through calls by connection name and through the
 * Transazione object, and checks which rows and key counters survive. init() gives each test a
 * fresh database, open as dbProva, and cleanup() closes the connections and deletes the folder.
 * Tests write through recordsets or direct SQL, then read the file through DatiDiProva::Leggi(),
 * which sees committed data only. One test starts this same program as a child, which runs
 * salvataggioInterrotto() and is killed before its commit. The last tests cover the size of the
 * page cache during long saves.
 */
#include "support/DatiDiProva.h"

#include "common/Errore.h"
#include "common/Transazione.h"
#include "common/tqGestioneTabelle.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <sqlite3.h>

#include <cstdio>
#include <unistd.h>

namespace tst_transazioni {

using namespace tqGestioneTabelle;

namespace {

// Child process: a multi-table save that is killed before it commits.
int salvataggioInterrotto(const QString &cartella)
{
    // The return codes 2 and 3 end the child before it prints its marker, which lets the parent
    // stop waiting and fail.
    if (!ApriDatabase(0, QStringLiteral("Prova"), QStringLiteral("dbProva"), cartella))
        return 2;
    // One row saved for good before the long save starts.
    ConnessioniAperte("dbProva").Esegui("INSERT INTO Clienti (Codice) VALUES ('SALVATO')");
    // The transaction opens before the first row of the long save, so everything written from here
    // on is uncommitted when the process dies.
    Transazione t(QStringLiteral("dbProva"));
    if (!ApriTabella("dbProva", "SELECT * FROM Clienti WHERE ID = 0", {}, 2, 3, "TabClienti") ||
        !ApriTabella("dbProva", "SELECT * FROM Righe WHERE ID = 0", {}, 2, 3, "TabRighe"))
        return 3;
    // Enough data that pages reach the file before the commit.
    const QString nota(4000, QLatin1Char('n'));
    // 1500 notes of 4000 characters make about 6,000,000 bytes, well over the 4,000,000 that the
    // parent expects to find in the file before it kills the child.
    for (int i = 0; i < 1500; ++i) {
        NuovoRecord("TabClienti");
        TabelleAperte("TabClienti")["Codice"] = QStringLiteral("C%1").arg(i);
        TabelleAperte("TabClienti")["Note"] = nota;
        AggiornaRecord("TabClienti");
        NuovoRecord("TabRighe");
        TabelleAperte("TabRighe")["IDCliente"] = TabelleAperte("TabClienti")["ID"].Value();
        TabelleAperte("TabRighe")["Importo"] = Currency::daUnita(i);
        AggiornaRecord("TabRighe");
    }
    std::printf("SCRITTO\n");
    // Output to a pipe is buffered in blocks; without the flush the marker would stay in memory
    // during the sleep and the parent would not see it.
    std::fflush(stdout);
    ::sleep(60); // killed here, in the middle of the save
    t.commit();
    return 0;
}

} // namespace

class TestTransazioni : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void chiamateConNome();
    void connessioneCorrente();
    void annidate();
    void senzaTransazione();
    void oggettoAnnullaSeNonConfermato();
    void oggettoConfermato();
    void oggettoInterne();
    void contatoriInTransazione();
    void contatoreRiservatoVisto_data();
    void contatoreRiservatoVisto();
    void interruzioneDelProcesso();
    void dimensioneCacheScritture_data();
    void dimensioneCacheScritture();
    void cacheScrittureSenzaRiversamenti();

private:
    QTemporaryDir *m_dir = nullptr;
    QString m_file;
    int righe(const QString &tabella) const
    {
        // The count is read from the file over a separate connection, so rows of a transaction
        // still open are not included. The table name goes straight into the SQL, so pass only
        // fixed names.
        return DatiDiProva::Leggi(m_file, QStringLiteral("SELECT count(*) FROM ") + tabella).toInt();
    }
};

void TestTransazioni::init()
{
    // QtTest runs init() before each test function and each data row, so key counters start from
    // zero every time. The file has to be created before ApriDatabase() opens it.
    m_dir = new QTemporaryDir();
    m_file = m_dir->filePath("Prova.db");
    DatiDiProva::CreaDatabase(m_file, DatiDiProva::SchemaClienti());
    QVERIFY(ApriDatabase(0, "Prova", "dbProva", m_dir->path() + "/"));
}

void TestTransazioni::cleanup()
{
    // The connections are closed first, because deleting m_dir removes the folder with the
    // database files in it.
    DatiDiProva::ChiudiTutto();
    delete m_dir;
}

void TestTransazioni::chiamateConNome()
{
    QVERIFY(ApriTabella("dbProva", "SELECT * FROM Clienti", {}, 3, 4, "TabClienti"));
    IniziaTransazione("dbProva");
    NuovoRecord("TabClienti");
    TabelleAperte("TabClienti")["Codice"] = "A";
    AggiornaRecord("TabClienti");
    // A recordset and a direct statement write on the same connection, so one rollback must undo
    // both rows.
    ConnessioniAperte("dbProva").Esegui("INSERT INTO Righe (IDCliente) VALUES (?)",
                                        {TabelleAperte("TabClienti")["ID"].Value()});
    AnnullaTransazione("dbProva");
    QCOMPARE(righe("Clienti"), 0);
    QCOMPARE(righe("Righe"), 0);

    // The name is written in another case on purpose: it must find the same connection as
    // "dbProva".
    IniziaTransazione("DBPROVA");
    NuovoRecord("TabClienti");
    TabelleAperte("TabClienti")["Codice"] = "B";
    AggiornaRecord("TabClienti");
    ConnessioniAperte("dbProva").Esegui("INSERT INTO Righe (IDCliente) VALUES (1)");
    ConfermaTransazione("dbProva");
    QCOMPARE(righe("Clienti"), 1);
    QCOMPARE(righe("Righe"), 1);
    QVERIFY_THROWS_EXCEPTION(Errore, IniziaTransazione("dbNonAperto"));
}

void TestTransazioni::connessioneCorrente()
{
    DatiDiProva::CreaDatabase(m_dir->filePath("Altro.db"), DatiDiProva::SchemaClienti());
    QVERIFY(ApriDatabase(0, "Altro", "dbAltro", m_dir->path() + "/"));
    IniziaTransazione(); // on dbAltro, the connection opened last
    QCOMPARE(ConnessioniAperte("dbAltro").LivelloTransazione(), 1);
    QCOMPARE(ConnessioniAperte("dbProva").LivelloTransazione(), 0);
    ConnessioniAperte("dbAltro").Esegui("INSERT INTO Clienti (Codice) VALUES ('X')");
    // An empty name stands for the current connection, as does a call without arguments.
    AnnullaTransazione("");
    QCOMPARE(DatiDiProva::Leggi(m_dir->filePath("Altro.db"), "SELECT count(*) FROM Clienti").toInt(), 0);
    // The name is already open, so the empty folder does no harm: the existing connection is found
    // again.
    QVERIFY(ApriDatabase(0, "Prova", "dbProva", QString())); // found open: becomes current
    IniziaTransazione();
    QCOMPARE(ConnessioniAperte("dbProva").LivelloTransazione(), 1);
    ConfermaTransazione();
}

void TestTransazioni::annidate()
{
    Connessione &c = ConnessioniAperte("dbProva");
    IniziaTransazione("dbProva");
    c.Esegui("INSERT INTO Clienti (Codice) VALUES ('A')");
    IniziaTransazione("dbProva");
    c.Esegui("INSERT INTO Clienti (Codice) VALUES ('B')");
    // This ends only the inner level: B is undone, A stays pending. C is then confirmed at the
    // inner level, and the outer commit writes A and C, hence "AC".
    AnnullaTransazione("dbProva");
    IniziaTransazione("dbProva");
    c.Esegui("INSERT INTO Clienti (Codice) VALUES ('C')");
    ConfermaTransazione("dbProva");
    QCOMPARE(righe("Clienti"), 0); // nothing visible before the outer commit
    ConfermaTransazione("dbProva");
    QCOMPARE(DatiDiProva::Leggi(m_file, "SELECT group_concat(Codice, '') FROM Clienti").toString(),
             QStringLiteral("AC"));
}

void TestTransazioni::senzaTransazione()
{
    // The list works because both functions have the same type. Default arguments are lost through
    // a pointer, so the name must be passed.
    for (auto chiamata : {&ConfermaTransazione, &AnnullaTransazione}) {
        try {
            chiamata("dbProva");
            // Reached only if the call did not throw, that is, if ending a transaction that was
            // never started went unnoticed.
            QFAIL("nessun errore");
        } catch (const Errore &e) {
            QCOMPARE(e.Numero(), ErroriDati::NessunaTransazione);
        }
    }
}

void TestTransazioni::oggettoAnnullaSeNonConfermato()
{
    try {
        Transazione t("dbProva");
        QVERIFY(ApriTabella("dbProva", "SELECT * FROM Clienti", {}, 3, 4, "TabClienti"));
        NuovoRecord("TabClienti");
        TabelleAperte("TabClienti")["Codice"] = "A";
        AggiornaRecord("TabClienti");
        NuovoRecord("TabClienti");
        // Codes are unique without regard to case, so "a" collides with "A". The exception leaves
        // the block, the destructor of t rolls back during unwinding, and the catch below finds
        // the first row gone too.
        TabelleAperte("TabClienti")["Codice"] = "a"; // duplicate code: the save fails half-way
        AggiornaRecord("TabClienti");
        t.commit();
        QFAIL("salvato");
    } catch (const Errore &e) {
        QCOMPARE(e.Numero(), ErroriDati::RigaRifiutata);
    }
    QCOMPARE(righe("Clienti"), 0);
    QCOMPARE(ConnessioniAperte("dbProva").LivelloTransazione(), 0);
}

void TestTransazioni::oggettoConfermato()
{
    {
        Transazione t; // DatabaseCorrente
        ConnessioniAperte("").Esegui("INSERT INTO Clienti (Codice) VALUES ('A')");
        t.commit();
        // After the commit the object is no longer active, so its destructor has nothing to undo;
        // a second commit is an error, not a silent repeat.
        QVERIFY(!t.attiva());
        QVERIFY_THROWS_EXCEPTION(Errore, t.commit());
    }
    QCOMPARE(righe("Clienti"), 1);
    {
        Transazione t(ConnessioneCondivisa("dbProva"));
        ConnessioniAperte("").Esegui("INSERT INTO Clienti (Codice) VALUES ('B')");
        t.rollback();
    }
    QCOMPARE(righe("Clienti"), 1);
}

void TestTransazioni::oggettoInterne()
{
    Connessione &c = ConnessioniAperte("dbProva");
    {
        Transazione esterna("dbProva");
        c.Esegui("INSERT INTO Clienti (Codice) VALUES ('A')");
        // Both objects share one connection and must end in reverse order of opening, so interna
        // commits before esterna.
        Transazione interna("dbProva");
        c.Esegui("INSERT INTO Clienti (Codice) VALUES ('B')");
        // The outer one cannot end while the inner one is open.
        QVERIFY_THROWS_EXCEPTION(Errore, esterna.commit());
        interna.commit();
        esterna.commit();
    }
    QCOMPARE(righe("Clienti"), 2);
    {
        // Nothing commits in this block, so the destructor of esterna must also close the level
        // left open inside it. C and D are lost, the level returns to 0 and the count stays at 2.
        Transazione esterna("dbProva");
        c.Esegui("INSERT INTO Clienti (Codice) VALUES ('C')");
        c.IniziaTransazione(); // left open by mistake
        c.Esegui("INSERT INTO Clienti (Codice) VALUES ('D')");
    }
    QCOMPARE(c.LivelloTransazione(), 0);
    QCOMPARE(righe("Clienti"), 2);
}

void TestTransazioni::contatoriInTransazione()
{
    // Inside a transaction the counters are followed in memory: other inserts
    // of the same connection must still never collide with a reserved value.
    Connessione &c = ConnessioniAperte("dbProva");
    // The condition ID = 0 matches no row: the recordset is opened empty and used only to add new
    // ones.
    QVERIFY(ApriTabella("dbProva", "SELECT * FROM Clienti WHERE ID = 0", {}, 2, 3, "TabClienti"));
    Recordset &rs = TabelleAperte("TabClienti");
    Transazione t("dbProva");
    NuovoRecord("TabClienti");
    QCOMPARE(rs["ID"].Intero(), 1);
    rs["Codice"] = "A";
    AggiornaRecord("TabClienti");
    NuovoRecord("TabClienti");
    QCOMPARE(rs["ID"].Intero(), 2);
    c.Esegui("INSERT INTO Clienti (Codice) VALUES ('estraneo')"); // while 2 is reserved
    rs["Codice"] = "B";
    AggiornaRecord("TabClienti");
    // Key 2 belongs to the new row not yet written, so the foreign insert must skip it and take 3.
    QCOMPARE(c.Valore("SELECT ID FROM Clienti WHERE Codice = 'estraneo'").toInt(), 3);
    c.Esegui("INSERT INTO Clienti (ID, Codice) VALUES (100, 'esplicito')");
    NuovoRecord("TabClienti");
    // The explicit key 100 moves the counter forward, so the next reservation is 101 and not 4.
    QCOMPARE(rs["ID"].Intero(), 101);
    // The pending row is given up before the rollback, so that the recordset is free for a new row
    // in the next transaction.
    rs.CancelUpdate();
    t.rollback();
    // After the rollback the counter is read from the file again.
    Transazione t2("dbProva");
    NuovoRecord("TabClienti");
    QCOMPARE(rs["ID"].Intero(), 1);
    rs["Codice"] = "C";
    AggiornaRecord("TabClienti");
    t2.commit();
    QCOMPARE(DatiDiProva::Leggi(m_file, "SELECT seq FROM sqlite_sequence WHERE name = 'Clienti'").toInt(), 1);
}

// What happens while a value is reserved in memory (a new row not yet
// written), inside the connection's own transaction.
enum class Mentre {
    LetturaSequenza,    // a statement reads sqlite_sequence
    InserimentoSenzaId, // another insert of the same table takes its own key
    RigaScritta,        // the new row is written, then the commit
    Abbandonata,        // the new row is given up, then the commit
    Rifiutata,          // the new row is refused (duplicate code), given up, then the commit
    AltraTabella,       // rows of another table reserved and written meanwhile
    InternaAnnullata,   // an inner transaction writes and is rolled back
    Annullata,          // the whole transaction is rolled back
};

void TestTransazioni::contatoreRiservatoVisto_data()
{
    QTest::addColumn<Mentre>("mentre");
    QTest::addColumn<int>("sequenzaNelFile"); // sqlite_sequence of Clienti once the transaction is over
    QTest::addColumn<int>("prossimo");        // the key the next new row takes after it
    // Row A takes key 1 and the pending row reserves 2. A reserved key counts as used even if its
    // row is never written, so the file holds 2 and the next key is 3.
    QTest::newRow("lettura della sequenza") << Mentre::LetturaSequenza << 2 << 3;
    // The foreign insert takes 3 while 2 is reserved, which moves the counter to 3 and the next
    // key to 4.
    QTest::newRow("inserimento senza Id") << Mentre::InserimentoSenzaId << 3 << 4;
    QTest::newRow("riga scritta") << Mentre::RigaScritta << 2 << 3;
    QTest::newRow("riga abbandonata") << Mentre::Abbandonata << 2 << 3;
    QTest::newRow("riga rifiutata") << Mentre::Rifiutata << 2 << 3;
    QTest::newRow("altra tabella") << Mentre::AltraTabella << 2 << 3;
    QTest::newRow("transazione interna annullata") << Mentre::InternaAnnullata << 2 << 3;
    // The rollback also undoes the counter: the table has no entry left in sqlite_sequence, read
    // as 0, and numbering restarts from 1.
    QTest::newRow("transazione annullata") << Mentre::Annullata << 0 << 1;
}

void TestTransazioni::contatoreRiservatoVisto()
{
    QFETCH(Mentre, mentre);
    QFETCH(int, sequenzaNelFile);
    QFETCH(int, prossimo);
    Connessione &c = ConnessioniAperte("dbProva");
    QVERIFY(ApriTabella("dbProva", "SELECT * FROM Clienti WHERE ID = 0", {}, 2, 3, "TabClienti"));
    Recordset &rs = TabelleAperte("TabClienti");
    {
        Transazione t("dbProva");
        NuovoRecord("TabClienti");
        rs["Codice"] = "A";
        AggiornaRecord("TabClienti");
        NuovoRecord("TabClienti");
        QCOMPARE(rs["ID"].Intero(), 2); // reserved, not yet written
        switch (mentre) {
        case Mentre::LetturaSequenza:
            // The reservation exists in memory only, yet a statement that reads the counter must
            // already see 2.
            QCOMPARE(c.Valore("SELECT seq FROM sqlite_sequence WHERE name = 'Clienti'").toInt(), 2);
            rs.CancelUpdate();
            break;
        case Mentre::InserimentoSenzaId:
            c.Esegui("INSERT INTO Clienti (Codice) VALUES ('estraneo')");
            QCOMPARE(c.Valore("SELECT ID FROM Clienti WHERE Codice = 'estraneo'").toInt(), 3);
            rs["Codice"] = "B";
            AggiornaRecord("TabClienti");
            break;
        case Mentre::RigaScritta:
            rs["Codice"] = "B";
            AggiornaRecord("TabClienti");
            QCOMPARE(c.Valore("SELECT ID FROM Clienti WHERE Codice = 'B'").toInt(), 2);
            break;
        case Mentre::Abbandonata:
            rs.CancelUpdate();
            break;
        case Mentre::Rifiutata:
            rs["Codice"] = "a";
            QVERIFY_THROWS_EXCEPTION(Errore, AggiornaRecord("TabClienti"));
            // A refused save leaves the new row pending, so it must be given up explicitly before
            // the commit.
            rs.CancelUpdate();
            break;
        case Mentre::AltraTabella: {
            QVERIFY(ApriTabella("dbProva", "SELECT * FROM Righe WHERE ID = 0", {}, 2, 3, "TabRighe"));
            // This local name hides the member function righe() until the end of the case.
            Recordset &righe = TabelleAperte("TabRighe");
            NuovoRecord("TabRighe");
            AggiornaRecord("TabRighe");
            NuovoRecord("TabRighe"); // Righe's 2 reserved while Clienti's 2 is
            rs["Codice"] = "B";
            AggiornaRecord("TabClienti");
            righe.CancelUpdate();
            ChiudiTabella("TabRighe");
            break;
        }
        case Mentre::InternaAnnullata: {
            // The inner transaction starts while key 2 is reserved. Its row takes 3, but the
            // rollback gives 3 back, so the reserved row keeps 2 and the next new row takes 3
            // again.
            Transazione interna("dbProva");
            c.Esegui("INSERT INTO Clienti (Codice) VALUES ('interna')");
            QCOMPARE(c.Valore("SELECT ID FROM Clienti WHERE Codice = 'interna'").toInt(), 3);
            interna.rollback();
            rs["Codice"] = "B";
            AggiornaRecord("TabClienti");
            break;
        }
        case Mentre::Annullata:
            rs.CancelUpdate();
            t.rollback();
            break;
        }
        // In the Annullata case t has already been rolled back and cannot be committed.
        if (mentre != Mentre::Annullata)
            t.commit();
    }
    // Another connection reads the file as committed.
    QCOMPARE(
        DatiDiProva::Leggi(m_file, "SELECT coalesce(max(seq), 0) FROM sqlite_sequence WHERE name = 'Clienti'").toInt(),
        sequenzaNelFile);
    if (mentre == Mentre::AltraTabella)
        QCOMPARE(DatiDiProva::Leggi(m_file, "SELECT seq FROM sqlite_sequence WHERE name = 'Righe'").toInt(), 2);
    // The next row, in a transaction or on its own, takes the next key.
    {
        Transazione t("dbProva");
        NuovoRecord("TabClienti");
        QCOMPARE(rs["ID"].Intero(), prossimo);
        rs["Codice"] = "C";
        AggiornaRecord("TabClienti");
        t.commit();
    }
    // This row is added outside a transaction, so the counter must also be right when no
    // transaction follows it in memory.
    NuovoRecord("TabClienti");
    QCOMPARE(rs["ID"].Intero(), prossimo + 1);
    rs["Codice"] = "D";
    AggiornaRecord("TabClienti");
    QCOMPARE(DatiDiProva::Leggi(m_file, "SELECT seq FROM sqlite_sequence WHERE name = 'Clienti'").toInt(),
             prossimo + 1);
}

void TestTransazioni::interruzioneDelProcesso()
{
    // The parent closes its own connection first, so that the child is alone on the file during
    // its save.
    DatiDiProva::ChiudiTutto();
    QProcess figlio;
    // The child is this same executable; the option is matched in the Figli table at the end and
    // leads to salvataggioInterrotto().
    figlio.setProgram(QCoreApplication::applicationFilePath());
    figlio.setArguments({"--salvataggio", m_dir->path() + "/"});
    figlio.start();
    QVERIFY(figlio.waitForStarted());
    QByteArray uscita;
    // The marker may arrive in pieces, so the output is accumulated. The loop also ends if the
    // child exits early, and each wait lasts at most a second.
    while (!uscita.contains("SCRITTO") && figlio.state() == QProcess::Running) {
        figlio.waitForReadyRead(1000);
        uscita += figlio.readAllStandardOutput();
    }
    QVERIFY2(uscita.contains("SCRITTO"), figlio.readAllStandardError().constData());
    QVERIFY(QFileInfo(m_file).size() > 4000000); // the save had already written into the file
    figlio.kill();                               // SIGKILL: no destructor, no rollback of its own
    QVERIFY(figlio.waitForFinished());
    QCOMPARE(figlio.exitStatus(), QProcess::CrashExit);

    // The next opening finds none of the save's rows, and a sound file.
    QVERIFY(ApriDatabase(0, "Prova", "dbProva", m_dir->path() + "/"));
    Connessione &c = ConnessioniAperte("dbProva");
    QCOMPARE(c.Valore("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    // The row saved before the transaction is the one that must remain, which shows that the
    // recovery removed the interrupted save and nothing else.
    QCOMPARE(c.Valore("SELECT count(*) FROM Clienti").toInt(), 1);
    QCOMPARE(c.Valore("SELECT Codice FROM Clienti").toString(), QStringLiteral("SALVATO"));
    QCOMPARE(c.Valore("SELECT count(*) FROM Righe").toInt(), 0);
    QVERIFY(!QFileInfo::exists(m_file + "-journal")); // rolled back and removed
    // And writes again.
    c.Esegui("INSERT INTO Righe (IDCliente) VALUES (1)");
    QCOMPARE(c.Valore("SELECT count(*) FROM Righe").toInt(), 1);
}

void TestTransazioni::dimensioneCacheScritture_data()
{
    // righe is the number of rows to write, attuale and attesa are cache sizes in KiB, and memoria
    // is the machine's memory in bytes, with 0 for unknown.
    QTest::addColumn<qint64>("righe");
    QTest::addColumn<int>("attuale");
    QTest::addColumn<qint64>("memoria");
    QTest::addColumn<int>("attesa");
    const qint64 gb = qint64(1) << 30;
    // Ten rows at 2 KiB each need 20 KiB, less than the current 2000, so the size does not change.
    QTest::newRow("corsa piccola: invariata") << qint64(10) << 2000 << 8 * gb << 2000;
    QTest::newRow("10.000 righe") << qint64(10000) << 2000 << 8 * gb << 20000;
    QTest::newRow("100.000 righe") << qint64(100000) << 2000 << 8 * gb << 200000;
    // A million rows would ask for 2,000,000 KiB; the ceiling is 256 * 1024 KiB, that is 256 MiB.
    QTest::newRow("oltre il tetto") << qint64(1000000) << 2000 << 8 * gb << 256 * 1024;
    // An eighth of 1 GiB is 128 MiB, below the fixed ceiling, so the memory decides. With 8 GiB
    // the eighth is 1 GiB and the ceiling decides.
    QTest::newRow("un ottavo della memoria") << qint64(1000000) << 2000 << gb << 128 * 1024;
    QTest::newRow("memoria ignota") << qint64(1000000) << 2000 << qint64(0) << 256 * 1024;
    // 100,000 rows ask for 200,000 KiB, but a cache that is already larger is not reduced.
    QTest::newRow("mai più piccola") << qint64(100000) << 500000 << 8 * gb << 500000;
    QTest::newRow("nessuna riga") << qint64(0) << 2000 << 8 * gb << 2000;
}

void TestTransazioni::dimensioneCacheScritture()
{
    QFETCH(qint64, righe);
    QFETCH(int, attuale);
    QFETCH(qint64, memoria);
    QFETCH(int, attesa);
    QCOMPARE(CacheScritture::Dimensione(righe, attuale, memoria), attesa);
}

// A transaction whose pages overflow the cache writes them to the file
// before its commit; with the cache of the run they stay in memory, and the
// connection's size comes back after the commit and after a rollback.
void TestTransazioni::cacheScrittureSenzaRiversamenti()
{
    auto c = ConnessioneCondivisa("dbProva");
    // 64 KiB is too little on purpose: 600 notes of 300 characters are about 180,000 bytes, so the
    // first run must overflow it.
    c->ImpostaDimensioneCache(64);
    QCOMPARE(c->DimensioneCache(), 64);
    const int righeScritte = 600;
    const QString nota(300, QLatin1Char('n'));
    // The prefix keeps the codes different between runs, since a repeated code would be refused.
    auto scrivi = [&](const QString &prefisso) {
        for (int i = 0; i < righeScritte; ++i)
            c->Esegui("INSERT INTO Clienti (Codice, Note) VALUES (?, ?)", {prefisso + QString::number(i), nota});
    };
    auto riversamenti = [&] {
        int attuali = 0, massimo = 0;
        // The final 1 resets SQLite's counter after reading it, so each call gives the pages
        // spilled since the previous call.
        sqlite3_db_status(c->Handle(), SQLITE_DBSTATUS_CACHE_SPILL, &attuali, &massimo, 1);
        return attuali;
    };
    // Discards what was counted so far, so that the next reading concerns the first run alone.
    riversamenti();
    {
        Transazione t(c);
        scrivi("A");
        t.commit();
    }
    QVERIFY2(riversamenti() > 0, "the rows must overflow the small cache for the test to mean anything");
    {
        // The cache object is declared before the transaction and so destroyed after it: the size
        // returns to 64 only once the transaction has ended.
        CacheScritture cache(c, righeScritte);
        Transazione t(c);
        QCOMPARE(c->DimensioneCache(), righeScritte * CacheScritture::KiBPerRiga);
        scrivi("B");
        t.commit();
    }
    QCOMPARE(riversamenti(), 0);
    QCOMPARE(c->DimensioneCache(), 64);
    QCOMPARE(righe("Clienti"), 2 * righeScritte);
    try {
        CacheScritture cache(c, righeScritte);
        Transazione t(c);
        scrivi("C");
        // The exception destroys t first, which rolls back the C rows, and then cache, which
        // restores the size. The checks after the catch rely on both.
        throw Errore(5, QStringLiteral("interrotta"));
    } catch (const Errore &) {
    }
    QCOMPARE(riversamenti(), 0);
    QCOMPARE(c->DimensioneCache(), 64);
    QCOMPARE(righe("Clienti"), 2 * righeScritte);
}

// Maps the command-line option to the function the child runs; the option takes one value, the
// folder of the database, which arrives as v[0].
const RaccoltaProve::Figli Figli = {
    {.opzione = "--salvataggio",
     .valori = 1,
     .esegui = [](const QStringList &v) { return salvataggioInterrotto(v[0]); },
     .applicazione = RaccoltaProve::ApplicazioneFiglio::Nessuna},
};
PROVA_MAIN_CON_FIGLI(TestTransazioni, QApplication, Figli)

} // namespace tst_transazioni

#include "tst_transazioni.moc"
