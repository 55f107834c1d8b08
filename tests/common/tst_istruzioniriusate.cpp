#include "common/Connessione.h"
#include "common/Currency.h"
#include "common/Recordset.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <sqlite3.h>

namespace tst_istruzioniriusate {

using namespace tqGestioneTabelle;

// A recordset runs the connection's cached statement of its text and takes
// the description of its columns kept with it: a query run again must still
// see the table as it is now, whoever changed its structure.
class TestIstruzioniRiusate : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void strutturaCambiata_data();
    void strutturaCambiata();
    void stessaInterrogazioneValoriCorrenti();
    void cacheSvuotataTraLeLetture();
    void soloLaSuaIstruzione_data();
    void soloLaSuaIstruzione();

private:
    QTemporaryDir *m_dir = nullptr;
    QString m_file;
};

void TestIstruzioniRiusate::init()
{
    m_dir = new QTemporaryDir();
    QVERIFY(m_dir->isValid());
    m_file = m_dir->filePath(QStringLiteral("Prova.db"));
    auto c = Connessione::Apri(m_file, true);
    c->Esegui(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, A TEXT(20) COLLATE NOCASE, "
                             "B CURRENCY)"));
    c->Esegui(QStringLiteral("INSERT INTO T (A, B) VALUES ('uno', 10000)"));
    c->Chiudi();
}

void TestIstruzioniRiusate::cleanup()
{
    delete m_dir;
    m_dir = nullptr;
}

void TestIstruzioniRiusate::strutturaCambiata_data()
{
    QTest::addColumn<bool>("altraConnessione");
    QTest::newRow("la stessa connessione") << false;
    QTest::newRow("un altro utente") << true;
}

// A column added after the query ran once: the next run has it, typed as
// the table declares it (an amount, not a bare number).
void TestIstruzioniRiusate::strutturaCambiata()
{
    QFETCH(bool, altraConnessione);
    auto c = Connessione::Apri(m_file);
    for (int volta = 0; volta < 2; ++volta) {
        Recordset rs(c, QStringLiteral("SELECT * FROM T"));
        QCOMPARE(rs.FieldCount(), 3);
        QCOMPARE(rs[QStringLiteral("B")].Importo(), Currency::daUnita(1));
    }
    auto altra = altraConnessione ? Connessione::Apri(m_file) : c;
    altra->Esegui(QStringLiteral("ALTER TABLE T ADD COLUMN C CURRENCY DEFAULT 25000"));
    for (int volta = 0; volta < 2; ++volta) {
        Recordset rs(c, QStringLiteral("SELECT * FROM T"));
        QCOMPARE(rs.FieldCount(), 4);
        QCOMPARE(rs.Colonna(3).campo, QStringLiteral("C"));
        QCOMPARE(rs.Colonna(3).tipo, TipiCampo::Currency);
        QCOMPARE(rs[QStringLiteral("C")].Value().metaType(), QMetaType::fromType<Currency>());
        QCOMPARE(rs[QStringLiteral("c")].Importo(), Currency::daGrezzo(25000));
        // The row is still written by its key through the description kept.
        rs[QStringLiteral("A")] = QStringLiteral("due");
        rs.Update();
    }
    QCOMPARE(c->Valore(QStringLiteral("SELECT A FROM T")).toString(), QStringLiteral("due"));
}

// The same text with other values, and after a write: the rows of now.
void TestIstruzioniRiusate::stessaInterrogazioneValoriCorrenti()
{
    auto c = Connessione::Apri(m_file);
    c->Esegui(QStringLiteral("INSERT INTO T (A, B) VALUES ('tre', 30000)"));
    const QString sql = QStringLiteral("SELECT A, B AS Importo FROM T WHERE B >= ? ORDER BY ID");
    {
        Recordset rs(c, sql, {QVariant::fromValue(Currency::daUnita(2))});
        QCOMPARE(rs.RecordCount(), 1);
        QCOMPARE(rs[QStringLiteral("a")].Testo(), QStringLiteral("tre"));
        QCOMPARE(rs[QStringLiteral("IMPORTO")].Importo(), Currency::daUnita(3));
    }
    c->Esegui(QStringLiteral("UPDATE T SET B = 50000 WHERE A = 'uno'"));
    {
        Recordset rs(c, sql, {QVariant::fromValue(Currency::daUnita(2))});
        QCOMPARE(rs.RecordCount(), 2);
        QCOMPARE(rs[QStringLiteral("Importo")].Importo(), Currency::daUnita(5));
    }
    // The statement is left reset: another user can write the file at once.
    auto altra = Connessione::Apri(m_file);
    altra->IniziaTransazione();
    altra->Esegui(QStringLiteral("DELETE FROM T"));
    altra->ConfermaTransazione();
}

// Many other statements between two runs of one query (the connection's
// cache is emptied and made again): the query still reads as before.
void TestIstruzioniRiusate::cacheSvuotataTraLeLetture()
{
    auto c = Connessione::Apri(m_file);
    const QString sql = QStringLiteral("SELECT ID, A, B FROM T");
    {
        Recordset rs(c, sql);
        QCOMPARE(rs[QStringLiteral("A")].Testo(), QStringLiteral("uno"));
    }
    for (int i = 0; i < 600; ++i)
        QCOMPARE(c->Valore(QStringLiteral("SELECT %1 + count(*) FROM T").arg(i)).toInt(), i + 1);
    Recordset rs(c, sql);
    QCOMPARE(rs.FieldCount(), 3);
    QCOMPARE(rs[QStringLiteral("B")].Importo(), Currency::daUnita(1));
    QCOMPARE(rs.Colonna(1).tabella, QStringLiteral("T"));
}

void TestIstruzioniRiusate::soloLaSuaIstruzione_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("righe");
    QTest::newRow("una riga per chiave") << QStringLiteral("SELECT ID, A, B FROM T WHERE ID = 1") << 1;
    QTest::newRow("più righe") << QStringLiteral("SELECT ID, A, B FROM T ORDER BY ID") << 3;
}

// A query run again with its description still good runs its own
// statement and nothing else (the file is read once per recordset); its rows
// are those of now, repeated texts and all.
void TestIstruzioniRiusate::soloLaSuaIstruzione()
{
    QFETCH(QString, sql);
    QFETCH(int, righe);
    auto c = Connessione::Apri(m_file);
    c->Esegui(QStringLiteral("INSERT INTO T (A, B) VALUES ('uno', 20000), ('uno', 30000)"));
    {
        Recordset rs(c, sql);
        QCOMPARE(rs.RecordCount(), righe);
    }
    QStringList eseguite;
    const auto traccia = [](unsigned, void *dati, void *istruzione, void *) {
        char *testo = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(istruzione));
        static_cast<QStringList *>(dati)->append(QString::fromUtf8(testo));
        sqlite3_free(testo);
        return 0;
    };
    sqlite3_trace_v2(c->Handle(), SQLITE_TRACE_STMT, traccia, &eseguite);
    Recordset rs(c, sql);
    sqlite3_trace_v2(c->Handle(), 0, nullptr, nullptr);
    QCOMPARE(eseguite, QStringList{sql});
    QCOMPARE(rs.RecordCount(), righe);
    for (int i = 0; i < righe; ++i, rs.MoveNext()) {
        QCOMPARE(rs[QStringLiteral("A")].Testo(), QStringLiteral("uno"));
        QCOMPARE(rs[QStringLiteral("B")].Importo(), Currency::daUnita(i + 1));
    }
}

PROVA_MAIN(TestIstruzioniRiusate)
} // namespace tst_istruzioniriusate

#include "tst_istruzioniriusate.moc"
