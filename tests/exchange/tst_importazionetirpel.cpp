// The import of the earlier billing program into a real company database,
// its old tables given in memory: what replaces what, the invoices with
// their collections, closed invoices and charge rows, the collections left
// out, and a failure that leaves the company as it was.
#include "support/AziendaDiProva.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "exchange/ImportazioneTirpel.h"
#include "exchange/TabellaOrigine.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_importazionetirpel {

namespace {

// An old table in memory: column names, then rows of values.
class TabellaDiProva : public TabellaOrigine
{
public:
    // Each column is declared as text, 60 wide, whatever its rows hold. The cells keep their own
    // QVariant types, so dates and numbers reach the import as such.
    TabellaDiProva(const QStringList &nomi, QList<QVariantList> righe) : m_righe(std::move(righe))
    {
        for (const QString &n : nomi)
            m_colonne << Colonna{n, Tipo::Testo, 60, 0};
    }
    // The reference points into this object, so the table must outlive its use.
    const QList<Colonna> &Colonne() const override { return m_colonne; }
    int NumeroRighe() const override { return int(m_righe.size()); }
    using TabellaOrigine::Valore;
    // The using line above keeps the base class's other Valore overloads visible, which this
    // override would hide. A column beyond the end of a short row gives an invalid QVariant; the
    // row index has no such fallback and must be in range.
    QVariant Valore(int riga, int colonna) const override { return m_righe.at(riga).value(colonna); }

private:
    QList<Colonna> m_colonne;
    QList<QVariantList> m_righe;
};

// The rows further down are positional: a change of order here must be repeated in each row
// written against these lists.
const QStringList ColonneClienti = {"CLI_COD", "CLI_RAG", "CLI_COG", "CLI_NOM", "CLI_PIV", "CLI_ESA", "CLI_DOM"};
const QStringList ColonneFatture = {"FAT_CLI", "FAT_NUM", "FAT_DAE", "FAT_IMP", "FAT_IVA", "FAT_ESP"};
const QStringList ColonneIncassi = {"INC_NUM", "INC_ANN", "INC_DAI", "INC_INC", "INC_TIN", "INC_DES", "INC_ESP"};

// Each customer tests a different path. Customer 1 has its surname in CLI_RAG and a 16-character
// tax code in CLI_PIV; customer 2 has its name in CLI_COG and a representative in CLI_ESA; code 0
// must be skipped.
TabellaDiProva Clienti()
{
    return TabellaDiProva(ColonneClienti, {{"1", "Rossi", "", "Mario", "RSSMRA80A01H501U", "", "Via Roma 1"},
                                           {"2", "", "Studio Bianchi", "", "01234567890", "BIANCHI ANNA", ""},
                                           {"0", "", "Nessuno", "", "", "", ""}});
}

// The argument is the date of the last row, invoice 7, so that the failure test can take it away.
// Two invoices share number 6 in 2005, which makes a collection for 6/05 impossible to assign.
TabellaDiProva Fatture(const QVariant &dataTerza = QDate(2005, 3, 1))
{
    return TabellaDiProva(ColonneFatture, {{"1", 5, QDate(2005, 2, 15), 100.0, 20.0, "S"},
                                           {"2", 6, QDate(2005, 11, 10), 50.005, 10.0, ""},
                                           {"2", 6, QDate(2005, 12, 1), 10.0, 2.0, ""},
                                           {"1", 7, dataTerza, 10.0, 0.0, ""}});
}

// A collection finds its invoice by number and two-digit year: 5 and "05" mean invoice 5 of 2005.
// The expected fate of each row is noted beside it.
TabellaDiProva Incassi()
{
    return TabellaDiProva(ColonneIncassi,
                          {{5, "05", QDate(2005, 3, 1), 100.0, 4, "Acconto", "S"},      // invoice 5: in part...
                           {5, "05", QDate(2005, 4, 1), 20.0, 6, "Saldo", ""},          // ...then in full
                           {6, "05", QDate(2005, 12, 5), 1.0, 8, "", ""},               // two invoices 6/05
                           {7, "05", QDate(2005, 3, 2), 5.0, 12, "", ""},               // invoice 7: in part
                           {9, "05", QDate(2005, 3, 2), 5.0, 0, "Senza fattura", ""}}); // no invoice
}

} // namespace

// The tests open with a new company from init, and several fill it through DatiEsistenti before
// importing.
class TestImportazioneTirpel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void archivio();
    void erroreLasciaAziendaIntatta_data();
    void erroreLasciaAziendaIntatta();
    void rubricaDos();
    void ragioniSociali_data();
    void ragioniSociali();
    void ragioniSocialiErrore();

private:
    // A customer, an invoice with a VAT line and a collection already in the company.
    void DatiEsistenti();
    std::unique_ptr<AziendaDiProva::Azienda> m_a;
};

void TestImportazioneTirpel::init()
{
    m_a = std::make_unique<AziendaDiProva::Azienda>();
}

void TestImportazioneTirpel::cleanup()
{
    m_a.reset();
}

// Leaves one row in each of five tables. archivio expects them replaced, while the failure test
// expects these same counts again after the rollback.
void TestImportazioneTirpel::DatiEsistenti()
{
    // The value returned by InserisciRiga is the key for the child rows, so parents go in first.
    // The invoice is different: it refers to its customer by the code 99, through codRubrica.
    const qint32 cliente =
        m_a->InserisciRiga(QStringLiteral("Rubrica"), {{"Codice", 99}, {"RagioneSociale", "Vecchio"}});
    m_a->InserisciRiga(QStringLiteral("RubricaPersone"), {{"IDRubrica", cliente}, {"Cognome", "Vecchio"}});
    const qint32 fattura = m_a->InserisciRiga(QStringLiteral("FattureEmesse"),
                                              {{"codRubrica", 99}, {"NumeroDocumento", 1}, {"SegnoMovimento", 1}});
    m_a->InserisciRiga(QStringLiteral("FattureEmesseDettaglioIva"), {{"IDFatturaEmessa", fattura}});
    m_a->InserisciRiga(QStringLiteral("Incassi"), {{"IDFatturaEmessa", fattura}});
}

void TestImportazioneTirpel::archivio()
{
    DatiEsistenti();
    QStringList passi;
    // The callback collects the step texts, of which the first and the last are checked: old
    // tables are cleared before anything is imported, and the charge rows come last, when the
    // invoices they refer to exist.
    const ImportazioneTirpel::Esito e = ImportazioneTirpel::ImportaArchivio(
        *m_a->connessione(), Clienti(), Fatture(), Incassi(), [&](const QString &t) { passi << t; });
    QCOMPARE(passi.first(), QStringLiteral("(azzeramento tabelle esistenti: Rubrica)"));
    QCOMPARE(passi.last(), QStringLiteral("(generazione record in Importi da Fatturare)"));

    // Customers replaced, code 0 skipped; side rows of the old customer gone.
    QCOMPARE(e.clienti, 2);
    QCOMPARE(m_a->righe(QStringLiteral("Rubrica")), 2);
    // Surname from CLI_RAG and name from CLI_NOM, joined by one blank.
    QCOMPARE(m_a->valore(QStringLiteral("SELECT RagioneSociale FROM Rubrica WHERE Codice = 1")).toString(),
             QStringLiteral("Rossi Mario"));
    // CLI_PIV goes into PartitaIva as it stands, even when it holds a personal tax code and not an
    // eleven-digit number.
    QCOMPARE(m_a->valore(QStringLiteral("SELECT PartitaIva FROM Rubrica WHERE Codice = 1")).toString(),
             QStringLiteral("RSSMRA80A01H501U"));
    QCOMPARE(m_a->righe(QStringLiteral("RubricaPersone")), 2); // Rossi, and Bianchi's representative
    // CLI_ESA holds surname and name in one field: "BIANCHI ANNA" is split, and ANNA ends up in
    // Nome of the row with Tipo 1.
    QCOMPARE(m_a->valore(QStringLiteral("SELECT Nome FROM RubricaPersone WHERE Tipo = 1")).toString(),
             QStringLiteral("ANNA"));
    // Customer 1 alone has an address in CLI_DOM; an empty one makes no row.
    QCOMPARE(m_a->righe(QStringLiteral("RubricaSedi")), 1);
    QCOMPARE(m_a->valore(QStringLiteral("SELECT COUNT(*) FROM RubricaPersone WHERE Cognome = 'Vecchio'")).toInt(), 0);

    // Invoices replaced (their VAT lines with them), as invoices.
    QCOMPARE(e.fatture, 4);
    QCOMPARE(m_a->righe(QStringLiteral("FattureEmesse")), 4);
    // The one old VAT line is gone with its invoice, and the import writes none for the new
    // invoices.
    QCOMPARE(m_a->righe(QStringLiteral("FattureEmesseDettaglioIva")), 0);
    QCOMPARE(m_a->valore(QStringLiteral("SELECT COUNT(*) FROM FattureEmesse WHERE SegnoMovimento = 1 AND "
                                        "Sezionale = 0"))
                 .toInt(),
             4);
    // The "S" of FAT_ESP becomes true.
    QCOMPARE(m_a->valore(QStringLiteral("SELECT Esportato FROM FattureEmesse WHERE NumeroDocumento = 5")).toBool(),
             true);

    // Collections: 5/05 twice, the two 6/05 invoices given none, 9/05 skipped.
    QCOMPARE(e.incassi, 3);
    // The five source rows are all accounted for: 3 imported, 1 without an invoice, 1 ambiguous.
    QCOMPARE(e.incassiSenzaFattura, 1);
    // Ambiguous collections are reported by number, year and date, so that the user can find them
    // and enter them by hand.
    QCOMPARE(e.incassiAmbigui, QStringList{QStringLiteral("n. 6/05 del 05/12/2005")});
    QCOMPARE(m_a->righe(QStringLiteral("Incassi")), 3);
    // In the order of insertion: the source kinds 4, 6 and 12 are stored as 1, 4 and 2. The kinds
    // 8 and 0 belong to the two rows left out.
    QCOMPARE(m_a->valore(QStringLiteral("SELECT GROUP_CONCAT(TipoIncasso, ',') FROM (SELECT TipoIncasso FROM "
                                        "Incassi ORDER BY ID)"))
                 .toString(),
             QStringLiteral("1,4,2"));
    QCOMPARE(m_a->valore(QStringLiteral("SELECT Note FROM Incassi WHERE TipoIncasso = 1")).toString(),
             QStringLiteral("Acconto"));
    QVERIFY(!m_a->valore(QStringLiteral("SELECT DataSistema FROM Incassi WHERE TipoIncasso = 1")).isNull());

    // Closed only when collected exactly.
    QCOMPARE(m_a->valore(QStringLiteral("SELECT GROUP_CONCAT(NumeroDocumento, ',') FROM FattureEmesse WHERE "
                                        "PartitaChiusa <> 0"))
                 .toString(),
             QStringLiteral("5"));

    // One charge row per invoice: the quarter from its month.
    QCOMPARE(m_a->righe(QStringLiteral("ImportiDaFatturare")), 4);
    // The field name is put into the text with arg, since SQL cannot bind a column name; the
    // invoice number is bound. For number 6 there are two rows, and the order by date puts that of
    // 10 November first.
    const auto addebito = [&](int numero, const char *campo) {
        return m_a->valore(QStringLiteral("SELECT i.%1 FROM ImportiDaFatturare i JOIN FattureEmesse f ON f.ID = "
                                          "i.IDFatturaEmessa WHERE f.NumeroDocumento = ? ORDER BY f.DataDocumento")
                               .arg(QLatin1String(campo)),
                           {numero});
    };
    // The period starts on the first day of the invoice's month and covers three whole months: an
    // invoice of 15 February gives 1 February to 30 April.
    QCOMPARE(addebito(5, "InizioPeriodo").toDate(), QDate(2005, 2, 1));
    QCOMPARE(addebito(5, "FinePeriodo").toDate(), QDate(2005, 4, 30));
    // For these invoices TipoServizio is the number of the starting month: 2 for February, 11 for
    // November.
    QCOMPARE(addebito(5, "TipoServizio").toInt(), 2);
    QCOMPARE(addebito(6, "InizioPeriodo").toDate(), QDate(2005, 11, 1));
    // A period may run into the next year: three months from November 2005 end on 31 January 2006.
    QCOMPARE(addebito(6, "FinePeriodo").toDate(), QDate(2006, 1, 31));
    QCOMPARE(addebito(6, "TipoServizio").toInt(), 11);
    QCOMPARE(addebito(6, "RigaInFattura").toString(), QStringLiteral("Dettaglio non disponibile"));
    // Amounts are stored in ten-thousandths: 50.005 rounded half away from zero to 50.01.
    QCOMPARE(addebito(6, "Importo").toLongLong(), 500100);
    // The invoice amount includes VAT, 50.01 + 10.00 = 60.01, whereas the charge row checked above
    // holds the net amount alone. The order by date picks the first of the two invoices 6.
    QCOMPARE(m_a->valore(QStringLiteral("SELECT Importo FROM FattureEmesse WHERE NumeroDocumento = 6 ORDER BY "
                                        "DataDocumento"))
                 .toLongLong(),
             600100);
}

// Each case spoils a single value and leaves the others valid, so the failure can come only from
// that value.
void TestImportazioneTirpel::erroreLasciaAziendaIntatta_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("invoice without a date") << "data";
    QTest::newRow("province longer than its field") << "provincia";
    QTest::newRow("collection kind not a number") << "tipo";
    // 300 is a valid number but does not fit in a byte, whose highest value is 255: the import
    // must refuse it and not store a truncated kind.
    QTest::newRow("collection kind beyond a byte") << "tipo300";
}

void TestImportazioneTirpel::erroreLasciaAziendaIntatta()
{
    QFETCH(QString, caso);
    DatiEsistenti();
    // The customer names before the run, to be compared with the same query afterwards.
    const QByteArray prima =
        m_a->valore(QStringLiteral("SELECT GROUP_CONCAT(RagioneSociale) FROM Rubrica")).toByteArray();
    // The province is not among the usual columns, so it is appended, and the row below gets an
    // eighth value in the same position.
    QStringList colonne = ColonneClienti;
    colonne << QStringLiteral("CLI_PRO");
    const TabellaDiProva clienti(colonne, {{"1", "Rossi", "", "Mario", "", "", "Via Roma 1",
                                            caso == QLatin1String("provincia") ? "ROMA" : "RM"}});
    // The kind is the fifth value, in the place of INC_TIN. The branches are wrapped in QVariant
    // because the conditional operator needs one common type; the other cases get the valid kind
    // 4.
    const TabellaDiProva incassi(ColonneIncassi, {{5, "05", QDate(2005, 3, 1), 100.0,
                                                   caso == QLatin1String("tipo")      ? QVariant("x")
                                                   : caso == QLatin1String("tipo300") ? QVariant(300)
                                                                                      : QVariant(4),
                                                   "", ""}});
    // Each failure comes after rows were written: none of them may stay.
    QVERIFY_THROWS_EXCEPTION(
        Errore, ImportazioneTirpel::ImportaArchivio(
                    *m_a->connessione(), clienti,
                    Fatture(caso == QLatin1String("data") ? QVariant() : QVariant(QDate(2005, 3, 1))), incassi));
    // Level 0 means that the exception left no transaction open on the connection. Without this
    // check the old rows could look right from inside a transaction still pending.
    QCOMPARE(m_a->connessione()->LivelloTransazione(), 0);
    QCOMPARE(m_a->valore(QStringLiteral("SELECT GROUP_CONCAT(RagioneSociale) FROM Rubrica")).toByteArray(), prima);
    // The counts are those of DatiEsistenti: the old rows, cleared at the start of the run, are
    // back and no new one was kept.
    QCOMPARE(m_a->righe(QStringLiteral("RubricaPersone")), 1);
    QCOMPARE(m_a->righe(QStringLiteral("FattureEmesse")), 1);
    QCOMPARE(m_a->righe(QStringLiteral("FattureEmesseDettaglioIva")), 1);
    QCOMPARE(m_a->righe(QStringLiteral("Incassi")), 1);
    // DatiEsistenti adds no charge rows, so here the expected count is 0.
    QCOMPARE(m_a->righe(QStringLiteral("ImportiDaFatturare")), 0);
}

// This import replaces the customers alone, so the invoice and the collection of DatiEsistenti
// must survive although their customer is gone.
void TestImportazioneTirpel::rubricaDos()
{
    DatiEsistenti();
    // The MS-DOS file keeps the firm in CLI_RAG and the surname in CLI_COG.
    const TabellaDiProva clienti(ColonneClienti, {{"7", "", "Verdi", "Luca", "", "", ""}});
    const ImportazioneTirpel::Esito e = ImportazioneTirpel::ImportaRubricaDos(*m_a->connessione(), clienti);
    QCOMPARE(e.clienti, 1);
    // With CLI_RAG empty the name is built from CLI_COG and CLI_NOM. A single name in the result
    // also shows that Vecchio was removed.
    QCOMPARE(m_a->valore(QStringLiteral("SELECT GROUP_CONCAT(RagioneSociale) FROM Rubrica")).toString(),
             QStringLiteral("Verdi Luca"));
    QCOMPARE(m_a->valore(QStringLiteral("SELECT PartitaIva FROM Rubrica")).toString(), QString());
    // A NULL read with toString would also pass the comparison above, as Qt holds null and empty
    // strings equal. This line tells them apart: the field must hold an empty string.
    QVERIFY(!m_a->valore(QStringLiteral("SELECT PartitaIva FROM Rubrica")).isNull());
    // Invoices, collections and charges untouched.
    QCOMPARE(m_a->righe(QStringLiteral("FattureEmesse")), 1);
    QCOMPARE(m_a->righe(QStringLiteral("FattureEmesseDettaglioIva")), 1);
    QCOMPARE(m_a->righe(QStringLiteral("Incassi")), 1);
}

// The cases for customer 12, whose name starts as "Vecchio". A row that expects this same name
// means that nobody is to be renamed.
void TestImportazioneTirpel::ragioniSociali_data()
{
    // Code and names are QVariant and not QString, so that a case can pass a missing value as well
    // as an empty one.
    QTest::addColumn<QVariant>("codice");
    QTest::addColumn<QVariant>("cognome");
    QTest::addColumn<QVariant>("nome");
    QTest::addColumn<QString>("ragioneSociale"); // of customer 12 after the run
    QTest::addColumn<QString>("chiave");
    QTest::newRow("surname and name") << QVariant("12") << QVariant("ROSSI") << QVariant("MARIO") << "ROSSI MARIO"
                                      << "ROSSIMARIO";
    // The separating blank is added even when the name is missing, which gives "ROSSI " with its
    // final blank. The search key has no blanks.
    QTest::newRow("surname alone keeps its blank") << QVariant("12") << QVariant("ROSSI") << QVariant() << "ROSSI "
                                                   << "ROSSI";
    // The code " 12" with a leading blank must still find customer 12. Two missing parts leave the
    // separator alone as the name, and an empty key.
    QTest::newRow("two empty parts: one blank") << QVariant(" 12") << QVariant() << QVariant() << " "
                                                << "";
    // 59 letters, a blank and MARIO make 65 characters; the cut at 60 leaves the letters and the
    // blank. The key has its own, shorter limit of 40.
    QTest::newRow("cut at 60") << QVariant("12") << QVariant(QString(59, QLatin1Char('A'))) << QVariant("MARIO")
                               << QString(59, QLatin1Char('A')) + " " << QString(40, QLatin1Char('A'));
    QTest::newRow("code 0 renames nobody") << QVariant("0") << QVariant("ROSSI") << QVariant("MARIO") << "Vecchio"
                                           << "VECCHIO";
    QTest::newRow("code x renames nobody") << QVariant("x") << QVariant("ROSSI") << QVariant("MARIO") << "Vecchio"
                                           << "VECCHIO";
    // A missing code must match no customer, just like 0 and a code that is not a number.
    QTest::newRow("empty code renames nobody") << QVariant() << QVariant("ROSSI") << QVariant("MARIO") << "Vecchio"
                                               << "VECCHIO";
}

void TestImportazioneTirpel::ragioniSociali()
{
    QFETCH(QVariant, codice);
    QFETCH(QVariant, cognome);
    QFETCH(QVariant, nome);
    QFETCH(QString, ragioneSociale);
    // Esportato starts as true, so that its reset by the renaming can be seen. PartitaIva is there
    // to show that other fields keep their values.
    m_a->InserisciRiga(QStringLiteral("Rubrica"), {{"Codice", 12},
                                                   {"RagioneSociale", "Vecchio"},
                                                   {"ChiaveRicerca", "VECCHIO"},
                                                   {"Esportato", true},
                                                   {"PartitaIva", "01234567890"}});
    // A customer that no source row mentions, to catch an update that reaches too far.
    m_a->InserisciRiga(QStringLiteral("Rubrica"), {{"Codice", 13}, {"RagioneSociale", "Altro"}, {"Esportato", true}});
    const TabellaDiProva clienti({"CLI_COD", "CLI_RAG", "CLI_NOM"}, {{codice, cognome, nome}});
    // Derived from the expected name, so the data rows need no column of their own for it.
    const bool rinomina = ragioneSociale != QLatin1String("Vecchio");
    // The function returns how many customers were renamed: here 1 or 0.
    QCOMPARE(ImportazioneTirpel::ImportaRagioniSociali(*m_a->connessione(), clienti), rinomina ? 1 : 0);
    QCOMPARE(m_a->valore(QStringLiteral("SELECT RagioneSociale FROM Rubrica WHERE Codice = 12")).toString(),
             ragioneSociale);
    // QTEST compares with the data column "chiave" directly, which is why that column is not
    // fetched above.
    QTEST(m_a->valore(QStringLiteral("SELECT ChiaveRicerca FROM Rubrica WHERE Codice = 12")).toString(), "chiave");
    // A renamed customer is marked as not exported; one that was not renamed keeps its mark.
    QCOMPARE(m_a->valore(QStringLiteral("SELECT Esportato FROM Rubrica WHERE Codice = 12")).toBool(), !rinomina);
    // Nothing else changes.
    QCOMPARE(m_a->valore(QStringLiteral("SELECT PartitaIva FROM Rubrica WHERE Codice = 12")).toString(),
             QStringLiteral("01234567890"));
    // Name and mark in one value: SQLite stores true as 1, so an untouched customer 13 reads
    // "Altro1".
    QCOMPARE(
        m_a->valore(QStringLiteral("SELECT RagioneSociale || Esportato FROM Rubrica WHERE Codice = 13")).toString(),
        QStringLiteral("Altro1"));
}

void TestImportazioneTirpel::ragioniSocialiErrore()
{
    m_a->InserisciRiga(QStringLiteral("Rubrica"), {{"Codice", 12}, {"RagioneSociale", "Primo"}});
    m_a->InserisciRiga(QStringLiteral("Rubrica"), {{"Codice", 13}, {"RagioneSociale", "Secondo"}});
    // The database refuses the second customer's new name, after the first was renamed.
    m_a->connessione()->Esegui(
        QStringLiteral("CREATE TEMP TRIGGER rifiuta BEFORE UPDATE ON Rubrica WHEN OLD.Codice = 13 "
                       "BEGIN SELECT RAISE(ABORT, 'rifiutato'); END"));
    // The order of the rows matters: customer 12 must be renamed before 13 is refused, or there
    // would be nothing to undo.
    const TabellaDiProva clienti({"CLI_COD", "CLI_RAG", "CLI_NOM"},
                                 {{"12", "ROSSI", "MARIO"}, {"13", "VERDI", "LUCA"}});
    // The trigger is temporary and exists only on the connection that created it, so the import
    // has to run on this same one.
    QVERIFY_THROWS_EXCEPTION(Errore, ImportazioneTirpel::ImportaRagioniSociali(*m_a->connessione(), clienti));
    QCOMPARE(m_a->connessione()->LivelloTransazione(), 0);
    // RAISE(ABORT) undoes just the refused statement. The first customer's new name goes away only
    // if the import rolls back its whole transaction, so finding "Primo" again proves the
    // rollback.
    QCOMPARE(m_a->valore(QStringLiteral("SELECT GROUP_CONCAT(RagioneSociale, ',') FROM (SELECT RagioneSociale FROM "
                                        "Rubrica ORDER BY Codice)"))
                 .toString(),
             QStringLiteral("Primo,Secondo"));
}

PROVA_MAIN(TestImportazioneTirpel)
} // namespace tst_importazionetirpel

#include "tst_importazionetirpel.moc"
