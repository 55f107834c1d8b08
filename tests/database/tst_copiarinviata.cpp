// The day's copy and in-place compaction after the opening: the database
// opens at once, the copy and the compaction are made once the event loop
// runs, away from the program's thread, under the ".Flag" lock; the copy is
// whole and consistent, the compaction is in place and never in the way of
// the program's own work nor of another user who has the file open.

#include "support/ArchiviGuasti.h"
#include "support/MessaggiScriptati.h"

#include "common/Connessione.h"
#include "common/CopiaGiornaliera.h"
#include "common/Impostazioni.h"
#include "common/Percorsi.h"
#include "common/VerificaArchivi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqVersioni.h"
#include "support/RaccoltaProve.h"

#include <QThread>
#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include <sqlite3.h>

#include <sys/stat.h>

namespace tst_copiarinviata {

using namespace tqGestioneTabelle;

namespace {

constexpr int Righe = 3000;

ino_t inode(const QString &file)
{
    struct stat st
    {
    };
    ::stat(QFile::encodeName(file).constData(), &st);
    return st.st_ino;
}

QString versione(int delta)
{
    return QStringLiteral("%1.%2.%3")
        .arg(VELMORASTI_VERSIONE_MAJOR)
        .arg(VELMORASTI_VERSIONE_MINOR)
        .arg(VELMORASTI_VERSIONE_REVISION + delta);
}

// A value read on a connection of its own (another user's), which is closed again.
QVariant leggi(const QString &file, const QString &sql)
{
    auto c = Connessione::Apri(file);
    const QVariant v = c->Valore(sql);
    c->Chiudi();
    return v;
}

// Holds the day's work at the first point of the phase awaited until the
// program has asked it to stop, and notes whatever the work does after that.
class Trattenuta
{
public:
    explicit Trattenuta(FaseLavoroGiornaliero attesa) : m_attesa(attesa)
    {
        m_precedente = ImpostaOsservatoreLavoroGiornaliero([this](FaseLavoroGiornaliero fase) { senti(fase); });
    }
    ~Trattenuta() { (void)ImpostaOsservatoreLavoroGiornaliero(std::move(m_precedente)); }

    // Until the work is held (false when it never reaches the phase).
    bool attendi()
    {
        std::unique_lock<std::mutex> blocco(m_mutex);
        return m_cambio.wait_for(blocco, std::chrono::seconds(60), [this] { return m_trattenuta || m_finita; }) &&
               m_trattenuta;
    }
    // The work ended, for a test that waited in vain.
    void finita()
    {
        std::lock_guard<std::mutex> blocco(m_mutex);
        m_finita = true;
        m_cambio.notify_all();
    }
    QList<FaseLavoroGiornaliero> dopoLArresto() const
    {
        std::lock_guard<std::mutex> blocco(m_mutex);
        return m_dopo;
    }

private:
    void senti(FaseLavoroGiornaliero fase)
    {
        std::unique_lock<std::mutex> blocco(m_mutex);
        if (fase == FaseLavoroGiornaliero::Arresto) {
            m_arresto = true;
            m_cambio.notify_all();
        } else if (m_arresto) {
            m_dopo << fase;
        } else if (fase == m_attesa && !m_trattenuta) {
            m_trattenuta = true;
            m_cambio.notify_all();
            m_cambio.wait(blocco, [this] { return m_arresto || m_finita; });
        }
    }

    const FaseLavoroGiornaliero m_attesa;
    OsservatoreLavoroGiornaliero m_precedente;
    mutable std::mutex m_mutex;
    std::condition_variable m_cambio;
    bool m_trattenuta = false;
    bool m_arresto = false;
    bool m_finita = false;
    QList<FaseLavoroGiornaliero> m_dopo;
};

// What another user holds on the file while the work runs.
enum class AltroUtente { Nessuno, Legge, Scrive };

} // namespace

class TestCopiaRinviata : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MessaggiScriptati> m_messaggi;

    QString file(const char *estensione) const { return m_dir->filePath(QStringLiteral("Dati.") + estensione); }

    // Dati.db of the program's version (plus delta) with Righe rows, then
    // the later half deleted: pages free that a compaction gives back.
    void creaArchivio(int delta = 0) const
    {
        auto c = Connessione::Apri(file("db"), true);
        c->Esegui(QStringLiteral("CREATE TABLE Righe (ID INTEGER PRIMARY KEY, Testo TEXT)"));
        c->Esegui(QStringLiteral("CREATE TABLE TQVersione (Versione TEXT(20))"));
        c->Esegui(QStringLiteral("INSERT INTO TQVersione VALUES (?)"), {versione(delta)});
        c->Esegui(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                                 "INSERT INTO Righe (Testo) SELECT printf('%%0300d', x) FROM n")
                      .arg(2 * Righe));
        c->Esegui(QStringLiteral("DELETE FROM Righe WHERE ID > ?"), {Righe});
        c->Chiudi();
        QVERIFY(leggi(file("db"), QStringLiteral("PRAGMA freelist_count")).toInt() > 0);
    }

    // Waits until the compaction is waiting for the file (a new reader is
    // kept out: it holds the lock that comes before the exclusive one).
    bool compattazioneInAttesa() const
    {
        sqlite3 *sonda = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(file("db")).constData(), &sonda, SQLITE_OPEN_READONLY, nullptr) !=
            SQLITE_OK)
            return false;
        bool fuori = false;
        for (int i = 0; i < 1000 && !fuori; ++i) {
            fuori = sqlite3_exec(sonda, "SELECT count(*) FROM Righe", nullptr, nullptr, nullptr) == SQLITE_BUSY;
            if (!fuori)
                QThread::msleep(5);
        }
        sqlite3_close(sonda);
        return fuori;
    }

    void nessunResiduo() const
    {
        for (const char *residuo : {"Flag", "db_", "db_.tmp"})
            QVERIFY2(!QFileInfo::exists(file(residuo)), residuo);
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_messaggi = std::make_unique<MessaggiScriptati>();
        Impostazioni::ReindirizzaInCartella(m_dir->filePath(QStringLiteral("impostazioni")));
        Percorso(PercorsoDocumenti, m_dir->path() + QLatin1Char('/'));
        RinviaCopieGiornaliere(true);
    }

    void cleanup()
    {
        AttendiCopieGiornaliere();
        for (const QString &nome : NomiConnessioniAperte())
            ChiudiDatabase(nome);
        RinviaCopieGiornaliere(false);
        (void)ImpostaAggiornamentoDati({});
        m_messaggi.reset();
        m_dir.reset();
    }

    // The opening does not wait for the copy: it is made once the event loop
    // runs, whole (with what the program wrote in the meantime), with the
    // office's group's permissions; the file is compacted in place; the
    // same day nothing is done again.
    void copiaDopoLApertura()
    {
        creaArchivio();
        const ino_t prima = inode(file("db"));
        QVERIFY(ApriDatabaseCopiaRinviata(PercorsoDocumenti, QStringLiteral("Dati"), QStringLiteral("dbDati")));
        QVERIFY(!QFileInfo::exists(file("bak")));
        nessunResiduo();
        QVERIFY(CopieGiornaliereInCorso());
        ConnessioniAperte(QStringLiteral("dbDati"))
            .Esegui(QStringLiteral("INSERT INTO Righe (Testo) VALUES ('dopo l''apertura')"));

        AttendiCopieGiornaliere();
        QVERIFY(!CopieGiornaliereInCorso());
        QVERIFY(VerificaArchivi::Controlla(file("bak"), true, true) == VerificaArchivi::Esito::Integro);
        QCOMPARE(leggi(file("bak"), QStringLiteral("SELECT count(*) FROM Righe")).toInt(), Righe + 1);
        QCOMPARE(QFile::permissions(file("bak")), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ReadUser | QFileDevice::WriteUser |
                                                      QFileDevice::ReadGroup | QFileDevice::WriteGroup);
        QCOMPARE(leggi(file("db"), QStringLiteral("PRAGMA freelist_count")).toInt(), 0);
        QCOMPARE(inode(file("db")), prima); // compacted in place, never renamed
        nessunResiduo();
        QCOMPARE(
            ConnessioniAperte(QStringLiteral("dbDati")).Valore(QStringLiteral("SELECT count(*) FROM Righe")).toInt(),
            Righe + 1);

        // Opened again the same day: the day's copy is there.
        ChiudiDatabase(QStringLiteral("dbDati"));
        QVERIFY(ApriDatabaseCopiaRinviata(PercorsoDocumenti, QStringLiteral("Dati"), QStringLiteral("dbDati")));
        QVERIFY(!CopieGiornaliereInCorso());
    }

    // Where the copy is still made before the opening: deferral off (every
    // caller but the program's start-up), and a database whose data fix-ups
    // run at this opening (the copy holds the data as they were before them).
    void copiaPrimaDellApertura_data()
    {
        QTest::addColumn<bool>("rinvio");
        QTest::addColumn<int>("delta"); // of the stored version against the program's
        QTest::addColumn<bool>("subito");
        QTest::newRow("rinvio spento") << false << 0 << true;
        QTest::newRow("versione precedente") << true << -1 << true;
        QTest::newRow("versione del programma") << true << 0 << false;
    }
    void copiaPrimaDellApertura()
    {
        QFETCH(bool, rinvio);
        QFETCH(int, delta);
        QFETCH(bool, subito);
        creaArchivio(delta);
        RinviaCopieGiornaliere(rinvio);
        (void)ImpostaAggiornamentoDati([](const QString &nome, const QString &memorizzata, const QString &) {
            if (tqVersioni::ChiaveVersione(memorizzata) < tqVersioni::ChiaveVersione(tqVersioni::VersioneProgramma()))
                ConnessioniAperte(nome).Esegui(QStringLiteral("INSERT INTO Righe (Testo) VALUES ('sistemazione')"));
        });
        QVERIFY(ApriDatabaseCopiaRinviata(PercorsoDocumenti, QStringLiteral("Dati"), QStringLiteral("dbDati")));
        QCOMPARE(QFileInfo::exists(file("bak")), subito);
        QCOMPARE(CopieGiornaliereInCorso(), !subito);
        AttendiCopieGiornaliere();
        QVERIFY(QFileInfo::exists(file("bak")));
        QCOMPARE(leggi(file("bak"), QStringLiteral("SELECT count(*) FROM Righe")).toInt(), Righe);
        QCOMPARE(leggi(file("db"), QStringLiteral("SELECT count(*) FROM Righe")).toInt(), Righe + (delta < 0 ? 1 : 0));
        QCOMPARE(leggi(file("db"), QStringLiteral("PRAGMA freelist_count")).toInt(), 0);
        nessunResiduo();
    }

    // A database closed before its work began drops it (nothing written, no
    // lock left); the next opening of the day makes it.
    void chiusuraPrimaDelLavoro()
    {
        creaArchivio();
        QVERIFY(ApriDatabaseCopiaRinviata(PercorsoDocumenti, QStringLiteral("Dati"), QStringLiteral("dbDati")));
        ChiudiDatabase(QStringLiteral("dbDati"));
        AttendiCopieGiornaliere();
        QVERIFY(!QFileInfo::exists(file("bak")));
        nessunResiduo();
        QVERIFY(VerificaArchivi::CopiaGiornalieraDovuta(file("db")));

        QVERIFY(ApriDatabaseCopiaRinviata(PercorsoDocumenti, QStringLiteral("Dati"), QStringLiteral("dbDati")));
        AttendiCopieGiornaliere();
        QCOMPARE(leggi(file("bak"), QStringLiteral("SELECT count(*) FROM Righe")).toInt(), Righe);
        nessunResiduo();
    }

    // Another user is reading the file all along: the copy is made beside
    // their reading, the compaction, which needs the file to itself, waits for
    // another day, and their later write lands in the file everyone uses.
    void altroUtenteLegge()
    {
        creaArchivio();
        auto altro = Connessione::Apri(file("db"));
        altro->Esegui(QStringLiteral("BEGIN"));
        QCOMPARE(altro->Valore(QStringLiteral("SELECT count(*) FROM Righe")).toInt(), Righe);
        QVERIFY(ApriDatabaseCopiaRinviata(PercorsoDocumenti, QStringLiteral("Dati"), QStringLiteral("dbDati")));
        AttendiCopieGiornaliere();
        QCOMPARE(leggi(file("bak"), QStringLiteral("SELECT count(*) FROM Righe")).toInt(), Righe);
        QVERIFY(leggi(file("db"), QStringLiteral("PRAGMA freelist_count")).toInt() > 0);
        nessunResiduo();
        altro->Esegui(QStringLiteral("INSERT INTO Righe (Testo) VALUES ('altro utente')"));
        altro->Esegui(QStringLiteral("COMMIT"));
        altro->Chiudi();
        QCOMPARE(
            ConnessioniAperte(QStringLiteral("dbDati")).Valore(QStringLiteral("SELECT count(*) FROM Righe")).toInt(),
            Righe + 1);
    }

    // The compaction gives way to the program: another user's reading keeps
    // it waiting for the file, the program then has to wait as well (its
    // usual wait for a busy shared folder shows); the moment the other user
    // is done, the compaction would have the file to itself, but it steps
    // back instead, and the program's read goes on. The copy stays made.
    void compattazioneCedeIlPasso()
    {
        creaArchivio();
        auto altro = Connessione::Apri(file("db"));
        altro->Esegui(QStringLiteral("BEGIN"));
        QCOMPARE(altro->Valore(QStringLiteral("SELECT count(*) FROM Righe")).toInt(), Righe);
        QStringList attese;
        const auto precedente = Connessione::ImpostaOsservatoreAttesa([&](const QString &messaggio) {
            attese << messaggio;
            if (!messaggio.isEmpty() && altro->Aperta()) {
                altro->Esegui(QStringLiteral("COMMIT"));
                altro->Chiudi();
            }
        });
        QVERIFY(ApriDatabaseCopiaRinviata(PercorsoDocumenti, QStringLiteral("Dati"), QStringLiteral("dbDati")));
        QCoreApplication::processEvents(); // the event loop runs: the work begins

        QVERIFY(compattazioneInAttesa());

        QCOMPARE(
            ConnessioniAperte(QStringLiteral("dbDati")).Valore(QStringLiteral("SELECT count(*) FROM Righe")).toInt(),
            Righe);
        QVERIFY(!altro->Aperta());
        QCOMPARE(attese.value(0), QStringLiteral("Attendere prego, archivio in uso da parte di un altro utente..."));
        AttendiCopieGiornaliere();
        (void)Connessione::ImpostaOsservatoreAttesa(precedente);
        QCOMPARE(leggi(file("bak"), QStringLiteral("SELECT count(*) FROM Righe")).toInt(), Righe);
        QVERIFY(leggi(file("db"), QStringLiteral("PRAGMA freelist_count")).toInt() > 0);
        nessunResiduo();
    }

    // The program opens the same database again (under another name) while
    // the compaction waits for the file: the opening waits on the work's lock
    // as on another user's, and the compaction gives way to it.
    void aperturaDuranteIlLavoro()
    {
        creaArchivio();
        auto altro = Connessione::Apri(file("db"));
        altro->Esegui(QStringLiteral("BEGIN"));
        QCOMPARE(altro->Valore(QStringLiteral("SELECT count(*) FROM Righe")).toInt(), Righe);
        QStringList attese;
        const auto precedente = ImpostaOsservatoreAttesa([&](const QString &messaggio) {
            attese << messaggio;
            if (altro->Aperta()) {
                altro->Esegui(QStringLiteral("COMMIT"));
                altro->Chiudi();
            }
        });
        QVERIFY(ApriDatabaseCopiaRinviata(PercorsoDocumenti, QStringLiteral("Dati"), QStringLiteral("dbDati")));
        QCoreApplication::processEvents(); // the event loop runs: the work begins
        QVERIFY(compattazioneInAttesa());

        QVERIFY(ApriDatabase(PercorsoDocumenti, QStringLiteral("Dati"), QStringLiteral("dbDati2")));
        (void)ImpostaOsservatoreAttesa(precedente);
        QVERIFY(!altro->Aperta());
        QCOMPARE(attese.value(0), QStringLiteral("Attendere prego, Archivio Dati bloccato da altro utente..."));
        AttendiCopieGiornaliere();
        QCOMPARE(leggi(file("bak"), QStringLiteral("SELECT count(*) FROM Righe")).toInt(), Righe);
        QVERIFY(leggi(file("db"), QStringLiteral("PRAGMA freelist_count")).toInt() > 0);
        nessunResiduo();
        QCOMPARE(
            ConnessioniAperte(QStringLiteral("dbDati2")).Valore(QStringLiteral("SELECT count(*) FROM Righe")).toInt(),
            Righe);
    }

    // The program writes while the work runs: every write lands, the copy is
    // a consistent snapshot of some moment (the rows of a prefix of the
    // writes, passing the full check), nothing is left behind.
    void scrittureDuranteIlLavoro()
    {
        creaArchivio();
        QVERIFY(ApriDatabaseCopiaRinviata(PercorsoDocumenti, QStringLiteral("Dati"), QStringLiteral("dbDati")));
        Connessione &c = ConnessioniAperte(QStringLiteral("dbDati"));
        QCoreApplication::processEvents(); // the event loop runs: the work begins
        constexpr int Scritture = 200;
        for (int i = 0; i < Scritture; ++i)
            c.Esegui(QStringLiteral("INSERT INTO Righe (Testo) VALUES (?)"), {QStringLiteral("scrittura %1").arg(i)});
        AttendiCopieGiornaliere();
        QCOMPARE(c.Valore(QStringLiteral("SELECT count(*) FROM Righe")).toInt(), Righe + Scritture);
        QVERIFY(VerificaArchivi::Controlla(file("bak"), true, true) == VerificaArchivi::Esito::Integro);
        const int copiate = leggi(file("bak"), QStringLiteral("SELECT count(*) FROM Righe")).toInt();
        QVERIFY2(copiate >= Righe && copiate <= Righe + Scritture, qPrintable(QString::number(copiate)));
        // Write i has the Id Righe + 1 + i: the copy holds writes 0 to n - 1, each as written.
        QCOMPARE(leggi(file("bak"), QStringLiteral("SELECT count(*) FROM Righe WHERE ID > %1 AND Testo <> "
                                                   "'scrittura ' || (ID - %2)")
                                        .arg(Righe)
                                        .arg(Righe + 1))
                     .toInt(),
                 0);
        QCOMPARE(leggi(file("bak"), QStringLiteral("SELECT IFNULL(max(ID), %1) FROM Righe").arg(Righe)).toInt(),
                 copiate);
        nessunResiduo();
    }

    // The database closed (as at the program's end) while its work is in
    // course: the work stops there and then, the close does not wait for it
    // to run on. Yesterday's copy stays as it was when the copy was not
    // finished, no file is left that passes for a whole copy, and the file
    // is as it was when the compaction was not finished. A wait for a file
    // held by another user is given up at once, however long it could last.
    void chiusuraDuranteIlLavoro_data()
    {
        QTest::addColumn<FaseLavoroGiornaliero>("fase");
        QTest::addColumn<AltroUtente>("altro");
        QTest::addColumn<bool>("copiaFatta");
        QTest::newRow("copia in corso") << FaseLavoroGiornaliero::Copia << AltroUtente::Nessuno << false;
        QTest::newRow("controllo in attesa di chi scrive")
            << FaseLavoroGiornaliero::AttesaFile << AltroUtente::Scrive << false;
        QTest::newRow("compattazione in corso") << FaseLavoroGiornaliero::Compattazione << AltroUtente::Nessuno << true;
        QTest::newRow("compattazione in attesa di chi legge")
            << FaseLavoroGiornaliero::AttesaFile << AltroUtente::Legge << true;
    }
    void chiusuraDuranteIlLavoro()
    {
        QFETCH(FaseLavoroGiornaliero, fase);
        QFETCH(AltroUtente, altro);
        QFETCH(bool, copiaFatta);
        creaArchivio();
        const QByteArray ieri = QByteArrayLiteral("la copia di ieri");
        ArchiviGuasti::Scrivi(file("bak"), ieri);
        ArchiviGuasti::DataModifica(file("bak"), QDateTime::currentDateTime().addDays(-1));
        QVERIFY(ApriDatabaseCopiaRinviata(PercorsoDocumenti, QStringLiteral("Dati"), QStringLiteral("dbDati")));
        auto utente = Connessione::Apri(file("db"));
        if (altro == AltroUtente::Legge) {
            utente->Esegui(QStringLiteral("BEGIN"));
            QCOMPARE(utente->Valore(QStringLiteral("SELECT count(*) FROM Righe")).toInt(), Righe);
        } else if (altro == AltroUtente::Scrive) {
            utente->Esegui(QStringLiteral("BEGIN EXCLUSIVE"));
        }
        Trattenuta trattenuta(fase);
        QCoreApplication::processEvents(); // the event loop runs: the work begins
        const bool trattenutaRiuscita = trattenuta.attendi();
        if (!trattenutaRiuscita) {
            trattenuta.finita();
            QFAIL("il lavoro non ha raggiunto la fase attesa");
        }

        ChiudiDatabase(QStringLiteral("dbDati"));
        QVERIFY(!CopieGiornaliereInCorso());
        QVERIFY2(trattenuta.dopoLArresto().isEmpty(), "il lavoro è andato avanti dopo la chiusura");
        // Another user's hold outlasted the close.
        if (altro != AltroUtente::Nessuno) {
            QVERIFY(!sqlite3_get_autocommit(utente->Handle()));
            utente->Esegui(QStringLiteral("ROLLBACK"));
        }
        utente->Chiudi();
        nessunResiduo();
        if (copiaFatta) {
            QVERIFY(VerificaArchivi::Controlla(file("bak"), true, true) == VerificaArchivi::Esito::Integro);
            QCOMPARE(leggi(file("bak"), QStringLiteral("SELECT count(*) FROM Righe")).toInt(), Righe);
        } else {
            QCOMPARE(ArchiviGuasti::Contenuto(file("bak")), ieri);
            QVERIFY(VerificaArchivi::CopiaGiornalieraDovuta(file("db")));
        }
        // Never compacted half-way: whole, its free pages still there.
        QVERIFY(VerificaArchivi::Controlla(file("db"), true, true) == VerificaArchivi::Esito::Integro);
        QCOMPARE(leggi(file("db"), QStringLiteral("SELECT count(*) FROM Righe")).toInt(), Righe);
        QVERIFY(leggi(file("db"), QStringLiteral("PRAGMA freelist_count")).toInt() > 0);
    }

    // A file damaged where only the whole check sees it opens at once; the
    // day's work finds it, copies nothing (yesterday's copy stays), marks it
    // for its next opening and tells the user.
    void danneggiatoTrovatoDopoLApertura()
    {
        creaArchivio();
        ArchiviGuasti::Scrivi(file("bak"), QByteArrayLiteral("la copia di ieri"));
        ArchiviGuasti::DataModifica(file("bak"), QDateTime::currentDateTime().addDays(-1));
        ArchiviGuasti::GuastaPagina(file("db"), QStringLiteral("Righe"));
        const QByteArray danneggiato = ArchiviGuasti::Contenuto(file("db"));
        QVERIFY(ApriDatabaseCopiaRinviata(PercorsoDocumenti, QStringLiteral("Dati"), QStringLiteral("dbDati")));
        QVERIFY(m_messaggi->testi().isEmpty());
        QVERIFY(!VerificaArchivi::DaVerificare(file("db")));

        AttendiCopieGiornaliere();
        QCoreApplication::processEvents();
        QCOMPARE(m_messaggi->testi().size(), 1);
        QVERIFY2(m_messaggi->testi().first().startsWith(QStringLiteral("L'archivio ") + file("db") +
                                                        QStringLiteral(" risulta danneggiato!")),
                 qPrintable(m_messaggi->testi().first()));
        QVERIFY(VerificaArchivi::DaVerificare(file("db")));
        QCOMPARE(ArchiviGuasti::Contenuto(file("bak")), QByteArrayLiteral("la copia di ieri"));
        QCOMPARE(ArchiviGuasti::Contenuto(file("db")), danneggiato);
        nessunResiduo();
        VerificaArchivi::SegnaDaVerificare(file("db"), false);
        QVERIFY(!VerificaArchivi::DaVerificare(file("db")));
    }
};

PROVA_MAIN(TestCopiaRinviata)
} // namespace tst_copiarinviata

#include "tst_copiarinviata.moc"
