// The whole company database as the company builder makes it: its tables and
// relations, and what deleting, renumbering or orphaning rows does to the rows
// that hang on them.
#include "common/Percorsi.h"
#include "database/mStruttureMDB.h"

#include "support/MessaggiScriptati.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <SQLiteCpp/SQLiteCpp.h>

namespace tst_tabelle_relazioni {

namespace {

// The company database's tables, grouped as their definitions are.
const QStringList tabelleAzienda = {
    // services, subscriptions, charge queue
    "Programmi", "Abbonamenti", "ImportiDaFatturare", "AltriDatiGestionali",
    // documents
    "FattureEmesse", "FattureEmesseDettaglioIva", "FattureProForma", "FattureProFormaDettaglioIva", "DatiSupplementari",
    "Incassi",
    // e-invoices
    "FattureElettroniche", "Notifiche", "DiarioFlussiSDI", "DiarioFlussiSDIDettagli",
    // customers
    "Rubrica", "RubricaNote", "RubricaSedi", "RubricaPersone", "RubricaVarie", "CatalogoAllegati", "ClientiSelezionati",
    "Gruppi",
    // company data
    "DatiStudio", "DatiFatturaElettronica",
    // the others
    "Pratiche", "Interventi", "Configurazione", "PacchettiArchiviazione", "PacchettiResponsabili", "Postel",
    "Raggruppamenti", "SigleIva", "PianoDeiConti"};

// The list is compared with the database's own list without sorting, so the order here counts as
// much as the names. A relation added or moved in the structure has to be put at the same position
// here.
const QStringList relazioniAzienda = {"relRubricaNote",
                                      "relRubricaPersone",
                                      "relRubricaSedi",
                                      "relRubricaVarie",
                                      "relIncassi",
                                      "relInterventi",
                                      "relFattureEmesseDettaglioIva",
                                      "relFattureProFormaDettaglioIva",
                                      "relDiarioFlussiSDIDettagli",
                                      "relAltriDatiGestionali",
                                      "relDatiSupplementari",
                                      "relPacchettiResponsabili"};

} // namespace

// Qt Test calls the private slots by name: init() before every test function and again before
// every data row, and each _data slot to supply the rows of the slot it is named after. Every row
// therefore starts on a newly built database, and the tests can reuse the same small IDs without
// seeing each other's rows.
class TestTabelleRelazioni : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void tabelleERelazioni();
    void eliminazione_data();
    void eliminazione();
    void modificaACascata();
    void orfaniRifiutati_data();
    void orfaniRifiutati();

private:
    // Opens the database that init() has built; it does not build one itself.
    SQLite::Database apri();

    // Owns the directory holding the database. Replacing the pointer in init() deletes the
    // previous row's directory with its files, which works because the tests keep their
    // connections in local variables that are already closed by then.
    std::unique_ptr<QTemporaryDir> m_cartella;
    // Held for the whole test so that init() can check that building the database raised no
    // message.
    std::unique_ptr<MessaggiScriptati> m_messaggi;
};

// Builds a new company database in a temporary directory. A failed check here makes Qt Test skip
// the test function for that row, so the tests can take the database as present.
void TestTabelleRelazioni::init()
{
    m_cartella = std::make_unique<QTemporaryDir>();
    QVERIFY(m_cartella->isValid());
    m_messaggi = std::make_unique<MessaggiScriptati>();
    // The data path is static and outlives a test, so it has to be pointed at the new directory
    // before the structure is built. Otherwise the files would go under the path set earlier.
    tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoDitte, m_cartella->path() + QStringLiteral("/DIT/"));
    // The first two arguments come back in the path apri() opens: PROVA as the folder, Velmorasti
    // as the file name without its extension.
    QVERIFY(mStruttureMDB::StrutturaAzienda(QStringLiteral("PROVA"), QStringLiteral("Velmorasti"), true));
    // A build that returns true but has shown a message still fails here.
    QCOMPARE(m_messaggi->conteggio(), 0);
}

SQLite::Database TestTabelleRelazioni::apri()
{
    // Without OPEN_CREATE a missing file throws an exception, where creating it would give an
    // empty database and misleading "no such table" errors.
    SQLite::Database db((m_cartella->path() + QStringLiteral("/DIT/PROVA/Velmorasti.db")).toStdString(),
                        SQLite::OPEN_READWRITE);
    return db;
}

void TestTabelleRelazioni::tabelleERelazioni()
{
    SQLite::Database db = apri();
    QStringList tabelle = mStruttureMDB::TabelleDati(db);
    // The size is checked on its own first, so that an added or lost table shows up as a plain
    // number before the lists are compared.
    QCOMPARE(tabelle.size(), 33);
    QStringList attese = tabelleAzienda;
    // Both lists are sorted because the expected one is grouped by subject; only the set of tables
    // matters, not their order.
    tabelle.sort();
    attese.sort();
    QCOMPARE(tabelle, attese);
    QCOMPARE(mStruttureMDB::Relazioni(db), relazioniAzienda);
    // Looks up each relation by name as well, which tests the single lookup separately from the
    // listing; a failure prints the relation's name.
    for (const QString &r : relazioniAzienda)
        QVERIFY2(mStruttureMDB::RelazioneEsistente(db, r), qPrintable(r));
}

// Deleting a master row: the rows tied to it by a relation go with it; rows
// that only hold its key as a plain value stay.
void TestTabelleRelazioni::eliminazione_data()
{
    // Each row has three stages: statements that fill the tables, the one deletion under test, and
    // the counts expected afterwards. Masters come before their details in the first list, since a
    // detail without its master is refused.
    QTest::addColumn<QStringList>("righe");
    QTest::addColumn<QString>("eliminazione");
    QTest::addColumn<QStringList>("conteggi"); // "SELECT COUNT(*) ... = n"

    QTest::newRow("FattureEmesse")
        << QStringList{"INSERT INTO FattureEmesse (ID, NumeroDocumento) VALUES (1, 1), (2, 2)",
                       "INSERT INTO Incassi (IDFatturaEmessa, Importo) VALUES (1, 1000000), (1, 500000), (2, 10000)",
                       "INSERT INTO FattureEmesseDettaglioIva (IDFatturaEmessa, CodSiglaIva) VALUES (1, '22'), (2, "
                       "'22')",
                       "INSERT INTO DatiSupplementari (IDFatturaEmessa, Tipo) VALUES (1, 0), (2, 1)",
                       "INSERT INTO ImportiDaFatturare (ID, IDFatturaEmessa, Importo) VALUES (10, 1, 1500000)",
                       "INSERT INTO AltriDatiGestionali (IDFatturaEmessa, IDImportoDaFatturare, TipoDato) "
                       "VALUES (1, 10, 'FILE_ORIG')",
                       "INSERT INTO FattureElettroniche (IDFatturaEmessa) VALUES (1), (-1)"}
        << "DELETE FROM FattureEmesse WHERE ID = 1"
        << QStringList{"SELECT COUNT(*) FROM Incassi WHERE IDFatturaEmessa = 1 = 0",
                       "SELECT COUNT(*) FROM Incassi WHERE IDFatturaEmessa = 2 = 1",
                       "SELECT COUNT(*) FROM FattureEmesseDettaglioIva WHERE IDFatturaEmessa = 1 = 0",
                       "SELECT COUNT(*) FROM FattureEmesseDettaglioIva WHERE IDFatturaEmessa = 2 = 1",
                       "SELECT COUNT(*) FROM DatiSupplementari WHERE IDFatturaEmessa = 1 = 0",
                       "SELECT COUNT(*) FROM DatiSupplementari WHERE IDFatturaEmessa = 2 = 1",
                       "SELECT COUNT(*) FROM ImportiDaFatturare WHERE IDFatturaEmessa = 1 = 1",
                       "SELECT COUNT(*) FROM AltriDatiGestionali WHERE IDFatturaEmessa = 1 = 1",
                       "SELECT COUNT(*) FROM FattureElettroniche WHERE abs(IDFatturaEmessa) = 1 = 2",
                       "SELECT COUNT(*) FROM FattureEmesse = 1"};

    // ID and Codice get different values, 1 and 101, so that the two kinds of link can't be
    // confused. The four detail tables follow the ID; CatalogoAllegati and FattureEmesse hold the
    // code and stay. ClientiSelezionati stays as well, although it holds the ID.
    QTest::newRow("Rubrica")
        << QStringList{"INSERT INTO Rubrica (ID, Codice) VALUES (1, 101), (2, 102)",
                       "INSERT INTO RubricaNote (IDRubrica, Note) VALUES (1, 'nota'), (2, 'nota')",
                       "INSERT INTO RubricaSedi (IDRubrica, TipoSede) VALUES (1, 0), (1, 3), (2, 0)",
                       "INSERT INTO RubricaPersone (IDRubrica, Cognome) VALUES (1, 'Rossi'), (2, 'Verdi')",
                       "INSERT INTO RubricaVarie (IDRubrica, BloccaFatturazione) VALUES (1, 1)",
                       "INSERT INTO CatalogoAllegati (codRubrica, NomeFile) VALUES (101, 'a.pdf')",
                       "INSERT INTO ClientiSelezionati (IDRubrica, Flag) VALUES (1, 1)",
                       "INSERT INTO FattureEmesse (codRubrica) VALUES (101)"}
        << "DELETE FROM Rubrica WHERE ID = 1"
        << QStringList{"SELECT COUNT(*) FROM RubricaNote WHERE IDRubrica = 1 = 0",
                       "SELECT COUNT(*) FROM RubricaSedi WHERE IDRubrica = 1 = 0",
                       "SELECT COUNT(*) FROM RubricaPersone WHERE IDRubrica = 1 = 0",
                       "SELECT COUNT(*) FROM RubricaVarie WHERE IDRubrica = 1 = 0",
                       "SELECT COUNT(*) FROM RubricaNote WHERE IDRubrica = 2 = 1",
                       "SELECT COUNT(*) FROM RubricaSedi WHERE IDRubrica = 2 = 1",
                       "SELECT COUNT(*) FROM RubricaPersone WHERE IDRubrica = 2 = 1",
                       "SELECT COUNT(*) FROM CatalogoAllegati WHERE codRubrica = 101 = 1",
                       "SELECT COUNT(*) FROM ClientiSelezionati WHERE IDRubrica = 1 = 1",
                       "SELECT COUNT(*) FROM FattureEmesse WHERE codRubrica = 101 = 1"};

    // Both rows share code 101, so only the ID tells them apart: the two Interventi of row 1 go,
    // the one of row 2 stays.
    QTest::newRow("Pratiche")
        << QStringList{"INSERT INTO Pratiche (ID, codRubrica) VALUES (1, 101), (2, 101)",
                       "INSERT INTO Interventi (IDPratica, Tecnico) VALUES (1, 'MR'), (1, 'LB'), (2, 'MR')",
                       "INSERT INTO CatalogoAllegati (codRubrica, IDPratica) VALUES (101, 1)"}
        << "DELETE FROM Pratiche WHERE ID = 1"
        << QStringList{"SELECT COUNT(*) FROM Interventi WHERE IDPratica = 1 = 0",
                       "SELECT COUNT(*) FROM Interventi WHERE IDPratica = 2 = 1",
                       "SELECT COUNT(*) FROM CatalogoAllegati WHERE IDPratica = 1 = 1"};

    QTest::newRow("ImportiDaFatturare")
        << QStringList{"INSERT INTO ImportiDaFatturare (ID, Importo) VALUES (1, 10000), (2, 20000)",
                       "INSERT INTO AltriDatiGestionali (IDImportoDaFatturare, TipoDato) VALUES (1, 'A'), (1, 'B'), "
                       "(2, 'C')",
                       "INSERT INTO Pratiche (ID) VALUES (5)",
                       "INSERT INTO Interventi (IDPratica, IDImportoDaFatturare) VALUES (5, 1)"}
        << "DELETE FROM ImportiDaFatturare WHERE ID = 1"
        << QStringList{"SELECT COUNT(*) FROM AltriDatiGestionali WHERE IDImportoDaFatturare = 1 = 0",
                       "SELECT COUNT(*) FROM AltriDatiGestionali WHERE IDImportoDaFatturare = 2 = 1",
                       "SELECT COUNT(*) FROM Interventi WHERE IDImportoDaFatturare = 1 = 1"};

    QTest::newRow("FattureProForma")
        << QStringList{"INSERT INTO FattureProForma (ID) VALUES (1), (2)",
                       "INSERT INTO FattureProFormaDettaglioIva (IDFatturaProForma) VALUES (1), (2)",
                       "INSERT INTO ImportiDaFatturare (IDFatturaProForma) VALUES (1)"}
        << "DELETE FROM FattureProForma WHERE ID = 1"
        << QStringList{"SELECT COUNT(*) FROM FattureProFormaDettaglioIva WHERE IDFatturaProForma = 1 = 0",
                       "SELECT COUNT(*) FROM FattureProFormaDettaglioIva WHERE IDFatturaProForma = 2 = 1",
                       "SELECT COUNT(*) FROM ImportiDaFatturare WHERE IDFatturaProForma = 1 = 1"};

    QTest::newRow("DiarioFlussiSDI")
        << QStringList{"INSERT INTO DiarioFlussiSDI (ID, TipoFlusso) VALUES (1, 1), (2, 2)",
                       "INSERT INTO DiarioFlussiSDIDettagli (IDDiarioFlussoSDI, NomeFileXml) VALUES (1, 'a.xml'), "
                       "(2, 'b.xml')"}
        << "DELETE FROM DiarioFlussiSDI WHERE ID = 1"
        << QStringList{"SELECT COUNT(*) FROM DiarioFlussiSDIDettagli WHERE IDDiarioFlussoSDI = 1 = 0",
                       "SELECT COUNT(*) FROM DiarioFlussiSDIDettagli WHERE IDDiarioFlussoSDI = 2 = 1"};

    QTest::newRow("PacchettiArchiviazione")
        << QStringList{"INSERT INTO PacchettiArchiviazione (ID) VALUES (1), (2)",
                       "INSERT INTO PacchettiResponsabili (IDPacchetto, Ruolo) VALUES (1, 0), (1, 1), (2, 0)"}
        << "DELETE FROM PacchettiArchiviazione WHERE ID = 1"
        << QStringList{"SELECT COUNT(*) FROM PacchettiResponsabili WHERE IDPacchetto = 1 = 0",
                       "SELECT COUNT(*) FROM PacchettiResponsabili WHERE IDPacchetto = 2 = 1"};

    // A row has room for one deletion under test, so the one on Abbonamenti is placed last among
    // the setup statements. Both tables are emptied, and the rows pointing at them must still be
    // there.
    QTest::newRow("FattureElettroniche e Abbonamenti, senza relazioni")
        << QStringList{"INSERT INTO FattureElettroniche (ID) VALUES (1)",
                       "INSERT INTO Notifiche (IDFatturaElettronica, Tipo) VALUES (1, 'RC')",
                       "INSERT INTO CatalogoAllegati (IDFatturaElettronica) VALUES (1)",
                       "INSERT INTO Abbonamenti (ID) VALUES (1)",
                       "INSERT INTO ImportiDaFatturare (IDAbbonamento) VALUES (1)",
                       "DELETE FROM Abbonamenti"}
        << "DELETE FROM FattureElettroniche"
        << QStringList{"SELECT COUNT(*) FROM Notifiche WHERE IDFatturaElettronica = 1 = 1",
                       "SELECT COUNT(*) FROM CatalogoAllegati WHERE IDFatturaElettronica = 1 = 1",
                       "SELECT COUNT(*) FROM ImportiDaFatturare WHERE IDAbbonamento = 1 = 1"};
}

// Runs one data row: fill, delete, count. A statement that SQLite refuses throws and is not caught
// here, so a broken setup can't pass unnoticed.
void TestTabelleRelazioni::eliminazione()
{
    QFETCH(QStringList, righe);
    QFETCH(QString, eliminazione);
    QFETCH(QStringList, conteggi);
    SQLite::Database db = apri();
    for (const QString &s : righe)
        db.exec(s.toStdString());
    db.exec(eliminazione.toStdString());
    for (const QString &c : conteggi) {
        // The last " = " is the separator, because the query usually contains one of its own. "...
        // WHERE IDFatturaEmessa = 1 = 0" splits into the query ending in "= 1" and the expected
        // count 0.
        const qsizetype uguale = c.lastIndexOf(QLatin1String(" = "));
        // The 3 skips the separator's length. toInt() gives 0 for text that is not a number, so a
        // mistyped count would be read as an expected zero.
        const int atteso = c.mid(uguale + 3).toInt();
        QVERIFY2(db.execAndGet(c.left(uguale).toStdString()).getInt() == atteso, qPrintable(c));
    }
}

// Renumbering an issued document carries its collections, VAT lines and
// supplementary data along; its charge lines keep the old number.
void TestTabelleRelazioni::modificaACascata()
{
    SQLite::Database db = apri();
    db.exec("INSERT INTO FattureEmesse (ID) VALUES (1)");
    db.exec("INSERT INTO Incassi (IDFatturaEmessa) VALUES (1)");
    db.exec("INSERT INTO FattureEmesseDettaglioIva (IDFatturaEmessa) VALUES (1)");
    db.exec("INSERT INTO DatiSupplementari (IDFatturaEmessa) VALUES (1)");
    db.exec("INSERT INTO ImportiDaFatturare (IDFatturaEmessa) VALUES (1)");
    // Only the master is updated. Finding the details under 40, a number no row held before,
    // proves they were moved with it and not deleted.
    db.exec("UPDATE FattureEmesse SET ID = 40 WHERE ID = 1");
    QCOMPARE(db.execAndGet("SELECT COUNT(*) FROM Incassi WHERE IDFatturaEmessa = 40").getInt(), 1);
    QCOMPARE(db.execAndGet("SELECT COUNT(*) FROM FattureEmesseDettaglioIva WHERE IDFatturaEmessa = 40").getInt(), 1);
    QCOMPARE(db.execAndGet("SELECT COUNT(*) FROM DatiSupplementari WHERE IDFatturaEmessa = 40").getInt(), 1);
    QCOMPARE(db.execAndGet("SELECT COUNT(*) FROM ImportiDaFatturare WHERE IDFatturaEmessa = 1").getInt(), 1);
}

// A detail row whose master does not exist is refused, on insert and on update.
void TestTabelleRelazioni::orfaniRifiutati_data()
{
    // Each of the twelve relations has an insert here. Key 99 exists in no master table, as the
    // database is new and the test adds only document 1.
    QTest::addColumn<QString>("istruzione");
    QTest::newRow("Incassi") << "INSERT INTO Incassi (IDFatturaEmessa) VALUES (99)";
    QTest::newRow("FattureEmesseDettaglioIva") << "INSERT INTO FattureEmesseDettaglioIva (IDFatturaEmessa) VALUES (99)";
    QTest::newRow("DatiSupplementari") << "INSERT INTO DatiSupplementari (IDFatturaEmessa) VALUES (99)";
    QTest::newRow("FattureProFormaDettaglioIva")
        << "INSERT INTO FattureProFormaDettaglioIva (IDFatturaProForma) VALUES (99)";
    QTest::newRow("AltriDatiGestionali") << "INSERT INTO AltriDatiGestionali (IDImportoDaFatturare) VALUES (99)";
    QTest::newRow("RubricaSedi") << "INSERT INTO RubricaSedi (IDRubrica) VALUES (99)";
    QTest::newRow("RubricaNote") << "INSERT INTO RubricaNote (IDRubrica, Note) VALUES (99, 'nota')";
    QTest::newRow("RubricaPersone") << "INSERT INTO RubricaPersone (IDRubrica, Cognome) VALUES (99, 'Rossi')";
    QTest::newRow("RubricaVarie") << "INSERT INTO RubricaVarie (IDRubrica, BloccaFatturazione) VALUES (99, 1)";
    QTest::newRow("Interventi") << "INSERT INTO Interventi (IDPratica) VALUES (99)";
    QTest::newRow("DiarioFlussiSDIDettagli") << "INSERT INTO DiarioFlussiSDIDettagli (IDDiarioFlussoSDI) VALUES (99)";
    QTest::newRow("PacchettiResponsabili") << "INSERT INTO PacchettiResponsabili (IDPacchetto) VALUES (99)";
    // Has no WHERE clause: it relies on the single Incassi row that orfaniRifiutati() inserts
    // beforehand. Without that row the update would touch nothing and raise no error.
    QTest::newRow("Incassi spostato su un documento che non c'è") << "UPDATE Incassi SET IDFatturaEmessa = 99";
}

void TestTabelleRelazioni::orfaniRifiutati()
{
    QFETCH(QString, istruzione);
    SQLite::Database db = apri();
    // This valid pair is what the update row tries to move; for the insert rows it is a bystander
    // that must stay unchanged.
    db.exec("INSERT INTO FattureEmesse (ID) VALUES (1)");
    db.exec("INSERT INTO Incassi (IDFatturaEmessa) VALUES (1)");
    // Passes only if an SQLite::Exception is thrown; a statement that goes through fails the test.
    QVERIFY_THROWS_EXCEPTION(SQLite::Exception, db.exec(istruzione.toStdString()));
    // The refused statement must leave no trace: the collection is still tied to document 1, also
    // after the attempted move to 99.
    QCOMPARE(db.execAndGet("SELECT COUNT(*) FROM Incassi WHERE IDFatturaEmessa = 1").getInt(), 1);
}

PROVA_MAIN(TestTabelleRelazioni)
} // namespace tst_tabelle_relazioni

#include "tst_tabelle_relazioni.moc"
