// Stored date-times on a PC in Europe/Rome (the zone set before anything
// reads it): a time of the hour skipped in spring, which no local time of the
// zone shows, and one of the hour repeated in autumn read, show and write
// back as they were stored, as an ordinary time does, through a recordset, a
// search, a bound value, the typed Italian form and the date helpers.
#include "common/Connessione.h"
#include "common/DateItaliane.h"
#include "common/Recordset.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqGestioneTabelle.h"
#include "support/RaccoltaProve.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>

namespace tst_orelegali {

using namespace tqGestioneTabelle;

class TestOreLegali : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void letturaEScrittura_data();
    void letturaEScrittura();

private:
    QTemporaryDir m_dir;
};

void TestOreLegali::initTestCase()
{
    // The zone is in force: the spring hour has no local time.
    QVERIFY(!QDateTime(QDate(2024, 3, 31), QTime(2, 30)).isValid());
    QVERIFY(m_dir.isValid());
}

void TestOreLegali::letturaEScrittura_data()
{
    QTest::addColumn<QString>("archiviata"); // as stored
    QTest::addColumn<QString>("mostrata");   // as the program shows and the user types it
    QTest::addColumn<QString>("criterio");   // a search for it, month first between #
    QTest::newRow("ora saltata in primavera") << "2024-03-31 02:30:00"
                                              << "31/03/2024 02:30:00"
                                              << "#03/31/2024 02:30:00#";
    QTest::newRow("inizio dell'ora saltata") << "2024-03-31 02:00:00"
                                             << "31/03/2024 02:00:00"
                                             << "#03/31/2024 02:00:00#";
    QTest::newRow("ora ripetuta in autunno") << "2024-10-27 02:30:00"
                                             << "27/10/2024 02:30:00"
                                             << "#10/27/2024 02:30:00#";
    QTest::newRow("ora qualsiasi") << "2024-06-15 12:45:10"
                                   << "15/06/2024 12:45:10"
                                   << "#06/15/2024 12:45:10#";
}

void TestOreLegali::letturaEScrittura()
{
    QFETCH(QString, archiviata);
    QFETCH(QString, mostrata);
    QFETCH(QString, criterio);
    const QString file = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_') + ".db");
    auto c = Connessione::Apri(file, true);
    c->Esegui(QStringLiteral("CREATE TABLE Orari (ID INTEGER PRIMARY KEY, DataOra DATETIME, Copia DATETIME, "
                             "Digitata DATETIME)"));
    // Written by another program (an import, the hub, a PC in another zone).
    c->Esegui(QStringLiteral("INSERT INTO Orari (ID, DataOra) VALUES (1, ?)"), {archiviata});
    c->Esegui(QStringLiteral("INSERT INTO Orari (ID, DataOra) VALUES (2, '2024-01-10 09:00:00')"));

    // Read through a recordset: the value it is.
    Recordset rs(c, QStringLiteral("SELECT * FROM Orari ORDER BY ID"), {}, adOpenStatic, adLockOptimistic);
    const QVariant letta = rs[QStringLiteral("DataOra")].Value();
    QCOMPARE(letta.metaType().id(), int(QMetaType::QDateTime));
    QCOMPARE(letta.toDateTime().toString("yyyy-MM-dd hh:mm:ss"), archiviata);
    QVERIFY(rs[QStringLiteral("DataOra")].DataOra().isValid());
    QCOMPARE(rs[QStringLiteral("DataOra")].DataOra().toString("yyyy-MM-dd hh:mm:ss"), archiviata);
    QCOMPARE(rs[QStringLiteral("DataOra")].Data(), QDate::fromString(archiviata.left(10), Qt::ISODate));

    // Shown as it is.
    QCOMPARE(rs[QStringLiteral("DataOra")].Testo(), mostrata);
    QCOMPARE(DateItaliane::FormatoDataOra(rs[QStringLiteral("DataOra")].DataOra()), mostrata);
    QCOMPARE(tqGestioneStringhe::TestoDaValore(rs[QStringLiteral("DataOra")].Value()), mostrata);

    // Found by a search, and in order among the others.
    rs.MoveLast();
    QVERIFY(rs.Find(QStringLiteral("DataOra = ") + criterio, 0, false));
    QCOMPARE(rs[QStringLiteral("ID")].Intero(), 1);
    rs.SetFilter(QStringLiteral("DataOra >= ") + criterio);
    QCOMPARE(rs.RecordCount(), 1);
    rs.SetFilter(QString());
    rs.SetSort(QStringLiteral("DataOra"));
    rs.MoveFirst();
    QCOMPARE(rs[QStringLiteral("ID")].Intero(), 2);

    // Written back, and typed in the Italian way: stored unchanged.
    QVERIFY(rs.Find(QStringLiteral("ID = 1")));
    rs[QStringLiteral("Copia")] = rs[QStringLiteral("DataOra")].Value();
    rs[QStringLiteral("Digitata")] = mostrata;
    rs.Update();
    QCOMPARE(c->Valore(QStringLiteral("SELECT CAST(DataOra AS TEXT) || '|' || CAST(Copia AS TEXT) || '|' || "
                                      "CAST(Digitata AS TEXT) FROM Orari WHERE ID = 1"))
                 .toString(),
             archiviata + '|' + archiviata + '|' + archiviata);
    c->Esegui(QStringLiteral("UPDATE Orari SET Copia = ? WHERE ID = 2"), {letta});
    QCOMPARE(c->Valore(QStringLiteral("SELECT CAST(Copia AS TEXT) FROM Orari WHERE ID = 2")).toString(), archiviata);

    // The date helpers read it as well.
    QCOMPARE(DateItaliane::LeggiDataOra(mostrata).toString("yyyy-MM-dd hh:mm:ss"), archiviata);
    QCOMPARE(DateItaliane::DaDataOraIso(archiviata).toString("yyyy-MM-dd hh:mm:ss"), archiviata);
    c->Chiudi();
}

static int principale(int argc, char **argv)
{
    // Before Qt or the C library reads the zone.
    qputenv("TZ", "Europe/Rome");
    tzset();
    QCoreApplication app(argc, argv);
    TestOreLegali prova;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prova, argc, argv);
}
PROVA_CON_MAIN(principale)
} // namespace tst_orelegali

#include "tst_orelegali.moc"
