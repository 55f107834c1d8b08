/*
 * Runs the RigheFiglie helpers against a small database that is rebuilt before each test, so row
 * IDs can be written into the expected results. init() stores three rows under parent 1 and one
 * under parent 2. Each test then changes or tries to change parent 1 through one helper and reads
 * the outcome back with righe(). The data-driven tests copy the shared description of the table,
 * set its condition from the data row and compare what is left.
 */
#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/RigheFiglie.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_righefiglie {

namespace tg = tqGestioneTabelle;

// Child rows written again under their parent: replaced whole, marked and
// swept, or swept by the IDs the card loaded. Parent 1 is saved; parent 2's
// rows are there to show that nothing of another parent is touched.
class TestRigheFiglie : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void sostituisci();
    void segnate_data();
    void segnate();
    void eliminaTolte_data();
    void eliminaTolte();
    void nomiNonSemplici();

private:
    // Declared before m_c, so it is destroyed after it: the connection held here is released
    // before the folder is deleted.
    QTemporaryDir m_dir;
    std::shared_ptr<tg::Connessione> m_c;
    // Shared starting point, with no condition set. A test that needs a condition or another name
    // copies it and changes the copy.
    const RigheFiglie::Figlie m_righe{.tabella = QStringLiteral("Righe"), .padre = QStringLiteral("IDPadre")};

    // "ID:Testo" of the rows of a parent, by ID.
    QStringList righe(int padre) const
    {
        QStringList r;
        // Looking up one ID at a time gives the rows in ID order. A row with an ID above 20, or
        // with a null Testo, would not be seen; the highest ID inserted by these tests is 6.
        for (int id = 1; id <= 20; ++id) {
            const QVariant t =
                m_c->Valore(QStringLiteral("SELECT Testo FROM Righe WHERE ID = ? AND IDPadre = ?"), {id, padre});
            if (!t.isNull())
                r << QStringLiteral("%1:%2").arg(id).arg(t.toString());
        }
        return r;
    }
};

void TestRigheFiglie::init()
{
    // The connection of the previous test is let go before its file is removed. A new file also
    // starts the IDs from 1 again, which the expected lists depend on.
    m_c.reset();
    QFile::remove(m_dir.filePath(QStringLiteral("Figlie.db")));
    m_c = tg::Connessione::Apri(m_dir.filePath(QStringLiteral("Figlie.db")), true);
    m_c->Esegui(QStringLiteral("CREATE TABLE Righe (ID INTEGER PRIMARY KEY AUTOINCREMENT, IDPadre INTEGER, "
                               "Testo TEXT, Fatturata INTEGER DEFAULT 0, FlagElimina INTEGER DEFAULT 0)"));
    // Parent 1: rows 1 to 3 (row 3 invoiced); parent 2: row 4.
    m_c->Esegui(QStringLiteral("INSERT INTO Righe (IDPadre, Testo, Fatturata) VALUES (1, 'a', 0), (1, 'b', 0), "
                               "(1, 'c', 1), (2, 'x', 0)"));
}

void TestRigheFiglie::sostituisci()
{
    struct Riga
    {
        QString testo;
    };
    const std::vector<Riga> nuove{{QStringLiteral("d")}, {QStringLiteral("e")}};
    // The callback does the whole insert, parent ID included; Sostituisci only hands it the rows,
    // in the order of the vector.
    RigheFiglie::Sostituisci(*m_c, m_righe, 1, nuove, [&](const Riga &r) {
        m_c->Esegui(QStringLiteral("INSERT INTO Righe (IDPadre, Testo) VALUES (1, ?)"), {r.testo});
    });
    // Parent 2 already holds ID 4, so the new rows get 5 and 6. IDs 1 to 3 must be missing: the
    // old rows are deleted, not updated in place.
    QCOMPARE(righe(1), (QStringList{QStringLiteral("5:d"), QStringLiteral("6:e")}));
    QCOMPARE(righe(2), QStringList{QStringLiteral("4:x")});

    // No rows: the parent has none left.
    RigheFiglie::Sostituisci(*m_c, m_righe, 1, std::vector<Riga>{}, [](const Riga &) { QFAIL("no row to write"); });
    QCOMPARE(righe(1), QStringList{});
    QCOMPARE(righe(2), QStringList{QStringLiteral("4:x")});
}

void TestRigheFiglie::segnate_data()
{
    QTest::addColumn<QString>("condizione");
    QTest::addColumn<bool>("nuovo");
    QTest::addColumn<QStringList>("attese");

    // Row 1 rewritten, row 2 no longer listed.
    QTest::newRow("every row of the parent") << QString() << false << QStringList{QStringLiteral("1:A")};
    // Row 3 is invoiced, so the condition keeps it from being marked and it outlives the sweep
    // although nothing rewrote it. Row 2 was marked and goes.
    QTest::newRow("only rows not invoiced")
        << QStringLiteral("Fatturata = 0") << false << QStringList{QStringLiteral("1:A"), QStringLiteral("3:c")};
    // A new parent marks nothing: nothing of the stored rows goes.
    QTest::newRow("new parent") << QString() << true
                                << QStringList{QStringLiteral("1:A"), QStringLiteral("2:b"), QStringLiteral("3:c")};
}

void TestRigheFiglie::segnate()
{
    QFETCH(QString, condizione);
    QFETCH(bool, nuovo);
    QFETCH(QStringList, attese);

    RigheFiglie::Figlie f = m_righe;
    f.condizione = condizione;
    // The order matters: the constructor marks the stored rows, the update below clears the mark
    // on row 1, and Spazza() deletes those still marked. With no condition, 1, 2 and 3 are marked,
    // 1 is cleared, and 2 and 3 go.
    RigheFiglie::Segnate segnate(*m_c, f, 1, nuovo);
    m_c->Esegui(QStringLiteral("UPDATE Righe SET Testo = 'A', FlagElimina = 0 WHERE ID = 1"));
    segnate.Spazza();
    QCOMPARE(righe(1), attese);
    QCOMPARE(righe(2), QStringList{QStringLiteral("4:x")});
}

void TestRigheFiglie::eliminaTolte_data()
{
    QTest::addColumn<QString>("condizione");
    // The IDs to remove are those in caricate that are not in elencate. tolte is the list the
    // helper must return, attese the rows parent 1 must have afterwards.
    QTest::addColumn<QList<qint32>>("caricate");
    QTest::addColumn<QList<qint32>>("elencate");
    QTest::addColumn<QList<qint32>>("tolte");
    QTest::addColumn<QStringList>("attese");

    QTest::newRow("loaded and listed stay") << QString() << QList<qint32>{1, 2} << QList<qint32>{2, 1}
                                            << QList<qint32>{} << QStringList{"1:a", "2:b", "3:c"};
    // Row 3 was added by another user after the card was loaded.
    QTest::newRow("added meanwhile stays")
        << QString() << QList<qint32>{1, 2} << QList<qint32>{2} << QList<qint32>{1} << QStringList{"2:b", "3:c"};
    // Row 4 is another parent's: loaded by mistake or moved meanwhile, it stays.
    QTest::newRow("another parent's stays")
        << QString() << QList<qint32>{1, 4} << QList<qint32>{1} << QList<qint32>{4} << QStringList{"1:a", "2:b", "3:c"};
    // Row 3 is returned as removed yet stays in the table. The returned list is loaded minus
    // listed, here {1, 2, 3}, and not the list of rows really deleted.
    QTest::newRow("condition keeps invoiced") << QStringLiteral("Fatturata = 0") << QList<qint32>{1, 2, 3}
                                              << QList<qint32>{} << QList<qint32>{1, 2, 3} << QStringList{"3:c"};
    // Deleted meanwhile by another user: still told, for what hangs on it.
    QTest::newRow("deleted meanwhile") << QString() << QList<qint32>{1, 9} << QList<qint32>{1} << QList<qint32>{9}
                                       << QStringList{"1:a", "2:b", "3:c"};
}

void TestRigheFiglie::eliminaTolte()
{
    QFETCH(QString, condizione);
    QFETCH(QList<qint32>, caricate);
    QFETCH(QList<qint32>, elencate);
    QFETCH(QList<qint32>, tolte);
    QFETCH(QStringList, attese);

    RigheFiglie::Figlie f = m_righe;
    f.condizione = condizione;
    const std::vector<qint32> esito = RigheFiglie::EliminaTolte(*m_c, f, 1, {caricate.cbegin(), caricate.cend()},
                                                                {elencate.cbegin(), elencate.cend()});
    // Compares the order as well as the IDs.
    QCOMPARE(QList<qint32>(esito.cbegin(), esito.cend()), tolte);
    QCOMPARE(righe(1), attese);
    QCOMPARE(righe(2), QStringList{QStringLiteral("4:x")});
}

void TestRigheFiglie::nomiNonSemplici()
{
    RigheFiglie::Figlie f = m_righe;
    f.tabella = QStringLiteral("Righe; DROP TABLE Righe");
    // Table and column names cannot be bound as SQL parameters, so they end up in the statement
    // text and only plain names may be accepted.
    QVERIFY_THROWS_EXCEPTION(Errore, RigheFiglie::EliminaTutte(*m_c, f, 1));
    f = m_righe;
    f.padre = QStringLiteral("IDPadre = IDPadre OR 1");
    // Here the constructor itself must throw, because it is what marks the rows. As a condition,
    // this text would hold for rows of other parents too.
    QVERIFY_THROWS_EXCEPTION(Errore, RigheFiglie::Segnate(*m_c, f, 1));
    QCOMPARE(righe(1).size(), 3);
}

PROVA_GUILESS_MAIN(TestRigheFiglie)
} // namespace tst_righefiglie

#include "tst_righefiglie.moc"
