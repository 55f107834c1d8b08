/*
 * Exercises the recordset layer against a real SQLite file and compares what a recordset shows
 * with what the file holds. Most cases follow one path: rows go in through the connection, a
 * recordset is opened under a name, it is moved, filtered or edited, and the stored value is read
 * back by file path. Open connections and recordsets are kept in a program-wide register looked up
 * by name, so each case starts from a new database and closes everything at its end. Edits wait on
 * the current row until an update or a move writes them, and refusals arrive as Errore with a
 * number the cases check.
 */
#include "support/DatiDiProva.h"
#include "support/MessaggiScriptati.h"

#include "common/Currency.h"
#include "common/DepositoCelle.h"
#include "common/Errore.h"
#include "common/Transazione.h"
#include "common/tqGestioneTabelle.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <sqlite3.h>

#include <cstring>

namespace tst_recordset {

using namespace tqGestioneTabelle;

// Qt Test calls init and cleanup around each slot, and around each data row of a slot that has a
// _data companion. No case can therefore rely on rows left by another, and the IDs quoted in the
// cases start again from 1.
class TestRecordset : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void apriDueVolteNonRiesegue();
    void interrogazioneVuota();
    void nomeVuotoEChiusura();
    void tabellaMancante();
    void creaDaModello();
    void creaDaModelloFallita();
    void trovaDallInizio();
    void trova_data();
    void trova();
    void criterioNonValido();
    void filtro_data();
    void filtro();
    void tipiInArchivio();
    void tipoNelNome_data();
    void tipoNelNome();
    void testiRipetuti_data();
    void testiRipetuti();
    void valoriRifiutati_data();
    void valoriRifiutati();
    void nuovoRecordIdSubito();
    void righeScritteUnaDopoLAltra();
    void righeCambiateUnaDopoLAltra();
    void chiaveDuplicata();
    void modificaPerChiave();
    void joinScriveEntrambeLeTabelle();
    void tabellaSenzaChiave();
    void campiNonAggiornabili();
    void spostamentoScriveLaRiga();
    void filtroOrdineSegnalibro();
    void requery();
    void ordineInMemoria_data();
    void ordineInMemoria();
    void ordineLasciatoASqlite();
    void accessoCampi();
    void parametriLegati();
    void dateLegate_data();
    void dateLegate();
    void valoreTroppoGrande_data();
    void valoreTroppoGrande();
    void rigaCambiataDaUnAltroUtente_data();
    void rigaCambiataDaUnAltroUtente();
    void molteRighe();
    void depositoCelle();

private:
    // Owned by the running case: init allocates it and cleanup deletes it. A pointer is used
    // because the folder vanishes with the object, and that has to happen after the database is
    // closed, not when the test object dies.
    QTemporaryDir *m_dir = nullptr;
    // Full path of the database of the running case. Checks read through this path rather than
    // through the recordset under test, so they see what was really stored.
    QString m_file;
    // Called by the cases that want customers in the table; those that need it empty, or need
    // their own rows, skip it.
    void riempi();
};

// Creates the database file first and then opens it through the same call the program uses. A
// failed check here keeps Qt Test from running the case itself.
void TestRecordset::init()
{
    m_dir = new QTemporaryDir();
    QVERIFY(m_dir->isValid());
    m_file = m_dir->filePath(QStringLiteral("Prova.db"));
    DatiDiProva::CreaDatabase(m_file, DatiDiProva::SchemaClienti());
    // The folder goes in with its closing slash. From here on the connection is found under the
    // name dbProva.
    QVERIFY(ApriDatabase(0, QStringLiteral("Prova"), QStringLiteral("dbProva"), m_dir->path() + QLatin1Char('/')));
}

// The order matters: recordsets and connections are closed while the file still exists, then
// deleting the QTemporaryDir removes the folder with the database in it.
void TestRecordset::cleanup()
{
    DatiDiProva::ChiudiTutto();
    delete m_dir;
    m_dir = nullptr;
}

// Inserts the four customers that the expected results are worked out from, with IDs 1 to 4 in
// this order. Between them they hold a Null note (A), a Null date (O'Brien), a date with a time
// (c), a code in lower case (c), one with an apostrophe, a zero amount and a negative one.
// Changing a value here changes the answers of the search, filter and sort cases.
void TestRecordset::riempi()
{
    Connessione &c = ConnessioniAperte(QStringLiteral("dbProva"));
    const QString ins = QStringLiteral(
        "INSERT INTO Clienti (Codice, Descrizione, Importo, Attivo, Data, Quantita, Note) VALUES (?,?,?,?,?,?,?)");
    // daGrezzo takes ten-thousandths: 125000 is 12.50, and the rows after it hold 9.99, 0 and
    // -0.50.
    c.Esegui(ins,
             {"A", "Rossi", QVariant::fromValue(Currency::daGrezzo(125000)), true, QDate(2024, 3, 1), 1, QVariant()});
    c.Esegui(ins, {"B", "Bianchi", QVariant::fromValue(Currency::daGrezzo(99900)), false, QDate(2024, 2, 1), 2, "x"});
    c.Esegui(ins, {"c", "Verdi", QVariant::fromValue(Currency::daGrezzo(0)), true,
                   QDateTime(QDate(2024, 3, 1), QTime(10, 30)), 3, "y"});
    c.Esegui(ins, {"O'Brien", "Rossini", QVariant::fromValue(Currency::daGrezzo(-5000)), false, QVariant(), 4, "z"});
}

// Opening a name that is already open, in whatever case it is written, makes it current again and
// does nothing else. Row Z is inserted behind the recordset's back: had the query run again, the
// count would be 5 and the current row A.
void TestRecordset::apriDueVolteNonRiesegue()
{
    riempi();
    QVERIFY(ApriTabella("dbProva", "SELECT * FROM Clienti ORDER BY ID", {}, 3, 4, "rsCrea"));
    Recordset &rs = TabelleAperte("rsCrea");
    rs.MoveNext();
    ConnessioniAperte("dbProva").Esegui("INSERT INTO Clienti (Codice) VALUES ('Z')");
    QVERIFY(ApriTabella("dbProva", "SELECT * FROM Clienti ORDER BY ID", {}, 3, 4, "RSCREA"));
    QCOMPARE(&TabelleAperte("rsCrea"), &rs);
    QCOMPARE(rs.RecordCount(), 4);                       // the query did not run again
    QCOMPARE(rs["Codice"].Testo(), QStringLiteral("B")); // nor moved back to the first row
    QCOMPARE(TabellaCorrente(), QStringLiteral("rsCrea"));
}

// The table is left empty here. With no rows Bof and Eof are both true, the position is -1,
// reading a field throws, and a search answers false instead of throwing.
void TestRecordset::interrogazioneVuota()
{
    QVERIFY(ApriTabella("dbProva", "SELECT * FROM Clienti", {}, 3, 4, "rsVuoto"));
    Recordset &rs = TabelleAperte("rsVuoto");
    QVERIFY(rs.Bof());
    QVERIFY(rs.Eof());
    QCOMPARE(rs.RecordCount(), 0);
    QCOMPARE(rs.AbsolutePosition(), -1);
    QVERIFY_THROWS_EXCEPTION(Errore, rs["Codice"].Value());
    QVERIFY(!TrovaRecord("Codice='A'", "rsVuoto"));
}

// When no name is given, the SQL text itself becomes the name under which the recordset is
// registered, found and closed. Closing a name that is not open throws.
void TestRecordset::nomeVuotoEChiusura()
{
    const QString sql = QStringLiteral("SELECT * FROM Clienti");
    QVERIFY(ApriTabella("dbProva", sql));
    QVERIFY(TabellaAperta(sql));
    QCOMPARE(TabellaCorrente(), sql);
    QVERIFY_THROWS_EXCEPTION(Errore, ChiudiTabella("rsAltro"));
    ChiudiTabella(sql);
    QVERIFY(!TabellaAperta(sql));
    QCOMPARE(TabellaCorrente(), QString());
    // With no current recordset an empty name fails until another is opened.
    QVERIFY_THROWS_EXCEPTION(Errore, NuovoRecord(""));
    QVERIFY(ApriTabella("dbProva", sql, {}, 3, 4, "rsA"));
    QVERIFY(ApriTabella("dbProva", sql, {}, 3, 4, "rsB"));
    ChiudiTabella("rsA"); // closing any recordset empties the current one
    QCOMPARE(TabellaCorrente(), QString());
    QVERIFY_THROWS_EXCEPTION(Errore, NuovoRecord(""));
    // A name is found without regard to case, and a name closed and opened
    // again finds the new recordset.
    QCOMPARE(&TabelleAperte("RSB"), &TabelleAperte("rsB"));
    ChiudiTabella("RsB");
    QVERIFY_THROWS_EXCEPTION(Errore, TabelleAperte("rsB"));
    // Opened with a different statement on purpose: an open name keeps its recordset, so an entry
    // left behind by the close would still show the old Source.
    QVERIFY(ApriTabella("dbProva", "SELECT Codice FROM Clienti", {}, 3, 4, "rsB"));
    QCOMPARE(TabelleAperte("rsB").Source(), QStringLiteral("SELECT Codice FROM Clienti"));
}

// Without the last argument of ApriTabella, a missing table or a connection that is not open gives
// false and no message box. The scripted messages stand in for the user, so a count of 0 proves
// that nothing was shown.
void TestRecordset::tabellaMancante()
{
    MessaggiScriptati messaggi;
    QVERIFY(!ApriTabella("dbProva", "SELECT * FROM Inesistente", {}, 3, 4, "rsX"));
    QVERIFY(!ApriTabella("dbNonAperto", "SELECT * FROM Clienti", {}, 3, 4, "rsX"));
    QVERIFY(!TabellaAperta("rsX"));
    QCOMPARE(messaggi.conteggio(), 0);
    // No lookup creates tables by accident.
    QVERIFY(!ConnessioniAperte("dbProva").EsisteTabella("Inesistente"));
}

// With the last argument true, a table the database lacks is created from the template database
// and the query then succeeds. The template here is mdbProva.db in the templates folder, for the
// database opened as Prova. ID 5 matches nothing, so the recordset opens empty and the row written
// is the first of the new table.
void TestRecordset::creaDaModello()
{
    QTemporaryDir modelli;
    // Percorso returns the value it replaces. The slots belong to the whole process, so the old
    // value is kept to be put back at the end.
    const QString vecchio = Percorso(PercorsoModelli, modelli.path() + QLatin1Char('/'));
    DatiDiProva::CreaDatabase(modelli.filePath("mdbProva.db"),
                              {"CREATE TABLE Allegati (ID INTEGER PRIMARY KEY AUTOINCREMENT, NomeFile TEXT(80) "
                               "COLLATE NOCASE DEFAULT '', Dimensione INTEGER DEFAULT 0)"});
    MessaggiScriptati messaggi;
    QVERIFY(ApriTabella("dbProva", "SELECT * FROM Allegati WHERE ID = ?", {5}, 2, 3, "rsAllegati", true));
    QCOMPARE(messaggi.conteggio(), 0);
    Recordset &rs = TabelleAperte("rsAllegati");
    QCOMPARE(rs.FieldCount(), 3);
    // Column 1 is NomeFile, declared TEXT(80): the declared size has to survive the copy from the
    // template, since assignments are checked against it.
    QCOMPARE(rs.Colonna(1).dimensione, 80);
    NuovoRecord("rsAllegati");
    rs["NomeFile"] = QStringLiteral("a.pdf");
    AggiornaRecord("rsAllegati");
    QCOMPARE(DatiDiProva::Leggi(m_file, "SELECT NomeFile FROM Allegati").toString(), QStringLiteral("a.pdf"));
    // Writing an empty value to a slot only reads it, so an empty old value could not be put back
    // and the slot would keep naming a temporary folder. A slash is written in that case.
    Percorso(PercorsoModelli, vecchio.isEmpty() ? QStringLiteral("/") : vecchio);
}

// The template database exists but holds only the table Altro, so there is nothing to copy. Unlike
// a plain failed open, this one tells the user, once, and still returns false without registering
// the name.
void TestRecordset::creaDaModelloFallita()
{
    QTemporaryDir modelli;
    Percorso(PercorsoModelli, modelli.path() + QLatin1Char('/'));
    DatiDiProva::CreaDatabase(modelli.filePath("mdbProva.db"), {"CREATE TABLE Altro (ID INTEGER)"});
    MessaggiScriptati messaggi;
    const QString sql = QStringLiteral("SELECT * FROM Mancante");
    QVERIFY(!ApriTabella("dbProva", sql, {}, 3, 4, "rsM", true));
    QCOMPARE(messaggi.conteggio(), 1);
    // The message quotes the whole statement passed to ApriTabella, not a table name taken out of
    // it, and then gives the error number.
    QVERIFY(messaggi.ultima().testo.startsWith(
        QStringLiteral("Errore nella creazione della tabella 'SELECT * FROM Mancante'\nErrore 3078 ")));
    QCOMPARE(messaggi.ultima().stile, 0);
    QCOMPARE(messaggi.ultima().titolo, QString());
    QVERIFY(!TabellaAperta("rsM"));
}

// The search starts from the first row whatever the current one is: from the last row, a search
// going only forward would miss B. A search that finds nothing leaves the recordset at Eof, off
// any row. With no name given, both calls act on the current recordset.
void TestRecordset::trovaDallInizio()
{
    riempi();
    QVERIFY(ApriTabella("dbProva", "SELECT * FROM Clienti ORDER BY ID", {}, 3, 4, "rs"));
    Recordset &rs = TabelleAperte("rs");
    rs.MoveLast();
    QVERIFY(TrovaRecord("Codice='B'"));
    QCOMPARE(rs["Descrizione"].Testo(), QStringLiteral("Bianchi"));
    QVERIFY(!TrovaRecord("Codice='Q'"));
    QVERIFY(rs.Eof());
}

// Criteria in the syntax TrovaRecord reads itself. The expected value is the first match by ID, so
// Rossi is row 1, Bianchi 2, Verdi 3 and Rossini 4.
void TestRecordset::trova_data()
{
    QTest::addColumn<QString>("criterio");
    QTest::addColumn<QString>("atteso"); // Descrizione of the first row found, "" when none
    QTest::newRow("testo uguale") << "Codice='B'"
                                  << "Bianchi";
    QTest::newRow("senza maiuscole") << "Codice = 'C'"
                                     << "Verdi";
    QTest::newRow("apostrofo raddoppiato") << "Codice='O''Brien'"
                                           << "Rossini";
    QTest::newRow("numero") << "ID = 3"
                            << "Verdi";
    QTest::newRow("maggiore uguale su testo") << "Descrizione >= 'ROSSI'"
                                              << "Rossi";
    // Texts compare without regard to case, so code A counts as equal to 'a' and the first
    // different row is B.
    QTest::newRow("diverso") << "Codice <> 'a'"
                             << "Bianchi";
    QTest::newRow("like con asterisco") << "Descrizione LIKE 'ross*'"
                                        << "Rossi";
    QTest::newRow("like con percento") << "Descrizione LIKE '%ini'"
                                       << "Rossini";
    // The question mark stands for exactly one character: codes A, B and c all match, and A comes
    // first.
    QTest::newRow("like con punto interrogativo") << "Codice LIKE '?'"
                                                  << "Rossi";
    // 9.99 has to match the stored 99900 ten-thousandths exactly; compared as binary fractions the
    // two could miss each other.
    QTest::newRow("importo esatto") << "Importo = 9.99"
                                    << "Bianchi";
    QTest::newRow("importo negativo") << "Importo < 0"
                                      << "Rossini";
    QTest::newRow("data tra cancelletti") << "Data = #2024-02-01#"
                                          << "Bianchi";
    // Between hash marks the month comes first: 2/1/2024 is 1 February, the date of B.
    QTest::newRow("data americana") << "Data = #2/1/2024#"
                                    << "Bianchi";
    // Between quotes the day comes first: 1 March. Row A is exactly that date, so it is not
    // greater; row c is the same day at 10:30 and is.
    QTest::newRow("data italiana quotata") << "Data > '01/03/2024'"
                                           << "Verdi";
    QTest::newRow("booleano") << "Attivo = True"
                              << "Rossi";
    // Comparing with Null by the equals sign finds the rows without a value, unlike SQL, where
    // such a comparison is never true. Row A is the one without a note.
    QTest::newRow("nullo") << "Note = Null"
                           << "Rossi";
    QTest::newRow("non nullo") << "Data <> Null"
                               << "Rossi";
    QTest::newRow("campo tra parentesi quadre") << "[Quantita] >= 4"
                                                << "Rossini";
    QTest::newRow("nessuno") << "Codice = 'Q'"
                             << "";
    // The doubled apostrophe stays inside the text, so the whole of x' OR 1=1 -- is one value to
    // compare with the codes, and no code equals it.
    QTest::newRow("valore che sembra sql") << "Codice = 'x'' OR 1=1 --'"
                                           << "";
}

// An empty expected text means that the search must answer false.
void TestRecordset::trova()
{
    QFETCH(QString, criterio);
    QFETCH(QString, atteso);
    riempi();
    QVERIFY(ApriTabella("dbProva", "SELECT * FROM Clienti ORDER BY ID", {}, 3, 4, "rs"));
    const bool trovato = TrovaRecord(criterio, "rs");
    QCOMPARE(trovato, !atteso.isEmpty());
    if (trovato)
        QCOMPARE(TabelleAperte("rs")["Descrizione"].Testo(), atteso);
}

// Criteria that cannot be read raise one and the same error number: a field with no operator, a
// field the query lacks, a quote left open, words after a complete comparison, and a date that is
// no date.
void TestRecordset::criterioNonValido()
{
    riempi();
    QVERIFY(ApriTabella("dbProva", "SELECT * FROM Clienti", {}, 3, 4, "rs"));
    for (const char *c : {"Codice", "Inesistente = 1", "Codice = 'aperto", "Codice = 'A' extra", "Data = #xx#"}) {
        try {
            TrovaRecord(QString::fromLatin1(c), "rs");
            // Reached when no exception came; the text of the criterion then names the one wrongly
            // accepted.
            QFAIL(c);
        } catch (const Errore &e) {
            QCOMPARE(e.Numero(), ErroriDati::CriterioNonValido);
        }
    }
}

void TestRecordset::filtro_data()
{
    QTest::addColumn<QString>("criterio");
    QTest::addColumn<QStringList>("codici"); // the rows left, in the query's order; none: the criterion is refused
    // AND binds tighter: B has quantity 2, so the second part is false for it, and the active rows
    // A and c remain. Taken from left to right the result would be c alone, as in the next row
    // with its parentheses.
    QTest::newRow("AND prima di OR") << "Attivo = True OR Codice = 'B' AND Quantita > 2" << QStringList{"A", "c"};
    QTest::newRow("parentesi") << "(Attivo = True OR Codice = 'B') AND Quantita > 2" << QStringList{"c"};
    QTest::newRow("parentesi annidate") << "((Codice = 'A') OR (Codice = 'c' AND (Quantita >= 3)))"
                                        << QStringList{"A", "c"};
    QTest::newRow("parole in minuscolo e spazi") << "  codice='a'   or   codice='B'  " << QStringList{"A", "B"};
    // Ross? needs exactly five characters: Rossi fits, Rossini does not.
    QTest::newRow("like con un carattere") << "Descrizione LIKE 'Ross?'" << QStringList{"A"};
    QTest::newRow("like con asterischi") << "Descrizione LIKE '*SS*'" << QStringList{"A", "O'Brien"};
    // LIKE on a numeric column works on the number written as text.
    QTest::newRow("like su un numero") << "Quantita LIKE '3'" << QStringList{"c"};
    // Month first, the limits are 3 January and 3 February, and B on 1 February lies between. Read
    // day first they would be 1 and 2 March and would pick c instead.
    QTest::newRow("data tra cancelletti, il mese prima")
        << "Data > #01/03/2024# AND Data < #02/03/2024#" << QStringList{"B"};
    QTest::newRow("data e ora tra cancelletti") << "Data = #3/1/2024 10:30#" << QStringList{"c"};
    QTest::newRow("data iso tra cancelletti") << "Data >= #2024-03-01#" << QStringList{"A", "c"};
    // Quoted, the limit is 1 March, so only B on 1 February is before it. O'Brien has no date, and
    // a Null is not less than anything.
    QTest::newRow("data quotata, il giorno prima") << "Data < '01/03/2024'" << QStringList{"B"};
    // Inside double quotes an apostrophe needs no doubling.
    QTest::newRow("virgolette doppie") << "Codice = \"O'Brien\" OR Descrizione = \"verdi\""
                                       << QStringList{"c", "O'Brien"};
    QTest::newRow("nulli") << "Note = Null OR Data = Null" << QStringList{"A", "O'Brien"};
    // Both spellings of "different" are accepted. The amounts 0 (c) and 12.50 (A) drop out.
    QTest::newRow("diverso") << "Importo != 0 AND Importo <> 12.5" << QStringList{"B", "O'Brien"};
    QTest::newRow("importo quotato all'italiana") << "Importo = '9,99'" << QStringList{"B"};
    // A sign before a number is part of the value: 0 and -0.50 lie between -1 and 1, while 9.99
    // and 12.50 do not.
    QTest::newRow("numeri con segno") << "Importo > -1 AND Importo < +1" << QStringList{"c", "O'Brien"};
    QTest::newRow("falso") << "Attivo = False" << QStringList{"B", "O'Brien"};
    QTest::newRow("parentesi non chiusa") << "(Codice = 'A'" << QStringList();
    QTest::newRow("OR senza termine") << "Codice = 'A' OR" << QStringList();
    // Null may follow the equals sign but not LIKE.
    QTest::newRow("like con null") << "Codice LIKE Null" << QStringList();
    // OR must end as a word of its own; run together with the next field name, it makes the
    // criterion unreadable.
    QTest::newRow("parola attaccata") << "Codice = 'A' ORCodice = 'B'" << QStringList();
}

// A filter keeps the rows it matches; a criterion refused leaves the view as it was.
void TestRecordset::filtro()
{
    QFETCH(QString, criterio);
    QFETCH(QStringList, codici);
    riempi();
    QVERIFY(ApriTabella("dbProva", "SELECT * FROM Clienti ORDER BY ID", {}, 3, 4, "rs"));
    Recordset &rs = TabelleAperte("rs");
    // A filter is already in force before the one under test. An accepted criterion must replace
    // it, so B can come back, and a refused one must leave its text and its 3 rows in place.
    rs.SetFilter("Codice <> 'B'");
    if (codici.isEmpty()) {
        try {
            rs.SetFilter(criterio);
            QFAIL("accettato");
        } catch (const Errore &e) {
            QCOMPARE(e.Numero(), ErroriDati::CriterioNonValido);
        }
        QCOMPARE(rs.Filter(), QStringLiteral("Codice <> 'B'"));
        QCOMPARE(rs.RecordCount(), 3);
        return;
    }
    rs.SetFilter(criterio);
    QStringList rimasti;
    for (int i = 0; i < rs.RecordCount(); ++i)
        rimasti << rs.Valore(i, rs.IndiceCampo("Codice")).toString();
    QCOMPARE(rimasti, codici);
}

// Follows values both ways: from the program into the stored form the column's declared type asks
// for, and back. Amounts are stored as whole ten-thousandths, booleans as 1 or 0, and dates as ISO
// text with a time only when there is one.
void TestRecordset::tipiInArchivio()
{
    QVERIFY(ApriTabella("dbProva", "SELECT * FROM Clienti", {}, 3, 4, "rs"));
    Recordset &rs = TabelleAperte("rs");
    NuovoRecord();
    rs["Codice"] = "K1";
    // Italian notation, a dot for thousands and a comma for decimals: 1234.5678 is stored as
    // 12345678.
    rs["Importo"] = Currency::daTesto("1.234,5678").value();
    rs["Attivo"] = true;
    rs["Data"] = QDate(2025, 12, 31);
    rs["Valore"] = 2.5;
    // A text holding a number is converted for a numeric column; below it reads back as the
    // integer 12.
    rs["Quantita"] = "12";
    AggiornaRecord();
    NuovoRecord();
    rs["Codice"] = "K2";
    // 0.1 has no exact binary form, but as ten-thousandths it is stored as exactly 1000.
    rs["Importo"] = 0.1;             // a double becomes an exact amount
    rs["Data"] = "05/01/2025 08:15"; // typed in the Italian way
    AggiornaRecord();

    // Stored as the declared types say.
    QCOMPARE(DatiDiProva::Leggi(m_file, "SELECT Importo FROM Clienti WHERE Codice='K1'").toLongLong(), 12345678LL);
    QCOMPARE(DatiDiProva::Leggi(m_file, "SELECT typeof(Importo) FROM Clienti WHERE Codice='K1'").toString(),
             QStringLiteral("integer"));
    QCOMPARE(DatiDiProva::Leggi(m_file, "SELECT Attivo FROM Clienti WHERE Codice='K1'").toLongLong(), 1LL);
    QCOMPARE(DatiDiProva::Leggi(m_file, "SELECT Data FROM Clienti WHERE Codice='K1'").toString(),
             QStringLiteral("2025-12-31"));
    QCOMPARE(DatiDiProva::Leggi(m_file, "SELECT Data FROM Clienti WHERE Codice='K2'").toString(),
             QStringLiteral("2025-01-05 08:15:00"));
    QCOMPARE(DatiDiProva::Leggi(m_file, "SELECT Importo FROM Clienti WHERE Codice='K2'").toLongLong(), 1000LL);
    QCOMPARE(DatiDiProva::Leggi(m_file, "SELECT Descrizione FROM Clienti WHERE Codice='K1'").toString(),
             QString()); // the default

    // Read back as program values.
    QVERIFY(ApriTabella("dbProva", "SELECT * FROM Clienti ORDER BY Codice", {}, 3, 4, "rsLetto"));
    // Ordered by code, so K1 is the current row and K2 comes after the MoveNext.
    Recordset &l = TabelleAperte("rsLetto");
    QCOMPARE(l["Importo"].Value().metaType(), QMetaType::fromType<Currency>());
    QCOMPARE(l["Importo"].Importo(), Currency::daGrezzo(12345678));
    QCOMPARE(l["Attivo"].Value().metaType().id(), int(QMetaType::Bool));
    QCOMPARE(l["Data"].Value().metaType().id(), int(QMetaType::QDate));
    QCOMPARE(l["Quantita"].Value(), QVariant(12));
    QCOMPARE(l["Valore"].Numero(), 2.5);
    QVERIFY(l["Note"].IsNull());
    QCOMPARE(l["Note"].Testo(), QString());
    l.MoveNext();
    // The same column gives a QDate for K1 and a QDateTime for K2: the type read depends on
    // whether the stored text carries a time.
    QCOMPARE(l["Data"].Value().metaType().id(), int(QMetaType::QDateTime));
    QCOMPARE(l["Data"].DataOra(), QDateTime(QDate(2025, 1, 5), QTime(8, 15)));
    QCOMPARE(l["Attivo"].Booleano(), false); // the table's default

    // Columns from expressions have no declared type: values as SQLite gives them.
    QVERIFY(ApriTabella("dbProva", "SELECT COUNT(*) AS n, sum(Importo) AS s FROM Clienti", {}, 3, 4, "rsConta"));
    QCOMPARE(TabelleAperte("rsConta")["n"].Value().metaType().id(), int(QMetaType::LongLong));
    QCOMPARE(TabelleAperte("rsConta")["N"].Intero(), 2);
}

// An alias may end with a type in square brackets. A type that is recognised is cut from the
// field's name and the value is read as that type; otherwise the name stays whole.
void TestRecordset::tipoNelNome_data()
{
    QTest::addColumn<QString>("colonna"); // the select list's term
    QTest::addColumn<QString>("nome");    // the field's name read back
    QTest::addColumn<QVariant>("valore"); // of Rossi (Importo 12,50)
    // The raw result is -125000; read as an amount it is -12.50. Without the type it would come
    // back as a plain integer.
    QTest::newRow("importo con segno") << "-Importo AS \"Importo [CURRENCY]\""
                                       << "Importo" << QVariant::fromValue(Currency::daGrezzo(-125000));
    // substr gives the text 2024-03-01, which the declared type turns into a date.
    QTest::newRow("data") << "substr(Data, 1, 10) AS \"Giorno [DATE]\""
                          << "Giorno" << QVariant(QDate(2024, 3, 1));
    // What is not a type leaves the name and the value as SQLite gives them.
    QTest::newRow("tipo sconosciuto") << "Importo * 2 AS \"Doppio [EURO]\""
                                      << "Doppio [EURO]" << QVariant(qlonglong(250000));
    // Brackets with no name before them are not taken as a type, as nothing would be left to call
    // the field. The value is the raw 125000 doubled.
    QTest::newRow("senza nome") << "Importo * 2 AS \"[CURRENCY]\""
                                << "[CURRENCY]" << QVariant(qlonglong(250000));
}

// A computed column has no type of its own: its name may declare one.
void TestRecordset::tipoNelNome()
{
    QFETCH(QString, colonna);
    QFETCH(QString, nome);
    QFETCH(QVariant, valore);
    riempi();
    QVERIFY(ApriTabella("dbProva", "SELECT Codice, " + colonna + " FROM Clienti WHERE Codice = 'A'", {}, 3,
                        adLockReadOnly, "rsTipo"));
    Recordset &rs = TabelleAperte("rsTipo");
    QCOMPARE(rs.Colonna(1).nome, nome);
    QCOMPARE(rs.IndiceCampo(nome), 1);
    // Checked apart from the value because QVariant can compare numbers of different types as
    // equal.
    QCOMPARE(rs.Valore(0, 1).metaType(), valore.metaType());
    QCOMPARE(rs.Valore(0, 1), valore);
}

void TestRecordset::testiRipetuti_data()
{
    // The values of a text column, repeated in turn over 1,200 rows (more than
    // a snapshot looks at before judging whether a column repeats).
    QTest::addColumn<QVariantList>("valori");
    const QString lungo = QString(100, QLatin1Char('x'));
    // Lengths 64 and 65 of one letter, so that a text and its beginning one character shorter
    // stand in the same column.
    const QString sessantaquattro = QString(64, QLatin1Char('y')), oltre = QString(65, QLatin1Char('y'));
    QTest::newRow("citta") << QVariantList{"Roma", "Milano", "Roma", "Roma", "Napoli"};
    // Texts that differ by case, a closing space or an accent. The column compares without case,
    // but values read back must keep their exact spelling.
    QTest::newRow("quasi uguali") << QVariantList{"Roma", "ROMA", "Roma ", "roma", "Rom", "Romà"};
    // An empty text and a Null are different values and must not be merged into one.
    QTest::newRow("vuoti e nulli") << QVariantList{"", QVariant(), "", "x", QVariant()};
    // The 100 letters and the same 100 followed by a z tell whether a comparison stops before the
    // end of a long text.
    QTest::newRow("lunghi") << QVariantList{lungo, sessantaquattro, oltre, lungo + "z", sessantaquattro};
    QTest::newRow("accenti") << QVariantList{"Città", "Citta", "CITTÀ", "Cittá", "Città̀"};
    // Eleven different values, with a coming round again among them.
    QTest::newRow("piu valori dei tenuti") << QVariantList{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "a", "k"};
    // Bytes and text in the same column: the blob A and the text A must both read as the text A,
    // and the last blob as UTF-8.
    QTest::newRow("binario") << QVariantList{QByteArray("A"), "A", QByteArray("B\xc3\xa0")};
}

// A text column whose values repeat can share them between rows, and this checks that sharing
// never shows. The first 1,200 rows take the values in turn, the next 1,200 are all different, and
// all 2,400 are compared one by one.
void TestRecordset::testiRipetuti()
{
    QFETCH(QVariantList, valori);
    Connessione &c = ConnessioniAperte("dbProva");
    const int righe = 1200;
    // One transaction around the 2,400 inserts; otherwise each would be a commit of its own.
    c.IniziaTransazione();
    for (int i = 0; i < righe; ++i)
        c.Esegui("INSERT INTO Clienti (Codice, Descrizione) VALUES (?, ?)",
                 {QStringLiteral("C%1").arg(i), valori.at(i % valori.size())});
    // Values that never repeat, after them.
    for (int i = 0; i < righe; ++i)
        c.Esegui("INSERT INTO Clienti (Codice, Descrizione) VALUES (?, ?)",
                 {QStringLiteral("U%1").arg(i), QStringLiteral("unico %1").arg(i)});
    c.ConfermaTransazione();
    QVERIFY(ApriTabella("dbProva", "SELECT * FROM Clienti ORDER BY ID", {}, 3, 3, "rs"));
    Recordset &rs = TabelleAperte("rs");
    QCOMPARE(rs.RecordCount(), 2 * righe);
    const int campo = rs.IndiceCampo("Descrizione");
    // Works out the expected value from the row number alone. With the five values of "citta", row
    // 7 takes value 7 % 5 = 2, Roma; from row 1200 on the texts are unico 0, unico 1 and so on.
    const auto atteso = [&](int riga) -> QVariant {
        if (riga >= righe)
            return QStringLiteral("unico %1").arg(riga - righe);
        const QVariant v = valori.at(riga % valori.size());
        if (v.metaType().id() == QMetaType::QByteArray)
            return QString::fromUtf8(v.toByteArray()); // read as a text, as the column says
        return v;
    };
    for (int r = 0; r < rs.RecordCount(); ++r) {
        const QVariant v = rs.Valore(r, campo);
        // Null is compared first, by validity: as texts, a Null and an empty value would both look
        // empty.
        QCOMPARE(v.isValid(), atteso(r).isValid());
        if (v.isValid()) {
            QCOMPARE(v.metaType().id(), int(QMetaType::QString));
            QCOMPARE(v.toString(), atteso(r).toString());
        }
    }
    // A row changed leaves the rows that held the same text as they were.
    rs.MoveFirst();
    rs["Descrizione"] = "Cambiata";
    AggiornaRecord("rs");
    QCOMPARE(rs.Valore(0, campo).toString(), QStringLiteral("Cambiata"));
    // Starts at 1, since row 0 is the one just changed, and covers the repeated rows, where a
    // shared text changed in place would show.
    for (int r = 1; r < righe; ++r)
        QCOMPARE(rs.Valore(r, campo).toString(), atteso(r).toString());
}

// Each value is just beyond what its column can hold or is not of its kind: 11 characters in a
// column of 10, 3,000,000,000 where 2,147,483,647 is the largest, a 31 February.
void TestRecordset::valoriRifiutati_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QVariant>("valore");
    QTest::addColumn<int>("errore");
    QTest::newRow("testo oltre la dimensione") << "Codice" << QVariant("12345678901") << ErroriDati::CampoTroppoPiccolo;
    QTest::newRow("byte oltre 255") << "Livello" << QVariant(256) << int(CodiciErrore::Overflow);
    QTest::newRow("byte negativo") << "Livello" << QVariant(-1) << int(CodiciErrore::Overflow);
    QTest::newRow("smallint oltre 32767") << "Quantita" << QVariant(40000) << int(CodiciErrore::Overflow);
    QTest::newRow("intero oltre 32 bit") << "Numero" << QVariant(3000000000LL) << int(CodiciErrore::Overflow);
    QTest::newRow("data non valida") << "Data" << QVariant("31/02/2024") << int(CodiciErrore::TipoNonCorrispondente);
    // An empty text does not stand for a missing date: it is refused as a wrong type, not stored
    // as Null.
    QTest::newRow("data vuota") << "Data" << QVariant("") << int(CodiciErrore::TipoNonCorrispondente);
    QTest::newRow("importo non numerico") << "Importo" << QVariant("abc") << int(CodiciErrore::TipoNonCorrispondente);
    // A number followed by a letter is refused whole instead of being read as 12.
    QTest::newRow("numero non numerico") << "Quantita" << QVariant("12a") << int(CodiciErrore::TipoNonCorrispondente);
}

// The refusal comes from the assignment itself, before any update. The field must keep its earlier
// value, and the row must still take good values and be written.
void TestRecordset::valoriRifiutati()
{
    QFETCH(QString, campo);
    QFETCH(QVariant, valore);
    QFETCH(int, errore);
    riempi();
    QVERIFY(ApriTabella("dbProva", "SELECT * FROM Clienti ORDER BY ID", {}, 3, 4, "rs"));
    Recordset &rs = TabelleAperte("rs");
    const QVariant prima = rs[campo].Value();
    try {
        rs[campo] = valore;
        QFAIL("accettato");
    } catch (const Errore &e) {
        QCOMPARE(e.Numero(), errore);
    }
    QCOMPARE(rs[campo].Value(), prima);
    // The limit itself is accepted (ten characters, 255, 32767).
    rs["Codice"] = QStringLiteral("1234567890");
    rs["Livello"] = 255;
    // The lower end of the same range, one step beyond which would overflow.
    rs["Quantita"] = -32768;
    AggiornaRecord("rs");
    QCOMPARE(DatiDiProva::Leggi(m_file, "SELECT Livello FROM Clienti WHERE ID=1").toInt(), 255);
}

// Rows added one after the other through the same statement, with texts of
// every length and script, nulls among them, and the connection's statements
// thrown away midway (more than it keeps): each row is stored as assigned.
void TestRecordset::righeScritteUnaDopoLAltra()
{
    // In UTF-8 this takes 70,002 bytes, as the last letter needs two. Written between short texts
    // and Nulls, it shows whether a length or a buffer of one row leaks into the next.
    const QString lunga = QString(70000, QLatin1Char('x')) + QStringLiteral("è");
    const QList<QVariantList> righe = {
        {"R1", QStringLiteral("Società Cooperativa «Àlfa»"), QDate(2024, 1, 31), lunga},
        {"R2", QStringLiteral("B"), QDate(1999, 12, 1), QStringLiteral("breve")},
        {"R3", QVariant(), QVariant(), QVariant()},
        {"R4", QStringLiteral("Ελληνικά 😀 ✓"), QDate(2030, 6, 15), QStringLiteral("ü")},
        {"R5", QStringLiteral("Un nome di cinquanta caratteri esatti, più o meno."), QDate(2024, 2, 29), lunga}};
    Connessione &c = ConnessioniAperte(QStringLiteral("dbProva"));
    for (int giro = 0; giro < 2; ++giro) {
        // The second time, a new recordset finds the same statement in the cache.
        QVERIFY(ApriTabella("dbProva", "SELECT * FROM Clienti WHERE ID = 0", {}, 2, 3, "rsRighe"));
        // ID 0 matches nothing: the recordset starts empty and is used for adding alone.
        Recordset &rs = TabelleAperte("rsRighe");
        for (int i = 0; i < righe.size(); ++i) {
            const QVariantList &r = righe[i];
            rs.AddNew();
            // The round number is appended to the code, R10 and then R11, so that the second round
            // does not repeat the codes of the first.
            rs["Codice"] = r[0].toString() + QString::number(giro);
            rs["Descrizione"] = r[1];
            rs["Data"] = r[2];
            rs["Note"] = r[3];
            rs.Update();
            // After the third row, 300 different statements push the insert out of the
            // connection's cache. The remaining rows must have it prepared again and their values
            // bound afresh.
            if (i == 2)
                for (int k = 0; k < 300; ++k)
                    c.Valore(QStringLiteral("SELECT %1").arg(k));
        }
        ChiudiTabella("rsRighe");
    }
    for (int giro = 0; giro < 2; ++giro) {
        for (const QVariantList &r : righe) {
            const QString codice = r[0].toString() + QString::number(giro);
            QCOMPARE(DatiDiProva::Leggi(m_file, "SELECT Descrizione FROM Clienti WHERE Codice='" + codice + "'"), r[1]);
            // The stored form of a date is its ISO text, and a Null must come back as an invalid
            // QVariant, not as an empty text.
            QCOMPARE(DatiDiProva::Leggi(m_file, "SELECT Data FROM Clienti WHERE Codice='" + codice + "'"),
                     r[2].isValid() ? QVariant(r[2].toDate().toString(Qt::ISODate)) : QVariant());
            QCOMPARE(DatiDiProva::Leggi(m_file, "SELECT Note FROM Clienti WHERE Codice='" + codice + "'"), r[3]);
        }
    }
}

// Rows changed one after another through the same checked write: each
// stores its own texts (longer, shorter, none, beyond the BMP), also once the
// connection's statements were emptied between two rows, and a row another
// user changed meanwhile is still refused while the next one is written.
void TestRecordset::righeCambiateUnaDopoLAltra()
{
    riempi();
    const QString lunga = QString(70000, QLatin1Char('x')) + QStringLiteral("è");
    const QVariantList descrizioni = {QStringLiteral("Società Cooperativa «Àlfa»"), QStringLiteral("B"), QVariant(),
                                      QStringLiteral("Ελληνικά 😀 ✓")};
    const QVariantList note = {lunga, QStringLiteral("breve"), QVariant(), QStringLiteral("ü")};
    Connessione &c = ConnessioniAperte(QStringLiteral("dbProva"));
    QVERIFY(ApriTabella("dbProva", "SELECT * FROM Clienti ORDER BY ID", {}, 3, 3, "rsCambi"));
    Recordset &rs = TabelleAperte("rsCambi");
    int i = 0;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext(), ++i) {
        rs["Descrizione"] = descrizioni[i];
        rs["Note"] = note[i];
        AggiornaRecord("rsCambi");
        // After the second row, so that two updates run before the statements are thrown away and
        // two after.
        if (i == 1)
            for (int k = 0; k < 300; ++k)
                c.Valore(QStringLiteral("SELECT %1").arg(k));
    }
    // Guards the loop itself: had it stopped early or run on, the checks below would speak of the
    // wrong rows.
    QCOMPARE(i, 4);
    for (int r = 0; r < 4; ++r) {
        const QString dove = QStringLiteral(" FROM Clienti WHERE ID = %1").arg(r + 1);
        QCOMPARE(DatiDiProva::Leggi(m_file, QStringLiteral("SELECT Descrizione") + dove), descrizioni[r]);
        QCOMPARE(DatiDiProva::Leggi(m_file, QStringLiteral("SELECT Note") + dove), note[r]);
    }

    // A second connection to the same file plays the other user; the recordset is not told of its
    // change.
    auto altroUtente = Connessione::Apri(m_file);
    altroUtente->Esegui(QStringLiteral("UPDATE Clienti SET Descrizione = 'Altro' WHERE ID = 2"));
    rs.MoveFirst();
    rs.MoveNext();
    rs["Descrizione"] = QStringLiteral("Nostra");
    try {
        AggiornaRecord("rsCambi");
        QFAIL("scritta sopra la modifica dell'altro utente");
    } catch (const Errore &e) {
        QCOMPARE(e.Numero(), ErroriDati::RigaNonTrovata);
    }
    // The refused edit is still pending, and moving off a row writes it. Without giving it up, the
    // MoveNext would try the same write again.
    rs.CancelUpdate();
    rs.MoveNext();
    rs["Descrizione"] = QStringLiteral("Terza");
    AggiornaRecord("rsCambi");
    QCOMPARE(DatiDiProva::Leggi(m_file, QStringLiteral("SELECT Descrizione FROM Clienti WHERE ID = 2")),
             QVariant(QStringLiteral("Altro")));
    QCOMPARE(DatiDiProva::Leggi(m_file, QStringLiteral("SELECT Descrizione FROM Clienti WHERE ID = 3")),
             QVariant(QStringLiteral("Terza")));
}

// AddNew reserves the ID at once, so a caller can use it for linked rows before the row itself is
// written. With IDs 1 to 4 in the table, the new one is 5.
void TestRecordset::nuovoRecordIdSubito()
{
    riempi();
    QVERIFY(ApriTabella("dbProva", "SELECT * FROM Clienti WHERE ID = ?", {0}, 2, 3, "rsNuovo"));
    Recordset &rs = TabelleAperte("rsNuovo");
    NuovoRecord("rsNuovo");
    const int id = rs["ID"].Value().toInt();
    QCOMPARE(id, 5); // known before the row is written
    QCOMPARE(rs.EditMode(), int(adEditAdd));
    QCOMPARE(rs["Importo"].Importo(), Currency()); // defaults of the table
    rs["Codice"] = "N1";
    AggiornaRecord("rsNuovo");
    QCOMPARE(DatiDiProva::Leggi(m_file, "SELECT ID FROM Clienti WHERE Codice='N1'").toInt(), id);
    QCOMPARE(rs["ID"].Intero(), id); // stays on the written row
    // A row given up leaves a gap, as the original engine did.
    NuovoRecord("rsNuovo");
    QCOMPARE(rs["ID"].Intero(), 6);
    rs.CancelUpdate();
    // Giving up a new row goes back to the row that was current before it.
    QCOMPARE(rs["Codice"].Testo(), QStringLiteral("N1"));
    NuovoRecord("rsNuovo");
    rs["Codice"] = "N2";
    AggiornaRecord("rsNuovo");
    QCOMPARE(DatiDiProva::Leggi(m_file, "SELECT ID FROM Clienti WHERE Codice='N2'").toInt(), 7);
    // The query found nothing, so the two rows are N1 and N2. Rows added stay in the recordset
    // even though ID = 0 does not match them.
    QCOMPARE(rs.RecordCount(), 2);
}

// The key on the code ignores case, so b clashes with B. The refusal comes from the write, not
// from the assignment, and leaves the new row open for another value.
void TestRecordset::chiaveDuplicata()
{
    riempi();
    QVERIFY(ApriTabella("dbProva", "SELECT * FROM Clienti", {}, 3, 4, "rs"));
    Recordset &rs = TabelleAperte("rs");
    NuovoRecord();
    rs["Codice"] = "b"; // the code of another row, in another case
    try {
        AggiornaRecord();
        QFAIL("accettato");
    } catch (const Errore &e) {
        QCOMPARE(e.Numero(), ErroriDati::RigaRifiutata);
    }
    QCOMPARE(rs.EditMode(), int(adEditAdd)); // still pending: the caller may fix it or give up
    rs["Codice"] = "D";
    AggiornaRecord();
    // The four customers plus D: the refused attempt stored nothing.
    QCOMPARE(DatiDiProva::Leggi(m_file, "SELECT count(*) FROM Clienti").toInt(), 5);
}

// The row to write is found by its key, ID, and not by the query's condition: after the code
// becomes BB the row no longer matches Codice = 'B', yet it can still be changed.
void TestRecordset::modificaPerChiave()
{
    riempi();
    QVERIFY(ApriTabella("dbProva", "SELECT ID, Codice, Importo FROM Clienti WHERE Codice = ?", {"B"}, 3, 4, "rs"));
    Recordset &rs = TabelleAperte("rs");
    ModificaRecord("rs");
    rs["Codice"] = "BB";
    rs["Importo"] = Currency::daUnita(7);
    QCOMPARE(rs.EditMode(), int(adEditInProgress));
    AggiornaRecord("rs");
    QCOMPARE(DatiDiProva::Leggi(m_file, "SELECT Codice || '/' || Importo FROM Clienti WHERE ID=2").toString(),
             QStringLiteral("BB/70000"));
    // Only the row with that ID was touched; the other three keep their amounts.
    QCOMPARE(DatiDiProva::Leggi(m_file, "SELECT count(*) FROM Clienti WHERE Importo = 70000").toInt(), 1);
    // Changing and giving up restores the snapshot.
    rs["Codice"] = "XX";
    rs.CancelUpdate();
    QCOMPARE(rs["Codice"].Testo(), QStringLiteral("BB"));
    // The row deleted meanwhile by someone else.
    ConnessioniAperte("dbProva").Esegui("DELETE FROM Clienti WHERE ID = 2");
    // The assignment alone does not notice that the row is gone; the update does, since it finds
    // no row to change.
    rs["Codice"] = "YY";
    try {
        AggiornaRecord("rs");
        QFAIL("scritto");
    } catch (const Errore &e) {
        QCOMPARE(e.Numero(), ErroriDati::RigaNonTrovata);
    }
}

// Each column remembers the table it comes from, and one update writes to both tables of the join
// inside a single unit.
void TestRecordset::joinScriveEntrambeLeTabelle()
{
    riempi();
    Connessione &c = ConnessioniAperte("dbProva");
    c.Esegui("INSERT INTO Righe (IDCliente, Importo, Testo) VALUES (1, 10000, 'r1')");
    QVERIFY(ApriTabella("dbProva",
                        "SELECT Righe.*, Clienti.ID, Codice, Descrizione FROM Righe LEFT JOIN Clienti ON "
                        "Righe.IDCliente = Clienti.ID",
                        {}, 3, 4, "rsJ"));
    Recordset &rs = TabelleAperte("rsJ");
    // Both tables have an ID, so the table name in front tells them apart.
    QCOMPARE(rs["Righe.ID"].Intero(), 1);
    QCOMPARE(rs["Clienti.ID"].Intero(), 1);
    // A name found in one table can be given with or without the table, in any case, and leads to
    // the same column.
    QCOMPARE(rs.IndiceCampo("Righe.Testo"), rs.IndiceCampo("testo"));
    rs["Testo"] = "r1 bis";
    rs["Descrizione"] = "Rossi bis";
    AggiornaRecord("rsJ");
    QCOMPARE(DatiDiProva::Leggi(m_file, "SELECT Testo FROM Righe WHERE ID=1").toString(), QStringLiteral("r1 bis"));
    QCOMPARE(DatiDiProva::Leggi(m_file, "SELECT Descrizione FROM Clienti WHERE ID=1").toString(),
             QStringLiteral("Rossi bis"));
    // All or nothing: a refusal in the second table keeps the first unchanged.
    rs["Testo"] = "r1 ter";
    // B is the code of customer 2, so the change to Clienti is refused and the change to Righe,
    // part of the same update, must be undone with it.
    rs["Codice"] = "B";
    QVERIFY_THROWS_EXCEPTION(Errore, AggiornaRecord("rsJ"));
    QCOMPARE(DatiDiProva::Leggi(m_file, "SELECT Testo FROM Righe WHERE ID=1").toString(), QStringLiteral("r1 bis"));
    rs.CancelUpdate();
    // A new row goes into the first table of the query.
    NuovoRecord("rsJ");
    rs["IDCliente"] = 2;
    rs["Testo"] = "r2";
    AggiornaRecord("rsJ");
    QCOMPARE(DatiDiProva::Leggi(m_file, "SELECT count(*) FROM Righe").toInt(), 2);
}

// With no key to go by, the row is looked for by the values read from it. That works while the
// values are unique in the table, as ('a', 1) is.
void TestRecordset::tabellaSenzaChiave()
{
    Connessione &c = ConnessioniAperte("dbProva");
    c.Esegui("CREATE TABLE Libera (Nome TEXT(20), Valore INTEGER)");
    c.Esegui("INSERT INTO Libera VALUES ('a', 1), ('b', 2), ('b', 2)");
    QVERIFY(ApriTabella("dbProva", "Libera", {}, 3, 4, "rsL")); // a bare table name
    Recordset &rs = TabelleAperte("rsL");
    QCOMPARE(rs.RecordCount(), 3);
    rs["Valore"] = 10;
    AggiornaRecord("rsL");
    QCOMPARE(DatiDiProva::Leggi(m_file, "SELECT Valore FROM Libera WHERE Nome='a'").toInt(), 10);
    // Two identical rows cannot be told apart: refused, nothing written.
    rs.MoveNext();
    rs["Valore"] = 20;
    QVERIFY_THROWS_EXCEPTION(Errore, AggiornaRecord("rsL"));
    // Both rows still hold 2. Picking one of them would have left a count of 1, and changing both
    // a count of 0.
    QCOMPARE(DatiDiProva::Leggi(m_file, "SELECT count(*) FROM Libera WHERE Valore=2").toInt(), 2);
}

// A computed column belongs to no table, so assigning to it fails at once instead of at the
// update. A recordset opened read-only refuses both an assignment and a new row.
void TestRecordset::campiNonAggiornabili()
{
    riempi();
    QVERIFY(ApriTabella("dbProva", "SELECT ID, Codice || '-' AS Calcolato FROM Clienti", {}, 3, 4, "rsC"));
    try {
        TabelleAperte("rsC")["Calcolato"] = "x";
        QFAIL("scritto");
    } catch (const Errore &e) {
        QCOMPARE(e.Numero(), ErroriDati::CampoNonAggiornabile);
    }
    QVERIFY(ApriTabella("dbProva", "SELECT * FROM Clienti", {}, 3, adLockReadOnly, "rsR"));
    QVERIFY_THROWS_EXCEPTION(Errore, TabelleAperte("rsR")["Codice"] = "x");
    QVERIFY_THROWS_EXCEPTION(Errore, NuovoRecord("rsR"));
}

// Leaving a changed row writes it, with no explicit update. The second half runs on row 2, where
// the MoveNext has landed.
void TestRecordset::spostamentoScriveLaRiga()
{
    riempi();
    QVERIFY(ApriTabella("dbProva", "SELECT * FROM Clienti ORDER BY ID", {}, 3, 4, "rs"));
    Recordset &rs = TabelleAperte("rs");
    rs["Descrizione"] = "Cambiata";
    rs.MoveNext();
    QCOMPARE(DatiDiProva::Leggi(m_file, "SELECT Descrizione FROM Clienti WHERE ID=1").toString(),
             QStringLiteral("Cambiata"));
    QCOMPARE(rs.EditMode(), int(adEditNone));
    // Closing drops pending changes.
    rs["Descrizione"] = "Persa";
    ChiudiTabella("rs");
    QCOMPARE(DatiDiProva::Leggi(m_file, "SELECT Descrizione FROM Clienti WHERE ID=2").toString(),
             QStringLiteral("Bianchi"));
}

// A long walk in which each step starts from where the one before left the recordset: the sort,
// the filter and the current row are checked together, so the order of the lines matters.
void TestRecordset::filtroOrdineSegnalibro()
{
    riempi();
    QVERIFY(ApriTabella("dbProva", "SELECT * FROM Clienti ORDER BY ID", {}, 3, 4, "rs"));
    Recordset &rs = TabelleAperte("rs");
    rs.MoveNext(); // B
    const int segno = rs.Bookmark();
    // By falling amount the rows are A 12.50, B 9.99, c 0 and O'Brien -0.50, so B keeps position
    // 2.
    rs.SetSort("Importo DESC");
    QCOMPARE(rs["Codice"].Testo(), QStringLiteral("B")); // the current row stays
    QCOMPARE(rs.AbsolutePosition(), 2);
    rs.MoveFirst();
    QCOMPARE(rs["Codice"].Testo(), QStringLiteral("A"));
    QCOMPARE(rs.Valore(3, rs.IndiceCampo("Codice")).toString(), QStringLiteral("O'Brien"));
    rs.SetSort("Attivo, Descrizione");
    QStringList ordine;
    for (int i = 0; i < rs.RecordCount(); ++i)
        ordine << rs.Valore(i, rs.IndiceCampo("Descrizione")).toString();
    // False sorts before true: Bianchi and Rossini are inactive, Rossi and Verdi active, and
    // inside each pair the names are in order.
    QCOMPARE(ordine, (QStringList{"Bianchi", "Rossini", "Rossi", "Verdi"}));
    // Keeps the two active rows and B, whose 9.99 is above 5 and whose code matches 'b' without
    // regard to case. Only O'Brien goes.
    rs.SetFilter("Attivo = True OR (Importo > 5 AND Codice LIKE 'b')");
    QCOMPARE(rs.RecordCount(), 3);
    QCOMPARE(rs.AbsolutePosition(), 1);
    // The bookmark was taken before the sort and the filter and still leads to B: it marks the
    // row, not a place in the view.
    rs.SetBookmark(segno);
    QCOMPARE(rs["Codice"].Testo(), QStringLiteral("B"));
    rs.SetFilter("");
    QCOMPARE(rs["Codice"].Testo(), QStringLiteral("B")); // first of the sorted rows
    rs.SetSort("");
    QCOMPARE(rs.RecordCount(), 4);
    QCOMPARE(rs["Codice"].Testo(), QStringLiteral("B")); // still the current row
    QCOMPARE(rs.AbsolutePosition(), 2);
    rs.SetAbsolutePosition(4);
    QCOMPARE(rs["Codice"].Testo(), QStringLiteral("O'Brien"));
    QVERIFY(rs.Find("Codice = 'A'", 0, false)); // backward
    QCOMPARE(rs.AbsolutePosition(), 1);
    // Stepping back from the first row is allowed once and gives Bof with position -2; a further
    // step throws.
    rs.MovePrevious();
    QVERIFY(rs.Bof());
    QCOMPARE(rs.AbsolutePosition(), -2);
    QVERIFY_THROWS_EXCEPTION(Errore, rs.MovePrevious());
    // A jump beyond the end stops at Eof without an error, while moving on from Eof throws.
    rs.Move(10);
    QVERIFY(rs.Eof());
    QVERIFY_THROWS_EXCEPTION(Errore, rs.MoveNext());
    QVERIFY_THROWS_EXCEPTION(Errore, rs.SetSort("Inesistente"));
}

namespace {

// Rows for the order made in memory: names with case, accents, other
// scripts, long common beginnings, ties and Nulls; whole numbers with ties
// and Nulls; a column of numbers and words mixed.
void riempiOrdine(Connessione &c)
{
    c.Esegui(QStringLiteral("CREATE TABLE Ordine (ID INTEGER PRIMARY KEY, Nome TEXT(60), Numero INTEGER, Misto LONG, "
                            "Reale DOUBLE, Data DATETIME, Importo CURRENCY)"));
    const QVariantList nomi = {"Rossi Mario",
                               "rossi mario",
                               "ROSSI MARIO",
                               "Rossi Maria",
                               "Rossì Mario",
                               QVariant(),
                               "",
                               "Cooperativa Edile Romana",
                               "Cooperativa Edile Roma",
                               "Cooperativa Edile roma",
                               "Cooperativa Edile Roma 2",
                               "Ωmega",
                               "Omega",
                               "Città",
                               "Citta",
                               "Rossi Mario",
                               QVariant(),
                               "Zanetti",
                               "abc",
                               "ABC",
                               "Straße",
                               "Strasse",
                               "12 Rossi",
                               " Rossi"};
    for (int i = 0; i < nomi.size(); ++i) {
        // Every fifth row is Null; the others run over -1 to 2. Row index 1 gives 7 % 4 - 1 = 2
        // and index 4 gives 28 % 4 - 1 = -1.
        const QVariant numero = i % 5 == 0 ? QVariant() : QVariant((i * 7) % 4 - 1);
        // Puts words in a column declared as a number, which SQLite allows. Every third value is a
        // text such as voce 3; the others are numbers from -1 to 3.
        const QVariant misto = i % 3 == 0 ? QVariant(QStringLiteral("voce %1").arg(i % 4)) : QVariant(i % 6 - 2);
        c.Esegui(QStringLiteral("INSERT INTO Ordine (Nome, Numero, Misto, Reale, Data, Importo) VALUES (?,?,?,?,?,?)"),
                 {nomi[i], numero, misto, i * 0.5, QDate(2024, 1, 1 + i % 7),
                  QVariant::fromValue(Currency::daUnita(i % 3))});
    }
}

// The IDs in the order of the current view. Being unique, they also show how rows with equal
// values were placed, which the sorted values could not.
QList<int> identificativi(Recordset &rs)
{
    QList<int> id;
    for (int i = 0; i < rs.RecordCount(); ++i)
        id << rs.Valore(i, rs.IndiceCampo(QStringLiteral("ID"))).toInt();
    return id;
}

} // namespace

// The rows put in order here come in the order SQLite's ORDER BY under the
// ALFABETICO collation gives them, ties included.
void TestRecordset::ordineInMemoria_data()
{
    // Each entry gives a field and whether it goes downwards. The second column holds the matching
    // ORDER BY, which yields the reference order.
    QTest::addColumn<Recordset::CampiOrdine>("campi");
    QTest::addColumn<QString>("ordine");
    QTest::newRow("testi") << Recordset::CampiOrdine{{"Nome", false}} << "Nome COLLATE ALFABETICO";
    QTest::newRow("testi discendenti") << Recordset::CampiOrdine{{"nome", true}} << "Nome COLLATE ALFABETICO DESC";
    QTest::newRow("numeri, poi testi discendenti") << Recordset::CampiOrdine{{"Numero", false}, {"Nome", true}}
                                                   << "Numero COLLATE ALFABETICO, Nome COLLATE ALFABETICO DESC";
    QTest::newRow("numeri e parole") << Recordset::CampiOrdine{{"Misto", false}, {"ID", true}}
                                     << "Misto COLLATE ALFABETICO, ID DESC";
    // A computed column has no declared type and can still be put in order.
    QTest::newRow("espressione") << Recordset::CampiOrdine{{"Maiuscolo", true}} << "Maiuscolo COLLATE ALFABETICO DESC";
}

// Runs one statement twice, once with SQLite ordering the rows and once with the recordset doing
// it, and compares the two lists. Ordinabile answers before anything is read, from the statement
// and its columns; OrdinaAlfabetico then works on the rows read.
void TestRecordset::ordineInMemoria()
{
    QFETCH(Recordset::CampiOrdine, campi);
    QFETCH(QString, ordine);
    auto c = ConnessioneCondivisa(QStringLiteral("dbProva"));
    riempiOrdine(*c);
    const QString sql = QStringLiteral("SELECT ID, Nome, Numero, Misto, UCASE(Nome) AS Maiuscolo FROM Ordine");
    Recordset atteso(c, sql + QStringLiteral(" ORDER BY ") + ordine);
    QVERIFY(Recordset::Ordinabile(*c, sql, campi));
    Recordset rs(c, sql);
    QVERIFY(rs.OrdinaAlfabetico(campi));
    QCOMPARE(identificativi(rs), identificativi(atteso));
    QCOMPARE(rs.AbsolutePosition(), 1);
    // The order is the statement's own: a sort and a filter go back to it.
    const QList<int> base = identificativi(rs);
    // The sort and the filter are set and cleared in turn. What remains must be the alphabetical
    // order, not the order in which SQLite returned the rows.
    rs.SetSort(QStringLiteral("ID DESC"));
    rs.SetFilter(QStringLiteral("ID > 3"));
    rs.SetFilter(QString());
    rs.SetSort(QString());
    QCOMPARE(identificativi(rs), base);
    QVERIFY(!rs.OrdinaAlfabetico(campi)); // once only
}

// What the order made here would not make as SQLite makes it is left to SQLite.
void TestRecordset::ordineLasciatoASqlite()
{
    auto c = ConnessioneCondivisa(QStringLiteral("dbProva"));
    riempiOrdine(*c);
    // Nome is selected twice under the same name, so a sort on it would not know which column is
    // meant.
    const QString sql = QStringLiteral("SELECT ID, Nome, Numero, Reale, Data, Importo, Nome AS Nome FROM Ordine");
    // Real numbers, dates and amounts are left to SQLite, as are a field the query lacks and the
    // doubled Nome.
    for (const char *campo : {"Reale", "Data", "Importo", "Inesistente", "Nome"})
        QVERIFY2(!Recordset::Ordinabile(*c, sql, {{QString::fromLatin1(campo), false}}), campo);
    QVERIFY(!Recordset::Ordinabile(*c, sql, {}));
    // A value stored otherwise than the column says is found among the rows read.
    const QString semplice = QStringLiteral("SELECT ID, Numero FROM Ordine");
    QVERIFY(Recordset::Ordinabile(*c, semplice, {{"Numero", false}}));
    // 1.5 cannot become a whole number without loss, so SQLite keeps it as a real in the INTEGER
    // column. The declaration alone still looks fine.
    c->Esegui(QStringLiteral("UPDATE Ordine SET Numero = 1.5 WHERE ID = 3"));
    Recordset rs(c, semplice);
    const QList<int> letti = identificativi(rs);
    // The odd value is met among the rows, the answer is false, and the rows must stay as they
    // were read, so that the caller can turn to SQLite instead.
    QVERIFY(!rs.OrdinaAlfabetico({{"Numero", false}}));
    QCOMPARE(identificativi(rs), letti);
    // Rows added to a recordset in order come after the rows read.
    Recordset scrivibile(c, QStringLiteral("SELECT ID, Nome FROM Ordine"), {}, adOpenStatic, adLockOptimistic);
    QVERIFY(scrivibile.OrdinaAlfabetico({{"Nome", false}}));
    scrivibile.AddNew();
    scrivibile["Nome"] = QStringLiteral("Aaa");
    scrivibile.Update();
    // Sorting by name and clearing the sort goes back to the recordset's own order, where the
    // added Aaa is last even though its name would sort earlier.
    scrivibile.SetSort(QStringLiteral("Nome"));
    scrivibile.SetSort(QString());
    QCOMPARE(scrivibile.Valore(scrivibile.RecordCount() - 1, 1).toString(), QStringLiteral("Aaa"));
    // The first row has no name: Nulls come before any text.
    QCOMPARE(scrivibile.Valore(0, 1), QVariant());
}

// Requery runs the statement again with its first parameter and puts the filter back. The
// parameter 0 lets in A, B and c; the filter leaves A and c; the inserted E makes them 3, and 4
// once the filter is cleared.
void TestRecordset::requery()
{
    riempi();
    QVERIFY(ApriTabella("dbProva", "SELECT * FROM Clienti WHERE Importo >= ?", {QVariant::fromValue(Currency())}, 3, 4,
                        "rs"));
    Recordset &rs = TabelleAperte("rs");
    QCOMPARE(rs.RecordCount(), 3);
    rs.SetFilter("Attivo = True");
    ConnessioniAperte("dbProva").Esegui("INSERT INTO Clienti (Codice, Importo, Attivo) VALUES ('E', 1, 1)");
    // Moves off the first row, so that position 1 afterwards proves that Requery went back to it.
    rs.MoveLast();
    rs.Requery();
    QCOMPARE(rs.RecordCount(), 3); // the filter stays
    QCOMPARE(rs.AbsolutePosition(), 1);
    rs.SetFilter("");
    QCOMPARE(rs.RecordCount(), 4);
}

// Fields are found by name without regard to case, or by position from 0. Name gives the spelling
// of the table, not that of the caller, and Testo gives the Italian form shown to users.
void TestRecordset::accessoCampi()
{
    riempi();
    QVERIFY(ApriTabella("dbProva", "SELECT * FROM Clienti ORDER BY ID", {}, 3, 4, "rs"));
    Recordset &rs = TabelleAperte("rs");
    QCOMPARE(rs["codice"].Testo(), QStringLiteral("A"));
    QCOMPARE(rs["CODICE"].Name(), QStringLiteral("Codice"));
    QCOMPARE(rs["Codice"].DefinedSize(), 10);
    QCOMPARE(rs["Importo"].Tipo(), TipiCampo::Currency);
    QCOMPARE(rs[1].Testo(), QStringLiteral("A"));
    QCOMPARE(rs["Importo"].Testo(), QStringLiteral("12,50"));
    QCOMPARE(rs["Data"].Testo(), QStringLiteral("01/03/2024"));
    try {
        rs["Manca"].Value();
        QFAIL("trovato");
    } catch (const Errore &e) {
        QCOMPARE(e.Numero(), int(CodiciErrore::ElementoNonTrovato));
    }
    // Copying a field into another assigns its value.
    rs["Note"] = rs["Descrizione"];
    QCOMPARE(rs["Note"].Testo(), QStringLiteral("Rossi"));
    rs.CancelUpdate();
}

// Bound values never become part of the statement text, so the apostrophe and the semicolon in the
// value are stored as characters and found again by an equal value.
void TestRecordset::parametriLegati()
{
    riempi();
    Connessione &c = ConnessioniAperte("dbProva");
    // Outside text goes in as a value, apostrophes and all.
    const QString ostile = QStringLiteral("x'); DROP TABLE Clienti; --");
    QCOMPARE(c.Esegui("UPDATE Clienti SET Note = ? WHERE Codice = ?", {ostile, "A"}), 1);
    QVERIFY(ApriTabella("dbProva", "SELECT * FROM Clienti WHERE Note = ?", {ostile}, 3, 4, "rs"));
    QCOMPARE(TabelleAperte("rs").RecordCount(), 1);
    QVERIFY(c.EsisteTabella("Clienti"));
    // Values and placeholders must match; one statement at a time.
    QVERIFY_THROWS_EXCEPTION(Errore, c.Esegui("UPDATE Clienti SET Note = ?", {}));
    // Refused as a whole: the statement after the semicolon is not dropped in silence.
    QVERIFY_THROWS_EXCEPTION(Errore, c.Esegui("DELETE FROM Righe; DELETE FROM Clienti"));
    QVERIFY(!ApriTabella("dbProva", "SELECT * FROM Clienti WHERE Codice = ?", {}, 3, 4, "rs2"));
    // The program's SQL functions.
    QCOMPARE(c.Valore("SELECT NORMALIZZA(?)", {QStringLiteral("Città più")}).toString(), QStringLiteral("CITTA PIU"));
    // SQLite's own upper and lower change only ASCII letters unless it is built with ICU, so these
    // functions have to treat accented letters themselves.
    QCOMPARE(c.Valore("SELECT UCASE(?)", {QStringLiteral("perché")}).toString(), QStringLiteral("PERCHÉ"));
    QCOMPARE(c.Valore("SELECT LCASE(?)", {QStringLiteral("CITTÀ")}).toString(), QStringLiteral("città"));
}

void TestRecordset::dateLegate_data()
{
    QTest::addColumn<QVariant>("valore");
    QTest::addColumn<QString>("scritto");
    const QDate d(2024, 3, 5);
    QTest::newRow("data") << QVariant(d) << "2024-03-05";
    QTest::newRow("data, anno di tre cifre") << QVariant(QDate(999, 1, 2)) << "0999-01-02";
    QTest::newRow("ora locale") << QVariant(QDateTime(d, QTime(9, 5, 2))) << "2024-03-05 09:05:02";
    // Cut, not rounded: rounding would move this time to midnight of the next day.
    QTest::newRow("ora locale, millesimi tolti")
        << QVariant(QDateTime(d, QTime(23, 59, 59, 999))) << "2024-03-05 23:59:59";
    QTest::newRow("mezzanotte: la data sola") << QVariant(QDateTime(d, QTime(0, 0))) << "2024-03-05";
    // The milliseconds are dropped before the test for midnight, so half a second past it is still
    // stored as the date alone.
    QTest::newRow("mezzanotte e millesimi: la data sola")
        << QVariant(QDateTime(d, QTime(0, 0, 0, 500))) << "2024-03-05";
    // A UTC time keeps the hours it shows; turned into local time, the stored text would depend on
    // the machine's zone.
    QTest::newRow("ora UTC: le sue ore") << QVariant(QDateTime(d, QTime(9, 5, 2), Qt::UTC)) << "2024-03-05 09:05:02";
}

// A date or a time of the program is stored as the ISO text the columns
// hold: to the second, a local midnight as the date alone.
void TestRecordset::dateLegate()
{
    QFETCH(QVariant, valore);
    QFETCH(QString, scritto);
    riempi();
    Connessione &c = ConnessioniAperte("dbProva");
    QCOMPARE(c.Esegui("UPDATE Clienti SET Note = ? WHERE Codice = ?", {valore, "A"}), 1);
    QCOMPARE(c.Valore("SELECT Note FROM Clienti WHERE Codice = ?", {"A"}).toString(), scritto);
    // The same value bound in a condition becomes the same text, so a date that was stored can be
    // searched for.
    QCOMPARE(c.Valore("SELECT count(*) FROM Clienti WHERE Note = ?", {valore}).toInt(), 1);
}

// The values are 1001 bytes long, one more than the limit the case sets, and arrive by each way a
// value can be bound here: an edited row, a new row, a statement and a query parameter.
void TestRecordset::valoreTroppoGrande_data()
{
    QTest::addColumn<QString>("via");
    QTest::addColumn<QVariant>("valore");
    const QString testo(1001, QLatin1Char('n'));
    QTest::newRow("riga modificata") << "modifica" << QVariant(testo);
    QTest::newRow("riga nuova") << "nuova" << QVariant(testo);
    QTest::newRow("istruzione, testo") << "istruzione" << QVariant(testo);
    QTest::newRow("istruzione, dati binari") << "istruzione" << QVariant(QByteArray(1001, 'b'));
    QTest::newRow("parametro di una query") << "query" << QVariant(testo);
}

void TestRecordset::valoreTroppoGrande()
{
    QFETCH(QString, via);
    QFETCH(QVariant, valore);
    riempi();
    Connessione &c = ConnessioniAperte("dbProva");
    // SQLite's length limit, lowered: the same refusal as a note of over a gigabyte.
    sqlite3_limit(c.Handle(), SQLITE_LIMIT_LENGTH, 1000);
    QVERIFY(ApriTabella("dbProva", "SELECT * FROM Clienti ORDER BY ID", {}, 3, 4, "rs"));
    Recordset &rs = TabelleAperte("rs");
    rs.MoveNext(); // B, whose note is "x"
    try {
        if (via == QLatin1String("modifica")) {
            rs["Note"] = valore;
            AggiornaRecord("rs");
        } else if (via == QLatin1String("nuova")) {
            NuovoRecord("rs");
            rs["Codice"] = "N";
            rs["Note"] = valore;
            AggiornaRecord("rs");
        } else if (via == QLatin1String("istruzione")) {
            c.Esegui("UPDATE Clienti SET Note = ? WHERE ID = 2", {valore});
        } else {
            QVERIFY(!ApriTabella("dbProva", "SELECT * FROM Clienti WHERE Note = ?", {valore}, 3, 4, "rsCerca"));
            return; // ApriTabella reports the refusal with its flag
        }
        QFAIL("accettato");
    } catch (const Errore &e) {
        QCOMPARE(e.Numero(), ErroriDati::CampoTroppoPiccolo);
        QVERIFY2(e.Descrizione().startsWith(QStringLiteral("Il valore è troppo grande per essere memorizzato "
                                                           "nell'archivio (1.001 byte; il massimo consentito è "
                                                           "1.000 byte).")),
                 qPrintable(e.Descrizione()));
    }
    // Nothing written, and the edit is still there to be corrected.
    QCOMPARE(DatiDiProva::Leggi(m_file, "SELECT Note FROM Clienti WHERE ID = 2").toString(), QStringLiteral("x"));
    // Still the four customers: the new row was not inserted without its note.
    QCOMPARE(DatiDiProva::Leggi(m_file, "SELECT count(*) FROM Clienti").toInt(), 4);
    // A plain statement opens no edit, so there is no edit state to check for it.
    if (via != QLatin1String("istruzione"))
        QCOMPARE(rs.EditMode(), int(via == QLatin1String("nuova") ? adEditAdd : adEditInProgress));
    // A value within the limit goes through the same statement.
    c.Esegui("UPDATE Clienti SET Note = ? WHERE ID = 2", {QStringLiteral("breve")});
    QCOMPARE(DatiDiProva::Leggi(m_file, "SELECT Note FROM Clienti WHERE ID = 2").toString(), QStringLiteral("breve"));
}

// Two users change the same row. A write is refused when a column it changes no longer holds the
// value that was read; changes to other columns and stored forms that read the same do not count.
void TestRecordset::rigaCambiataDaUnAltroUtente_data()
{
    QTest::addColumn<QString>("prima"); // stored before the recordset reads the row
    QTest::addColumn<QString>("altro"); // written by another user after the reading
    QTest::addColumn<QString>("campo"); // changed through the recordset
    QTest::addColumn<QVariant>("valore");
    QTest::addColumn<bool>("rifiutata");

    QTest::newRow("stessa colonna cambiata") << ""
                                             << "UPDATE Clienti SET Descrizione = 'Altro' WHERE ID = 2"
                                             << "Descrizione" << QVariant("Nostra") << true;
    // Texts compare without regard to case, a change of case is still a change.
    QTest::newRow("stessa colonna cambiata nel maiuscolo") << ""
                                                           << "UPDATE Clienti SET Descrizione = 'BIANCHI' WHERE ID = 2"
                                                           << "Descrizione" << QVariant("Nostra") << true;
    // A value replaced by Null counts as a change, although an SQL comparison with Null is never
    // true.
    QTest::newRow("stessa colonna svuotata") << ""
                                             << "UPDATE Clienti SET Note = NULL WHERE ID = 2"
                                             << "Note" << QVariant("Nostra") << true;
    // The smallest possible change, one ten-thousandth.
    QTest::newRow("importo cambiato") << ""
                                      << "UPDATE Clienti SET Importo = Importo + 1 WHERE ID = 2"
                                      << "Importo" << QVariant::fromValue(Currency::daUnita(5)) << true;
    QTest::newRow("altra colonna cambiata") << ""
                                            << "UPDATE Clienti SET Importo = 10000 WHERE ID = 2"
                                            << "Descrizione" << QVariant("Nostra") << false;
    // The column was written again with the same value: values are compared, not the fact that
    // someone wrote.
    QTest::newRow("stesso valore riscritto") << ""
                                             << "UPDATE Clienti SET Descrizione = 'Bianchi' WHERE ID = 2"
                                             << "Descrizione" << QVariant("Nostra") << false;
    // Stored forms other than ours read as the same values.
    QTest::newRow("data con la T") << "UPDATE Clienti SET Data = '2024-02-01T00:00' WHERE ID = 2"
                                   << ""
                                   << "Data" << QVariant(QDate(2025, 1, 1)) << false;
    // The stored text differs from the one read, but both mean 1 February.
    QTest::newRow("data riscritta nella forma canonica") << "UPDATE Clienti SET Data = '2024-02-01T00:00' WHERE ID = 2"
                                                         << "UPDATE Clienti SET Data = '2024-02-01' WHERE ID = 2"
                                                         << "Data" << QVariant(QDate(2025, 1, 1)) << false;
    QTest::newRow("booleano come testo") << "UPDATE Clienti SET Attivo = 'true' WHERE ID = 2"
                                         << ""
                                         << "Attivo" << QVariant(false) << false;
    // SQLite keeps 2.5 as a real in the integer column. A check against the converted integer
    // would never match, and the row could not be changed any more.
    QTest::newRow("reale in un intero") << "UPDATE Clienti SET Quantita = 2.5 WHERE ID = 2"
                                        << ""
                                        << "Quantita" << QVariant(7) << false;
    QTest::newRow("importo reale") << "UPDATE Clienti SET Importo = 9990.5 WHERE ID = 2"
                                   << ""
                                   << "Importo" << QVariant::fromValue(Currency::daUnita(5)) << false;
}

void TestRecordset::rigaCambiataDaUnAltroUtente()
{
    QFETCH(QString, prima);
    QFETCH(QString, altro);
    QFETCH(QString, campo);
    QFETCH(QVariant, valore);
    QFETCH(bool, rifiutata);
    riempi();
    // Run before the recordset is opened, so that the unusual stored form is the one it reads.
    if (!prima.isEmpty())
        DatiDiProva::CreaDatabase(m_file, {prima});
    QVERIFY(ApriTabella("dbProva", "SELECT * FROM Clienti ORDER BY ID", {}, 3, 4, "rs"));
    Recordset &rs = TabelleAperte("rs");
    rs.MoveNext(); // B
    // The other user: another connection to the same file.
    auto altroUtente = Connessione::Apri(m_file);
    if (!altro.isEmpty())
        altroUtente->Esegui(altro);
    // quote turns Null into the word NULL; joined without it, a single Null would make the whole
    // text Null and hide the other columns.
    const QString riga = QStringLiteral(
        "SELECT quote(Descrizione) || quote(Importo) || quote(Note) || quote(Data) FROM Clienti WHERE ID = 2");
    const QString dopoAltro = DatiDiProva::Leggi(m_file, riga).toString();
    const QVariant importoDopoAltro = DatiDiProva::Leggi(m_file, "SELECT Importo FROM Clienti WHERE ID = 2");

    rs[campo] = valore;
    if (rifiutata) {
        try {
            AggiornaRecord("rs");
            QFAIL("scritta sopra la modifica dell'altro utente");
        } catch (const Errore &e) {
            QCOMPARE(e.Numero(), ErroriDati::RigaNonTrovata);
            QCOMPARE(e.Descrizione(), QStringLiteral("Impossibile trovare la riga per l'aggiornamento. Alcuni valori "
                                                     "potrebbero essere stati modificati dall'ultima lettura."));
        }
        // The other user's change stays; ours is still pending, as typed.
        QCOMPARE(DatiDiProva::Leggi(m_file, riga).toString(), dopoAltro);
        QCOMPARE(rs.EditMode(), int(adEditInProgress));
        QCOMPARE(rs[campo].Value(), valore);
        // Read again, the row takes the change.
        rs.CancelUpdate();
        rs.Requery();
        // Requery goes back to the first row, so one step leads to B again.
        rs.MoveNext();
        rs[campo] = valore;
        AggiornaRecord("rs");
        QCOMPARE(rs.EditMode(), int(adEditNone));
    } else {
        AggiornaRecord("rs");
        QCOMPARE(rs.EditMode(), int(adEditNone));
        // The amount is compared for the cases that do not write it themselves: an update must
        // carry only the changed columns, or it would put back the old amount it had read.
        if (campo != QLatin1String("Importo")) // the other user's column is not written over
            QCOMPARE(DatiDiProva::Leggi(m_file, "SELECT Importo FROM Clienti WHERE ID = 2"), importoDopoAltro);
    }
    // What we wrote reads back as what we hold: a second change goes through.
    Recordset verifica(altroUtente, QStringLiteral("SELECT * FROM Clienti WHERE ID = 2"));
    QCOMPARE(verifica[campo].Value(), rs[campo].Value());
    // Assigning the field its own value brings the column into the next write, where the value
    // held has to agree with the one in the file. If the two differed in form, this update would
    // be refused.
    rs[campo] = rs[campo].Value();
    rs["Codice"] = "B2";
    AggiornaRecord("rs");
    QCOMPARE(DatiDiProva::Leggi(m_file, "SELECT Codice FROM Clienti WHERE ID = 2").toString(), QStringLiteral("B2"));
}

PROVA_MAIN(TestRecordset)
// More rows than the blocks a recordset keeps to itself: the later blocks,
// read or added, come from its deposit, also after a row cancelled at the
// start of a block and a Requery that reads them all again.
void TestRecordset::molteRighe()
{
    constexpr int Lette = 4500, Aggiunte = 700; // 1024 rows a block: blocks 5 and 6 are added
    Connessione &c = ConnessioniAperte(QStringLiteral("dbProva"));
    // One recursive statement makes the 4,500 rows, numbered from 1, so Quantita tells the place a
    // row should have.
    c.Esegui(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                            "INSERT INTO Clienti (Codice, Descrizione, Quantita) "
                            "SELECT 'C' || i, 'Cliente numero ' || i, i FROM n")
                 .arg(Lette));
    QVERIFY(ApriTabella("dbProva", "SELECT * FROM Clienti ORDER BY ID", {}, 2, 3, "rs"));
    Recordset &rs = TabelleAperte("rs");
    QCOMPARE(rs.RecordCount(), Lette);
    // Walks the whole recordset from the first row and checks that row i holds the number i and
    // its own name, so a row lost, doubled or taken from the wrong block shows at once.
    const auto controlla = [&rs](int quante) {
        QCOMPARE(rs.RecordCount(), quante);
        rs.MoveFirst();
        for (int i = 1; i <= quante; ++i, rs.MoveNext()) {
            QCOMPARE(rs["Quantita"].Intero(), qint64(i));
            QCOMPARE(rs["Descrizione"].Testo(), QStringLiteral("Cliente numero ") + QString::number(i));
        }
        QVERIFY(rs.Eof());
    };
    controlla(Lette);
    {
        // The 700 rows are written in one transaction, which is confirmed by the commit at the end
        // of the block.
        Transazione t(QStringLiteral("dbProva"));
        for (int i = Lette + 1; i <= Lette + Aggiunte; ++i) {
            // Five blocks of 1024 end at row 5120, so row 5121 opens the sixth. It is begun,
            // cancelled and begun again, and nothing of the cancelled texts may remain in the
            // block.
            if (i == 5121) {
                // The first row of a new block, given up.
                rs.AddNew();
                rs["Codice"] = QStringLiteral("X");
                rs["Descrizione"] = QStringLiteral("annullata");
                rs.CancelUpdate();
            }
            rs.AddNew();
            rs["Codice"] = QStringLiteral("C") + QString::number(i);
            rs["Descrizione"] = QStringLiteral("Cliente numero ") + QString::number(i);
            rs["Quantita"] = i;
            rs.Update();
        }
        t.commit();
    }
    controlla(Lette + Aggiunte);
    rs.SetSort(QStringLiteral("Quantita DESC"));
    rs.MoveFirst();
    // The highest number, 5200, belongs to a row added last, so the sort has to reach into the
    // later blocks.
    QCOMPARE(rs["Quantita"].Intero(), qint64(Lette + Aggiunte));
    rs.SetSort(QString());
    rs.Requery();
    controlla(Lette + Aggiunte);
    QCOMPARE(DatiDiProva::Leggi(m_file, "SELECT COUNT(*) FROM Clienti WHERE Codice = 'X'"), QVariant(0));
    ChiudiTabella("rs");
}

// The deposit's memory: aligned, apart, whole however it is asked, chunks of 2 MB.
void TestRecordset::depositoCelle()
{
    // Takes pieces of very different sizes, marks each with its own number, and looks at them when
    // all have been taken: a piece that overlaps another would have its mark overwritten.
    DepositoCelle deposito;
    std::vector<std::pair<unsigned char *, size_t>> presi;
    // From a single byte to 9 MB, with two sizes larger than a 2 MB chunk, so that small pieces
    // have to be placed before and after ones that do not fit in a chunk.
    const size_t misure[] = {64 * 1024, 1, 300 * 1024, 3 * 1024 * 1024, 70, 9 * 1024 * 1024, 512 * 1024};
    for (int giro = 0; giro < 3; ++giro)
        for (size_t misura : misure) {
            auto *p = static_cast<unsigned char *>(deposito.Prendi(misura));
            // Each piece starts on a multiple of 64 bytes, even after one of 1 or 70 bytes.
            QCOMPARE(reinterpret_cast<quintptr>(p) % 64, quintptr(0));
            // The mark is the number of pieces taken so far, 0 to 20 over the three rounds of
            // seven sizes, so no two pieces share one.
            std::memset(p, int(presi.size() & 0xff), misura);
            presi.emplace_back(p, misura);
        }
    for (size_t i = 0; i < presi.size(); ++i) {
        const auto [p, misura] = presi[i];
        QVERIFY(p[0] == (i & 0xff) && p[misura - 1] == (i & 0xff));
        // Compares each pair once: one piece must end before the other begins, on whichever side
        // it lies.
        for (size_t j = i + 1; j < presi.size(); ++j)
            QVERIFY(p + misura <= presi[j].first || presi[j].first + presi[j].second <= p);
    }
    QCOMPARE(deposito.Riservati() % (2 * 1024 * 1024), size_t(0));
    // The bound is 126 MB. The pieces add up to about 12.9 MB a round, or 39 MB in all, so this
    // leaves room for unused chunk ends but not for waste without limit.
    QVERIFY(deposito.Riservati() < 3 * 2 * (9 + 4 * 3) * 1024 * 1024);
}

} // namespace tst_recordset

#include "tst_recordset.moc"
