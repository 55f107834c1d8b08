// The data fix-ups by version, run by the opening of the named connections:
// which steps run for a stored version, each seen through its effect on a
// fixture; a failure that stops the opening without raising the stamp.
#include "common/Errore.h"
#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqVersioni.h"
#include "database/mDatabase.h"
#include "database/mStruttureMDB.h"

#include "support/MessaggiScriptati.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <SQLiteCpp/SQLiteCpp.h>

namespace tst_aggiornamenti {

namespace tg = tqGestioneTabelle;

namespace {

// The program version the tests run the fix-ups as (the newest threshold).
const QString VersioneProva = QStringLiteral("1.2.35");

// Reads the first column of the first row. Both a missing row and a NULL give an invalid QVariant,
// so callers use isValid() to tell NULL from 0. Integers come back as qlonglong, and expected
// values compared as QVariant are built with that same type; other values come back as text.
QVariant valore(SQLite::Database &db, const QString &istruzione)
{
    SQLite::Statement q(db, istruzione.toStdString());
    if (!q.executeStep() || q.getColumn(0).isNull())
        return QVariant();
    if (q.getColumn(0).isInteger())
        return QVariant(qlonglong(q.getColumn(0).getInt64()));
    return QVariant(QString::fromStdString(q.getColumn(0).getString()));
}

// Returns the type as written in the table declaration, width included, such as "TEXT(80)"; empty
// when the table or the field does not exist.
QString dichiarato(SQLite::Database &db, const QString &tabella, const QString &campo)
{
    SQLite::Statement q(db, "SELECT type FROM pragma_table_info(?) WHERE name = ?");
    q.bind(1, tabella.toStdString());
    q.bind(2, campo.toStdString());
    return q.executeStep() ? QString::fromStdString(q.getColumn(0).getString()) : QString();
}

// Leaves exactly one stamp row, whatever was there before. The table is created when absent, which
// lets it work on a bare file such as the one trafficoFE builds by hand.
void timbra(SQLite::Database &db, const QString &versione)
{
    db.exec("CREATE TABLE IF NOT EXISTS TQVersione (Versione TEXT(20) COLLATE NOCASE)");
    db.exec("DELETE FROM TQVersione");
    SQLite::Statement q(db, "INSERT INTO TQVersione (Versione) VALUES (?)");
    q.bind(1, versione.toStdString());
    q.exec();
}

} // namespace

// The tests share one path: init builds an empty company database and registers the fix-ups, the
// test writes old-style data and a stamp directly through SQLite, an opening through the data
// layer runs the steps, and a second direct connection reads the result. The writing connection
// sits in its own block so that it is closed before that opening.
class TestAggiornamenti : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void passiSecondoLaVersione_data();
    void passiSecondoLaVersione();
    void trafficoFE();
    void archivioNuovo();
    void altreConnessioniNessunPasso();
    void passiOltreLaVersioneDelProgramma();
    void fallimentoFermaLApertura();
    void altroUtenteHaGiaAggiornato();
    void esigibilitaIva();
    void sezionaleSecondaNumerazione_data();
    void sezionaleSecondaNumerazione();
    void numeroInvioDellaStrutturaPrecedente();
    void relazioneFattureElettronicheEliminata();
    void riferimentiInDatiSupplementari();
    void bolloSigleIva_data();
    void bolloSigleIva();

private:
    QString cartellaAzienda() const { return m_dir->path() + QStringLiteral("/DIT/0001/"); }
    QString fileAzienda() const { return cartellaAzienda() + QStringLiteral("Velmorasti.db"); }
    QString fileFE() const { return m_dir->path() + QStringLiteral("/FE/GestioneFE.db"); }
    // Opens the company database as dbDolvenstra (the fix-ups run), then closes it.
    void apriAzienda();
    // A fixture in which every company step leaves a mark; returns the steps whose mark is there.
    void preparaSegni(SQLite::Database &db);
    // Names each step by its version, in ascending order; tests compare the joined text, so the
    // order counts.
    QStringList segni(SQLite::Database &db);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MessaggiScriptati> m_messaggi;
};

void TestAggiornamenti::initTestCase()
{
    // Runs before the first init, the only moment when no version has been registered yet; after
    // init the value is 1.2.35.
    QVERIFY(mDatabase::VersioneDati().isEmpty());
}

// The order matters: the paths must point into the temporary folder before anything is opened, and
// the structure must exist before a test can put its fixture rows in it.
void TestAggiornamenti::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_messaggi = std::make_unique<MessaggiScriptati>();
    tg::Percorso(tg::PercorsoDitte, m_dir->path() + QStringLiteral("/DIT/"));
    tg::Percorso(tg::PercorsoFE, m_dir->path() + QStringLiteral("/FE/"));
    QVERIFY(mStruttureMDB::StrutturaAzienda(QStringLiteral("0001"), QStringLiteral("Velmorasti"), true));
    mDatabase::RegistraAggiornamentiDati(VersioneProva);
}

// Connections are closed first, as a failed test may have left one open, and the folder is deleted
// last, since a file still in use may not be removable.
void TestAggiornamenti::cleanup()
{
    for (const QString &c : tg::NomiConnessioniAperte())
        tg::ChiudiDatabase(c);
    // The hook outlives a single test, and altroUtenteHaGiaAggiornato installs its own; clearing
    // it keeps it from acting on openings made elsewhere.
    tg::ImpostaAggiornamentoDati(nullptr);
    // The fix-ups have to work without showing a message, even when one of them fails: a failure
    // travels as an exception instead.
    QCOMPARE(m_messaggi->conteggio(), 0);
    m_messaggi.reset();
    m_dir.reset();
}

// The connection name is what selects the company steps, as altreConnessioniNessunPasso shows.
// Closing at once leaves the file free for the direct SQLite reads that follow.
void TestAggiornamenti::apriAzienda()
{
    QVERIFY(tg::ApriDatabase(tg::PercorsoAzienda, QStringLiteral("Velmorasti"), QStringLiteral("dbDolvenstra"),
                             cartellaAzienda()));
    tg::ChiudiDatabase(QStringLiteral("dbDolvenstra"));
}

// Writes rows in the state from before the steps, each value chosen so that its step has to change
// it. When a step is added, it needs a value here and the matching test in segni, otherwise its
// run goes unnoticed.
void TestAggiornamenti::preparaSegni(SQLite::Database &db)
{
    // The NULL is written out so that a column default cannot fill it: step 1.1.335 is recognised
    // by a value appearing here.
    db.exec("INSERT INTO FattureEmesse (ID, Sezionale, ImportoScontoCassa) VALUES (1, 0, NULL)");
    db.exec("INSERT INTO FattureEmesse (ID, Sezionale, PartitaChiusa) VALUES (2, 7, 0)");
    db.exec("INSERT INTO FattureProForma (ID, Sezionale) VALUES (1, NULL)");
    // One record serves three steps: the IBAN is emptied by 1.0.102, EsigibilitaIva goes from 1 to
    // 2 with 1.0.180, and the linked document "FT 12" becomes a row of DatiSupplementari with
    // 1.2.1.
    db.exec("INSERT INTO FattureElettroniche (ID, IDFatturaEmessa, PagamentoIBAN, EsigibilitaIva, CollegataNumero, "
            "CollegataData) VALUES (1, 1, 'IT60X0542811101000000123456', 1, 'FT 12', '2019-05-02')");
    db.exec("INSERT INTO CatalogoAllegati (Formato) VALUES ('PDF')");
    db.exec("INSERT INTO Rubrica (Codice, FEPec) VALUES (1, 'rossi@pec.it')");
    // Two steps depend on this row: FlagSezionale 1 makes 1.1.43 write "/E" into the empty Coda2
    // below, and 1.1.223 empties the telephone.
    db.exec("INSERT INTO DatiFatturaElettronica (FlagSezionale, TXTelefono) VALUES (1, '0612345')");
    db.exec("INSERT INTO DatiStudio (Sigla, Denominazione, Coda2) VALUES ('0001', 'Studio', '')");
    // A database made when the package name of DiarioFlussiSDI had 40 characters.
    const int versione = db.execAndGet("PRAGMA schema_version").getInt();
    // SQLite refuses to update sqlite_master unless this is on. Only the stored text of the
    // declaration changes, which is enough to imitate the narrower field without rebuilding the
    // table.
    db.exec("PRAGMA writable_schema = ON");
    QCOMPARE(db.exec("UPDATE sqlite_master SET sql = replace(sql, '\"NomeFileZip\" TEXT(80)', "
                     "'\"NomeFileZip\" TEXT(40)') WHERE name = 'DiarioFlussiSDI'"),
             1);
    // A direct edit of sqlite_master does not make SQLite read the schema again; a changed
    // schema_version does. With 30 read above, 31 is written, and the cached declaration with 80
    // characters is dropped.
    db.exec(QStringLiteral("PRAGMA schema_version = %1").arg(versione + 1).toStdString());
    db.exec("PRAGMA writable_schema = OFF");
    // Written after the narrowing, so that the test can check that the row survives when the field
    // is widened again.
    db.exec("INSERT INTO DiarioFlussiSDI (NomeFileZip) VALUES ('IT01234567890_00001.zip')");
    // Code and reference must be this pair for step 1.2.35 to set the flag from 0 to 1;
    // bolloSigleIva_data shows the combinations it leaves alone.
    db.exec("INSERT INTO SigleIva (Codice, Descrizione, Aliquota, Natura, AswTipoEsenzione, EsenzioneBollo, "
            "NuovaNatura, Nuovo) VALUES ('N3201', 'Non imponibile art. 41 DL 331/93', 0, 3, 'N-3-201', 0, 'N3.2', 1)");
}

// Checks the fixture of preparaSegni for the state after each step. On a database without those
// rows the tests for emptied fields would also be true, so it has a meaning only after that
// fixture.
QStringList TestAggiornamenti::segni(SQLite::Database &db)
{
    QStringList s;
    // The value was NULL, so any value at all, 0 included, shows that the step ran.
    if (valore(db, QStringLiteral("SELECT Sezionale FROM FattureProForma WHERE ID = 1")).isValid())
        s << QStringLiteral("1.0.98");
    if (valore(db, QStringLiteral("SELECT PagamentoIBAN FROM FattureElettroniche")).toString().isEmpty())
        s << QStringLiteral("1.0.102");
    if (valore(db, QStringLiteral("SELECT Formato FROM CatalogoAllegati")).toString().isEmpty())
        s << QStringLiteral("1.0.107");
    if (valore(db, QStringLiteral("SELECT EsigibilitaIva FROM FattureElettroniche")).toInt() == 2)
        s << QStringLiteral("1.0.180");
    if (valore(db, QStringLiteral("SELECT FEPec FROM Rubrica")).toString().isEmpty())
        s << QStringLiteral("1.0.206");
    if (valore(db, QStringLiteral("SELECT Coda2 FROM DatiStudio")).toString() == QLatin1String("/E"))
        s << QStringLiteral("1.1.43");
    if (dichiarato(db, QStringLiteral("DiarioFlussiSDI"), QStringLiteral("NomeFileZip")) == QLatin1String("TEXT(80)"))
        s << QStringLiteral("1.1.200");
    if (valore(db, QStringLiteral("SELECT TXTelefono FROM DatiFatturaElettronica")).toString().isEmpty())
        s << QStringLiteral("1.1.223");
    if (valore(db, QStringLiteral("SELECT ImportoScontoCassa FROM FattureEmesse WHERE ID = 1")).isValid())
        s << QStringLiteral("1.1.335");
    if (valore(db, QStringLiteral("SELECT PartitaChiusa FROM FattureEmesse WHERE ID = 2")).toInt() == 1)
        s << QStringLiteral("1.1.415");
    // The fixture puts nothing in this table, so a row can only come from the linked document of
    // the electronic invoice.
    if (valore(db, QStringLiteral("SELECT COUNT(*) FROM DatiSupplementari")).toInt() > 0)
        s << QStringLiteral("1.2.1");
    if (valore(db, QStringLiteral("SELECT EsenzioneBollo FROM SigleIva WHERE Codice = 'N3201'")).toInt() == 1)
        s << QStringLiteral("1.2.35");
    return s;
}

void TestAggiornamenti::passiSecondoLaVersione_data()
{
    QTest::addColumn<QString>("timbro");
    QTest::addColumn<QStringList>("attesi");
    QTest::addColumn<QString>("timbroDopo");
    // Must follow the order in which segni adds the versions; the row for 1.0.206 also relies on
    // positions in this list.
    const QStringList tutti = {"1.0.98",  "1.0.102", "1.0.107", "1.0.180", "1.0.206", "1.1.43",
                               "1.1.200", "1.1.223", "1.1.335", "1.1.415", "1.2.1",   "1.2.35"};
    // The data layer raises every older stamp to the running program's version.
    const QString corrente = tqVersioni::VersioneProgramma();
    QTest::newRow("0.0.0 tutti") << "0.0.0" << tutti << corrente;
    // A step runs only when its version is above the stamp: 1.1.43 itself is left out and 1.1.200
    // is the first to run.
    QTest::newRow("1.1.43 dopo la soglia")
        << "1.1.43" << QStringList({"1.1.200", "1.1.223", "1.1.335", "1.1.415", "1.2.1", "1.2.35"}) << corrente;
    // The parts are compared as numbers: 9 is below 43, so step 1.1.43 runs. Compared as text, "9"
    // would come after "4" and the step would be skipped.
    QTest::newRow("1.1.9 numericamente prima di 1.1.43")
        << "1.1.9" << QStringList({"1.1.43", "1.1.200", "1.1.223", "1.1.335", "1.1.415", "1.2.1", "1.2.35"})
        << corrente;
    // mid(5) drops the five versions from 1.0.98 to 1.0.206 and starts at 1.1.43, so the step
    // equal to the stamp is not repeated.
    QTest::newRow("1.0.206 esclusa") << "1.0.206" << tutti.mid(5) << corrente;
    QTest::newRow("1.2.0") << "1.2.0" << QStringList({"1.2.1", "1.2.35"}) << corrente;
    QTest::newRow("1.2.1") << "1.2.1" << QStringList({"1.2.35"}) << corrente;
    QTest::newRow("1.2.34") << "1.2.34" << QStringList({"1.2.35"}) << corrente;
    QTest::newRow("1.2.35 nessuno") << "1.2.35" << QStringList() << corrente;
    // An empty stamp is not treated as a very old one: unlike 0.0.0 it runs no step, and it stays
    // empty.
    QTest::newRow("versione vuota nessuno") << "" << QStringList() << "";
}

void TestAggiornamenti::passiSecondoLaVersione()
{
    QFETCH(QString, timbro);
    QFETCH(QStringList, attesi);
    QFETCH(QString, timbroDopo);
    {
        SQLite::Database db(fileAzienda().toStdString(), SQLite::OPEN_READWRITE);
        preparaSegni(db);
        timbra(db, timbro);
    }
    apriAzienda();
    SQLite::Database db(fileAzienda().toStdString());
    // Joined into one string, so a failure prints both complete lists rather than the first
    // difference.
    QCOMPARE(segni(db).join(QLatin1Char(',')), attesi.join(QLatin1Char(',')));
    QCOMPARE(valore(db, QStringLiteral("SELECT Versione FROM TQVersione")).toString(), timbroDopo);
    // Widening NomeFileZip touches the table declaration, so the file must still be sound and the
    // row written under the narrow one still readable.
    QCOMPARE(valore(db, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    QCOMPARE(valore(db, QStringLiteral("SELECT NomeFileZip FROM DiarioFlussiSDI")).toString(),
             QStringLiteral("IT01234567890_00001.zip"));
    QCOMPARE(mDatabase::VersioneDati(), QStringLiteral("1.2.35"));
}

// Covers the other database with fix-ups, reached through the connection name dbFE. Its table is
// written by hand with unquoted field names, unlike the quoted declaration of DiarioFlussiSDI in
// preparaSegni, so the widening has to recognise this form as well.
void TestAggiornamenti::trafficoFE()
{
    {
        // The traffic database of the earlier structure, with the narrower file name.
        QVERIFY(QDir().mkpath(m_dir->path() + QStringLiteral("/FE")));
        SQLite::Database db(fileFE().toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("CREATE TABLE MultiDiarioFlussiSDI (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                "NomeFileZip TEXT(40) COLLATE NOCASE DEFAULT '', Info LONGTEXT COLLATE NOCASE DEFAULT '')");
        db.exec("INSERT INTO MultiDiarioFlussiSDI (NomeFileZip, Info) VALUES ('IT01234567890_00001.zip', 'ok')");
        timbra(db, QStringLiteral("1.1.43"));
    }
    mStruttureMDB::StrutturaGestioneFE();
    // The name inserted next has 70 characters, above the old limit of 40 and within the new 80,
    // so it tells whether this same connection works with the new declaration.
    QVERIFY(tg::ApriDatabase(tg::PercorsoFE, QStringLiteral("GestioneFE"), QStringLiteral("dbFE")));
    // The connection sees the wider field at once.
    tg::ConnessioniAperte(QStringLiteral("dbFE"))
        .Esegui(QStringLiteral("INSERT INTO MultiDiarioFlussiSDI (NomeFileZip) VALUES (?)"),
                {QString(70, QLatin1Char('x'))});
    tg::ChiudiDatabase(QStringLiteral("dbFE"));
    SQLite::Database db(fileFE().toStdString());
    QCOMPARE(dichiarato(db, QStringLiteral("MultiDiarioFlussiSDI"), QStringLiteral("NomeFileZip")),
             QStringLiteral("TEXT(80)"));
    QCOMPARE(valore(db, QStringLiteral("SELECT Info FROM MultiDiarioFlussiSDI WHERE ID = 1")).toString(),
             QStringLiteral("ok"));
    QCOMPARE(valore(db, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // Only the width may change: the collation and the default that follow it in the declaration
    // have to come through the rewrite untouched.
    QVERIFY(valore(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'MultiDiarioFlussiSDI'"))
                .toString()
                .contains(QStringLiteral("NomeFileZip TEXT(80) COLLATE NOCASE DEFAULT ''")));
}

void TestAggiornamenti::archivioNuovo()
{
    // A new company database, opened for the first time, runs every step cleanly.
    apriAzienda();
    SQLite::Database db(fileAzienda().toStdString());
    QCOMPARE(dichiarato(db, QStringLiteral("DiarioFlussiSDI"), QStringLiteral("NomeFileZip")),
             QStringLiteral("TEXT(80)"));
    // The test writes no stamp of its own, so this value was left by the creation and the opening
    // alone.
    QCOMPARE(valore(db, QStringLiteral("SELECT Versione FROM TQVersione")).toString(), tqVersioni::VersioneProgramma());
    // The structure builder afterwards leaves the widened field as it is.
    QVERIFY(mStruttureMDB::StrutturaAzienda(QStringLiteral("0001"), QStringLiteral("Velmorasti"), true));
    // A fresh connection, so the declaration is read from the file as the structure builder left
    // it.
    SQLite::Database db2(fileAzienda().toStdString());
    QCOMPARE(dichiarato(db2, QStringLiteral("DiarioFlussiSDI"), QStringLiteral("NomeFileZip")),
             QStringLiteral("TEXT(80)"));
}

// Tries a longer name, the same name in capitals and an unrelated one on the very file the company
// steps would change. None may leave a mark, while VersioneDati still gives the registered
// version, which does not depend on what is opened.
void TestAggiornamenti::altreConnessioniNessunPasso()
{
    {
        SQLite::Database db(fileAzienda().toStdString(), SQLite::OPEN_READWRITE);
        preparaSegni(db);
    }
    // The connection name is matched exactly.
    for (const QString &nome :
         {QStringLiteral("dbDolvenstra2"), QStringLiteral("DBDOLVENSTRA"), QStringLiteral("dbCatalogoDitte")}) {
        QVERIFY(tg::ApriDatabase(tg::PercorsoAzienda, QStringLiteral("Velmorasti"), nome, cartellaAzienda()));
        tg::ChiudiDatabase(nome);
    }
    SQLite::Database db(fileAzienda().toStdString());
    QCOMPARE(segni(db).join(QLatin1Char(',')), QString());
    QCOMPARE(mDatabase::VersioneDati(), QStringLiteral("1.2.35"));
}

void TestAggiornamenti::passiOltreLaVersioneDelProgramma()
{
    // A step above the program that writes the stamp would run again at every opening: it waits.
    {
        SQLite::Database db(fileAzienda().toStdString(), SQLite::OPEN_READWRITE);
        preparaSegni(db);
        timbra(db, QStringLiteral("1.0.100"));
    }
    // Replaces the version registered by init, which would have let every step up to 1.2.35 run.
    mDatabase::RegistraAggiornamentiDati(QStringLiteral("1.0.180"));
    apriAzienda();
    SQLite::Database db(fileAzienda().toStdString());
    // The limits are the stamp, excluded, and the program version, included: above 1.0.100 come
    // 1.0.102, 1.0.107 and 1.0.180, while 1.0.206 and later wait.
    QCOMPARE(segni(db).join(QLatin1Char(',')), QStringLiteral("1.0.102,1.0.107,1.0.180"));
}

void TestAggiornamenti::fallimentoFermaLApertura()
{
    {
        SQLite::Database db(fileAzienda().toStdString(), SQLite::OPEN_READWRITE);
        preparaSegni(db);
        // Step 1.2.1 writes into this table, so removing it makes that step fail.
        db.exec("DROP TABLE DatiSupplementari");
        // From this stamp, 1.1.415 runs before the failing 1.2.1. A step that had already
        // succeeded is thus part of the run that must be undone.
        timbra(db, QStringLiteral("1.1.335"));
    }
    bool sollevato = false;
    try {
        (void)tg::ApriDatabase(tg::PercorsoAzienda, QStringLiteral("Velmorasti"), QStringLiteral("dbDolvenstra"),
                               cartellaAzienda());
    } catch (const Errore &e) {
        sollevato = true;
        // The message must name the step that failed and, on the next line, the file, so that the
        // user knows which archive is concerned.
        QVERIFY2(e.Descrizione().startsWith(
                     QStringLiteral("Aggiornamento dei dati alla versione 1.2.1 non riuscito.\n") + fileAzienda()),
                 qPrintable(e.Descrizione()));
    }
    QVERIFY(sollevato);
    // A failed opening must not leave the name registered, or the next attempt would find a
    // connection whose data were never updated.
    QVERIFY(!tg::DatabaseAperto(QStringLiteral("dbDolvenstra")));
    SQLite::Database db(fileAzienda().toStdString());
    // Nothing of the run stays, and the stamp is not raised: the next opening tries again.
    QCOMPARE(valore(db, QStringLiteral("SELECT Versione FROM TQVersione")).toString(), QStringLiteral("1.1.335"));
    // Step 1.1.415 had set this to 1 before the failure; 0 shows that its work was rolled back
    // too.
    QCOMPARE(valore(db, QStringLiteral("SELECT PartitaChiusa FROM FattureEmesse WHERE ID = 2")).toInt(), 0);
}

void TestAggiornamenti::altroUtenteHaGiaAggiornato()
{
    // This user read the stamp 1.1.335; before its fix-ups could start, another
    // user ran them and stamped 1.2.35. Nothing runs a second time.
    {
        SQLite::Database db(fileAzienda().toStdString(), SQLite::OPEN_READWRITE);
        preparaSegni(db);
        timbra(db, VersioneProva);
    }
    // Takes the place of the hook registered by init. The stamp passed by the opening is ignored
    // in favour of an outdated one, which imitates the delay between reading the stamp and
    // starting the fix-ups.
    tg::ImpostaAggiornamentoDati([](const QString &nome, const QString &, const QString &file) {
        QString letta = QStringLiteral("1.1.335");
        // Reads the stamp again from the file rather than relying on letta, and hands back through
        // it the version found or reached: 1.1.335 goes in and 1.2.35 comes out.
        mDatabase::AggiornaDatiVersione(nome, letta, file, VersioneProva);
        QCOMPARE(letta, VersioneProva);
    });
    apriAzienda();
    SQLite::Database db(fileAzienda().toStdString());
    QCOMPARE(segni(db).join(QLatin1Char(',')), QString());

    // A stamp still below a step runs only what is missing, and is raised with the fix-ups.
    {
        // The connection db above is still open, but valore ends its statement before returning,
        // so no read lock stands in the way of this write.
        SQLite::Database scrivi(fileAzienda().toStdString(), SQLite::OPEN_READWRITE);
        timbra(scrivi, QStringLiteral("1.1.415"));
    }
    tg::ImpostaAggiornamentoDati([](const QString &nome, const QString &, const QString &file) {
        QString letta = QStringLiteral("1.1.335");
        mDatabase::AggiornaDatiVersione(nome, letta, file, VersioneProva);
        // Checked inside the hook, before the opening goes on: the stamp must already have been
        // raised by the fix-ups themselves, not by a later step of the data layer.
        QCOMPARE(tg::ConnessioniAperte(nome).Valore(QStringLiteral("SELECT Versione FROM TQVersione")).toString(),
                 VersioneProva);
    });
    apriAzienda();
    // The outdated 1.1.335 would have asked for 1.1.415 as well; its absence shows that the stamp
    // in the file, 1.1.415, decided.
    QCOMPARE(segni(db).join(QLatin1Char(',')), QStringLiteral("1.2.1,1.2.35"));
}

void TestAggiornamenti::esigibilitaIva()
{
    {
        SQLite::Database db(fileAzienda().toStdString(), SQLite::OPEN_READWRITE);
        db.exec("INSERT INTO FattureEmesse (ID, RitenutaAcconto) VALUES (1, 200000), (2, 0)");
        // The three cases of step 1.0.180: an invoice with withholding tax, one without, and a
        // record whose invoice 99 does not exist.
        db.exec("INSERT INTO FattureElettroniche (ID, IDFatturaEmessa, EsigibilitaIva) VALUES "
                "(1, 1, 0), (2, 2, 0), (3, 99, 1)");
        timbra(db, QStringLiteral("1.0.179"));
    }
    apriAzienda();
    SQLite::Database db(fileAzienda().toStdString());
    // The inner query fixes the order by ID. The result reads: record 1 keeps 0 because its
    // invoice has a withholding, record 2 goes from 0 to 2, record 3 goes from 1 to 2 although it
    // has no invoice.
    QCOMPARE(valore(db, QStringLiteral("SELECT GROUP_CONCAT(EsigibilitaIva) FROM (SELECT EsigibilitaIva FROM "
                                       "FattureElettroniche ORDER BY ID)"))
                 .toString(),
             QStringLiteral("0,2,2"));
}

// Only a flag of exactly 1 writes "/E"; 0, 2, NULL and a missing row leave the suffix as the user
// had it.
void TestAggiornamenti::sezionaleSecondaNumerazione_data()
{
    QTest::addColumn<QString>("riga"); // the DatiFatturaElettronica row, "" for none
    QTest::addColumn<QString>("coda2");
    QTest::newRow("flag 1") << "1"
                            << "/E";
    QTest::newRow("flag 0") << "0"
                            << "/X";
    QTest::newRow("flag 2") << "2"
                            << "/X";
    QTest::newRow("flag nullo") << "NULL"
                                << "/X";
    QTest::newRow("nessuna riga") << ""
                                  << "/X";
}

void TestAggiornamenti::sezionaleSecondaNumerazione()
{
    QFETCH(QString, riga);
    QFETCH(QString, coda2);
    {
        SQLite::Database db(fileAzienda().toStdString(), SQLite::OPEN_READWRITE);
        // The text goes into the statement as it is, so "NULL" becomes a real null and not a
        // string; an empty riga inserts nothing.
        if (!riga.isEmpty())
            db.exec(QStringLiteral("INSERT INTO DatiFatturaElettronica (FlagSezionale) VALUES (%1)")
                        .arg(riga)
                        .toStdString());
        // Two rows, because the step must change just the one with the lowest ID; the second has
        // to keep "/X" even when the flag is 1.
        db.exec("INSERT INTO DatiStudio (Sigla, Denominazione, Coda2) VALUES ('0001', 'Studio', '/X'), "
                "('0002', 'Altro', '/X')");
        timbra(db, QStringLiteral("1.1.42"));
    }
    apriAzienda();
    SQLite::Database db(fileAzienda().toStdString());
    QCOMPARE(valore(db, QStringLiteral("SELECT Coda2 FROM DatiStudio ORDER BY ID LIMIT 1")).toString(), coda2);
    QCOMPARE(valore(db, QStringLiteral("SELECT Coda2 FROM DatiStudio ORDER BY ID DESC LIMIT 1")).toString(),
             QStringLiteral("/X"));
}

void TestAggiornamenti::numeroInvioDellaStrutturaPrecedente()
{
    {
        SQLite::Database db(fileAzienda().toStdString(), SQLite::OPEN_READWRITE);
        // The present structure does not have this column, so it is added to imitate an older
        // database. The other tests open files without it, so the fix-up must cope with both
        // forms.
        db.exec("ALTER TABLE FattureElettroniche ADD COLUMN NumeroInvio INTEGER");
        // Record 1 has a number and no progressive, so 17 is carried over as text; record 2
        // already has "A1", which must not be overwritten by 0.
        db.exec("INSERT INTO FattureElettroniche (ID, NumeroInvio, ProgressivoInvio) VALUES (1, 17, ''), (2, 0, 'A1')");
        timbra(db, QStringLiteral("1.1.0"));
    }
    apriAzienda();
    SQLite::Database db(fileAzienda().toStdString());
    QCOMPARE(valore(db, QStringLiteral("SELECT GROUP_CONCAT(ProgressivoInvio) FROM (SELECT ProgressivoInvio FROM "
                                       "FattureElettroniche ORDER BY ID)"))
                 .toString(),
             QStringLiteral("17,A1"));
}

void TestAggiornamenti::relazioneFattureElettronicheEliminata()
{
    // The relation is made through the structure functions, so that it has the same form as a real
    // one; ChiudiStruttura must come before the direct connection below.
    mStruttureMDB::ApriStruttura(cartellaAzienda(), QStringLiteral("Velmorasti"));
    mStruttureMDB::CreaRelazione(QStringLiteral("FattureEmesse"), QStringLiteral("ID"),
                                 QStringLiteral("FattureElettroniche"), QStringLiteral("IDFatturaEmessa"));
    mStruttureMDB::ChiudiStruttura();
    {
        SQLite::Database db(fileAzienda().toStdString(), SQLite::OPEN_READWRITE);
        // Makes sure the relation is really there beforehand; otherwise its absence after the
        // opening would prove nothing.
        QVERIFY(mStruttureMDB::RelazioneEsistente(db, QStringLiteral("relFattureElettroniche")));
        timbra(db, QStringLiteral("1.0.106"));
    }
    apriAzienda();
    SQLite::Database db(fileAzienda().toStdString(), SQLite::OPEN_READWRITE);
    QVERIFY(!mStruttureMDB::Relazioni(db).contains(QStringLiteral("relFattureElettroniche")));
    // The pattern also catches helper objects whose names begin with that of the relation, so none
    // may be left behind.
    QCOMPARE(valore(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'relFattureElettroniche%'"))
                 .toInt(),
             0);
    // Invoice 12345 does not exist: the insertion would throw if something still enforced the
    // relation.
    db.exec("INSERT INTO FattureElettroniche (IDFatturaEmessa) VALUES (12345)");
    // The other relations stay.
    QCOMPARE(mStruttureMDB::Relazioni(db).size(), 12);
}

void TestAggiornamenti::riferimentiInDatiSupplementari()
{
    {
        SQLite::Database db(fileAzienda().toStdString(), SQLite::OPEN_READWRITE);
        db.exec("INSERT INTO FattureEmesse (ID) VALUES (1), (2), (3), (4)");
        // Document 1: an older record with a purchase order, a newer one with a contract.
        db.exec("INSERT INTO FattureElettroniche (ID, IDFatturaEmessa, AcquistoNumero, AcquistoData, AcquistoCUP) "
                "VALUES (10, 1, 'ODA-1', '2020-01-10', 'CUP1')");
        db.exec("INSERT INTO FattureElettroniche (ID, IDFatturaEmessa, ContrattoNumero, ContrattoData, "
                "ContrattoCommessa, ContrattoCIG) VALUES (11, 1, 'CTR-9', NULL, 'COMM', 'CIG9')");
        // Document 2 through a negative id (a credit note's record): all three kinds.
        db.exec("INSERT INTO FattureElettroniche (ID, IDFatturaEmessa, AcquistoNumero, ContrattoNumero, "
                "CollegataNumero, CollegataData) VALUES (12, -2, 'ODA-2', 'CTR-2', 'FT 7', '2020-02-01')");
        // Document 3 has supplementary rows already; document 5 does not exist.
        db.exec("INSERT INTO DatiSupplementari (IDFatturaEmessa, Tipo, NumeroDocumento) VALUES (3, 3, 'RIC')");
        // Three records that must add nothing: invoice 3 already has its own supplementary row,
        // invoice 5 does not exist, and the record of invoice 4 has no reference number.
        db.exec("INSERT INTO FattureElettroniche (ID, IDFatturaEmessa, AcquistoNumero) VALUES (13, 3, 'ODA-3'), "
                "(14, 5, 'ODA-5'), (15, 4, NULL)");
        timbra(db, QStringLiteral("1.2.0"));
    }
    apriAzienda();
    SQLite::Database db(fileAzienda().toStdString());
    // IFNULL makes a null date visible as text, so that it cannot be mistaken for an empty string.
    SQLite::Statement q(db,
                        "SELECT IDFatturaEmessa, Tipo, RiferimentoNumeroLinea, NumeroDocumento, IFNULL(Data, "
                        "'<null>'), NumItem, CodiceCommessaConvenzione, CodiceCUP, CodiceCIG FROM DatiSupplementari "
                        "ORDER BY IDFatturaEmessa, ID");
    QStringList righe;
    while (q.executeStep()) {
        QStringList c;
        // The nine columns of the SELECT above; a field added there needs this limit raised too.
        for (int i = 0; i < 9; ++i)
            c << QString::fromStdString(q.getColumn(i).getString());
        righe << c.join(QLatin1Char('|'));
    }
    // Invoice 1 gets only the contract of its newer record 11; the purchase order of record 10 is
    // not carried over. The -2 of record 12 is stored as 2, and its references become types 0, 1
    // and 4 for purchase, contract and linked document. In "1|1|0|CTR-9|<null>||COMM||CIG9" the
    // empty places are NumItem and the CUP code.
    QCOMPARE(righe, QStringList({"1|1|0|CTR-9|<null>||COMM||CIG9", "2|0|0|ODA-2|<null>||||", "2|1|0|CTR-2|<null>||||",
                                 "2|4|0|FT 7|2020-02-01||||", "3|3|0|RIC|<null>||||"}));
}

// The stamp-duty flag of the VAT codes copied from the exemption references
// that the code tables gave wrong, on a database of the previous version.
void TestAggiornamenti::bolloSigleIva_data()
{
    QTest::addColumn<QString>("timbro");
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("riferimento");
    QTest::addColumn<QVariant>("bollo");
    QTest::addColumn<QVariant>("atteso");
    // Built as qlonglong because valore returns integers in that type and the two are compared as
    // QVariant.
    const QVariant no(qlonglong(0)), si(qlonglong(1));
    QTest::newRow("cessione intracomunitaria") << "1.2.34"
                                               << "N3201"
                                               << "N-3-201" << no << si;
    QTest::newRow("San Marino e Vaticano") << "1.2.34"
                                           << "N3301"
                                           << "N-3-301" << no << si;
    QTest::newRow("già esente") << "1.2.34"
                                << "N3201"
                                << "N-3-201" << si << si;
    QTest::newRow("dichiarazione d'intento") << "1.2.34"
                                             << "N3501"
                                             << "N-3-501" << no << no;
    QTest::newRow("esportazione") << "1.2.34"
                                  << "N3101"
                                  << "N-3-101" << si << si;
    // The reference alone is not enough: a code the user created, here CEE, keeps its flag even
    // with the same N-3-201.
    QTest::newRow("sigla propria con lo stesso riferimento") << "1.2.34"
                                                             << "CEE"
                                                             << "N-3-201" << no << no;
    // The code alone is not enough either: N3201 now points to another reference, so its flag is
    // left as it is.
    QTest::newRow("sigla spostata su un altro riferimento") << "1.2.34"
                                                            << "N3201"
                                                            << "N-3-501" << no << no;
    // A flag that was never set is not the same as 0: it must stay NULL and not become 1.
    QTest::newRow("senza valore") << "1.2.34"
                                  << "N3201"
                                  << "N-3-201" << QVariant() << QVariant();
    // Set back by hand after the fix-up ran: left alone.
    QTest::newRow("già aggiornato") << "1.2.35"
                                    << "N3201"
                                    << "N-3-201" << no << no;
}

void TestAggiornamenti::bolloSigleIva()
{
    QFETCH(QString, timbro);
    QFETCH(QString, codice);
    QFETCH(QString, riferimento);
    QFETCH(QVariant, bollo);
    QFETCH(QVariant, atteso);
    {
        SQLite::Database db(fileAzienda().toStdString(), SQLite::OPEN_READWRITE);
        SQLite::Statement q(db, "INSERT INTO SigleIva (Codice, Descrizione, Aliquota, Natura, AswTipoEsenzione, "
                                "EsenzioneBollo, NuovaNatura, Nuovo) VALUES (?, 'Sigla', 0, 3, ?, ?, 'N3.2', 1)");
        q.bind(1, codice.toStdString());
        q.bind(2, riferimento.toStdString());
        // A parameter that is not bound is NULL in SQLite, which is how the case without a value
        // gets into the table.
        if (bollo.isValid())
            q.bind(3, static_cast<int64_t>(bollo.toLongLong()));
        q.exec();
        // Another company code, untouched whatever happens.
        db.exec("INSERT INTO SigleIva (Codice, Descrizione, Aliquota, Natura, EsenzioneBollo, Nuovo) "
                "VALUES ('22', 'Iva 22%', 220000, 0, 0, 1)");
        timbra(db, timbro);
    }
    apriAzienda();
    SQLite::Database db(fileAzienda().toStdString());
    // The table holds just two codes here, so excluding '22' selects the one under test, whatever
    // its name. The comparison of QVariant values also tells NULL from 0.
    QCOMPARE(valore(db, QStringLiteral("SELECT EsenzioneBollo FROM SigleIva WHERE Codice <> '22'")), atteso);
    QCOMPARE(valore(db, QStringLiteral("SELECT EsenzioneBollo FROM SigleIva WHERE Codice = '22'")),
             QVariant(qlonglong(0)));
    QCOMPARE(valore(db, QStringLiteral("SELECT Versione FROM TQVersione")).toString(), VersioneProva);
}

PROVA_GUILESS_MAIN(TestAggiornamenti)
} // namespace tst_aggiornamenti

#include "tst_aggiornamenti.moc"
