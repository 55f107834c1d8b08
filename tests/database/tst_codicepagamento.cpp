// The payment code of issued invoices and the suffixes of document numbers,
// read from named recordsets on a small company database.
#include "common/Connessione.h"
#include "common/Currency.h"
#include "common/Errore.h"
#include "common/tqGestioneTabelle.h"
#include "database/CodicePagamento.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_codicepagamento {

namespace tg = tqGestioneTabelle;
namespace md = mDittaInLinea;

// Checks the payment code made from a date, a document number and a customer number, and the
// suffix given to a document number by its series and sign. initTestCase writes a small database
// on a connection of its own, closes it and opens it again as dbProva. For each data row
// codaNumero opens one document and one DatiStudio row as named recordsets, which the functions
// under test find by name. The payment code tests need only their arguments. cleanupTestCase
// closes recordsets and database before m_dir removes the folder.
class TestCodicePagamento : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void calcolaCodiceIncasso_data();
    void calcolaCodiceIncasso();
    void codiceIncassoSenzaCodice_data();
    void codiceIncassoSenzaCodice();
    void codaNumero_data();
    void codaNumero();
    void codaNumeroRecordsetChiuso();

private:
    QTemporaryDir m_dir;
};

void TestCodicePagamento::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // DatiStudio with its suffixes, and documents of every series (one with
    // an empty Sezionale).
    auto c = tg::Connessione::Apri(m_dir.path() + QStringLiteral("/Ditta.db"), true);
    c->Esegui(
        QStringLiteral("CREATE TABLE DatiStudio (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "Coda TEXT(10) COLLATE NOCASE, Coda2 TEXT(10) COLLATE NOCASE, Coda3 TEXT(10) COLLATE NOCASE)"));
    c->Esegui(QStringLiteral("CREATE TABLE FattureEmesse (ID INTEGER PRIMARY KEY AUTOINCREMENT, Sezionale BYTE)"));
    // Row 1 has three different suffixes, so a result shows which field it came from. Row 2 has
    // empty and null ones, row 3 blanks around the text, row 4 blanks alone and a null.
    c->Esegui(QStringLiteral("INSERT INTO DatiStudio (ID, Coda, Coda2, Coda3) VALUES "
                             "(1, 'A', '/E', 'NC'), (2, '', NULL, ''), (3, ' B ', ' C', 'D '), (4, '  ', ' ', NULL)"));
    c->Esegui(QStringLiteral("INSERT INTO FattureEmesse (ID, Sezionale) VALUES (100, NULL)"));
    // Series s is stored under ID s + 1, so series 20 has ID 21, clear of the 100 used for the
    // null series. codaNumero repeats this sum to find the row: change both together.
    for (int s = 0; s <= 20; ++s)
        c->Esegui(QStringLiteral("INSERT INTO FattureEmesse (ID, Sezionale) VALUES (?, ?)"), {s + 1, s});
    c->Chiudi();
    QVERIFY(tg::ApriDatabase(0, QStringLiteral("Ditta"), QStringLiteral("dbProva"), m_dir.path() + QLatin1Char('/')));
}

void TestCodicePagamento::cleanupTestCase()
{
    // A failed check returns from codaNumero before its closing lines, so recordsets can still be
    // open here.
    for (const QString &n : tg::NomiTabelleAperte())
        tg::ChiudiTabella(n);
    tg::ChiudiDatabase(QStringLiteral("dbProva"));
}

void TestCodicePagamento::calcolaCodiceIncasso_data()
{
    QTest::addColumn<QDate>("data");
    QTest::addColumn<int>("numero");
    QTest::addColumn<int>("cliente");
    QTest::addColumn<QString>("codice");
    // The parts are the date 20240305, the number 0017, the customer 0123 and the check digits:
    // 2024030500170123 modulo 93 is 54.
    QTest::newRow("5 marzo 2024") << QDate(2024, 3, 5) << 17 << 123 << "202403050017012354";
    QTest::newRow("cinque cifre tengono le ultime quattro")
        << QDate(2023, 12, 31) << 12345 << 98765 << "202312312345876572";
    QTest::newRow("numero e cliente zero") << QDate(2025, 1, 1) << 0 << 0 << "202501010000000059";
    // The check digits are padded to two places: customer 87 leaves remainder 5, written 05;
    // customer 82 in the next row, five less, leaves 0, written 00.
    QTest::newRow("controllo sotto 10") << QDate(2024, 1, 1) << 1 << 87 << "202401010001008705";
    QTest::newRow("controllo zero") << QDate(2024, 1, 1) << 1 << 82 << "202401010001008200";
    QTest::newRow("numeri massimi, ultimo anno")
        << QDate(9006, 12, 31) << 2147483647 << 2147483647 << "900612313647364708";
}

void TestCodicePagamento::calcolaCodiceIncasso()
{
    QFETCH(QDate, data);
    QFETCH(int, numero);
    QFETCH(int, cliente);
    QFETCH(QString, codice);
    const QString risultato = md::CalcolaCodiceIncasso(data, numero, cliente);
    // The literal pins the layout; the check after it recomputes the remainder from the result
    // itself, with toLongLong because sixteen digits overflow an int.
    QCOMPARE(risultato, codice);
    // The check digits are the first sixteen digits modulo 93.
    QCOMPARE(risultato.right(2).toInt(), int(risultato.left(16).toLongLong() % 93));
}

void TestCodicePagamento::codiceIncassoSenzaCodice_data()
{
    QTest::addColumn<QDate>("data");
    QTest::addColumn<int>("numero");
    QTest::addColumn<int>("cliente");
    QTest::newRow("data vuota") << QDate() << 1 << 1;
    QTest::newRow("anno 999") << QDate(999, 1, 1) << 1 << 1;
    // Negative values are refused although zero is accepted, as calcolaCodiceIncasso_data shows
    // with number and customer both 0.
    QTest::newRow("numero negativo") << QDate(2024, 1, 1) << -1 << 1;
    QTest::newRow("cliente negativo") << QDate(2024, 1, 1) << 1 << -5;
}

void TestCodicePagamento::codiceIncassoSenzaCodice()
{
    QFETCH(QDate, data);
    QFETCH(int, numero);
    QFETCH(int, cliente);
    try {
        md::CalcolaCodiceIncasso(data, numero, cliente);
        QFAIL("a code was made");
    } catch (const Errore &e) {
        // Every Errore lands here, so the number is compared too: an error raised for another
        // reason must not pass.
        QCOMPARE(e.Numero(), CodiciErrore::ArgomentoNonValido);
    }
}

void TestCodicePagamento::codaNumero_data()
{
    QTest::addColumn<int>("azienda");        // DatiStudio.ID
    QTest::addColumn<QVariant>("sezionale"); // null: the field is empty
    QTest::addColumn<int>("segno");
    QTest::addColumn<QString>("coda"); // CodaNumeroDocumento
    // The suffix without blanks in front: where coda is " A", this is "A".
    QTest::addColumn<QString>("codaSezionale");

    struct Caso
    {
        int sezionale;
        const char *coda;
    };
    // Series 6 to 10 and 16 start with Coda, 11 to 15 and 17 with Coda2, and the /TD part follows
    // with no blank: from row 1, series 6 gives A/TD16 and series 11 gives /E/TD16.
    const Caso integrazione[] = {{6, "A/TD16"},   {7, "A/TD17"},   {8, "A/TD18"},   {9, "A/TD19"},
                                 {10, "A/TD20"},  {11, "/E/TD16"}, {12, "/E/TD17"}, {13, "/E/TD18"},
                                 {14, "/E/TD19"}, {15, "/E/TD20"}, {16, "A/TD28"},  {17, "/E/TD28"}};
    for (const Caso &c : integrazione)
        QTest::addRow("fattura sezionale %d", c.sezionale)
            << 1 << QVariant(c.sezionale) << 1 << QString::fromUtf8(c.coda) << QString::fromUtf8(c.coda);
    QTest::newRow("prima numerazione") << 1 << QVariant(0) << 1 << " A"
                                       << "A";
    QTest::newRow("seconda numerazione") << 1 << QVariant(1) << 1 << " /E"
                                         << "/E";
    // These values lie on both sides of the range 6 to 17 and fall back to Coda, as series 0 does.
    for (int s : {2, 5, 18, 20})
        QTest::addRow("sezionale %d come la prima", s) << 1 << QVariant(s) << 1 << " A"
                                                       << "A";
    QTest::newRow("sezionale vuoto") << 1 << QVariant() << 1 << " A"
                                     << "A";
    QTest::newRow("nota di credito") << 1 << QVariant(0) << -1 << " NC"
                                     << "NC";
    QTest::newRow("nota di credito della seconda") << 1 << QVariant(1) << -1 << " NC"
                                                   << "NC";
    // The sign decides before the series: with sign 1 series 6 gives A/TD16, with -1 it gives
    // Coda3 and no /TD part.
    QTest::newRow("nota di credito di integrazione") << 1 << QVariant(6) << -1 << " NC"
                                                     << "NC";
    // Of the signs tried, just 1 leads to Coda or Coda2. Both 0 and 2 give Coda3, so a test for a
    // negative sign would not do.
    QTest::newRow("segno 0 come nota di credito") << 1 << QVariant(0) << 0 << " NC"
                                                  << "NC";
    QTest::newRow("segno 2 come nota di credito") << 1 << QVariant(0) << 2 << " NC"
                                                  << "NC";
    // No suffix, no blank: the number reads "23", not "23 ".
    QTest::newRow("code vuote") << 2 << QVariant(0) << 1 << ""
                                << "";
    QTest::newRow("coda2 nulla") << 2 << QVariant(1) << 1 << ""
                                 << "";
    QTest::newRow("coda3 vuota") << 2 << QVariant(0) << -1 << ""
                                 << "";
    QTest::newRow("code di soli spazi") << 4 << QVariant(0) << 1 << ""
                                        << "";
    QTest::newRow("coda2 di soli spazi") << 4 << QVariant(1) << 1 << ""
                                         << "";
    QTest::newRow("coda3 nulla") << 4 << QVariant(0) << -1 << ""
                                 << "";
    QTest::newRow("coda vuota integrazione") << 2 << QVariant(6) << 1 << "/TD16"
                                             << "/TD16";
    QTest::newRow("coda2 vuota") << 2 << QVariant(11) << 1 << "/TD16"
                                 << "/TD16";
    // The blanks typed before a suffix stay; none is left at its end.
    QTest::newRow("spazi della coda") << 3 << QVariant(0) << 1 << "  B"
                                      << "B";
    // The blank in front is the one typed in Coda2, since this series adds none. In the row
    // before, series 0 adds its own to the typed one, hence two blanks before B.
    QTest::newRow("spazi della coda2") << 3 << QVariant(12) << 1 << " C/TD17"
                                       << "C/TD17";
    QTest::newRow("spazi della coda3") << 3 << QVariant(1) << -1 << " D"
                                       << "D";
}

void TestCodicePagamento::codaNumero()
{
    QFETCH(int, azienda);
    QFETCH(QVariant, sezionale);
    QFETCH(int, segno);
    QFETCH(QString, coda);
    QFETCH(QString, codaSezionale);

    const int id = sezionale.isNull() ? 100 : sezionale.toInt() + 1;
    QVERIFY(tg::ApriTabella(QStringLiteral("dbProva"), QStringLiteral("SELECT * FROM FattureEmesse WHERE ID = ?"), {id},
                            tg::adOpenStatic, tg::adLockReadOnly, QStringLiteral("rsDocumento")));
    QVERIFY(tg::ApriTabella(QStringLiteral("dbProva"), QStringLiteral("SELECT * FROM DatiStudio WHERE ID = ?"),
                            {azienda}, tg::adOpenStatic, tg::adLockReadOnly, QStringLiteral("rsAzienda")));

    QCOMPARE(md::CodaNumeroDocumento(QStringLiteral("rsDocumento"), QStringLiteral("rsAzienda"), qint16(segno)), coda);
    // A null QVariant converts to 0, so the null row calls this with series 0, while
    // CodaNumeroDocumento meets the null field itself.
    QCOMPARE(md::CodaNumeroSezionale(quint8(sezionale.toInt()), QStringLiteral("rsAzienda"), qint16(segno)),
             codaSezionale);

    tg::ChiudiTabella(QStringLiteral("rsDocumento"));
    tg::ChiudiTabella(QStringLiteral("rsAzienda"));
}

void TestCodicePagamento::codaNumeroRecordsetChiuso()
{
    QVERIFY_THROWS_EXCEPTION(Errore, md::CodaNumeroSezionale(0, QStringLiteral("rsNonAperto"), 1));
    // No row has ID 99, yet the opening must succeed: the exception expected next has to come from
    // the suffix call.
    QVERIFY(tg::ApriTabella(QStringLiteral("dbProva"), QStringLiteral("SELECT * FROM DatiStudio WHERE ID = 99"), {},
                            tg::adOpenStatic, tg::adLockReadOnly, QStringLiteral("rsVuoto")));
    // A recordset without a current row.
    QVERIFY_THROWS_EXCEPTION(Errore, md::CodaNumeroSezionale(0, QStringLiteral("rsVuoto"), 1));
    tg::ChiudiTabella(QStringLiteral("rsVuoto"));
}

PROVA_MAIN(TestCodicePagamento)
} // namespace tst_codicepagamento

#include "tst_codicepagamento.moc"
