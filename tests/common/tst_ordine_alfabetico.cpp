// The collation ALFABETICO on a real SQLite file: names in the order of
// their letters, accented ones among the others, without regard to case;
// texts of ASCII characters in NOCASE's own order; and the comparison that
// searches a list so ordered.
#include "common/Connessione.h"
#include "common/FunzioniSql.h"
#include "common/Recordset.h"
#include "support/RaccoltaProve.h"

#include <QTemporaryDir>
#include <QtTest>

namespace tst_ordine_alfabetico {

using namespace tqGestioneTabelle;

// Two kinds of check share this class. The ordering tests pass a list through ordinati, which
// writes it to the table, reads it back under the collation it is given and empties the table
// again. The comparison tests call ConfrontaLettere directly and use no table. QtTest runs init
// before each data row and cleanup after it, so each row gets a new connection, while the file in
// m_dir stays for the whole run.
class TestOrdineAlfabetico : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void ordine_data();
    void ordine();
    void testiAsciiComeNocase();
    void confrontaLettere_data();
    void confrontaLettere();

private:
    QStringList ordinati(const QStringList &testi, const QString &collazione);

    QTemporaryDir m_dir;
    std::shared_ptr<Connessione> m_db;
};

void TestOrdineAlfabetico::init()
{
    QVERIFY(m_dir.isValid());
    m_db = Connessione::Apri(m_dir.path() + QStringLiteral("/Ordine.db"), true);
    // The file outlives the connection, so from the second row on the table is already there.
    // NOCASE on the column is what an ORDER BY without a COLLATE clause falls back to.
    m_db->Esegui(QStringLiteral("CREATE TABLE IF NOT EXISTS Nomi (ID INTEGER PRIMARY KEY, Nome TEXT COLLATE NOCASE)"));
    m_db->Esegui(QStringLiteral("DELETE FROM Nomi"));
}

void TestOrdineAlfabetico::cleanup()
{
    m_db.reset();
}

// The text of collazione is appended straight after the column name, so it must start with a
// space. An empty one leaves the column's own NOCASE in force.
QStringList TestOrdineAlfabetico::ordinati(const QStringList &testi, const QString &collazione)
{
    for (const QString &t : testi)
        m_db->Esegui(QStringLiteral("INSERT INTO Nomi (Nome) VALUES (?)"), {t});
    Recordset rs(m_db, QStringLiteral("SELECT Nome FROM Nomi ORDER BY Nome") + collazione, {}, adOpenStatic,
                 adLockReadOnly);
    QStringList r;
    for (int i = 0; i < rs.RecordCount(); ++i)
        r << rs.Valore(i, 0).toString();
    // testiAsciiComeNocase calls this twice within one init: without the delete the second result
    // would hold 34 names instead of 17.
    m_db->Esegui(QStringLiteral("DELETE FROM Nomi"));
    return r;
}

void TestOrdineAlfabetico::ordine_data()
{
    QTest::addColumn<QStringList>("testi"); // in the order they are written
    QTest::addColumn<QStringList>("ordine");
    // Å counts as an A, so "Isole Åland" comes before "Isole Cayman"; by its bytes it would follow
    // "Isole Vergini Britanniche". "Islanda" is first because l precedes o at the third letter.
    QTest::newRow("nazioni") << QStringList{"Isole Vergini Britanniche", "Isole Åland", "Islanda", "Italia",
                                            "Isole Cayman"}
                             << QStringList{"Islanda", "Isole Åland", "Isole Cayman", "Isole Vergini Britanniche",
                                            "Italia"};
    QTest::newRow("lettere accentate minuscole e maiuscole")
        << QStringList{"Zoppola", "Éboli", "erba", "Èrcole", "Ebano"}
        << QStringList{"Ebano", "Éboli", "erba", "Èrcole", "Zoppola"};
    // The space sorts before d, which puts "Cittadella" last. The combining accent of the first
    // text must not count as a letter, or "Alta" would lose its place before "Bassa".
    QTest::newRow("accento composto o scomposto, ordinati per lettere")
        << QStringList{"Citta\u0300 Alta", "Cittadella", "Città Nuova", "Citta Bassa"}
        << QStringList{"Citta\u0300 Alta", "Citta Bassa", "Città Nuova", "Cittadella"};
    // Texts that differ only in case or accents always in the same order.
    QTest::newRow("solo maiuscole e accenti")
        << QStringList{"città", "CITTA", "Città", "citta"} << QStringList{"CITTA", "Città", "citta", "città"};
    // "10" is text and leads only because digits precede letters. QString compares null and empty
    // as equal, so the row checks the place of the missing name.
    QTest::newRow("numeri prima dei testi, Null primi")
        << QStringList{"Beta", "10", "Alfa", QString()} << QStringList{QString(), "10", "Alfa", "Beta"};
}

void TestOrdineAlfabetico::ordine()
{
    QFETCH(QStringList, testi);
    QFETCH(QStringList, ordine);
    QCOMPARE(ordinati(testi, QStringLiteral(" COLLATE ALFABETICO")), ordine);
}

// The punctuation matters: NOCASE folds capitals to small letters, so "_" (0x5F) precedes b (0x62)
// and "a_b" comes before "AB". Folding to capitals would swap them, B being 0x42.
void TestOrdineAlfabetico::testiAsciiComeNocase()
{
    // Every pair of these differs even without regard to case: NOCASE gives one order.
    const QStringList testi = {"rossi", "Rossini", "ROSSO", "_interno", "[prova]", "zeta", "Z-Uno", "a b",  "a_b",
                               "a-b",   "AB",      "abc",   "D'Amico",  "d amico", "100",  "99",    "~fine"};
    QCOMPARE(ordinati(testi, QStringLiteral(" COLLATE ALFABETICO")), ordinati(testi, QString()));
}

void TestOrdineAlfabetico::confrontaLettere_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("atteso");
    QTest::newRow("maiuscole") << "ROSSI"
                               << "rossi" << 0;
    // Equal here, although the collation still puts such texts in a fixed order: this comparison
    // looks at the letters alone.
    QTest::newRow("accento") << "Città"
                             << "CITTA" << 0;
    QTest::newRow("accento scomposto") << "Citta\u0300"
                                       << "città" << 0;
    QTest::newRow("prefisso") << "Isole"
                              << "Isole Åland" << -1;
    QTest::newRow("lettera accentata prima") << "Isole Åland"
                                             << "isole v" << -1;
    QTest::newRow("ascii") << "isole v"
                           << "Isole Cayman" << 1;
    // The texts have different lengths yet are equal, so marks left over at the end must not make
    // the first one the longer.
    QTest::newRow("segno in coda") << "e\u0301"
                                   << "e" << 0;
    QTest::newRow("quattro segni in coda") << "Rossie\u0301\u0300\u0301\u0300"
                                           << "rossie" << 0;
    QTest::newRow("sei segni in coda") << "Rossie\u0301\u0300\u0301\u0300\u0301\u0300"
                                       << "rossie" << 0;
    // The first three letters match, then "ros" ends: the longer text is the greater.
    QTest::newRow("coda ascii lunga") << "Rossi 123456 srl"
                                      << "ros" << 1;
}

void TestOrdineAlfabetico::confrontaLettere()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, atteso);
    // The result must be exactly -1, 0 or 1, not just of the right sign. The swapped call checks
    // that both directions agree, which a search in an ordered list relies on.
    QCOMPARE(FunzioniSql::ConfrontaLettere(a, b), atteso);
    QCOMPARE(FunzioniSql::ConfrontaLettere(b, a), -atteso);
}

PROVA_MAIN(TestOrdineAlfabetico)
} // namespace tst_ordine_alfabetico

#include "tst_ordine_alfabetico.moc"
