/*
 * Checks a fixed-point amount that holds an integer count of ten-thousandths: reading it from
 * Italian text, rounding, formatting and arithmetic. The reading and formatting tables work
 * against raw integers, so they stand on their own. The rounding and arithmetic tests build many
 * of their expected values with daTesto, so a fault in reading can make them fail as well; look at
 * lettura first when several fail together.
 */
#include "common/Currency.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_currency {

class TestCurrency : public QObject
{
    Q_OBJECT

private slots:
    void arrotondamento_data();
    void arrotondamento();
    void lettura_data();
    void lettura();
    void formato_data();
    void formato();
    void sommeEsatte();
    void prodotti();
};

// Halves move away from zero, so 0,125 gives 0,13 and -0,125 gives -0,13. Rounding halves to the
// even neighbour would give 0,12 in the first row and 2 instead of 3 for "2,5".
void TestCurrency::arrotondamento_data()
{
    QTest::addColumn<QString>("valore");
    QTest::addColumn<int>("decimali");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("mezzo positivo") << "0,125" << 2 << "0,13";
    QTest::newRow("mezzo negativo") << "-0,125" << 2 << "-0,13";
    QTest::newRow("2,345") << "2,345" << 2 << "2,35";
    QTest::newRow("-2,345") << "-2,345" << 2 << "-2,35";
    QTest::newRow("sotto il mezzo") << "2,3449" << 2 << "2,34";
    QTest::newRow("zero decimali") << "2,5" << 0 << "3";
    // Four decimals is the full stored precision, so nothing is left to round.
    QTest::newRow("quattro decimali invariato") << "1,2345" << 4 << "1,2345";
}

void TestCurrency::arrotondamento()
{
    QFETCH(QString, valore);
    QFETCH(int, decimali);
    QFETCH(QString, atteso);
    const auto c = Currency::daTesto(valore);
    // QVERIFY leaves the function when the text was not read, which keeps the next line from
    // dereferencing an empty optional.
    QVERIFY(c.has_value());
    QCOMPARE(c->arrotondato(decimali), *Currency::daTesto(atteso));
}

void TestCurrency::lettura_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<qint64>("grezzo");
    // 1234,50 times 10000 is 12345000; the thousands separator may be left out, as the next row
    // shows.
    QTest::newRow("migliaia e decimali") << "1.234,50" << true << qint64(12345000);
    QTest::newRow("senza migliaia") << "1234,5" << true << qint64(12345000);
    QTest::newRow("negativo") << "-12,5" << true << qint64(-125000);
    QTest::newRow("blank attorno") << "  7 " << true << qint64(70000);
    // Five hundred-thousandths is half of the smallest raw unit and rounds up to 1.
    QTest::newRow("quinto decimale arrotonda") << "0,00005" << true << qint64(1);
    QTest::newRow("solo decimali") << ",5" << true << qint64(5000);
    QTest::newRow("lettere") << "12a" << false << qint64(0);
    QTest::newRow("vuoto") << "" << false << qint64(0);
    // A group after a point needs three digits, so this is refused rather than read as 123,4.
    QTest::newRow("migliaia sbagliate") << "1.23,4" << false << qint64(0);
}

void TestCurrency::lettura()
{
    QFETCH(QString, testo);
    QFETCH(bool, valido);
    QFETCH(qint64, grezzo);
    const auto c = Currency::daTesto(testo);
    QCOMPARE(c.has_value(), valido);
    // In refused rows the raw column is only a filler, and there is no amount to compare.
    if (valido)
        QCOMPARE(c->grezzo(), grezzo);
}

// Patterns use the comma for thousands and the point for decimals, while the output is Italian and
// swaps them. A 0 in the pattern is a digit that is always written, a # one that appears only when
// needed.
void TestCurrency::formato_data()
{
    QTest::addColumn<qint64>("grezzo");
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("importo") << qint64(12345000) << "#,##0.00"
                             << "1.234,50";
    QTest::newRow("milioni") << qint64(-12345678900) << "#,##0.00"
                             << "-1.234.567,89";
    QTest::newRow("zero") << qint64(0) << "#,##0.00"
                          << "0,00";
    QTest::newRow("facoltativi pieni") << qint64(12345) << "#,##0.00##"
                                       << "1,2345";
    // Raw 12000 is 1,2000: the two optional zeros disappear, the two required decimals stay.
    QTest::newRow("facoltativi vuoti") << qint64(12000) << "#,##0.00##"
                                       << "1,20";
    // The percent sign multiplies by 100: raw 2200 is 0,22 and prints as 22,00 %.
    QTest::newRow("quota per cento") << qint64(2200) << "##0.00 %"
                                     << "22,00 %";
    QTest::newRow("quota intera") << qint64(10000) << "##0.00 %"
                                  << "100,00 %";
    // Raw 1235 is 0,1235. Rounding must follow the multiplication, since rounding to two decimals
    // first would print 12,00 %.
    QTest::newRow("quota arrotondata") << qint64(1235) << "##0.00 %"
                                       << "12,35 %";
    // Raw -5 is -0,05 %. The whole part is zero, so the sign cannot be taken from it.
    QTest::newRow("quota negativa") << qint64(-5) << "##0.00 %"
                                    << "-0,05 %";
    QTest::newRow("arrotonda al formato") << qint64(1250) << "#,##0.00"
                                          << "0,13";
    QTest::newRow("senza decimali") << qint64(12345678) << "#,##0"
                                    << "1.235";
    QTest::newRow("mille esatti") << qint64(10000000) << "#,##0.00"
                                  << "1.000,00";
    // Raw 9999999950 is 999999,995. Rounding carries into a seventh digit, so the thousands must
    // be grouped after rounding.
    QTest::newRow("riporto sulle migliaia") << qint64(9999999950) << "#,##0.00"
                                            << "1.000.000,00";
    QTest::newRow("senza separatore") << qint64(12345678) << "0.00"
                                      << "1234,57";
    QTest::newRow("facoltativi a metà") << qint64(12300) << "#,##0.00##"
                                        << "1,23";
    QTest::newRow("negativo con le migliaia") << qint64(-12345000) << "#,##0.00"
                                              << "-1.234,50";
    // The whole part does not fit in 32 bits, so the digits must be produced with 64-bit
    // arithmetic.
    QTest::newRow("milioni senza decimali") << qint64(-98765432100000) << "#,##0"
                                            << "-9.876.543.210";
}

void TestCurrency::formato()
{
    QFETCH(qint64, grezzo);
    QFETCH(QString, formato);
    QFETCH(QString, atteso);
    QCOMPARE(Currency::daGrezzo(grezzo).formatta(formato), atteso);
}

void TestCurrency::sommeEsatte()
{
    // A tenth of a cent added a hundred thousand times stays exact.
    Currency somma;
    const Currency passo = *Currency::daTesto("0,1");
    for (int i = 0; i < 100000; ++i)
        somma += passo;
    // Each step adds raw 1000, so the loop reaches 100000000, exactly 10000 units. Summing 0.1 as
    // a double would drift.
    QCOMPARE(somma, Currency::daUnita(10000));
    QCOMPARE(Currency::daTesto("1.234,50")->formatta(), QStringLiteral("1.234,50"));
    // The double sum is slightly above 0.3; rounding to four decimals removes the excess.
    QCOMPARE(Currency::daDouble(0.1 + 0.2), *Currency::daTesto("0,3"));
}

void TestCurrency::prodotti()
{
    const Currency imponibile = *Currency::daTesto("100,05");
    // The rate is given as 22, not 0,22. The result needs a third decimal, which shows that it is
    // not rounded to cents.
    QCOMPARE(imponibile.percentuale(*Currency::daTesto("22")), *Currency::daTesto("22,011"));
    QCOMPARE(imponibile.per(3.0), *Currency::daTesto("300,15"));
    QCOMPARE(Currency::daUnita(10).diviso(3), *Currency::daTesto("3,3333"));
    // The quotient is cut to four decimals as -3,3333; rounding downwards would give -3,3334.
    QCOMPARE(Currency::daUnita(-10).diviso(Currency::daUnita(3)), *Currency::daTesto("-3,3333"));
    // The XML text uses a decimal point whatever the Italian format does.
    QCOMPARE(imponibile.testoXml(), QStringLiteral("100.05"));
    QCOMPARE(Currency::daVariant(QVariant(QStringLiteral("12.5"))), *Currency::daTesto("12,5"));
    // A null value becomes a zero amount, not an error.
    QCOMPARE(Currency::daVariant(QVariant()), Currency());
}

PROVA_APPLESS_MAIN(TestCurrency)
} // namespace tst_currency

#include "tst_currency.moc"
