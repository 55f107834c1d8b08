// The schema engine on real SQLite files: creation in definition order,
// upgrades that only add what is missing, former names, indexes, relations
// as triggers, and the opening, repair and creation of the files.
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "database/mStruttureMDB.h"

#include "support/MessaggiScriptati.h"
#include "support/RaccoltaProve.h"

#include <QScopeGuard>
#include <QtTest>

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>
#include <unistd.h>

namespace tst_motore {

using namespace mStruttureMDB;

namespace {

// One column as SQLite describes it. The type is the declared text, such as TEXT(10), and not the
// type of the values stored, so the tests can check the exact wording the engine wrote.
struct Colonna
{
    QString nome;
    QString tipo;
    bool nonNullo = false;
    QString predefinito; // as SQLite keeps it ("" when none)
};

// Reads the columns in table order, which lets the tests tell a field added at the end from one
// placed elsewhere. A table that does not exist gives no rows and so an empty list, not an error.
QList<Colonna> colonne(SQLite::Database &db, const QString &tabella)
{
    QList<Colonna> c;
    SQLite::Statement q(db, "SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info(?)");
    q.bind(1, tabella.toStdString());
    while (q.executeStep())
        c.append({QString::fromStdString(q.getColumn(0).getString()),
                  QString::fromStdString(q.getColumn(1).getString()), q.getColumn(2).getInt() != 0,
                  q.getColumn(3).isNull() ? QString() : QString::fromStdString(q.getColumn(3).getString())});
    return c;
}

// Keeps the spelling stored in the file, so a comparison with its result also checks upper and
// lower case.
QStringList nomiColonne(SQLite::Database &db, const QString &tabella)
{
    QStringList n;
    for (const Colonna &c : colonne(db, tabella))
        n << c.nome;
    return n;
}

// Everything SQLite holds about the structure, to compare two runs.
QStringList schema(SQLite::Database &db)
{
    QStringList s;
    // The indexes SQLite makes by itself have a NULL sql, and joining NULL to a text gives NULL,
    // hence the IFNULL. Ordering by name makes the result independent of the order in which the
    // objects were created.
    SQLite::Statement q(db, "SELECT type || ' ' || name || ' ' || IFNULL(sql, '') FROM sqlite_master ORDER BY name");
    while (q.executeStep())
        s << QString::fromStdString(q.getColumn(0).getString());
    return s;
}

// Gives the first column of the first row, with the type the value has in the file. Callers
// compare the result directly with a QVariant or convert it with toInt or toString.
QVariant valore(SQLite::Database &db, const QString &istruzione)
{
    SQLite::Statement q(db, istruzione.toStdString());
    // No row and a NULL value give the same invalid QVariant, so a test that must tell them apart
    // counts rows instead.
    if (!q.executeStep() || q.getColumn(0).isNull())
        return QVariant();
    const SQLite::Column c = q.getColumn(0);
    // The choice follows the stored value, not the declared type of the column: a 0 kept as an
    // integer comes back as qlonglong even from a column declared CURRENCY.
    if (c.isInteger())
        return QVariant(qlonglong(c.getInt64()));
    if (c.isFloat())
        return QVariant(c.getDouble());
    return QVariant(QString::fromStdString(c.getString()));
}

// The table Clienti in two versions of its definition.
void definizioneClienti(bool estesa)
{
    CreaTabella(QStringLiteral("Clienti"));
    // The second argument is the former name, empty when there is none, and the last one makes the
    // field the autoincrement key of the table.
    CreaCampo(QStringLiteral("ID"), QString(), dbLong, 0, false, false, QStringLiteral("Numero interno"), QString(),
              true);
    // Codice is the one field with a true sixth argument, which makes it NOT NULL, and the one
    // with a former name in the short form as well. Several tests rest on both.
    CreaCampo(QStringLiteral("Codice"), QStringLiteral("CODCLI"), dbText, 10, true, true, QString(), QString(), false);
    CreaCampo(QStringLiteral("Nome"), QString(), dbText, 50, true, false, QString(), QString(), false);
    if (estesa) {
        CreaCampo(QStringLiteral("Attivo"), QStringLiteral("FLGATT"), dbBoolean, 0, false, false, QString(), QString(),
                  false);
        CreaCampo(QStringLiteral("Fido"), QString(), dbCurrency, 0, false, false, QString(), QString(), false);
        CreaCampo(QStringLiteral("DataNascita"), QString(), dbDate, 0, false, false, QString(), QString(), false);
        CreaCampo(QStringLiteral("Note"), QString(), dbMemo, 0, true, false, QString(), QString(), false);
    }
    // The index is named after its fields: idxID here, stored in the file as "Clienti.idxID". The
    // second argument marks it as primary in the engine's record.
    CreaIndice(QStringLiteral("ID"), true);
    CreaIndice(QStringLiteral("Codice"), false);
    // This index needs DataNascita, which the short form does not have. Going from the short to
    // the extended form therefore adds fields and, in the same run, an index that uses one of
    // them.
    if (estesa)
        CreaIndice(QStringLiteral("Nome"), false, QStringLiteral("DataNascita"));
    ChiudiTabellaDef();
}

// A detail table for the relations. IDCliente is not required, so a note may have no customer, and
// relazioni() relies on that. The table declares no index.
void definizioneNote()
{
    CreaTabella(QStringLiteral("ClientiNote"));
    CreaCampo(QStringLiteral("ID"), QString(), dbLong, 0, false, false, QString(), QString(), true);
    CreaCampo(QStringLiteral("IDCliente"), QString(), dbLong, 0, false, false, QString(), QString(), false);
    CreaCampo(QStringLiteral("Testo"), QString(), dbMemo, 0, true, false, QString(), QString(), false);
    ChiudiTabellaDef();
}

// A second detail table of Clienti, so that a test can make the relation with ClientiNote fail and
// see that the next one is still created.
void definizioneContatti()
{
    CreaTabella(QStringLiteral("ClientiContatti"));
    CreaCampo(QStringLiteral("ID"), QString(), dbLong, 0, false, false, QString(), QString(), true);
    CreaCampo(QStringLiteral("IDCliente"), QString(), dbLong, 0, false, false, QString(), QString(), false);
    ChiudiTabellaDef();
}

// A table whose rows repeat their values, searched by customer and by
// customer, reason and date; without its indexes as an earlier version made it.
void definizioneMovimenti(bool conIndici)
{
    CreaTabella(QStringLiteral("Movimenti"));
    CreaCampo(QStringLiteral("ID"), QString(), dbLong, 0, false, false, QString(), QString(), true);
    CreaCampo(QStringLiteral("IDCliente"), QString(), dbLong, 0, false, false, QString(), QString(), false);
    CreaCampo(QStringLiteral("Causale"), QString(), dbText, 10, true, false, QString(), QString(), false);
    CreaCampo(QStringLiteral("Data"), QString(), dbDate, 0, false, false, QString(), QString(), false);
    // Defined in both forms, so the table of the earlier version already has one unique index and
    // a row for it in the record.
    CreaIndice(QStringLiteral("ID"), true);
    if (conIndici) {
        CreaIndiceNonUnivoco({QStringLiteral("IDCliente")});
        // Three fields are more than the columns Campo1 and Campo2 of the index record can hold,
        // which is what brings the longer list in Campi into play.
        CreaIndiceNonUnivoco({QStringLiteral("IDCliente"), QStringLiteral("Causale"), QStringLiteral("Data")});
    }
    ChiudiTabellaDef();
}

// The engine's index record as a version that knew only unique indexes of
// one or two fields made it.
void registroIndiciPrecedente(SQLite::Database &db)
{
    // The older record is built under another name, filled from the current one and then put in
    // its place. It lacks the columns Univoco and Campi, which the engine must supply when it next
    // opens the file.
    db.exec("CREATE TABLE Vecchio (Tabella TEXT(64) COLLATE NOCASE NOT NULL, Indice TEXT(130) COLLATE NOCASE NOT "
            "NULL, Primario BOOLEAN NOT NULL DEFAULT 0, Campo1 TEXT(64) COLLATE NOCASE NOT NULL, Campo2 TEXT(64) "
            "COLLATE NOCASE NOT NULL DEFAULT '', PRIMARY KEY (Tabella, Indice))");
    // The rows are carried over, so the indexes made so far stay recorded and only what the older
    // form could not express is lost.
    db.exec("INSERT INTO Vecchio SELECT Tabella, Indice, Primario, Campo1, Campo2 FROM TQStrutturaIndici");
    db.exec("DROP TABLE TQStrutturaIndici");
    db.exec("ALTER TABLE Vecchio RENAME TO TQStrutturaIndici");
}

} // namespace

// Each test starts from an empty temporary folder and drives the engine through its free
// functions, then opens the file it produced with a separate SQLite connection to look at the
// result. The engine keeps the open database as state of its own, outside this object, so a build
// must be closed before the next one starts. Messages go to the scripted object, where the tests
// count them and read their text.
class TestMotore : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init and cleanup around each test function, and around each row when the
    // function has a _data companion, so rows do not share files.
    void init();
    void cleanup();

    void creazioneNellOrdineDellaDefinizione();
    void secondaEsecuzioneNonAggiungeNulla();
    void campiMancantiInCoda_data();
    void campiMancantiInCoda();
    void campoInAltraCapitalizzazioneLasciato();
    void campoRichiestoEPredefiniti();
    void nomiPrecedentiRegistrati();
    void indici();
    void indiceConValoriRipetuti_data();
    void indiceConValoriRipetuti();
    void indiciNonUnivoci_data();
    void indiciNonUnivoci();
    void relazioni();
    void relazioneEsistenteSilenziosa();
    void relazioneViolataSegnalata();
    void relazioneConTriggerMancantiRifatta();
    void cartellaMancanteCreata();
    void fileNonApribileSegnalato_data();
    void fileNonApribileSegnalato();
    void fileDanneggiatoRiparato();
    void riparazioneConErroriLasciaIlFile();
    void tabellaSenzaCampiSollevaErrore();
    void altroUtenteCostruisceNelFrattempo();

private:
    // The final separator is part of the value: file() adds the name straight after it, and
    // ApriStruttura receives the folder in the same form.
    QString cartella() const { return m_dir->path() + QStringLiteral("/Dati/"); }
    QString file(const QString &nome = QStringLiteral("Prova")) const
    {
        return cartella() + nome + QStringLiteral(".db");
    }
    // Runs one whole build, from opening to closing, with the short or the extended form of
    // Clienti. Calling it twice stands for two starts of the program on the same file.
    void costruisci(bool estesa, bool conRelazioni = false);

    // Held by pointer so that init can make a new folder for each test and cleanup can choose when
    // it is deleted.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MessaggiScriptati> m_messaggi;
};

// The temporary folder is made first, because the other steps place things inside it or depend on
// it.
void TestMotore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(m_dir->path() + QStringLiteral("/tmp")));
    // Temporary files of code that follows TMPDIR now land inside the test's own folder and are
    // deleted with it. The subfolder has to exist before the variable points to it.
    qputenv("TMPDIR", (m_dir->path() + QStringLiteral("/tmp")).toLocal8Bit());
    m_messaggi = std::make_unique<MessaggiScriptati>();
}

// Runs after a failed test too, and so must cope with whatever state the test stopped in.
void TestMotore::cleanup()
{
    // A failed check returns from the test at once and may leave the structure open. It is closed
    // here before its folder disappears, so that the next test does not start on the old database.
    ChiudiStruttura();
    m_messaggi.reset();
    // The variable points inside the folder about to be deleted. If it stayed set, the next init
    // would look for a place for its temporary folder under a path that no longer exists.
    qunsetenv("TMPDIR");
    m_dir.reset();
}

// A check that fails in here ends only this function. The test is marked as failed, but its caller
// carries on with the next statement.
void TestMotore::costruisci(bool estesa, bool conRelazioni)
{
    ApriStruttura(cartella(), QStringLiteral("Prova"));
    QVERIFY(StrutturaAperta());
    definizioneClienti(estesa);
    definizioneNote();
    definizioneContatti();
    // The relations come after the three definitions because they are kept as triggers, and a
    // trigger can only be created on a table that exists.
    if (conRelazioni) {
        CreaRelazione(QStringLiteral("Clienti"), QStringLiteral("ID"), QStringLiteral("ClientiNote"),
                      QStringLiteral("IDCliente"));
        CreaRelazione(QStringLiteral("Clienti"), QStringLiteral("ID"), QStringLiteral("ClientiContatti"),
                      QStringLiteral("IDCliente"));
    }
    ChiudiStruttura();
    // Closing has to release the engine's database, since the tests then open, change or damage
    // the same file themselves.
    QVERIFY(!StrutturaAperta());
}

void TestMotore::creazioneNellOrdineDellaDefinizione()
{
    costruisci(true);
    QVERIFY(QFile::exists(file()));
    SQLite::Database db(file().toStdString(), SQLite::OPEN_READWRITE);
    // The list follows the order of definition: sorted by name, ClientiContatti would come before
    // ClientiNote. The engine's own tables, such as TQStrutturaCampi, are in the same file but
    // must not appear.
    QCOMPARE(TabelleDati(db), QStringList({"Clienti", "ClientiNote", "ClientiContatti"}));
    const QList<Colonna> c = colonne(db, QStringLiteral("Clienti"));
    // Three fields of the short form and the four of the extended one.
    QCOMPARE(c.size(), 7);
    QCOMPARE(nomiColonne(db, QStringLiteral("Clienti")),
             QStringList({"ID", "Codice", "Nome", "Attivo", "Fido", "DataNascita", "Note"}));
    QCOMPARE(c[0].tipo, QStringLiteral("INTEGER"));
    QCOMPARE(c[1].tipo, QStringLiteral("TEXT(10)"));
    QCOMPARE(c[3].tipo, QStringLiteral("BOOLEAN"));
    QCOMPARE(c[4].tipo, QStringLiteral("CURRENCY"));
    QCOMPARE(c[5].tipo, QStringLiteral("DATETIME"));
    QCOMPARE(c[6].tipo, QStringLiteral("LONGTEXT"));
    // The column list of SQLite shows neither AUTOINCREMENT nor the collation, so these are
    // checked in the text of the CREATE TABLE statement.
    const QString sql = valore(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'Clienti'")).toString();
    QVERIFY2(sql.contains(QStringLiteral("\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT")), qPrintable(sql));
    QVERIFY2(sql.contains(QStringLiteral("\"Nome\" TEXT(50) COLLATE NOCASE")), qPrintable(sql));
    QVERIFY2(sql.contains(QStringLiteral("\"Note\" LONGTEXT COLLATE NOCASE")), qPrintable(sql));

    // Texts compare without regard to case; the counter numbers the rows.
    db.exec("INSERT INTO Clienti (Codice, Nome) VALUES ('C1', 'Rossi')");
    db.exec("INSERT INTO Clienti (Codice, Nome) VALUES ('C2', 'Bianchi')");
    // The stored name is 'Rossi'. The search for 'ROSSI' finds it only because the column was
    // declared with COLLATE NOCASE, and the first row of a new file has the number 1.
    QCOMPARE(valore(db, QStringLiteral("SELECT ID FROM Clienti WHERE Nome = 'ROSSI'")).toLongLong(), 1);
    QCOMPARE(valore(db, QStringLiteral("SELECT MAX(ID) FROM Clienti")).toLongLong(), 2);
    QCOMPARE(m_messaggi->conteggio(), 0);
}

// Two identical builds with a row added in between. The second must leave the schema text
// unchanged, keep the row and record no field twice.
void TestMotore::secondaEsecuzioneNonAggiungeNulla()
{
    costruisci(true, true);
    QStringList prima;
    {
        // The inner block closes this connection before the second build opens the file.
        SQLite::Database db(file().toStdString(), SQLite::OPEN_READWRITE);
        db.exec("INSERT INTO Clienti (Codice, Nome) VALUES ('C1', 'Rossi')");
        prima = schema(db);
    }
    costruisci(true, true);
    // Without flags SQLiteCpp opens a file read-only, so what follows can look at the result but
    // not change it.
    SQLite::Database db(file().toStdString());
    QCOMPARE(schema(db), prima);
    QCOMPARE(valore(db, QStringLiteral("SELECT COUNT(*) FROM Clienti")).toInt(), 1);
    // One record for each of the seven fields. A build that recorded them again without checking
    // would give 14.
    QCOMPARE(valore(db, QStringLiteral("SELECT COUNT(*) FROM TQStrutturaCampi WHERE Tabella = 'Clienti'")).toInt(), 7);
    QCOMPARE(m_messaggi->conteggio(), 0);
}

// A field of each type added to a table with rows: at the end, NULL in the
// rows that were there, the type's default in new rows.
void TestMotore::campiMancantiInCoda_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("dimensione");
    QTest::addColumn<QString>("dichiarato");
    QTest::addColumn<QVariant>("predefinito");
    // The last column is the value read back from a row inserted after the field was added. Yes/no
    // and numeric fields start at 0.
    QTest::newRow("Boolean") << int(dbBoolean) << 0 << "BOOLEAN" << QVariant(0LL);
    QTest::newRow("Byte") << int(dbByte) << 0 << "BYTE" << QVariant(0LL);
    QTest::newRow("Integer") << int(dbInteger) << 0 << "SMALLINT" << QVariant(0LL);
    QTest::newRow("Long") << int(dbLong) << 0 << "INTEGER" << QVariant(0LL);
    QTest::newRow("Currency") << int(dbCurrency) << 0 << "CURRENCY" << QVariant(0LL);
    // A column declared FLOAT or DOUBLE stores its 0 as a real number, so it is read back as a
    // double. The test still matches, because QVariant compares numbers by value across numeric
    // types.
    QTest::newRow("Single") << int(dbSingle) << 0 << "FLOAT" << QVariant(0LL);
    QTest::newRow("Double") << int(dbDouble) << 0 << "DOUBLE" << QVariant(0LL);
    // A date has no default, so the new row holds NULL and valore() gives an invalid QVariant. The
    // same goes for LongBinary below.
    QTest::newRow("Date") << int(dbDate) << 0 << "DATETIME" << QVariant();
    QTest::newRow("Text") << int(dbText) << 30 << "TEXT(30)" << QVariant(QString());
    QTest::newRow("Memo") << int(dbMemo) << 0 << "LONGTEXT" << QVariant(QString());
    QTest::newRow("LongBinary") << int(dbLongBinary) << 0 << "BLOB" << QVariant();
}

void TestMotore::campiMancantiInCoda()
{
    QFETCH(int, tipo);
    QFETCH(int, dimensione);
    QFETCH(QString, dichiarato);
    QFETCH(QVariant, predefinito);

    costruisci(false);
    {
        SQLite::Database db(file().toStdString(), SQLite::OPEN_READWRITE);
        db.exec("INSERT INTO Clienti (Codice, Nome) VALUES ('C1', 'Rossi'), ('C2', 'Verdi')");
    }
    ApriStruttura(cartella(), QStringLiteral("Prova"));
    // This definition puts Nuovo between ID and Codice and leaves out Nome. The table must still
    // end up as ID, Codice, Nome, Nuovo: a new field goes last whatever its place in the
    // definition, and a field the definition omits is not dropped.
    CreaTabella(QStringLiteral("Clienti"));
    CreaCampo(QStringLiteral("ID"), QString(), dbLong, 0, false, false, QString(), QString(), true);
    CreaCampo(QStringLiteral("Nuovo"), QString(), tipo, dimensione, true, false, QString(), QString(), false);
    CreaCampo(QStringLiteral("Codice"), QString(), dbText, 10, true, true, QString(), QString(), false);
    ChiudiTabellaDef();
    ChiudiStruttura();

    SQLite::Database db(file().toStdString(), SQLite::OPEN_READWRITE);
    const QList<Colonna> c = colonne(db, QStringLiteral("Clienti"));
    QCOMPARE(nomiColonne(db, QStringLiteral("Clienti")), QStringList({"ID", "Codice", "Nome", "Nuovo"}));
    QCOMPARE(c.last().tipo, dichiarato);
    // SQLite's plain ADD COLUMN with a DEFAULT would show that default in the rows already there
    // as well. The engine has to add the default for new rows and still leave NULL in the two old
    // ones.
    QCOMPARE(valore(db, QStringLiteral("SELECT COUNT(*) FROM Clienti WHERE Nuovo IS NULL")).toInt(), 2);
    db.exec("INSERT INTO Clienti (Codice, Nome) VALUES ('C3', 'Neri')");
    QCOMPARE(valore(db, QStringLiteral("SELECT Nuovo FROM Clienti WHERE Codice = 'C3'")), predefinito);
}

// SQLite compares column names without regard to case, so codice and NOME already are the fields
// Codice and Nome of the definition. The engine must recognise them, since adding Codice beside
// codice would fail as a duplicate column.
void TestMotore::campoInAltraCapitalizzazioneLasciato()
{
    {
        // The file is made here without the engine, so its folder has to be created first.
        QVERIFY(QDir().mkpath(cartella()));
        SQLite::Database db(file().toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // The types differ from the definition as well: TEXT(5) instead of TEXT(10), and a
        // SMALLINT where a text of 50 is defined. The build must neither rename nor convert them.
        db.exec("CREATE TABLE Clienti (ID INTEGER PRIMARY KEY AUTOINCREMENT, codice TEXT(5), NOME SMALLINT)");
        db.exec("INSERT INTO Clienti (codice, NOME) VALUES ('A', 7)");
    }
    costruisci(false);
    SQLite::Database db(file().toStdString());
    const QList<Colonna> c = colonne(db, QStringLiteral("Clienti"));
    QCOMPARE(nomiColonne(db, QStringLiteral("Clienti")), QStringList({"ID", "codice", "NOME"}));
    QCOMPARE(c[1].tipo, QStringLiteral("TEXT(5)"));
    QCOMPARE(c[2].tipo, QStringLiteral("SMALLINT"));
    QCOMPARE(valore(db, QStringLiteral("SELECT NOME FROM Clienti")).toInt(), 7);
    // Its index is made on the field as it is.
    QCOMPARE(valore(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Clienti.idxCodice'")).toInt(),
             1);
}

void TestMotore::campoRichiestoEPredefiniti()
{
    costruisci(true);
    SQLite::Database db(file().toStdString(), SQLite::OPEN_READWRITE);
    const QList<Colonna> c = colonne(db, QStringLiteral("Clienti"));
    QVERIFY(c[1].nonNullo);  // Codice: required
    QVERIFY(!c[2].nonNullo); // Nome
    // SQLite returns a default as the SQL text it was declared with, so an empty text appears as
    // two quote characters and a zero as the text 0.
    QCOMPARE(c[1].predefinito, QStringLiteral("''"));
    QCOMPARE(c[3].predefinito, QStringLiteral("0"));
    QCOMPARE(c[5].predefinito, QString()); // Date: none
    // NOT NULL refuses an explicit NULL. The next insert leaves the field out altogether and is
    // accepted, because the default takes its place.
    QVERIFY_THROWS_EXCEPTION(SQLite::Exception, db.exec("INSERT INTO Clienti (Codice) VALUES (NULL)"));
    db.exec("INSERT INTO Clienti (Nome) VALUES ('Senza codice')");
    QCOMPARE(valore(db, QStringLiteral("SELECT Codice FROM Clienti")).toString(), QString());
    // The engine's record keeps what the SQLite declaration cannot express exactly, such as the
    // field type as its numeric code and the zero-length setting.
    SQLite::Statement flag(db, "SELECT Richiesto, LunghezzaZero, Tipo, Dimensione FROM TQStrutturaCampi "
                               "WHERE Tabella = 'Clienti' AND Campo = 'Codice'");
    QVERIFY(flag.executeStep());
    QCOMPARE(flag.getColumn(0).getInt(), 1);
    QCOMPARE(flag.getColumn(1).getInt(), 1);
    QCOMPARE(flag.getColumn(2).getInt(), int(dbText));
    QCOMPARE(flag.getColumn(3).getInt(), 10);
}

void TestMotore::nomiPrecedentiRegistrati()
{
    costruisci(false);
    costruisci(true); // Attivo arrives with its former name on an existing table
    SQLite::Database db(file().toStdString());
    QHash<QString, QString> attesi;
    // Codice was recorded by the first build, when the table was new, and Attivo by the second,
    // when it was added to an existing table. Both ways have to store the former name.
    attesi.insert(QStringLiteral("Codice"), QStringLiteral("CODCLI"));
    attesi.insert(QStringLiteral("Attivo"), QStringLiteral("FLGATT"));
    QCOMPARE(NomiPrecedenti(db, QStringLiteral("Clienti")), attesi);
    // The name of the table is matched without regard to case.
    QCOMPARE(NomiPrecedenti(db, QStringLiteral("clienti")), attesi);
    // Fields recorded without a former name are left out of the result, so this table gives an
    // empty hash even though its fields are in the record.
    QVERIFY(NomiPrecedenti(db, QStringLiteral("ClientiNote")).isEmpty());
    // A field without a former name is recorded with an empty one.
    QCOMPARE(valore(db, QStringLiteral("SELECT NomePrecedente FROM TQStrutturaCampi WHERE Campo = 'Nome'")).toString(),
             QString());
}

void TestMotore::indici()
{
    costruisci(false);
    {
        // The index name exists already on another field: it is left alone.
        SQLite::Database db(file().toStdString(), SQLite::OPEN_READWRITE);
        // The index is replaced by one of the same name on another field. The record still says
        // Codice, so the file and the record now disagree.
        db.exec("DROP INDEX \"Clienti.idxCodice\"");
        db.exec("CREATE UNIQUE INDEX \"Clienti.idxCodice\" ON Clienti (Nome)");
    }
    costruisci(true); // adds idxNomeDataNascita to the existing table
    SQLite::Database db(file().toStdString(), SQLite::OPEN_READWRITE);
    // Lists the fields of an index in their order within the index, which matters for an index on
    // more than one field.
    auto campi = [&](const QString &indice) {
        QStringList c;
        SQLite::Statement q(db, "SELECT name FROM pragma_index_info(?) ORDER BY seqno");
        q.bind(1, indice.toStdString());
        while (q.executeStep())
            c << QString::fromStdString(q.getColumn(0).getString());
        return c;
    };
    QCOMPARE(campi(QStringLiteral("Clienti.idxID")), QStringList({"ID"}));
    // The name alone decides whether an index exists. The engine does not compare the fields, so
    // the one made by hand stays on Nome.
    QCOMPARE(campi(QStringLiteral("Clienti.idxCodice")), QStringList({"Nome"}));
    QCOMPARE(campi(QStringLiteral("Clienti.idxNomeDataNascita")), QStringList({"Nome", "DataNascita"}));
    // The record keeps the table and the index in separate columns, so here the name is idxID
    // without the "Clienti." that precedes it in the file.
    QCOMPARE(valore(db, QStringLiteral("SELECT Primario FROM TQStrutturaIndici WHERE Tabella = 'Clienti' AND "
                                       "Indice = 'idxID'"))
                 .toInt(),
             1);
    QCOMPARE(valore(db, QStringLiteral("SELECT Campo2 FROM TQStrutturaIndici WHERE Indice = 'idxNomeDataNascita'"))
                 .toString(),
             QStringLiteral("DataNascita"));
    // Every index of the engine is unique.
    db.exec("INSERT INTO Clienti (Codice, Nome, DataNascita) VALUES ('A', 'Rossi', '2000-01-01')");
    QVERIFY_THROWS_EXCEPTION(
        SQLite::Exception,
        db.exec("INSERT INTO Clienti (Codice, Nome, DataNascita) VALUES ('B', 'Rossi', '2000-01-01')"));
}

// A unique index added to a table that holds a value more than once: the
// index is left out and the values are reported, every row stays; once they
// are put right, the next run makes it.
void TestMotore::indiceConValoriRipetuti_data()
{
    QTest::addColumn<QStringList>("codici");   // the Codice of the rows stored
    QTest::addColumn<QStringList>("elencati"); // the lines of the report that name values
    // Codice compares without regard to case, so 'A' and 'a' are one value present twice, listed
    // as 'A'. C occurs once and is not listed.
    QTest::newRow("due codici ripetuti, in altre maiuscole")
        << QStringList{"A", "B", "a", "C", "B"} << QStringList{"'A' (2 volte)", "'B' (2 volte)"};
    QStringList molti, primi;
    // Codes K01 to K25, three rows each, make 25 repeated values. The report names the first 20
    // and sums up the rest as 25 - 20 = 5.
    for (int n = 1; n <= 25; ++n) {
        // Padding to two digits makes the text order equal to the numeric one, so the first twenty
        // values are K01 to K20. Without it K10 would sort before K2.
        const QString c = QStringLiteral("K%1").arg(n, 2, 10, QLatin1Char('0'));
        molti << c << c << c;
        if (n <= 20)
            primi << QLatin1Char('\'') + c + QStringLiteral("' (3 volte)");
    }
    primi << QStringLiteral("... e altri 5");
    QTest::newRow("più di venti codici ripetuti") << molti << primi;
}

void TestMotore::indiceConValoriRipetuti()
{
    QFETCH(QStringList, codici);
    QFETCH(QStringList, elencati);
    costruisci(false);
    {
        // A file of a version without the index, whose rows repeat codes.
        SQLite::Database db(file().toStdString(), SQLite::OPEN_READWRITE);
        db.exec("DROP INDEX \"Clienti.idxCodice\"");
        // The record goes together with the index. The file then looks as if it had never had this
        // index, and the build has to try to make it.
        db.exec("DELETE FROM TQStrutturaIndici WHERE Indice = 'idxCodice'");
        SQLite::Statement ins(db, "INSERT INTO Clienti (Codice, Nome) VALUES (?, ?)");
        for (const QString &c : codici) {
            ins.bind(1, c.toStdString());
            // Repeated codes also give repeated names here. The unique index on Nome and
            // DataNascita can be made all the same, because the dates added by the build are NULL
            // and SQLite treats NULLs in a unique index as different from each other.
            ins.bind(2, ("Cliente " + c).toStdString());
            ins.exec();
            // A statement that has been executed must be reset before new values can be bound to
            // it.
            ins.reset();
        }
    }
    costruisci(true);
    // One message for the whole index, however many values are repeated.
    QCOMPARE(m_messaggi->conteggio(), 1);
    const QString testo = m_messaggi->ultima().testo;
    // Only the beginning is compared: the index, the file, the field and the list of values. The
    // text after the list is left open.
    QVERIFY2(
        testo.startsWith(QStringLiteral("Impossibile creare l'indice univoco idxCodice della tabella Clienti:\n\n") +
                         file() + QStringLiteral("\n\nI seguenti valori (Codice) sono presenti in più righe:\n") +
                         elencati.join(QLatin1Char('\n')) + QStringLiteral("\n\n")),
        qPrintable(testo));
    // A warning, not an error: the build was completed without this index.
    QCOMPARE(m_messaggi->ultima().stile, int(tqSistema::vbExclamation));
    {
        SQLite::Database db(file().toStdString(), SQLite::OPEN_READWRITE);
        QCOMPARE(
            valore(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Clienti.idxCodice'")).toInt(),
            0);
        // The record must not list an index that was not made.
        QCOMPARE(
            valore(db, QStringLiteral("SELECT COUNT(*) FROM TQStrutturaIndici WHERE Indice = 'idxCodice'")).toInt(), 0);
        // Nothing is dropped, and the rest of the definition went on.
        QCOMPARE(valore(db, QStringLiteral("SELECT COUNT(*) FROM Clienti")).toInt(), codici.size());
        QCOMPARE(nomiColonne(db, QStringLiteral("Clienti")).size(), 7);
        QCOMPARE(valore(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = "
                                           "'Clienti.idxNomeDataNascita'"))
                     .toInt(),
                 1);
        // Put right: each code once more.
        db.exec("DELETE FROM Clienti WHERE ID NOT IN (SELECT MIN(ID) FROM Clienti GROUP BY Codice)");
    }
    // Clears the report of the first build, so that the count below concerns only the next one.
    m_messaggi->azzera();
    // In the first example rows 1 to 5 hold A, B, a, C and B, and the clean-up kept 1, 2 and 4.
    // With each code present once, the engine finds the index missing and makes it without any
    // message.
    costruisci(true);
    QCOMPARE(m_messaggi->conteggio(), 0);
    SQLite::Database db(file().toStdString(), SQLite::OPEN_READWRITE);
    QCOMPARE(valore(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Clienti.idxCodice'")).toInt(),
             1);
    QCOMPARE(valore(db, QStringLiteral("SELECT COUNT(*) FROM TQStrutturaIndici WHERE Indice = 'idxCodice'")).toInt(),
             1);
}

// Indexes that let rows repeat their values: made with a new table, added to
// an existing one whose rows repeat them (no report, every row stays), and
// recorded beside the unique ones also in the record of an earlier version.
// The text field keeps its collation, so that the index serves its searches.
void TestMotore::indiciNonUnivoci_data()
{
    QTest::addColumn<bool>("esistente");
    // Has an effect only together with the first flag, since an older record can only come from a
    // file that already exists.
    QTest::addColumn<bool>("registroPrecedente");
    QTest::newRow("tabella nuova") << false << false;
    QTest::newRow("tabella esistente con valori ripetuti") << true << false;
    QTest::newRow("registro degli indici di una versione precedente") << true << true;
}

void TestMotore::indiciNonUnivoci()
{
    QFETCH(bool, esistente);
    QFETCH(bool, registroPrecedente);
    // Like costruisci, but for the table Movimenti alone, with or without its two indexes that
    // allow repeated values.
    const auto costruisciMovimenti = [this](bool conIndici) {
        ApriStruttura(cartella(), QStringLiteral("Prova"));
        QVERIFY(StrutturaAperta());
        definizioneMovimenti(conIndici);
        ChiudiStruttura();
    };
    // The first two rows differ only in the case of the reason, which counts as equal, so they
    // repeat each other in all three indexed fields. The third differs in the date and the fourth
    // in the customer.
    const char *inserimento = "INSERT INTO Movimenti (IDCliente, Causale, Data) VALUES (1, 'Affitto', '2024-01-31'), "
                              "(1, 'affitto', '2024-01-31'), (1, 'Affitto', '2024-02-29'), (2, 'Affitto', "
                              "'2024-01-31')";
    // Prepares the file of an earlier version: the table without the two indexes, four rows, and
    // in the last case also the older record. The connection closes at the end of the block,
    // before the next build.
    if (esistente) {
        costruisciMovimenti(false);
        SQLite::Database db(file().toStdString(), SQLite::OPEN_READWRITE);
        db.exec(inserimento);
        if (registroPrecedente)
            registroIndiciPrecedente(db);
    }
    costruisciMovimenti(true);
    QCOMPARE(m_messaggi->conteggio(), 0);
    QStringList prima;
    {
        SQLite::Database db(file().toStdString(), SQLite::OPEN_READWRITE);
        // A new table is still empty here, while an existing one received its four rows earlier.
        // With the second insert both cases reach 4 + 4 = 8 rows, and that insert succeeds only if
        // the indexes accept repeated values.
        if (!esistente)
            db.exec(inserimento);
        db.exec(inserimento); // the same values once more
        QCOMPARE(valore(db, QStringLiteral("SELECT COUNT(*) FROM Movimenti")).toInt(), 8);
        prima = schema(db);
    }
    // Checks that the upgrade is complete after one run: a third build, on a record already
    // converted, must leave the schema identical.
    costruisciMovimenti(true); // nothing more to add
    SQLite::Database db(file().toStdString());
    QCOMPARE(schema(db), prima);

    // What is expected of one index: its name in the record, whether it is unique, its fields in
    // order and the collation of each.
    struct Atteso
    {
        const char *nome;
        bool unico;
        QStringList campi;
        QStringList collazioni;
    };
    // Only the text field has NOCASE, taken from its column. The number and the date keep BINARY,
    // the default of SQLite.
    const QList<Atteso> attesi = {
        {"idxID", true, {"ID"}, {"BINARY"}},
        {"idxIDCliente", false, {"IDCliente"}, {"BINARY"}},
        {"idxIDClienteCausaleData", false, {"IDCliente", "Causale", "Data"}, {"BINARY", "NOCASE", "BINARY"}},
    };
    for (const Atteso &a : attesi) {
        const QString fisico = QStringLiteral("Movimenti.") + QLatin1String(a.nome);
        // The name unique is quoted because it is an SQL keyword.
        SQLite::Statement u(db, "SELECT \"unique\" FROM pragma_index_list('Movimenti') WHERE name = ?");
        u.bind(1, fisico.toStdString());
        QVERIFY2(u.executeStep(), a.nome);
        QCOMPARE(u.getColumn(0).getInt() != 0, a.unico);
        QStringList campi, collazioni;
        SQLite::Statement c(db, "SELECT name, coll FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno");
        c.bind(1, fisico.toStdString());
        while (c.executeStep()) {
            campi << QString::fromStdString(c.getColumn(0).getString());
            collazioni << QString::fromStdString(c.getColumn(1).getString()).toUpper();
        }
        QCOMPARE(campi, a.campi);
        QCOMPARE(collazioni, a.collazioni);
        SQLite::Statement r(db, "SELECT Primario, Univoco, Campo1, Campo2, Campi FROM TQStrutturaIndici WHERE "
                                "Tabella = 'Movimenti' AND Indice = ?");
        r.bind(1, a.nome);
        QVERIFY2(r.executeStep(), a.nome);
        // The same expected value serves for Primario and Univoco, because in this table idxID is
        // both the primary index and the only unique one.
        QCOMPARE(r.getColumn(0).getInt() != 0, a.unico);
        QCOMPARE(r.getColumn(1).getInt() != 0, a.unico);
        QCOMPARE(QString::fromStdString(r.getColumn(2).getString()), a.campi.value(0));
        // For an index on one field there is no second element, and value(1) then gives an empty
        // string instead of failing. Campo2 must be empty in that case.
        QCOMPARE(QString::fromStdString(r.getColumn(3).getString()), a.campi.value(1));
        // Campi holds the full list, such as "IDCliente, Causale, Data". The two older columns
        // keep only the first two of these names.
        QCOMPARE(QString::fromStdString(r.getColumn(4).getString()), a.campi.join(QStringLiteral(", ")));
    }

    // The search by customer, reason in any case and dates goes through the
    // index of the three fields and finds what the table holds.
    SQLite::Statement piano(db, "EXPLAIN QUERY PLAN SELECT ID FROM Movimenti WHERE IDCliente = ? AND Causale = ? "
                                "AND Data >= ? AND Data < ?");
    QStringList dettagli;
    // The query is only explained, not run, so its parameters can stay unbound. The text of each
    // step of the plan is in the fourth column.
    while (piano.executeStep())
        dettagli << QString::fromStdString(piano.getColumn(3).getString());
    // SQLite writes the range as Data>? and Data<? even when the condition is >=. Causale=? can
    // appear here only if the index has the same collation as the column; with another one the
    // search would stop at IDCliente.
    QVERIFY2(dettagli.join(QLatin1Char('\n'))
                 .contains(QStringLiteral("INDEX Movimenti.idxIDClienteCausaleData (IDCliente=? AND Causale=? AND "
                                          "Data>? AND Data<?)")),
             qPrintable(dettagli.join(QLatin1Char('\n'))));
    // Each insert has two rows of customer 1 in January, with the reason in different case, and it
    // ran twice, which gives 4. The row of 29 February falls outside the upper limit and the
    // fourth row belongs to customer 2.
    QCOMPARE(valore(db, QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE IDCliente = 1 AND Causale = 'AFFITTO' "
                                       "AND Data >= '2024-01-01' AND Data < '2024-02-01'"))
                 .toInt(),
             4);
}

void TestMotore::relazioni()
{
    costruisci(true);
    {
        SQLite::Database db(file().toStdString(), SQLite::OPEN_READWRITE);
        // The numbers are given explicitly, so that the notes below can refer to them.
        db.exec("INSERT INTO Clienti (ID, Codice) VALUES (1, 'A'), (2, 'B')");
        db.exec("INSERT INTO ClientiNote (IDCliente, Testo) VALUES (1, 'n1'), (1, 'n2'), (2, 'n3'), (NULL, 'libera')");
    }
    costruisci(true, true); // relations added to existing tables with rows
    QCOMPARE(m_messaggi->conteggio(), 0);

    SQLite::Database db(file().toStdString(), SQLite::OPEN_READWRITE);
    // A relation is named "rel" followed by the detail table, and the list follows the order of
    // creation.
    QCOMPARE(Relazioni(db), QStringList({"relClientiNote", "relClientiContatti"}));
    QVERIFY(RelazioneEsistente(db, QStringLiteral("relClientiNote")));
    QVERIFY(RelazioneEsistente(db, QStringLiteral("RELCLIENTINOTE")));
    // One relation consists of four triggers whose names begin with its own. Between them they
    // have to cover the refusals and the cascades tested below.
    QCOMPARE(valore(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name LIKE "
                                       "'relClientiNote%'"))
                 .toInt(),
             4);

    // Orphan rows are refused, on insert and on change; a row without a master is allowed.
    QVERIFY_THROWS_EXCEPTION(SQLite::Exception, db.exec("INSERT INTO ClientiNote (IDCliente) VALUES (9)"));
    // The note n3 belongs to customer 2. Moving it to 9, which does not exist, is refused, so it
    // still counts as a note of customer 2 further down.
    QVERIFY_THROWS_EXCEPTION(SQLite::Exception, db.exec("UPDATE ClientiNote SET IDCliente = 9 WHERE Testo = 'n3'"));
    db.exec("INSERT INTO ClientiNote (IDCliente, Testo) VALUES (NULL, 'altra')");

    // Cascading update and delete.
    db.exec("UPDATE Clienti SET ID = 10 WHERE ID = 1");
    // Notes n1 and n2 followed their customer from 1 to 10.
    QCOMPARE(valore(db, QStringLiteral("SELECT COUNT(*) FROM ClientiNote WHERE IDCliente = 10")).toInt(), 2);
    db.exec("DELETE FROM Clienti WHERE ID = 10");
    // Of the five notes, the four inserted at first and 'altra', the cascade removed n1 and n2.
    // What remains is n3 and the two without a customer, which belong to no master and are not
    // touched by the delete.
    QCOMPARE(valore(db, QStringLiteral("SELECT COUNT(*) FROM ClientiNote")).toInt(), 3);
    QCOMPARE(valore(db, QStringLiteral("SELECT COUNT(*) FROM ClientiNote WHERE IDCliente IS NULL")).toInt(), 2);

    // A relation can be removed, and it is then made again by the next build.
    QVERIFY(EliminaRelazione(db, QStringLiteral("relClientiNote")));
    // The result tells whether there was something to remove, so a second call returns false
    // instead of raising.
    QVERIFY(!EliminaRelazione(db, QStringLiteral("relClientiNote")));
    db.exec("INSERT INTO ClientiNote (IDCliente) VALUES (2)");
    QVERIFY(!RelazioneEsistente(db, QStringLiteral("relClientiNote")));
}

// Building again with the relations in place must neither report them nor touch them. The schema
// text includes the triggers, so a trigger created twice or altered would show up.
void TestMotore::relazioneEsistenteSilenziosa()
{
    costruisci(true, true);
    QStringList prima;
    {
        SQLite::Database db(file().toStdString());
        prima = schema(db);
    }
    costruisci(true, true);
    SQLite::Database db(file().toStdString());
    QCOMPARE(schema(db), prima);
    QCOMPARE(m_messaggi->conteggio(), 0);
}

void TestMotore::relazioneViolataSegnalata()
{
    costruisci(true);
    {
        SQLite::Database db(file().toStdString(), SQLite::OPEN_READWRITE);
        db.exec("INSERT INTO Clienti (ID, Codice) VALUES (1, 'A')");
        // The first note has a customer; the second refers to 5, which does not exist, and is what
        // stops the relation.
        db.exec("INSERT INTO ClientiNote (IDCliente) VALUES (1), (5)");
    }
    // The second round shows that a refused relation is not remembered as done: each build tries
    // it again and reports it once, until the data is mended.
    for (int giro = 1; giro <= 2; ++giro) {
        m_messaggi->azzera();
        costruisci(true, true);
        QCOMPARE(m_messaggi->conteggio(), 1);
        const tqSistema::RichiestaMessaggio &m = m_messaggi->ultima();
        // The whole text is compared: file, fields on both sides and the cause with its number.
        QCOMPARE(m.testo, QStringLiteral("Errore nella creazione della relazione:\n\n") + file() +
                              QStringLiteral("\nClientiNote.IDCliente -> Clienti.ID\n\n(3367 Impossibile aggiungere la "
                                             "relazione. I dati della tabella 'ClientiNote' violano le regole di "
                                             "integrità referenziale.)"));
        QCOMPARE(m.stile, 16);
        QCOMPARE(m.titolo, QStringLiteral("Errore"));
        // The build went on with the next relation.
        SQLite::Database db(file().toStdString());
        // The relation with ClientiNote is defined first and fails, yet the one with
        // ClientiContatti is made. The refused one must not leave a part of its triggers behind
        // that would make it count as existing.
        QCOMPARE(Relazioni(db), QStringList({"relClientiContatti"}));
    }
    // Once the data is mended the relation is made.
    {
        SQLite::Database db(file().toStdString(), SQLite::OPEN_READWRITE);
        db.exec("DELETE FROM ClientiNote WHERE IDCliente = 5");
    }
    m_messaggi->azzera();
    costruisci(true, true);
    QCOMPARE(m_messaggi->conteggio(), 0);
    SQLite::Database db(file().toStdString());
    QVERIFY(RelazioneEsistente(db, QStringLiteral("relClientiNote")));
}

void TestMotore::relazioneConTriggerMancantiRifatta()
{
    costruisci(true, true);
    {
        SQLite::Database db(file().toStdString(), SQLite::OPEN_READWRITE);
        // One trigger out of four is enough for the relation to count as missing, because a
        // partial relation would protect the data only in part.
        db.exec("DROP TRIGGER \"relClientiNote_EliminazioneACascata\"");
        QVERIFY(!RelazioneEsistente(db, QStringLiteral("relClientiNote")));
    }
    // The build has to cope with the three triggers still there and restore the whole set without
    // a message.
    costruisci(true, true);
    QCOMPARE(m_messaggi->conteggio(), 0);
    SQLite::Database db(file().toStdString(), SQLite::OPEN_READWRITE);
    QVERIFY(RelazioneEsistente(db, QStringLiteral("relClientiNote")));
    db.exec("INSERT INTO Clienti (ID, Codice) VALUES (1, 'A')");
    db.exec("INSERT INTO ClientiNote (IDCliente) VALUES (1)");
    // This delete exercises the very trigger that was dropped: the note disappears with its
    // customer only if the cascade is back.
    db.exec("DELETE FROM Clienti");
    QCOMPARE(valore(db, QStringLiteral("SELECT COUNT(*) FROM ClientiNote")).toInt(), 0);
}

void TestMotore::cartellaMancanteCreata()
{
    // None of the three folders exists, so the engine has to create the whole path and not only
    // its last part.
    const QString profonda = m_dir->path() + QStringLiteral("/a/b/c/");
    // No table is defined in this test: opening and closing are enough to leave the file on disk.
    ApriStruttura(profonda, QStringLiteral("Nuovo"));
    QVERIFY(StrutturaAperta());
    QCOMPARE(FileStruttura(), profonda + QStringLiteral("Nuovo.db"));
    ChiudiStruttura();
    QVERIFY(QFile::exists(profonda + QStringLiteral("Nuovo.db")));
    QCOMPARE(m_messaggi->conteggio(), 0);
}

// A file that cannot be opened or made is told with its cause on the line
// after the first: that the archive may be damaged only when the file is.
void TestMotore::fileNonApribileSegnalato_data()
{
    // A word that selects how the test prepares the fault. The row names are only for the report.
    QTest::addColumn<QString>("guasto");
    QTest::addColumn<QString>("causa"); // @CARTELLA@: the folder, without the final separator
    QTest::newRow("byte qualunque") << "illeggibile"
                                    << "l'archivio potrebbe essere danneggiato!";
    QTest::newRow("cartella con il nome del database") << "cartella"
                                                       << "il percorso dell'archivio indica una cartella, non un file";
    QTest::newRow("file bloccato da un'altra connessione")
        << "bloccato"
        << "archivio in uso da un altro utente: riprovare tra qualche istante";
    QTest::newRow("cartella in sola lettura") << "solaLettura"
                                              << "permesso negato: verificare i permessi del file e della cartella";
    QTest::newRow("un file al posto della cartella")
        << "fileCartella"
        << "impossibile creare la cartella \"@CARTELLA@\": esiste già un file con lo stesso nome";
}

void TestMotore::fileNonApribileSegnalato()
{
    QFETCH(QString, guasto);
    QFETCH(QString, causa);
    QString dove = cartella();
    QByteArray contenuto;
    // Holds the lock of the "bloccato" case. It is declared at this level so that the other
    // connection stays open until the end of the test.
    std::unique_ptr<SQLite::Database> altro;
    if (guasto == QLatin1String("illeggibile")) {
        QVERIFY(QDir().mkpath(cartella()));
        // 27 bytes repeated 200 times make 5400, well beyond the 100 bytes of an SQLite header, so
        // the file is refused for its content and not for being too short.
        contenuto = QByteArray("Questo non è un archivio.\n").repeated(200);
    } else if (guasto == QLatin1String("cartella")) {
        // The path created is that of the database itself, so Prova.db becomes a folder.
        QVERIFY(QDir().mkpath(file()));
    } else if (guasto == QLatin1String("bloccato")) {
        costruisci(false);
        altro = std::make_unique<SQLite::Database>(file().toStdString(), SQLite::OPEN_READWRITE);
        // An exclusive transaction keeps other connections from reading as well as writing. The
        // database is built first, so that the file is sound and the lock is the only obstacle.
        altro->exec("BEGIN EXCLUSIVE");
    } else if (guasto == QLatin1String("solaLettura")) {
        // A folder nobody writes: the system's own for the administrator, who writes any other.
        if (::geteuid() == 0) {
            dove = QStringLiteral("/sys/");
        } else {
            QVERIFY(QDir().mkpath(cartella()));
            // Reading and entering the folder stay allowed, creating a file in it does not.
            QVERIFY(QFile::setPermissions(cartella(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
    } else {
        contenuto = "un file, non una cartella";
        // The folder asked for is "Sotto", but a plain file will be written under that name, so
        // the engine cannot create the folder.
        dove = cartella() + QStringLiteral("Sotto/");
        QVERIFY(QDir().mkpath(cartella()));
    }
    // For "fileCartella" the final separator is removed, so ".../Dati/Sotto/" becomes
    // ".../Dati/Sotto", the file that blocks the folder. In the other cases it is the path of the
    // database.
    const QString percorso =
        guasto == QLatin1String("fileCartella") ? dove.chopped(1) : dove + QStringLiteral("Prova.db");
    // At this point the content is set only for the two faults that need a file written. The
    // locked database must not pass through here, which is why its bytes are read only afterwards.
    if (!contenuto.isEmpty()) {
        QFile f(percorso);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenuto);
    }
    if (guasto == QLatin1String("bloccato")) {
        QFile f(file());
        QVERIFY(f.open(QIODevice::ReadOnly));
        contenuto = f.readAll();
    }
    // A shorter wait for the lock keeps the "bloccato" case quick. The call returns the previous
    // setting, which the guard below puts back.
    const int attesa = ImpostaAttesaBlocco(100);
    // The guard also runs when a check fails and returns early, so later tests get the usual wait
    // back. The folder must be writable again, or the temporary folder could not be removed. It
    // names cartella() and not dove, so the system folder is left alone.
    const auto ripristina = qScopeGuard([this, attesa] {
        ImpostaAttesaBlocco(attesa);
        QFile::setPermissions(cartella(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
    // The count must concern only the opening that follows, not the build made to prepare the
    // locked file.
    m_messaggi->azzera();

    ApriStruttura(dove, QStringLiteral("Prova"));

    QVERIFY(!StrutturaAperta());
    QCOMPARE(m_messaggi->conteggio(), 1);
    QCOMPARE(m_messaggi->ultima().testo, QStringLiteral("Impossibile aprire il file ") + dove +
                                             QStringLiteral("Prova.db\n") +
                                             causa.replace(QStringLiteral("@CARTELLA@"), dove.chopped(1)));
    QCOMPARE(m_messaggi->ultima().stile, 16);
    QCOMPARE(m_messaggi->ultima().titolo, QStringLiteral("Errore"));
    // What was there is left as it was, and no ".err" copy is made.
    if (!contenuto.isEmpty()) {
        QFile f(percorso);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), contenuto);
    }
    // Such a copy belongs to a successful repair, and none of these faults may start one that
    // replaces the file.
    QVERIFY(!QFile::exists(dove + QStringLiteral("Prova.err")));
    if (guasto == QLatin1String("cartella"))
        QVERIFY(QFileInfo(file()).isDir());
    if (guasto == QLatin1String("solaLettura"))
        QVERIFY(!QFileInfo::exists(dove + QStringLiteral("Prova.db")));
    // The engine keeps no database in work: a structure call then raises.
    QVERIFY_THROWS_EXCEPTION(std::exception, CreaTabella(QStringLiteral("Clienti")));
}

namespace {
// Replaces the stored definition of a schema object, as a damaged file may hold it.
void guastaDefinizione(const QString &file, const QString &oggetto, const QString &definizione)
{
    SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE);
    // In defensive mode SQLite refuses direct writes to its schema table even with writable_schema
    // on, so this has to be switched off first.
    sqlite3_db_config(db.getHandle(), SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
    db.exec("PRAGMA writable_schema = ON");
    SQLite::Statement q(db, "UPDATE sqlite_master SET sql = ? WHERE name = ?");
    q.bind(1, definizione.toStdString());
    q.bind(2, oggetto.toStdString());
    // Exactly one object must have been changed; a wrong name would give 0 and leave the file
    // sound. The text is not parsed here: the error appears when a new connection reads the
    // schema.
    QCOMPARE(q.exec(), 1);
}
} // namespace

void TestMotore::fileDanneggiatoRiparato()
{
    costruisci(true, true);
    QByteArray originale;
    {
        SQLite::Database db(file().toStdString(), SQLite::OPEN_READWRITE);
        db.exec("INSERT INTO Clienti (Codice, Nome) VALUES ('A', 'Rossi'), ('B', 'Verdi')");
        db.exec("INSERT INTO ClientiNote (IDCliente, Testo) VALUES (2, 'nota')");
        // Removes customer 1, so that the repaired file must keep customer 2 under its own number
        // and not count the rows anew.
        db.exec("DELETE FROM Clienti WHERE Codice = 'A'");
    }
    // The definition of an index is damaged, while the tables and their rows stay readable. The
    // repair can therefore save all the data, and the index is made again from the definition.
    guastaDefinizione(file(), QStringLiteral("Clienti.idxCodice"), QStringLiteral("CREATE UNIQUE INDEX guasto (("));
    {
        QFile f(file());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Read after the damage and before the build, as the ".err" copy has to match it byte for
        // byte.
        originale = f.readAll();
    }
    {
        QFile vecchio(cartella() + QStringLiteral("Prova.err"));
        QVERIFY(vecchio.open(QIODevice::WriteOnly));
        // A copy left by an earlier repair must not prevent the new one from being stored.
        vecchio.write("copia di un guasto precedente");
    }

    costruisci(true, true);
    // A repair that succeeds is silent, as the build simply goes on with the repaired file.
    QCOMPARE(m_messaggi->conteggio(), 0);

    // The damaged file is kept as ".err", replacing the earlier one.
    QFile errato(cartella() + QStringLiteral("Prova.err"));
    QVERIFY(errato.open(QIODevice::ReadOnly));
    QCOMPARE(errato.readAll(), originale);
    // The repair works on a copy of the same name in the temporary folder, which must be gone once
    // it has taken the place of the damaged file.
    QVERIFY(!QFile::exists(tqVersioni::CartellaTemp() + QStringLiteral("Prova.db")));

    // The repaired file has the rows, the counters, the relations and again its index.
    SQLite::Database db(file().toStdString(), SQLite::OPEN_READWRITE);
    // SQLite answers with the single row "ok" when it finds nothing wrong in the file.
    QCOMPARE(valore(db, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    QCOMPARE(valore(db, QStringLiteral("SELECT Nome FROM Clienti")).toString(), QStringLiteral("Verdi"));
    QCOMPARE(valore(db, QStringLiteral("SELECT Testo FROM ClientiNote WHERE IDCliente = 2")).toString(),
             QStringLiteral("nota"));
    QCOMPARE(valore(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Clienti.idxCodice'")).toInt(),
             1);
    QVERIFY(RelazioneEsistente(db, QStringLiteral("relClientiNote")));
    db.exec("INSERT INTO Clienti (Codice) VALUES ('C')");
    // Customer B kept the number 2, so the counter continues with 3.
    QCOMPARE(valore(db, QStringLiteral("SELECT ID FROM Clienti WHERE Codice = 'C'")).toInt(), 3);
}

void TestMotore::riparazioneConErroriLasciaIlFile()
{
    costruisci(false);
    {
        SQLite::Database db(file().toStdString(), SQLite::OPEN_READWRITE);
        db.exec("INSERT INTO Clienti (Codice, Nome) VALUES ('A', 'Rossi')");
    }
    // Here it is a table whose definition cannot be read, so its rows cannot be copied. The repair
    // is incomplete and must not replace the file.
    guastaDefinizione(file(), QStringLiteral("ClientiNote"), QStringLiteral("CREATE TABLE ClientiNote ((("));
    QByteArray originale;
    {
        QFile f(file());
        QVERIFY(f.open(QIODevice::ReadOnly));
        originale = f.readAll();
    }
    // Called directly and not through costruisci, which expects the opening to succeed.
    ApriStruttura(cartella(), QStringLiteral("Prova"));
    QVERIFY(!StrutturaAperta());
    QCOMPARE(m_messaggi->conteggio(), 1);
    QCOMPARE(m_messaggi->ultima().testo, QStringLiteral("Impossibile aprire il file ") + file() +
                                             QStringLiteral("\nl'archivio potrebbe essere danneggiato!"));
    QFile f(file());
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The damaged file must stay in place unchanged, since it still holds what the copy lacks.
    QCOMPARE(f.readAll(), originale);
    QVERIFY(!QFile::exists(cartella() + QStringLiteral("Prova.err")));
    // The incomplete copy stays in the temporary folder.
    const QString copia = tqVersioni::CartellaTemp() + QStringLiteral("Prova.db");
    QVERIFY(QFile::exists(copia));
    SQLite::Database c(copia.toStdString());
    // The copy holds what could be read: the customer is there although ClientiNote could not be
    // saved.
    QCOMPARE(valore(c, QStringLiteral("SELECT Nome FROM Clienti")).toString(), QStringLiteral("Rossi"));
}

void TestMotore::tabellaSenzaCampiSollevaErrore()
{
    ApriStruttura(cartella(), QStringLiteral("Prova"));
    CreaTabella(QStringLiteral("Vuota"));
    // The error comes on closing the definition, because a table is created only then, once its
    // fields are known. SQLite has no tables without columns.
    QVERIFY_THROWS_EXCEPTION(std::exception, ChiudiTabellaDef());
    // The engine goes on with the next table.
    definizioneNote();
    ChiudiStruttura();
    SQLite::Database db(file().toStdString());
    // The failed table must leave no trace, neither in the file nor in the fields of the table
    // defined after it.
    QCOMPARE(TabelleDati(db), QStringList({"ClientiNote"}));
}

void TestMotore::altroUtenteCostruisceNelFrattempo()
{
    costruisci(false);
    ApriStruttura(cartella(), QStringLiteral("Prova"));
    QVERIFY(StrutturaAperta());
    // A second connection on the same file while the engine has it open. It can write only if the
    // engine holds no lock between one call and the next.
    SQLite::Database altro(file().toStdString(), SQLite::OPEN_READWRITE);
    // Between the look-up of a table and the adding of its field, of the
    // table itself or of its index, another user's program adds them.
    CreaTabella(QStringLiteral("Clienti"));
    // The column is added after the engine has looked at the table and before it is told of the
    // field. What the engine read earlier is then out of date, and its own attempt meets a column
    // that already exists.
    altro.exec("ALTER TABLE Clienti ADD COLUMN \"Aggiunto\" INTEGER DEFAULT 0");
    CreaCampo(QStringLiteral("Aggiunto"), QString(), dbLong, 0, false, false, QString(), QString(), false);
    altro.exec("CREATE UNIQUE INDEX \"Clienti.idxAggiunto\" ON Clienti (\"Aggiunto\")");
    CreaIndice(QStringLiteral("Aggiunto"), false);
    ChiudiTabellaDef();
    CreaTabella(QStringLiteral("Nuova"));
    CreaCampo(QStringLiteral("ID"), QString(), dbLong, 0, false, false, QString(), QString(), true);
    CreaCampo(QStringLiteral("Testo"), QString(), dbText, 20, true, false, QString(), QString(), false);
    // Nuova did not exist when its definition began and is there when it is closed, which is the
    // moment the engine creates it. The engine has to accept the other table as its own.
    altro.exec("CREATE TABLE Nuova (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Testo\" TEXT(20) COLLATE NOCASE "
               "DEFAULT '')");
    ChiudiTabellaDef();
    ChiudiStruttura();
    // The column is there once and no message was shown: finding the work already done by someone
    // else is not an error.
    QCOMPARE(nomiColonne(altro, QStringLiteral("Clienti")).count(QStringLiteral("Aggiunto")), 1);
    QCOMPARE(nomiColonne(altro, QStringLiteral("Nuova")), QStringList({"ID", "Testo"}));
    QCOMPARE(m_messaggi->conteggio(), 0);
}

PROVA_GUILESS_MAIN(TestMotore)
} // namespace tst_motore

#include "tst_motore.moc"
