// Totals and VAT summary of the invoice editor (the computation on values, the
// reading of the VAT codes on a real company database):
// the two money conversions at their ties, the named cases of the summary
// exact to the cent, the stored detail shown as stored, the exemption
// description and which contribution and withholding labels show.
#include "support/AziendaTotali.h"

#include "common/tqGestioneStringhe.h"
#include "common/tqGestioneTabelle.h"
#include "invoicing/CalcoliFattura.h"
#include "invoicing/TotaliFattura.h"
#include "invoicing/frmFatturaImmediata.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_totalifattura {

namespace tf = TotaliFattura;

namespace {

// The text uses a dot for decimals and must be a valid number, because the parse result is
// dereferenced without a check. Texts with a comma, such as "21,99", go through Currency::daTesto
// instead.
Currency euro(const QString &testo)
{
    return *Currency::daTestoPunto(testo);
}

// A line as "amount;VAT code;rate;account;kind": rate "-" is an empty rate
// text; kind 0 service, 1 other charge.
std::vector<RigaFattura> righe(const QStringList &testi)
{
    // Code and account are copied with their spaces, so a case can check how the computation
    // treats " 22 " or "R01 ". Each text must have all five fields, since p.at() accepts no
    // missing index.
    std::vector<RigaFattura> r;
    for (const QString &t : testi) {
        const QStringList p = t.split(QLatin1Char(';'));
        RigaFattura riga;
        riga.nImporto = euro(p.at(0));
        riga.cSiglaIva = p.at(1);
        // An empty rate and a rate of zero give the same nAliquotaIva, so only this flag tells
        // them apart. The computation leaves out a line with an empty rate but counts one at 0 %.
        riga.lAliquotaVuota = p.at(2) == QLatin1String("-");
        riga.nAliquotaIva = riga.lAliquotaVuota ? Currency() : euro(p.at(2));
        riga.cContoRicavo = p.at(3);
        riga.nTipoAddebito = quint8(p.at(4).toInt());
        r.push_back(riga);
    }
    return r;
}

// The summary grid as "code|description|taxable|VAT|account" texts.
QStringList griglia(const std::vector<tf::RigaRiepilogoIva> &righe)
{
    // Joining the displayed texts into one string per row lets a single list comparison check the
    // row order, the number of rows and every shown column. A trailing space in an amount is part
    // of the comparison.
    QStringList g;
    for (const auto &r : righe)
        g << QStringList{r.cSiglaIva, r.cDescrizione, r.cImponibile, r.cIva, r.cContoRicavo}.join(QLatin1Char('|'));
    return g;
}

// The VAT codes of the computations, as values: no database is read.
tf::SigleIva sigle()
{
    // The keys are trimmed codes, so a contribution code given as "   22" has to be normalised
    // before it is found here. The description of N35 starts with a space because it is appended
    // straight after the percentage: "al 0,00%" becomes "al 0,00% (Non imponibili ...".
    return {
        {QStringLiteral("22"), {Currency::daUnita(22), QString()}},
        {QStringLiteral("10"), {Currency::daUnita(10), QString()}},
        {QStringLiteral("0"), {Currency(), QString()}},
        {QStringLiteral("N35"), {Currency(), QStringLiteral(" (Non imponibili <dichiarazione> d'intento)")}},
    };
}

// Puts the ten figures of a document into one text, so that a failing case shows all of them
// together and not just the first that differs.
QString totali(const TotaliDocumento &t)
{
    // Two decimals are always printed and up to four when present, so an amount not rounded to the
    // cent shows up: a base of 0.0502 reads "0,0502", not "0,05".
    const auto f = [](Currency c) { return c.formatta(QStringLiteral("#,##0.00##")); };
    // The first arg() call fills the nine lowest markers in one pass and leaves %10 for the second
    // call. Replacing in one pass also means that a value is never scanned for markers.
    return QStringLiteral("servizi %1 iva %2 altri %3 cassa1 %4 cassa2 %5 ritenuta %6 altra %7 dovuto %8 "
                          "base1 %9 base2 %10")
        .arg(f(t.nImponibile), f(t.nIva), f(t.nTotaleAltriAddebiti), f(t.nCassa1), f(t.nCassa2), f(t.nRitenutaAcconto),
             f(t.nAltraRitenuta), f(t.nImporto), f(t.nImponibileCassa1))
        .arg(f(t.nImponibileCassa2));
}

} // namespace

// Qt Test runs initTestCase first, then the test slots in order of declaration, and
// cleanupTestCase last. A slot with a matching _data slot runs once for each row, reading its
// columns by name with QFETCH. The computation tests work on values from the helpers above; the
// tests that read codes or stored details use the company in m_a.
class TestTotaliFattura : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void inMoneta_data();
    void inMoneta();
    void arrotondato_data();
    void arrotondato();
    void calcolaTotali_data();
    void calcolaTotali();
    void etichette();
    void sigleLette();
    void dettaglioMemorizzato();
    void dettaglioAssente();
    void descrizioneEsenzione_data();
    void descrizioneEsenzione();
    void visibilita_data();
    void visibilita();

private:
    // One company serves the whole run, so documents added by a test stay there for the later
    // ones. Tests therefore create their own documents and use the returned ids.
    std::unique_ptr<AziendaTotali> m_a;
};

// Registers the codes that the reading tests look up. The optional last argument is the reference
// that leads to the exemption description; codes without it, such as 22, have an empty
// description.
void TestTotaliFattura::initTestCase()
{
    m_a = std::make_unique<AziendaTotali>();
    m_a->sigla(QStringLiteral("22"), Currency::daUnita(22));
    m_a->sigla(QStringLiteral("10"), Currency::daUnita(10));
    m_a->sigla(QStringLiteral("0"), Currency());
    m_a->sigla(QStringLiteral("N35"), Currency(), QStringLiteral("N3.5"));
    m_a->sigla(QStringLiteral("N21"), Currency(), QStringLiteral("N2.1"));
    // N99 has a reference for which no description is expected, unlike N3.5 and N2.1. It covers a
    // code that exists but whose reference leads nowhere.
    m_a->sigla(QStringLiteral("N99"), Currency(), QStringLiteral("N9.9"));
    // Shares the reference N3.5 with N35, so the same description must come back even though the
    // code itself contains an apostrophe.
    m_a->sigla(QStringLiteral("N'3"), Currency(), QStringLiteral("N3.5"));
}

// Runs after each test function and after each data row, so a table left open is reported against
// the very case that opened it.
void TestTotaliFattura::cleanup()
{
    QCOMPARE(tqGestioneTabelle::NomiTabelleAperte(), QStringList());
}

// Releases the company explicitly at the end of the run instead of leaving it to the destruction
// of the test object.
void TestTotaliFattura::cleanupTestCase()
{
    m_a.reset();
}

void TestTotaliFattura::inMoneta_data()
{
    // Values whose ten-thousandths are an exact half in binary floating point.
    QTest::addColumn<double>("valore");
    // The expected value is the raw integer of Currency, which counts ten-thousandths: 40.0 is
    // 400000.
    QTest::addColumn<qint64>("decimillesimi");
    QTest::newRow("mezzo allo zero") << 0.5 / 10000 << qint64(0);
    // Ties go to the even neighbour: 2.5 and 1.5 would both give 2, while 3.5 and 4.5 both give 4.
    // Rounding halves upwards would give 3 here and 5 in the 4.5 row.
    QTest::newRow("due e mezzo al due") << 2.5 / 10000 << qint64(2);
    QTest::newRow("tre e mezzo al quattro") << 3.5 / 10000 << qint64(4);
    QTest::newRow("quattro e mezzo al quattro") << 4.5 / 10000 << qint64(4);
    // The sign does not change the rule: -2.5 goes to -2 and -3.5 to -4, mirroring the positive
    // rows.
    QTest::newRow("negativo pari") << -2.5 / 10000 << qint64(-2);
    QTest::newRow("negativo dispari") << -3.5 / 10000 << qint64(-4);
    // Just above the half there is no tie left to settle, so the nearest value wins and 2.51 gives
    // 3, not the even 2.
    QTest::newRow("oltre il mezzo") << 2.51 / 10000 << qint64(3);
    QTest::newRow("esatto") << 40.0 << qint64(400000);
}

// Compares raw integers, because a formatted amount could hide a difference of one ten-thousandth.
void TestTotaliFattura::inMoneta()
{
    QFETCH(double, valore);
    QFETCH(qint64, decimillesimi);
    QCOMPARE(CalcoliFattura::InMoneta(valore).grezzo(), decimillesimi);
}

// Rounding to the cent takes halves away from zero, unlike InMoneta, which takes them to even. The
// two must not be swapped: 2.665 gives 2.67 here, where ties to even would give 2.66.
void TestTotaliFattura::arrotondato_data()
{
    QTest::addColumn<QString>("valore");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("mezzo centesimo in su") << QStringLiteral("0.005") << QStringLiteral("0.01");
    QTest::newRow("mezzo centesimo negativo") << QStringLiteral("-0.005") << QStringLiteral("-0.01");
    QTest::newRow("dispari in su") << QStringLiteral("2.675") << QStringLiteral("2.68");
    QTest::newRow("pari in su") << QStringLiteral("2.665") << QStringLiteral("2.67");
    // 0.0049 must go straight to zero. Rounding first to three decimals would make it 0.005 and
    // then 0.01.
    QTest::newRow("meno di mezzo") << QStringLiteral("0.0049") << QStringLiteral("0");
    QTest::newRow("negativo") << QStringLiteral("-0.125") << QStringLiteral("-0.13");
    QTest::newRow("verso l'unità") << QStringLiteral("0.995") << QStringLiteral("1");
}

// Both sides are Currency values, so the expected text "1" also stands for 1.00.
void TestTotaliFattura::arrotondato()
{
    QFETCH(QString, valore);
    QFETCH(QString, atteso);
    QCOMPARE(CalcoliFattura::Arrotondato(euro(valore)), euro(atteso));
}

// Each row gives the inputs of one document, then the expected grid and the expected text of
// totali(). Every figure follows from the lines, the four rates and the two flags, so a changed
// rule usually moves several figures of a row together.
void TestTotaliFattura::calcolaTotali_data()
{
    QTest::addColumn<QStringList>("linee");
    // Rates: contribution 1, contribution 2, withholding, other withholding.
    QTest::addColumn<QStringList>("aliquote");
    // Contribution 1 and 2 subject to withholding.
    QTest::addColumn<bool>("ra1");
    QTest::addColumn<bool>("ra2");
    QTest::addColumn<QString>("esenzione");
    QTest::addColumn<QString>("sconto");
    QTest::addColumn<QStringList>("attese");
    QTest::addColumn<QString>("attesi");

    // Both lists follow the order of the "aliquote" column. With all rates at zero no contribution
    // row appears in the grid and both bases stay at 0,00, as the cases using this list show.
    const QStringList nessuna{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    const QStringList esempio{QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("20"), QStringLiteral("0")};
    // Amounts in the detail rows end with a space and those in the totals row do not. Contribution
    // rows have no account. VAT is rounded row by row: 22 % of 20.80 is 4.576, shown as 4,58, and
    // 220.00 + 8.80 + 4.58 gives 233.38.
    const QStringList righeEsempio{
        QStringLiteral("22|Totale importi al 22,00%|1.000,00 |220,00 |R01"),
        QStringLiteral("22|Cassa Forense al 22,00%|40,00 |8,80 |"),
        QStringLiteral("22|Inarcassa al 22,00%|20,80 |4,58 |"),
        QStringLiteral("|Totali|1.060,80|233,38|"),
    };
    // Contribution 1 is subject to withholding, so it enters the base of contribution 2: 1000 + 40
    // = 1040, and 2 % of that is 20.80. Withholding is 20 % of the same 1040, that is 208.00. The
    // amount due is 1060.80 + 233.38 - 208.00 = 1086.18.
    const QString totaliEsempio = QStringLiteral("servizi 1.060,80 iva 233,38 altri 0,00 cassa1 40,00 cassa2 20,80 "
                                                 "ritenuta 208,00 altra 0,00 dovuto 1.086,18 base1 1.000,00 "
                                                 "base2 1.040,00");

    QTest::newRow("worked example") << QStringList{QStringLiteral("1000;22;22;R01;0")} << esempio << true << false
                                    << QString() << QString() << righeEsempio << totaliEsempio;
    // The other charge raises the amount due by exactly 50.00 and gets its own grid row, but it
    // stays out of the contribution bases and of the withholding, which keep the values of the
    // worked example.
    QTest::newRow("plus other charge 50.00 at 0 %")
        << QStringList{QStringLiteral("1000;22;22;R01;0"), QStringLiteral("50;0;0;R01;1")} << esempio << true << false
        << QString() << QString()
        << QStringList{
               QStringLiteral("22|Totale importi al 22,00%|1.000,00 |220,00 |R01"),
               QStringLiteral("0|Totale importi al 0,00%|50,00 |0,00 |R01"),
               QStringLiteral("22|Cassa Forense al 22,00%|40,00 |8,80 |"),
               QStringLiteral("22|Inarcassa al 22,00%|20,80 |4,58 |"),
               QStringLiteral("|Totali|1.110,80|233,38|"),
           }
        << QStringLiteral("servizi 1.060,80 iva 233,38 altri 50,00 cassa1 40,00 cassa2 20,80 ritenuta 208,00 "
                          "altra 0,00 dovuto 1.136,18 base1 1.000,00 base2 1.040,00");
    // Without lines the grid is empty, with no totals row either, yet the discount is still
    // subtracted and the amount due becomes negative.
    QTest::newRow("no lines") << QStringList() << esempio << true << false << QString() << QStringLiteral("10,50")
                              << QStringList()
                              << QStringLiteral("servizi 0,00 iva 0,00 altri 0,00 cassa1 0,00 cassa2 0,00 "
                                                "ritenuta 0,00 altra 0,00 dovuto -10,50 base1 0,00 base2 0,00");
    // Rows are grouped by code and account. The code is compared without its spaces, so " 22 "
    // joins the first line and gives 150.00; the account is compared as written, so "R01 " stays a
    // separate group of 10.00.
    QTest::newRow("same code, other account")
        << QStringList{QStringLiteral("100;22;22;R01;0"), QStringLiteral("200;22;22;R02;0"),
                       QStringLiteral("50; 22 ;22;R01;0"), QStringLiteral("10;22;22;R01 ;0")}
        << nessuna << false << false << QString() << QString()
        << QStringList{
               QStringLiteral("22|Totale importi al 22,00%|150,00 |33,00 |R01"),
               QStringLiteral("22|Totale importi al 22,00%|200,00 |44,00 |R02"),
               QStringLiteral("22|Totale importi al 22,00%|10,00 |2,20 |R01 "),
               QStringLiteral("|Totali|360,00|79,20|"),
           }
        << QStringLiteral("servizi 360,00 iva 79,20 altri 0,00 cassa1 0,00 cassa2 0,00 ritenuta 0,00 altra 0,00 "
                          "dovuto 439,20 base1 0,00 base2 0,00");
    // A line with an empty rate text is left out of both the grid and the totals: the 999 leaves
    // no trace, although its code 22 is a known one.
    QTest::newRow("empty rate text")
        << QStringList{QStringLiteral("999;22;-;R01;0"), QStringLiteral("100;22;22;R01;0")} << nessuna << false << false
        << QString() << QString()
        << QStringList{QStringLiteral("22|Totale importi al 22,00%|100,00 |22,00 |R01"),
                       QStringLiteral("|Totali|100,00|22,00|")}
        << QStringLiteral("servizi 100,00 iva 22,00 altri 0,00 cassa1 0,00 cassa2 0,00 ritenuta 0,00 altra 0,00 "
                          "dovuto 122,00 base1 0,00 base2 0,00");
    // The counterpart of the previous case: a rate that is present but zero keeps its line in the
    // grid and in the amount due.
    QTest::newRow("rate 0") << QStringList{QStringLiteral("100;0;0;R01;0")} << nessuna << false << false << QString()
                            << QString()
                            << QStringList{QStringLiteral("0|Totale importi al 0,00%|100,00 |0,00 |R01"),
                                           QStringLiteral("|Totali|100,00|0,00|")}
                            << QStringLiteral("servizi 100,00 iva 0,00 altri 0,00 cassa1 0,00 cassa2 0,00 "
                                              "ritenuta 0,00 altra 0,00 dovuto 100,00 base1 0,00 base2 0,00");
    // Contributions and withholdings are computed on services alone. With only an other charge
    // they are all zero despite their rates, and the contributions get no grid row, while VAT is
    // still due on the charge.
    QTest::newRow("only other charges")
        << QStringList{QStringLiteral("100;22;22;R01;1")}
        << QStringList{QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("20"), QStringLiteral("5")} << true
        << true << QString() << QString()
        << QStringList{QStringLiteral("22|Totale importi al 22,00%|100,00 |22,00 |R01"),
                       QStringLiteral("|Totali|100,00|22,00|")}
        << QStringLiteral("servizi 0,00 iva 22,00 altri 100,00 cassa1 0,00 cassa2 0,00 ritenuta 0,00 altra 0,00 "
                          "dovuto 122,00 base1 0,00 base2 0,00");
    // The exemption code replaces the code 22 that the test sets on both contributions, so their
    // rows show N35 and carry no VAT. As neither contribution is subject to withholding, neither
    // enters the base of the other and both bases are 1000.00.
    QTest::newRow("exemption code")
        << QStringList{QStringLiteral("1000;N35;0;R01;0")}
        << QStringList{QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("0")} << false
        << false << QStringLiteral("N35") << QString()
        << QStringList{
               QStringLiteral("N35|Totale importi al 0,00% (Non imponibili <dichiarazione> d'intento)|1.000,00 |0,00 "
                              "|R01"),
               QStringLiteral("N35|Cassa Forense al 0,00% (Non imponibili <dichiarazione> d'intento)|40,00 |0,00 |"),
               QStringLiteral("N35|Inarcassa al 0,00% (Non imponibili <dichiarazione> d'intento)|20,00 |0,00 |"),
               QStringLiteral("|Totali|1.060,00|0,00|"),
           }
        << QStringLiteral("servizi 1.060,00 iva 0,00 altri 0,00 cassa1 40,00 cassa2 20,00 ritenuta 0,00 altra 0,00 "
                          "dovuto 1.060,00 base1 1.000,00 base2 1.000,00");
    // The grid rounds the sum of the group and the services total rounds line by line. The group
    // is 0.995, shown as 1,00, with VAT 0.2189 shown as 0,22; the lines are 1.00 and -0.01, which
    // make 0.99. The amount due uses the latter: 0.99 + 0.22 = 1.21.
    QTest::newRow("1.00 and -0.005")
        << QStringList{QStringLiteral("1;22;22;R01;0"), QStringLiteral("-0.005;22;22;R01;0")} << nessuna << false
        << false << QString() << QString()
        << QStringList{QStringLiteral("22|Totale importi al 22,00%|1,00 |0,22 |R01"),
                       QStringLiteral("|Totali|1,00|0,22|")}
        << QStringLiteral("servizi 0,99 iva 0,22 altri 0,00 cassa1 0,00 cassa2 0,00 ritenuta 0,00 altra 0,00 "
                          "dovuto 1,21 base1 0,00 base2 0,00");
    // Negative halves move away from zero: -0.125 becomes -0.13. Its VAT is about -0.03, and the
    // amount due is -0.16.
    QTest::newRow("-0.125") << QStringList{QStringLiteral("-0.125;22;22;R01;0")} << nessuna << false << false
                            << QString() << QString()
                            << QStringList{QStringLiteral("22|Totale importi al 22,00%|-0,13 |-0,03 |R01"),
                                           QStringLiteral("|Totali|-0,13|-0,03|")}
                            << QStringLiteral("servizi -0,13 iva -0,03 altri 0,00 cassa1 0,00 cassa2 0,00 ritenuta "
                                              "0,00 altra 0,00 dovuto -0,16 base1 0,00 base2 0,00");
    // Flags of contributions subject to withholding have no effect when the rates are zero. The
    // amount due is 100 + 10 + 23 - 5 = 128.
    QTest::newRow("all rates zero")
        << QStringList{QStringLiteral("100;22;22;R01;0"), QStringLiteral("10;10;10;R02;1")} << nessuna << true << true
        << QString() << QStringLiteral("5")
        << QStringList{QStringLiteral("22|Totale importi al 22,00%|100,00 |22,00 |R01"),
                       QStringLiteral("10|Totale importi al 10,00%|10,00 |1,00 |R02"),
                       QStringLiteral("|Totali|110,00|23,00|")}
        << QStringLiteral("servizi 100,00 iva 23,00 altri 10,00 cassa1 0,00 cassa2 0,00 ritenuta 0,00 altra 0,00 "
                          "dovuto 128,00 base1 0,00 base2 0,00");
    // The discount lowers only the amount due: 1086.18 - 1000.18 = 86.00. Grid, VAT and
    // withholding stay those of the worked example. In the text the dot separates thousands and
    // the comma decimals.
    QTest::newRow("discount only")
        << QStringList{QStringLiteral("1000;22;22;R01;0")} << esempio << true << false << QString()
        << QStringLiteral("1.000,18") << righeEsempio
        << QString(totaliEsempio).replace(QStringLiteral("dovuto 1.086,18"), QStringLiteral("dovuto 86,00"));
    // A discount text that cannot be read as a number counts as zero, so every figure equals the
    // worked example.
    QTest::newRow("discount not a number")
        << QStringList{QStringLiteral("1000;22;22;R01;0")} << esempio << true << false << QString()
        << QStringLiteral("dieci") << righeEsempio << totaliEsempio;
    // Each contribution enters the base of the other at its provisional value, computed on the
    // services alone: base 1 is 1000 + 20, base 2 is 1000 + 40. Using the final 40.80 in base 2
    // would give 1040.80 and break this row. Withholding then takes the final values: 20 % of
    // 1061.60 is 212.32.
    QTest::newRow("both contributions subject")
        << QStringList{QStringLiteral("1000;22;22;R01;0")} << esempio << true << true << QString() << QString()
        << QStringList{
               QStringLiteral("22|Totale importi al 22,00%|1.000,00 |220,00 |R01"),
               QStringLiteral("22|Cassa Forense al 22,00%|40,80 |8,98 |"),
               QStringLiteral("22|Inarcassa al 22,00%|20,80 |4,58 |"),
               QStringLiteral("|Totali|1.061,60|233,56|"),
           }
        << QStringLiteral("servizi 1.061,60 iva 233,56 altri 0,00 cassa1 40,80 cassa2 20,80 ritenuta 212,32 "
                          "altra 0,00 dovuto 1.082,84 base1 1.020,00 base2 1.040,00");
    // The other withholding shares the base of the first, 1040.00, so 1 % is 10.40 and the amount
    // due falls from 1086.18 to 1075.78.
    QTest::newRow("other withholding")
        << QStringList{QStringLiteral("1000;22;22;R01;0")}
        << QStringList{QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("20"), QStringLiteral("1")} << true
        << false << QString() << QString() << righeEsempio
        << QStringLiteral("servizi 1.060,80 iva 233,38 altri 0,00 cassa1 40,00 cassa2 20,80 ritenuta 208,00 "
                          "altra 10,40 dovuto 1.075,78 base1 1.000,00 base2 1.040,00");
    // The provisional contribution 2 taken to money with ties to even: 0.05 ×
    // 0.5 % is 0.00025, 0.0002 to money (never 0.0003), and so enters the base
    // of contribution 1, kept to four decimals.
    QTest::newRow("provisional contribution to money")
        << QStringList{QStringLiteral("0.05;0;0;R01;0")}
        << QStringList{QStringLiteral("1"), QStringLiteral("0.5"), QStringLiteral("0"), QStringLiteral("0")} << false
        << true << QString() << QString()
        << QStringList{QStringLiteral("0|Totale importi al 0,00%|0,05 |0,00 |R01"),
                       QStringLiteral("22|Cassa Forense al 22,00%|0,00 |0,00 |"),
                       QStringLiteral("22|Inarcassa al 22,00%|0,00 |0,00 |"), QStringLiteral("|Totali|0,05|0,00|")}
        << QStringLiteral("servizi 0,05 iva 0,00 altri 0,00 cassa1 0,00 cassa2 0,00 ritenuta 0,00 altra 0,00 "
                          "dovuto 0,05 base1 0,0502 base2 0,05");
}

void TestTotaliFattura::calcolaTotali()
{
    QFETCH(QStringList, linee);
    QFETCH(QStringList, aliquote);
    QFETCH(bool, ra1);
    QFETCH(bool, ra2);
    QFETCH(QString, esenzione);
    QFETCH(QString, sconto);
    QFETCH(QStringList, attese);
    QFETCH(QString, attesi);

    StatoFattura stato;
    stato.nAlqCassa1 = euro(aliquote.at(0));
    stato.nAlqCassa2 = euro(aliquote.at(1));
    stato.nAlqRitenuta = euro(aliquote.at(2));
    stato.nAlqAltraRitenuta = euro(aliquote.at(3));
    // The leading spaces are deliberate: the row must still find code 22 among the keys of sigle()
    // and show it without spaces in the grid.
    stato.cSiglaIvaCassa1 = QStringLiteral("   22");
    stato.cSiglaIvaCassa2 = QStringLiteral("22");
    stato.cSiglaIvaEsenzione = esenzione;
    const tf::DatiCasse casse{ra1, ra2, QStringLiteral("Cassa Forense"), QStringLiteral("Inarcassa")};

    // The discount takes the path of typed text through ConvertiImporto, so the cases cover its
    // conversion together with the computation.
    const tf::RisultatoTotali r =
        tf::CalcolaTotali(righe(linee), stato, tqGestioneStringhe::ConvertiImporto(sconto), casse, sigle());
    QCOMPARE(griglia(r.righe), attese);
    QCOMPARE(totali(r.totali), attesi);
    // The rows the save stores: all but the totals row, with their kept values.
    QCOMPARE(r.RigheIva().size(), attese.isEmpty() ? size_t(0) : size_t(attese.size() - 1));
    // The totals row comes last and carries its sums as text only. Its numeric taxable amount
    // stays zero, so adding up the kept values does not count the document twice.
    if (!attese.isEmpty()) {
        QVERIFY(r.righe.back().lTotali);
        QCOMPARE(r.righe.back().nImponibile, Currency());
    }
}

void TestTotaliFattura::etichette()
{
    StatoFattura stato;
    stato.nAlqCassa1 = Currency::daUnita(4);
    stato.nAlqCassa2 = Currency::daUnita(2);
    stato.nAlqRitenuta = Currency::daUnita(20);
    stato.cSiglaIvaCassa1 = QStringLiteral("22");
    stato.cSiglaIvaCassa2 = QStringLiteral("22");
    const auto r = tf::CalcolaTotali(righe({QStringLiteral("1000;22;22;R01;0"), QStringLiteral("50;0;0;R01;1")}), stato,
                                     Currency::daUnita(1000), tf::DatiCasse{true, false, {}, {}}, sigle());
    // The vector comparison fixes the order of the pairs as well as their texts. Most figures go
    // to two labels, with a trailing space except for the amount due in 3 and 35. A zero other
    // withholding is written as "0,00 ", not left empty.
    const std::vector<std::pair<int, QString>> attese{
        {1, QStringLiteral("1.060,80 ")}, {38, QStringLiteral("1.060,80 ")}, {2, QStringLiteral("233,38 ")},
        {37, QStringLiteral("233,38 ")},  {3, QStringLiteral("136,18")},     {35, QStringLiteral("136,18")},
        {18, QStringLiteral("50,00 ")},   {33, QStringLiteral("50,00 ")},    {21, QStringLiteral("40,00 ")},
        {30, QStringLiteral("40,00 ")},   {24, QStringLiteral("20,80 ")},    {27, QStringLiteral("20,80 ")},
        {23, QStringLiteral("208,00 ")},  {28, QStringLiteral("208,00 ")},   {68, QStringLiteral("0,00 ")},
        {71, QStringLiteral("0,00 ")},    {74, QStringLiteral("1.000,00 ")},
    };
    QCOMPARE(frmFatturaImmediata::TestiTotali(r), attese);
}

void TestTotaliFattura::sigleLette()
{
    // The codes of the lines, of the contributions and of the exemption, as read.
    StatoFattura stato;
    stato.cSiglaIvaCassa1 = QStringLiteral("   22");
    stato.cSiglaIvaCassa2 = QStringLiteral("10");
    stato.cSiglaIvaEsenzione = QStringLiteral("N35");
    // X9 is not a registered code and its line has an empty rate; it must be absent from the
    // result, not present with a zero rate.
    const tf::SigleIva lette =
        tf::LeggiSigleIva(righe({QStringLiteral("100;0;0;R01;0"), QStringLiteral("5;X9;-;R01;0")}), stato);
    QStringList testi;
    for (const auto &[codice, sigla] : lette)
        testi << codice + QLatin1Char('|') + sigla.nAliquota.formatta() + sigla.cDescrizioneEsenzione;
    // The expected order is that of the codes as text, not the order in which lines and
    // contributions name them. The contribution code "   22" comes back as "22".
    QCOMPARE(testi,
             (QStringList{"0|0,00", "10|10,00", "22|22,00", "N35|0,00 (Non imponibili <dichiarazione> d'intento)"}));
}

void TestTotaliFattura::dettaglioMemorizzato()
{
    // Stored amounts are shown as stored, even where a fresh computation
    // would differ (22 % of 100.00 is not 21.99); the totals row sums them.
    const qint32 id = m_a->documento(1);
    // A second document with its own VAT row shows that reading is limited to the requested id:
    // its 5.00 and 1.00 must not reach the rows or the totals.
    const qint32 altro = m_a->documento(1);
    m_a->rigaIva(id, QStringLiteral("22"), QStringLiteral("Vecchio testo"), Currency::daUnita(22),
                 Currency::daUnita(100), *Currency::daTesto(QStringLiteral("21,99")), QStringLiteral("R01"));
    m_a->rigaIva(altro, QStringLiteral("10"), QStringLiteral("Altro documento"), Currency::daUnita(10),
                 Currency::daUnita(5), Currency::daUnita(1), QStringLiteral("R01"));
    // With a null stored description the exemption description of the code is shown alone, without
    // the "Totale importi" text. The amount 0.005 separates what is shown from what is kept.
    m_a->rigaIva(id, QStringLiteral("N35"), QVariant(), Currency(), *Currency::daTesto(QStringLiteral("0,005")),
                 Currency(), QString());
    const auto righe = tf::CaricaDettaglioIva(id);
    QCOMPARE(griglia(righe), (QStringList{
                                 QStringLiteral("22|Vecchio testo|100,00 |21,99 |R01"),
                                 QStringLiteral("N35| (Non imponibili <dichiarazione> d'intento)|0,01 |0,00 |"),
                                 QStringLiteral("|Totali|100,01|21,99|"),
                             }));
    // The grid shows 0,01, but the value kept in the row is the stored 0.005. Rounding belongs to
    // the text only, so the stored amount survives loading.
    QCOMPARE(righe.at(1).nImponibile, *Currency::daTesto(QStringLiteral("0,005")));
    QCOMPARE(righe.at(0).nAliquota, Currency::daUnita(22));
}

// A document without stored VAT rows gives an empty result, not a lone totals row of zeros.
void TestTotaliFattura::dettaglioAssente()
{
    QVERIFY(tf::CaricaDettaglioIva(m_a->documento(1)).empty());
}

void TestTotaliFattura::descrizioneEsenzione_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("attesa");
    QTest::newRow("con riferimento") << QStringLiteral("N35")
                                     << QStringLiteral(" (Non imponibili <dichiarazione> d'intento)");
    // The lookup ignores surrounding spaces and letter case, so " n21 " finds N21.
    QTest::newRow("tra spazi e minuscolo") << QStringLiteral(" n21 ") << QStringLiteral(" (Non soggette art. 7)");
    QTest::newRow("senza riferimento") << QStringLiteral("22") << QString();
    QTest::newRow("riferimento assente dalle tabelle") << QStringLiteral("N99") << QString();
    QTest::newRow("codice sconosciuto") << QStringLiteral("X1") << QString();
    QTest::newRow("apostrofo") << QStringLiteral("N'3")
                               << QStringLiteral(" (Non imponibili <dichiarazione> d'intento)");
    // The whole text must be treated as one code. Placed unescaped between quotes in a condition
    // it would read 'N' OR ''='', which is true for every row, instead of finding nothing.
    QTest::newRow("apostrofo che chiude") << QStringLiteral("N' OR ''='") << QString();
}

void TestTotaliFattura::descrizioneEsenzione()
{
    QFETCH(QString, codice);
    QFETCH(QString, attesa);
    QCOMPARE(tf::DescrizioneEsenzioneIva(codice), attesa);
}

// For a new document visibility follows the rates; for a stored one it follows the amounts shown
// in the labels. The rows set rates and texts against each other, so using the wrong source
// changes the result. The hide flag overrides both.
void TestTotaliFattura::visibilita_data()
{
    QTest::addColumn<bool>("nascondi");
    QTest::addColumn<bool>("nuovo");
    // Rates: contribution 1, contribution 2, other withholding.
    QTest::addColumn<QStringList>("aliquote");
    // Texts of etcLabel 21, 24, 68, 71.
    QTest::addColumn<QStringList>("testi");
    // Visible pairs among ritenuta, cassa1, cassa2, altra68, altra71.
    QTest::addColumn<QStringList>("visibili");

    const QStringList zeri{QStringLiteral("0,00 "), QStringLiteral("0,00 "), QStringLiteral("0,00 "),
                           QStringLiteral("0,00 ")};
    const QStringList importi{QStringLiteral("40,00 "), QStringLiteral("0,00 "), QStringLiteral("10,40 "),
                              QStringLiteral("")};
    // All texts are zero while the rates are not, so everything is visible only if the rates
    // decide.
    QTest::newRow("nuovo, casse e altra ritenuta")
        << false << true << QStringList{QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("1")} << zeri
        << QStringList{QStringLiteral("ritenuta"), QStringLiteral("cassa1"), QStringLiteral("cassa2"),
                       QStringLiteral("altra68"), QStringLiteral("altra71")};
    QTest::newRow("nuovo, solo ritenuta")
        << false << true << QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")} << importi
        << QStringList{QStringLiteral("ritenuta")};
    QTest::newRow("nuovo, nascondi") << true << true
                                     << QStringList{QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("1")}
                                     << importi << QStringList();
    // Contribution 1 has rate 0 but shows 40,00 and is visible; contribution 2 has rate 2 but
    // shows 0,00 and is hidden. An empty text, as in label 71, counts as nothing to show.
    QTest::newRow("memorizzato, dagli importi mostrati")
        << false << false << QStringList{QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("1")} << importi
        << QStringList{QStringLiteral("ritenuta"), QStringLiteral("cassa1"), QStringLiteral("altra68")};
    QTest::newRow("memorizzato, nascondi")
        << true << false << QStringList{QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("1")} << importi
        << QStringList();
}

void TestTotaliFattura::visibilita()
{
    QFETCH(bool, nascondi);
    QFETCH(bool, nuovo);
    QFETCH(QStringList, aliquote);
    QFETCH(QStringList, testi);
    QFETCH(QStringList, visibili);

    StatoFattura stato;
    stato.lInserimento = nuovo;
    // The withholding rate is 20 in every row, so in these cases only the hide flag makes its
    // labels disappear.
    stato.nAlqRitenuta = Currency::daUnita(20);
    stato.nAlqCassa1 = euro(aliquote.at(0));
    stato.nAlqCassa2 = euro(aliquote.at(1));
    stato.nAlqAltraRitenuta = euro(aliquote.at(2));
    const QHash<int, QString> etichette{{21, testi.at(0)}, {24, testi.at(1)}, {68, testi.at(2)}, {71, testi.at(3)}};
    // The labels are reached through a function, so the rule runs here without a form. A number
    // missing from the hash yields an empty text.
    const auto v = tf::VisibilitaTotali(nascondi, stato, [&](int n) { return etichette.value(n); });

    // Caption and amount of each pair, both cards.
    const QList<QPair<QString, QList<int>>> coppie{
        {QStringLiteral("ritenuta"), {22, 23, 29, 28}}, {QStringLiteral("cassa1"), {20, 21, 31, 30}},
        {QStringLiteral("cassa2"), {25, 24, 26, 27}},   {QStringLiteral("altra68"), {69, 68}},
        {QStringLiteral("altra71"), {70, 71}},
    };
    QHash<int, bool> mappa;
    for (const auto &[n, visibile] : v)
        mappa.insert(n, visibile);
    // The pairs list 16 distinct labels. The count is checked because a missing label would read
    // as false below and pass for a hidden one, and a repeated number would collapse into one
    // entry.
    QCOMPARE(mappa.size(), 16);
    QStringList trovati;
    for (const auto &[nome, indici] : coppie) {
        // The first label stands for its group and the others must agree with it, so a caption can
        // never show without its amount or on one card only.
        const bool primo = mappa.value(indici.first());
        for (int n : indici)
            QCOMPARE(mappa.value(n), primo);
        if (primo)
            trovati << nome;
    }
    // Names are collected in the order of coppie, so the expected lists in the data rows must keep
    // that order.
    QCOMPARE(trovati, visibili);
}

PROVA_MAIN(TestTotaliFattura)
} // namespace tst_totalifattura

#include "tst_totalifattura.moc"
