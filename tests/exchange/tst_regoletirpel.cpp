// The rules of the import from the earlier billing program, fed through the
// table interface in memory: customers of both editions, invoice amounts,
// kinds of collection, the charge period, closed invoices and the invoice a
// collection settles.
#include "common/Errore.h"
#include "exchange/RegoleTirpel.h"
#include "exchange/TabellaOrigine.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_regoletirpel {

namespace {

using namespace RegoleTirpel;

// One old customer row in memory; the columns are the ones the row names.
class RigaDiProva : public TabellaOrigine
{
public:
    // A QVariantMap is ordered by key, so the columns come out in alphabetical order and not as
    // written in the row. Names and values are appended together, so one index serves both lists.
    // Every column is declared as text, even when the value is a number, so the numeric rows
    // depend on the type held by the value itself.
    explicit RigaDiProva(const QVariantMap &valori)
    {
        for (auto i = valori.cbegin(); i != valori.cend(); ++i) {
            m_colonne << Colonna{i.key(), Tipo::Testo, 60, 0};
            m_valori << i.value();
        }
    }
    const QList<Colonna> &Colonne() const override { return m_colonne; }
    int NumeroRighe() const override { return 1; }
    using TabellaOrigine::Valore;
    // The using declaration above keeps the base class overloads of Valore visible, which this
    // override would otherwise hide. The row index is ignored, as there is one row. QList::value
    // returns an empty QVariant for an index outside the list.
    QVariant Valore(int, int colonna) const override { return m_valori.value(colonna); }

private:
    QList<Colonna> m_colonne;
    QVariantList m_valori;
};

// Turns the persons into "type|surname|name" so that a failed comparison prints them readably.
// Surname and name go through a single arg() call, so a percent sign in a surname is not taken for
// a placeholder.
QStringList Persone(const Cliente &c)
{
    QStringList p;
    for (const Persona &x : c.persone)
        p << QStringLiteral("%1|%2|%3").arg(x.tipo).arg(x.cognome, x.nome);
    return p;
}

// Joins the branch into one text, with |R at the end when it is marked as postal address. No
// branch gives an empty string, whereas a branch with empty fields still gives its five bars, so
// the two cases stay distinct.
QString SedeTesto(const Cliente &c)
{
    if (!c.sede)
        return QString();
    const Sede &s = *c.sede;
    return QStringList{s.indirizzo, s.cap, s.comune, s.provincia, s.telefono, s.fax}.join(QLatin1Char('|')) +
           (s.recapitoPostale ? QStringLiteral("|R") : QString());
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which then runs once per
// row. The rules are called directly, with rows, values and an index built in memory.
class TestRegoleTirpel : public QObject
{
    Q_OBJECT

private slots:
    void clienti_data();
    void clienti();
    void tipoIncasso_data();
    void tipoIncasso();
    void periodoAddebito_data();
    void periodoAddebito();
    void importi_data();
    void importi();
    void partitaChiusa_data();
    void partitaChiusa();
    void abbinamentoIncassi_data();
    void abbinamentoIncassi();
};

// A row gives the edition, the old fields by column name and the customer expected from them. When
// importato is false, the values after it merely fill the columns and are not compared. The VAT
// number is a QVariant because a missing one differs by edition: an empty variant for Windows, a
// variant holding an empty string for MS-DOS.
void TestRegoleTirpel::clienti_data()
{
    QTest::addColumn<bool>("dos");
    QTest::addColumn<QVariantMap>("riga");
    QTest::addColumn<bool>("importato");
    QTest::addColumn<qint64>("codice");
    QTest::addColumn<QString>("codiceFiscale");
    QTest::addColumn<QVariant>("partitaIva");
    QTest::addColumn<QString>("ragioneSociale");
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QStringList>("persone");
    QTest::addColumn<QString>("sede");

    // In the Windows edition CLI_COG holds the firm and CLI_RAG with CLI_NOM the person, who is
    // added with type 0. The search key is the name in capitals without blanks and punctuation:
    // "Studio Bianchi S.r.l." gives STUDIOBIANCHISRL.
    QTest::newRow("windows: firm in CLI_COG")
        << false
        << QVariantMap{{"CLI_COD", "12"},   {"CLI_COG", "Studio Bianchi S.r.l."}, {"CLI_RAG", "Bianchi"},
                       {"CLI_NOM", "Anna"}, {"CLI_PIV", "01234567890"},           {"CLI_FIS", "BNCNNA70A41F205X"}}
        << true << qint64(12) << "BNCNNA70A41F205X" << QVariant(QStringLiteral("01234567890"))
        << "Studio Bianchi S.r.l."
        << "STUDIOBIANCHISRL" << QStringList{"0|Bianchi|Anna"} << QString();
    // With no firm, the name of the customer is made of surname and name, trimmed and joined by
    // one blank. The person keeps the blanks of the old fields, so " Rossi " is expected unchanged
    // there.
    QTest::newRow("windows: person, surname in CLI_RAG")
        << false << QVariantMap{{"CLI_COD", "3"}, {"CLI_COG", ""}, {"CLI_RAG", " Rossi "}, {"CLI_NOM", "Mario "}}
        << true << qint64(3) << "" << QVariant() << "Rossi Mario"
        << "ROSSIMARIO" << QStringList{"0| Rossi |Mario "} << QString();
    // The MS-DOS edition swaps the two columns: the firm is in CLI_RAG and the surname in CLI_COG.
    // Reading a row with the wrong edition would exchange firm and person.
    QTest::newRow("ms-dos: firm in CLI_RAG")
        << true
        << QVariantMap{{"CLI_COD", "12"},
                       {"CLI_RAG", "Studio Bianchi S.r.l."},
                       {"CLI_COG", "Bianchi"},
                       {"CLI_NOM", "Anna"}}
        << true << qint64(12) << "" << QVariant(QString()) << "Studio Bianchi S.r.l."
        << "STUDIOBIANCHISRL" << QStringList{"0|Bianchi|Anna"} << QString();
    // CLI_RAG holds just blanks and counts as empty, so the customer is named after the person.
    QTest::newRow("ms-dos: person, surname in CLI_COG")
        << true << QVariantMap{{"CLI_COD", "4"}, {"CLI_RAG", "  "}, {"CLI_COG", "Verdi"}, {"CLI_NOM", "Luca"}} << true
        << qint64(4) << "" << QVariant(QString()) << "Verdi Luca"
        << "VERDILUCA" << QStringList{"0|Verdi|Luca"} << QString();
    // A CLI_PIV of 16 characters is taken as a tax code. It fills both fields and wins over
    // CLI_FIS, whose "altro" is dropped. Neither a surname nor a name is given, so no person is
    // expected.
    QTest::newRow("tax code of 16 in CLI_PIV goes to both fields")
        << false
        << QVariantMap{{"CLI_COD", "5"}, {"CLI_COG", "Neri"}, {"CLI_PIV", "NRELCU80A01H501U"}, {"CLI_FIS", "altro"}}
        << true << qint64(5) << "NRELCU80A01H501U" << QVariant(QStringLiteral("NRELCU80A01H501U")) << "Neri"
        << "NERI" << QStringList() << QString();
    // Code 0 means that the row is not a customer to import. The next two rows show that an empty
    // code and one without leading digits end the same way.
    QTest::newRow("code 0 skipped") << false << QVariantMap{{"CLI_COD", "0"}, {"CLI_COG", "X"}} << false << qint64(0)
                                    << "" << QVariant() << ""
                                    << "" << QStringList() << QString();
    QTest::newRow("empty code skipped") << true << QVariantMap{{"CLI_COD", QVariant()}, {"CLI_RAG", "X"}} << false
                                        << qint64(0) << "" << QVariant() << ""
                                        << "" << QStringList() << QString();
    QTest::newRow("non-numeric code skipped")
        << false << QVariantMap{{"CLI_COD", "abc"}, {"CLI_COG", "X"}} << false << qint64(0) << "" << QVariant() << ""
        << "" << QStringList() << QString();
    // Leading blanks and zeros are passed over and reading stops at the x, so " 0042x" gives 42.
    QTest::newRow("code read up to its first other character")
        << false << QVariantMap{{"CLI_COD", " 0042x"}, {"CLI_COG", "X"}} << true << qint64(42) << "" << QVariant()
        << "X"
        << "X" << QStringList() << QString();
    // The code may arrive as a number instead of text; the row after this one does the same with a
    // double.
    QTest::newRow("numeric code column") << false << QVariantMap{{"CLI_COD", QVariant(qint32(7))}, {"CLI_COG", "X"}}
                                         << true << qint64(7) << "" << QVariant() << "X"
                                         << "X" << QStringList() << QString();
    QTest::newRow("numeric code column, decimals")
        << false << QVariantMap{{"CLI_COD", QVariant(12.0)}, {"CLI_COG", "X"}} << true << qint64(12) << "" << QVariant()
        << "X"
        << "X" << QStringList() << QString();
    // 1e300 does not fit a 64-bit integer, and in C++ converting such a double has no defined
    // result. The range has to be checked before the conversion, and the row is then skipped.
    QTest::newRow("code too large for a number skipped")
        << false << QVariantMap{{"CLI_COD", QVariant(1e300)}, {"CLI_COG", "X"}} << false << qint64(0) << ""
        << QVariant() << ""
        << "" << QStringList() << QString();
    // CLI_ESA holds surname and name in one field. It adds a person of type 1, divided at the
    // blank.
    QTest::newRow("representative ROSSI MARIO")
        << false << QVariantMap{{"CLI_COD", "6"}, {"CLI_COG", "Ditta"}, {"CLI_ESA", "ROSSI MARIO"}} << true << qint64(6)
        << "" << QVariant() << "Ditta"
        << "DITTA" << QStringList{"1|ROSSI|MARIO"} << QString();
    // 30 characters, last blank among the first 24 at position 20.
    QTest::newRow("representative split at the last blank in 24")
        << false << QVariantMap{{"CLI_COD", "7"}, {"CLI_COG", "Ditta"}, {"CLI_ESA", "ABCDEFGHIJ ABCDEFGH KLMNOPQRST"}}
        << true << qint64(7) << "" << QVariant() << "Ditta"
        << "DITTA" << QStringList{"1|ABCDEFGHIJ ABCDEFGH|KLMNOPQRST"} << QString();
    // Without a blank the split falls on position 24, and the character there is left out as a
    // blank would be: A to W make the surname, X is lost and YZ1234 is the name.
    QTest::newRow("representative without blank: 24th character dropped")
        << false << QVariantMap{{"CLI_COD", "8"}, {"CLI_COG", "Ditta"}, {"CLI_ESA", "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"}}
        << true << qint64(8) << "" << QVariant() << "Ditta"
        << "DITTA" << QStringList{"1|ABCDEFGHIJKLMNOPQRSTUVW|YZ1234"} << QString();
    // The first 12 characters of the telephone are "06 12345678 " with a blank at the end, which
    // is not kept. The extension is lost in the cut.
    QTest::newRow("windows: branch with phone and fax cut to 12")
        << false << QVariantMap{{"CLI_COD", "9"},
                                {"CLI_COG", "Ditta"},
                                {"CLI_DOM", "Via Roma 1"},
                                {"CLI_CAP", "00100"},
                                {"CLI_COM", "Roma"},
                                {"CLI_PRO", "RM"},
                                {"CLI_TEL", "06 12345678 int. 3"},
                                {"CLI_FAX", "0687654321"}}
        << true << qint64(9) << "" << QVariant() << "Ditta"
        << "DITTA" << QStringList() << "Via Roma 1|00100|Roma|RM|06 12345678|0687654321|R";
    // The fax is given in the row but must not appear, because it is not taken over for this
    // edition. The address is cut from 40 to 35 characters. Five bars separate the six fields and
    // one more comes before the R.
    QTest::newRow("ms-dos: branch without fax, missing values empty")
        << true
        << QVariantMap{{"CLI_COD", "9"},
                       {"CLI_RAG", "Ditta"},
                       {"CLI_DOM", QString(40, QLatin1Char('A'))},
                       {"CLI_FAX", "0687654321"}}
        << true << qint64(9) << "" << QVariant(QString()) << "Ditta"
        << "DITTA" << QStringList() << QString(35, QLatin1Char('A')) + "||||||R";
}

void TestRegoleTirpel::clienti()
{
    QFETCH(bool, dos);
    QFETCH(QVariantMap, riga);
    QFETCH(bool, importato);
    const RigaDiProva tabella(riga);
    const std::optional<Cliente> c = ClienteDaRiga(tabella, 0, dos ? Edizione::Dos : Edizione::Windows);
    QCOMPARE(c.has_value(), importato);
    // Reached without a customer only when none was expected, since QCOMPARE has already ended the
    // test on a mismatch. The lines below can therefore dereference c.
    if (!c)
        return;
    QTEST(c->codice, "codice");
    QTEST(c->codiceFiscale, "codiceFiscale");
    QFETCH(QVariant, partitaIva);
    // toString() gives an empty text for an empty variant and for an empty string alike, so the
    // null state is compared on its own to keep the editions apart.
    QCOMPARE(c->partitaIva.isNull(), partitaIva.isNull());
    QCOMPARE(c->partitaIva.toString(), partitaIva.toString());
    QTEST(c->ragioneSociale, "ragioneSociale");
    QTEST(c->chiaveRicerca, "chiave");
    QTEST(Persone(*c), "persone");
    QTEST(SedeTesto(*c), "sede");
}

// In the column nuovo, -1 stands for an expected exception. It is not a code that TipoIncasso
// returns.
void TestRegoleTirpel::tipoIncasso_data()
{
    QTest::addColumn<QVariant>("vecchio");
    QTest::addColumn<int>("nuovo"); // -1: refused
    // Codes 4 to 7 repeat the results of 0 to 3: 1, 2, 4 and 3, so old 2 and 3 are not in order.
    // Past 7 there is no single rule: 8, 9 and 10 give 0, but 12 gives 2. The old code -1 gives 0
    // and is not the refusal mark of the other column.
    const QList<std::pair<int, int>> codici = {{0, 1}, {4, 1}, {1, 2}, {5, 2},  {2, 4},  {6, 4}, {3, 3},
                                               {7, 3}, {8, 0}, {9, 0}, {10, 0}, {12, 2}, {-1, 0}};
    for (const auto &[vecchio, nuovo] : codici)
        QTest::addRow("%d", vecchio) << QVariant(vecchio) << nuovo;
    // An empty value and blank text mean no kind and give 0. Values that are present but are not
    // whole numbers within range, as in the last three rows, are refused instead of being turned
    // into 0.
    QTest::newRow("empty") << QVariant() << 0;
    QTest::newRow("blank text") << QVariant(QStringLiteral(" ")) << 0;
    QTest::newRow("text 6") << QVariant(QStringLiteral("6")) << 4;
    QTest::newRow("not a number") << QVariant(QStringLiteral("x")) << -1;
    QTest::newRow("not whole") << QVariant(2.5) << -1;
    QTest::newRow("beyond any code") << QVariant(1e300) << -1;
}

void TestRegoleTirpel::tipoIncasso()
{
    QFETCH(QVariant, vecchio);
    QFETCH(int, nuovo);
    // The refusal has to be an Errore; an exception of another type fails the test.
    if (nuovo < 0) {
        QVERIFY_THROWS_EXCEPTION(Errore, TipoIncasso(vecchio));
        return;
    }
    QCOMPARE(TipoIncasso(vecchio), nuovo);
}

// The period runs from the first day of the month of the date to the last day of the second month
// after it, and the type of service is the number of the starting month. For 15 February 2005 that
// is 1 February to 30 April and type 2.
void TestRegoleTirpel::periodoAddebito_data()
{
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QDate>("inizio");
    QTest::addColumn<QDate>("fine");
    QTest::addColumn<int>("tipo");
    QTest::newRow("february") << QDate(2005, 2, 15) << QDate(2005, 2, 1) << QDate(2005, 4, 30) << 2;
    QTest::newRow("november, across the year") << QDate(2005, 11, 10) << QDate(2005, 11, 1) << QDate(2006, 1, 31) << 11;
    // The end must be the last day of its own month: adding two months to 31 December has to
    // arrive at 28 February, or at the 29th in a leap year as in the next row.
    QTest::newRow("december, into february") << QDate(2005, 12, 31) << QDate(2005, 12, 1) << QDate(2006, 2, 28) << 12;
    QTest::newRow("december, leap february") << QDate(2023, 12, 1) << QDate(2023, 12, 1) << QDate(2024, 2, 29) << 12;
    QTest::newRow("no date") << QDate() << QDate() << QDate() << 0;
}

void TestRegoleTirpel::periodoAddebito()
{
    QFETCH(QDate, data);
    // A missing date has no period, so an exception is expected and the other columns of that row
    // are not read.
    if (!data.isValid()) {
        QVERIFY_THROWS_EXCEPTION(Errore, PeriodoAddebito(data));
        return;
    }
    const Periodo p = PeriodoAddebito(data);
    QTEST(p.inizio, "inizio");
    QTEST(p.fine, "fine");
    QTEST(p.tipoServizio, "tipo");
}

void TestRegoleTirpel::importi_data()
{
    QTest::addColumn<QVariant>("imponibile");
    QTest::addColumn<QVariant>("iva");
    QTest::addColumn<QString>("importo");
    QTest::addColumn<QString>("imponibileArrotondato");
    QTest::addColumn<QString>("ivaArrotondata");
    QTest::newRow("whole") << QVariant(100.0) << QVariant(20.0) << "120.00"
                           << "100.00"
                           << "20.00";
    // The total is rounded from the exact sum, not added up from rounded parts: 10.004 + 2.004 =
    // 12.008 gives 12.01, although the parts show 10.00 and 2.00. Total and parts may thus differ
    // by a cent.
    QTest::newRow("sum rounded once") << QVariant(10.004) << QVariant(2.004) << "12.01"
                                      << "10.00"
                                      << "2.00";
    // Halves go away from zero on both sides: 10.005 gives 10.01 and -0.005 gives -0.01, while
    // their exact sum is 10.00.
    QTest::newRow("half away from zero") << QVariant(10.005) << QVariant(-0.005) << "10.00"
                                         << "10.01"
                                         << "-0.01";
    // As doubles, 0.1 and 0.2 add up to slightly more than 0.3; the extra must vanish in the
    // rounding.
    QTest::newRow("binary fractions") << QVariant(0.1) << QVariant(0.2) << "0.30"
                                      << "0.10"
                                      << "0.20";
    // Text is read with a decimal comma, and an empty VAT value counts as zero.
    QTest::newRow("text, no VAT") << QVariant(QStringLiteral("1234,565")) << QVariant() << "1234.57"
                                  << "1234.57"
                                  << "0.00";
}

void TestRegoleTirpel::importi()
{
    QFETCH(QVariant, imponibile);
    QFETCH(QVariant, iva);
    const ImportiFattura i = Importi(imponibile, iva);
    // grezzo() counts ten-thousandths. The integer division by 100 gives cents and the second one
    // gives units: 120100 becomes 1201 and then 12.01.
    const auto testo = [](Currency c) { return QString::number(c.grezzo() / 100 / 100.0, 'f', 2); };
    QTEST(testo(i.importo), "importo");
    QTEST(testo(i.imponibile), "imponibileArrotondato");
    QTEST(testo(i.iva), "ivaArrotondata");
    // The division in testo drops whatever is below a cent, so the texts alone could hide a total
    // that was not rounded. This line checks that the total holds whole cents.
    QCOMPARE(i.importo.grezzo() % 100, 0);
}

// An invoice is closed when there is at least one collection and their sum equals the amount to
// the cent. 10000 + 2200 closes 12200, while one cent more leaves it open. An invoice of zero
// stays open until a collection exists, even one of zero.
void TestRegoleTirpel::partitaChiusa_data()
{
    QTest::addColumn<qint64>("importo"); // cents
    QTest::addColumn<QList<qint64>>("incassi");
    QTest::addColumn<bool>("chiusa");
    QTest::newRow("paid in full, two collections") << qint64(12200) << QList<qint64>{10000, 2200} << true;
    QTest::newRow("paid in part") << qint64(12200) << QList<qint64>{10000} << false;
    QTest::newRow("paid beyond") << qint64(12200) << QList<qint64>{10000, 2201} << false;
    QTest::newRow("not collected") << qint64(12200) << QList<qint64>{} << false;
    QTest::newRow("zero invoice, no collection") << qint64(0) << QList<qint64>{} << false;
    QTest::newRow("zero invoice, zero collection") << qint64(0) << QList<qint64>{0} << true;
}

void TestRegoleTirpel::partitaChiusa()
{
    QFETCH(qint64, importo);
    QFETCH(QList<qint64>, incassi);
    QList<Currency> c;
    // The table is in cents and daGrezzo takes ten-thousandths, hence the factor 100.
    for (qint64 i : incassi)
        c << Currency::daGrezzo(i * 100);
    QTEST(PartitaChiusa(Currency::daGrezzo(importo * 100), c), "chiusa");
}

// The rows are looked up in the index that abbinamentoIncassi builds, so the ids expected here are
// the ones given there. The outcome is stored as int, which QTEST can compare and print without a
// declared metatype.
void TestRegoleTirpel::abbinamentoIncassi_data()
{
    QTest::addColumn<QVariant>("numero");
    QTest::addColumn<QVariant>("anno");
    QTest::addColumn<int>("esito");
    QTest::addColumn<qint64>("id");
    const auto trovata = int(IndiceFatture::Esito::Trovata);
    const auto nessuna = int(IndiceFatture::Esito::Nessuna);
    const auto ambigua = int(IndiceFatture::Esito::Ambigua);
    QTest::newRow("number and year") << QVariant(5) << QVariant(QStringLiteral("05")) << trovata << qint64(1);
    QTest::newRow("same number, other year") << QVariant(5) << QVariant(QStringLiteral("06")) << trovata << qint64(2);
    // Number and year may come as text or as numbers: " 5" finds number 5, and a year of 5 means
    // the same as "05".
    QTest::newRow("numeric year, text number") << QVariant(QStringLiteral(" 5")) << QVariant(5) << trovata << qint64(1);
    QTest::newRow("no invoice that year") << QVariant(5) << QVariant(QStringLiteral("07")) << nessuna << qint64(0);
    QTest::newRow("no invoice of that number") << QVariant(9) << QVariant(QStringLiteral("05")) << nessuna << qint64(0);
    // Two invoices of 2005 have the number 7. Choosing one could settle the wrong invoice, so the
    // outcome is Ambigua and the id stays 0.
    QTest::newRow("two invoices: given to neither")
        << QVariant(7) << QVariant(QStringLiteral("05")) << ambigua << qint64(0);
    // Number 5 exists in two years, but an empty year matches neither and is not taken as a
    // wildcard.
    QTest::newRow("empty year") << QVariant(5) << QVariant() << nessuna << qint64(0);
    // The old data give the year as two digits, so the invoice of 1999 is found with "99", as
    // those of 2005 are with "05".
    QTest::newRow("century apart: same two digits")
        << QVariant(8) << QVariant(QStringLiteral("99")) << trovata << qint64(5);
}

void TestRegoleTirpel::abbinamentoIncassi()
{
    // The index is filled anew for each row, before the search. Invoices 1 and 2 share a number in
    // different years, 3 and 4 share number and year with different dates, and 5 belongs to the
    // previous century.
    IndiceFatture indice;
    indice.Aggiungi(1, 5, QDate(2005, 2, 15));
    indice.Aggiungi(2, 5, QDate(2006, 3, 10));
    indice.Aggiungi(3, 7, QDate(2005, 1, 1));
    indice.Aggiungi(4, 7, QDate(2005, 5, 5));
    indice.Aggiungi(5, 8, QDate(1999, 5, 5));
    QFETCH(QVariant, numero);
    QFETCH(QVariant, anno);
    const IndiceFatture::Abbinamento a = indice.Cerca(numero, anno);
    QTEST(int(a.esito), "esito");
    QTEST(a.idFattura, "id");
}

PROVA_GUILESS_MAIN(TestRegoleTirpel)
} // namespace tst_regoletirpel

#include "tst_regoletirpel.moc"
