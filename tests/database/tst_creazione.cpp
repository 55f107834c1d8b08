// How databases come into being in a data folder that several PCs share: a
// new database is made under a temporary name and named only when whole, so
// that another PC finds either no file or a whole one; programs that make
// the same database together all end with the same whole database; a making
// cut short by a kill leaves nothing another PC takes for damage; what is
// made is the office's group's whatever the process's file-creation mask.
#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/StruttureTabelleAzienda.h"
#include "database/mStruttureMDB.h"

#include "support/ArchiviGuasti.h"
#include "support/MessaggiScriptati.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <SQLiteCpp/SQLiteCpp.h>

#include <cstdio>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace tst_creazione {

using namespace mStruttureMDB;
namespace tg = tqGestioneTabelle;

namespace {

constexpr int TabelleAzienda = 33;
constexpr int RelazioniAzienda = 12;

void impostaCartelle(const QString &dati)
{
    tg::Percorso(tg::PercorsoArchivi, dati);
    tg::Percorso(tg::PercorsoDitte, dati + QStringLiteral("DIT/"));
}

// The mode bits of the entry itself (a link is not followed); -1 when missing.
int modo(const QString &percorso)
{
    struct stat st;
    if (::lstat(QFile::encodeName(percorso).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

bool presente(const QString &percorso)
{
    return modo(percorso) >= 0;
}

ino_t inode(const QString &file)
{
    struct stat st = {};
    ::lstat(QFile::encodeName(file).constData(), &st);
    return st.st_ino;
}

// Every entry of the folder, hidden ones too, sorted.
QStringList voci(const QString &cartella)
{
    QStringList v = QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    v.sort();
    return v;
}

int conta(const QString &file, const QString &istruzione)
{
    SQLite::Database db(file.toStdString(), SQLite::OPEN_READONLY);
    return db.execAndGet(istruzione.toStdString()).getInt();
}

// Child process: one PC that makes a database (the company "0001" with its
// relations, or the data folder's catalogue) when told to, then opens it as
// the program does (with the daily copy) and tells what it found.
int creaEApri(const QString &cosa, const QString &dati)
{
    impostaCartelle(dati);
    MessaggiScriptati messaggi;
    std::printf("PRONTO\n");
    std::fflush(stdout);
    if (std::getchar() == EOF)
        return 2;
    bool aperto = false;
    QString tabella;
    int attese = 0;
    if (cosa == QLatin1String("azienda")) {
        aperto = StrutturaAzienda(QStringLiteral("0001"), QStringLiteral("Velmorasti"), true) &&
                 tg::ApriDatabase(tg::PercorsoAzienda, QStringLiteral("Velmorasti"), QStringLiteral("dbDolvenstra"),
                                  QString(), false, false, true);
        tabella = QStringLiteral("dbDolvenstra");
        attese = TabelleAzienda;
    } else {
        StrutturaCatalogoDitte();
        aperto = tg::ApriDatabase(tg::PercorsoArchivi, QStringLiteral("CatalogoDitte"),
                                  QStringLiteral("dbCatalogoDitte"), QString(), false, false, true);
        tabella = QStringLiteral("dbCatalogoDitte");
        attese = 2;
    }
    int trovate = 0;
    if (aperto) {
        trovate = tg::ConnessioniAperte(tabella)
                      .Valore(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name NOT "
                                             "LIKE 'sqlite%' AND name NOT LIKE 'TQ%'"))
                      .toInt();
        tg::ChiudiDatabase(tabella);
    }
    if (aperto && trovate == attese && messaggi.conteggio() == 0)
        std::printf("APERTO\n");
    else
        std::printf("FALLITO %d tabelle; %s\n", trovate, qPrintable(messaggi.testi().join(QStringLiteral(" | "))));
    std::fflush(stdout);
    return 0;
}

// Child process: a making of the company database killed in the middle,
// after that many tables (0: right after it began).
int creazioneInterrotta(const QString &dati, int tabelle)
{
    impostaCartelle(dati);
    ApriStruttura(dati + QStringLiteral("DIT/0001/"), QStringLiteral("Velmorasti"));
    if (!StrutturaAperta())
        return 2;
    if (tabelle > 0)
        StrutturaTabellaProgrammi();
    if (tabelle > 1)
        StrutturaTabellaAbbonamenti();
    if (tabelle > 2)
        StrutturaTabellaRubrica();
    std::printf("A META\n");
    std::fflush(stdout);
    ::sleep(60); // killed here
    ChiudiStruttura();
    return 0;
}

} // namespace

class TestCreazione : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void creatoriContemporanei_data();
    void creatoriContemporanei();
    void creazioneInterrotta_data();
    void creazioneInterrotta();
    void altroProgrammaNominaPrima();
    void erroreDuranteLaCreazione();
    void permessiConMaschera022();

private:
    QString dati() const { return m_dir->path() + QStringLiteral("/Velmorasti/"); }
    QString cartellaAzienda() const { return dati() + QStringLiteral("DIT/0001/"); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MessaggiScriptati> m_messaggi;
};

void TestCreazione::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(m_dir->path() + QStringLiteral("/tmp")));
    qputenv("TMPDIR", (m_dir->path() + QStringLiteral("/tmp")).toLocal8Bit());
    impostaCartelle(dati());
    m_messaggi = std::make_unique<MessaggiScriptati>();
}

void TestCreazione::cleanup()
{
    for (const QString &c : tg::NomiConnessioniAperte())
        tg::ChiudiDatabase(c);
    ChiudiStruttura();
    m_messaggi.reset();
    qunsetenv("TMPDIR");
    m_dir.reset();
}

void TestCreazione::creatoriContemporanei_data()
{
    QTest::addColumn<QString>("cosa");
    QTest::addColumn<int>("pc");
    QTest::addColumn<int>("prove");
    QTest::newRow("quattro PC, la stessa azienda nuova") << "azienda" << 4 << 10;
    QTest::newRow("due PC, il catalogo di una cartella dati nuova") << "catalogo" << 2 << 10;
}

// The PCs start together on a data folder where the database is missing:
// every one of them opens it, whole, with nothing reported.
void TestCreazione::creatoriContemporanei()
{
    QFETCH(QString, cosa);
    QFETCH(int, pc);
    QFETCH(int, prove);
    int aperti = 0;
    QStringList fallimenti;
    for (int prova = 0; prova < prove; ++prova) {
        const QString cartellaDati = m_dir->path() + QStringLiteral("/prova%1/Velmorasti/").arg(prova);
        QVERIFY(QDir().mkpath(cartellaDati));
        std::vector<std::unique_ptr<QProcess>> figli;
        for (int i = 0; i < pc; ++i) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->setProgram(QCoreApplication::applicationFilePath());
            p->setArguments({QStringLiteral("--crea"), cosa, cartellaDati});
            p->start();
            QVERIFY(p->waitForStarted());
            figli.push_back(std::move(p));
        }
        for (auto &p : figli) {
            QByteArray uscita;
            while (!uscita.contains("PRONTO") && p->state() == QProcess::Running) {
                p->waitForReadyRead(1000);
                uscita += p->readAllStandardOutput();
            }
            QVERIFY(uscita.contains("PRONTO"));
        }
        for (auto &p : figli)
            p->write("\n");
        for (auto &p : figli) {
            QVERIFY(p->waitForFinished(60000));
            const QByteArray uscita = p->readAllStandardOutput();
            if (uscita.contains("APERTO"))
                ++aperti;
            else
                fallimenti << QString::fromLocal8Bit(uscita).trimmed();
        }
        // One whole database, and nothing left of the makings beside it.
        const QString cartella =
            cosa == QLatin1String("azienda") ? cartellaDati + QStringLiteral("DIT/0001/") : cartellaDati;
        const QString file = cartella + (cosa == QLatin1String("azienda") ? QStringLiteral("Velmorasti.db")
                                                                          : QStringLiteral("CatalogoDitte.db"));
        SQLite::Database db(file.toStdString(), SQLite::OPEN_READONLY);
        QCOMPARE(QString::fromStdString(db.execAndGet("PRAGMA quick_check").getString()), QStringLiteral("ok"));
        if (cosa == QLatin1String("azienda"))
            QCOMPARE(Relazioni(db).size(), RelazioniAzienda);
        for (const QString &voce : voci(cartella))
            QVERIFY2(!voce.startsWith(QLatin1Char('.')), qPrintable(voce));
    }
    QVERIFY2(aperti == pc * prove,
             qPrintable(QStringLiteral("%1 di %2 aperti\n").arg(aperti).arg(pc * prove) + fallimenti.join('\n')));
}

void TestCreazione::creazioneInterrotta_data()
{
    QTest::addColumn<int>("tabelle");
    QTest::newRow("appena iniziata") << 0;
    QTest::newRow("a metà") << 3;
}

// A making killed in the middle: meanwhile and afterwards the database is
// simply missing; the next run makes it whole, without asking anything, and
// the leftover of the killed one goes.
void TestCreazione::creazioneInterrotta()
{
    QFETCH(int, tabelle);
    const QString file = cartellaAzienda() + QStringLiteral("Velmorasti.db");
    QProcess figlio;
    figlio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    figlio.setProgram(QCoreApplication::applicationFilePath());
    figlio.setArguments({QStringLiteral("--interrompi"), dati(), QString::number(tabelle)});
    figlio.start();
    QVERIFY(figlio.waitForStarted());
    QByteArray uscita;
    while (!uscita.contains("A META") && figlio.state() == QProcess::Running) {
        figlio.waitForReadyRead(1000);
        uscita += figlio.readAllStandardOutput();
    }
    QVERIFY(uscita.contains("A META"));
    // Another PC looking now finds no database.
    QVERIFY(!presente(file));
    figlio.kill(); // SIGKILL: nothing of its own runs
    QVERIFY(figlio.waitForFinished());
    QCOMPARE(figlio.exitStatus(), QProcess::CrashExit);
    QVERIFY(!presente(file));
    QVERIFY(!tg::ApriDatabase(tg::PercorsoAzienda, QStringLiteral("Velmorasti"), QStringLiteral("dbDolvenstra"),
                              cartellaAzienda()));

    QVERIFY(StrutturaAzienda(QStringLiteral("0001"), QStringLiteral("Velmorasti"), true));
    QCOMPARE(m_messaggi->testi(), QStringList());
    SQLite::Database db(file.toStdString(), SQLite::OPEN_READONLY);
    QCOMPARE(TabelleDati(db).size(), TabelleAzienda);
    QCOMPARE(Relazioni(db).size(), RelazioniAzienda);
    QCOMPARE(voci(cartellaAzienda()), QStringList{QStringLiteral("Velmorasti.db")});
}

// Another PC names its own database first while this one is still making
// it: the file another PC may already use is kept (rows and all) and gets
// what it lacks; nothing of this making is left.
void TestCreazione::altroProgrammaNominaPrima()
{
    const QString cartella = m_dir->path() + QStringLiteral("/prova/");
    const QString file = cartella + QStringLiteral("Prova.db");
    ApriStruttura(cartella, QStringLiteral("Prova"));
    QVERIFY(StrutturaAperta());
    QVERIFY(!presente(file));
    CreaTabella(QStringLiteral("Clienti"));
    CreaCampo(QStringLiteral("ID"), QString(), dbLong, 0, false, false, QString(), QString(), true);
    CreaCampo(QStringLiteral("Nome"), QString(), dbText, 20, true, false, QString(), QString(), false);
    CreaCampo(QStringLiteral("Citta"), QString(), dbText, 20, true, false, QString(), QString(), false);
    CreaIndice(QStringLiteral("ID"), true);
    ChiudiTabellaDef();
    CreaTabella(QStringLiteral("Note"));
    CreaCampo(QStringLiteral("ID"), QString(), dbLong, 0, false, false, QString(), QString(), true);
    CreaCampo(QStringLiteral("IDCliente"), QString(), dbLong, 0, false, false, QString(), QString(), false);
    ChiudiTabellaDef();
    CreaRelazione(QStringLiteral("Clienti"), QStringLiteral("ID"), QStringLiteral("Note"), QStringLiteral("IDCliente"));

    // The other PC (an earlier version: no Citta, no Note) named its database and wrote a row.
    {
        SQLite::Database altro(file.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        altro.exec("CREATE TABLE Clienti (ID INTEGER PRIMARY KEY AUTOINCREMENT, Nome TEXT(20))");
        altro.exec("INSERT INTO Clienti (Nome) VALUES ('Rossi')");
    }
    const ino_t suo = inode(file);

    QVERIFY(ChiudiStruttura());
    QCOMPARE(inode(file), suo);
    SQLite::Database db(file.toStdString(), SQLite::OPEN_READONLY);
    QCOMPARE(QString::fromStdString(db.execAndGet("SELECT Nome FROM Clienti").getString()), QStringLiteral("Rossi"));
    QCOMPARE(TabelleDati(db), (QStringList{QStringLiteral("Clienti"), QStringLiteral("Note")}));
    QCOMPARE(conta(file, QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('Clienti') WHERE name = 'Citta'")), 1);
    QVERIFY(RelazioneEsistente(db, QStringLiteral("relNote")));
    QCOMPARE(voci(cartella), QStringList{QStringLiteral("Prova.db")});
    QCOMPARE(m_messaggi->conteggio(), 0);
}

// A builder that fails in the middle of a making leaves no database behind
// (the next run makes it again), not one without the tables that follow.
void TestCreazione::erroreDuranteLaCreazione()
{
    const QString cartella = m_dir->path() + QStringLiteral("/prova/");
    struct Costruttore
    {
        Costruttore(const QString &cartella)
        {
            ApriStruttura(cartella, QStringLiteral("Prova"));
            CreaTabella(QStringLiteral("Clienti"));
            CreaCampo(QStringLiteral("ID"), QString(), dbLong, 0, false, false, QString(), QString(), true);
            ChiudiTabellaDef();
            CreaTabella(QStringLiteral("Vuota"));
            ChiudiTabellaDef(); // a table without fields: throws
        }
    };
    struct Chiusura
    {
        ~Chiusura() { ChiudiStruttura(); }
    };
    bool sollevato = false;
    try {
        Chiusura chiusura;
        Costruttore c(cartella);
    } catch (const std::exception &) {
        sollevato = true;
    }
    QVERIFY(sollevato);
    QVERIFY(!StrutturaAperta());
    QCOMPARE(voci(cartella), QStringList());
}

// Whatever the process's file-creation mask, the folders the builders make
// are 2770 and the files 0660: the database, its daily copy, the file put
// back by a repair.
void TestCreazione::permessiConMaschera022()
{
    const mode_t prima = ::umask(022);
    struct Ripristino
    {
        mode_t m;
        ~Ripristino() { ::umask(m); }
    } ripristino{prima};

    QVERIFY(StrutturaAzienda(QStringLiteral("0001"), QStringLiteral("Velmorasti"), true));
    StrutturaCatalogoDitte();
    const QString file = cartellaAzienda() + QStringLiteral("Velmorasti.db");
    for (const QString &cartella : {dati(), dati() + QStringLiteral("DIT/"), cartellaAzienda()})
        QCOMPARE(QString::number(modo(cartella), 8), QStringLiteral("2770"));
    for (const QString &f : {file, dati() + QStringLiteral("CatalogoDitte.db")})
        QCOMPARE(QString::number(modo(f), 8), QStringLiteral("660"));

    QVERIFY(tg::ApriDatabase(tg::PercorsoAzienda, QStringLiteral("Velmorasti"), QStringLiteral("dbDolvenstra"),
                             QString(), false, false, true));
    tg::ConnessioniAperte(QStringLiteral("dbDolvenstra"))
        .Esegui(QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale) VALUES (1, 'Rossi')"));
    tg::ChiudiDatabase(QStringLiteral("dbDolvenstra"));
    QCOMPARE(QString::number(modo(cartellaAzienda() + QStringLiteral("Velmorasti.bak")), 8), QStringLiteral("660"));

    // A damaged index is repaired by a copy made in the private temporary
    // folder, which takes the file's place.
    ArchiviGuasti::GuastaPagina(file, QStringLiteral("Rubrica.idxCodice"));
    ArchiviGuasti::DataModifica(cartellaAzienda() + QStringLiteral("Velmorasti.bak"),
                                QDateTime::currentDateTime().addDays(-1));
    QVERIFY(StrutturaAzienda(QStringLiteral("0001"), QStringLiteral("Velmorasti"), true));
    QVERIFY(presente(cartellaAzienda() + QStringLiteral("Velmorasti.err")));
    QCOMPARE(QString::number(modo(file), 8), QStringLiteral("660"));
}

const RaccoltaProve::Figli Figli = {
    {.opzione = "--crea", .valori = 2, .esegui = [](const QStringList &v) { return creaEApri(v[0], v[1]); }},
    {.opzione = "--interrompi",
     .valori = 2,
     .esegui = [](const QStringList &v) { return creazioneInterrotta(v[0], v[1].toInt()); }},
};
PROVA_MAIN_CON_FIGLI(TestCreazione, QCoreApplication, Figli)

} // namespace tst_creazione

#include "tst_creazione.moc"
