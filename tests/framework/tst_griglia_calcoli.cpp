// The line grid's widget-free rules: number formats of the managed columns,
// the search of the input columns, the keys and the border in twips.
#include "framework/GrigliaRigheCalcoli.h"

#include "common/Currency.h"
#include "common/Twip.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_griglia_calcoli {

using namespace GrigliaRigheCalcoli;

namespace {

// Input flags from a text of 0 and 1, column 1 first.
std::vector<bool> colonne(const char *flag)
{
    // Element 0 is a filler, so that the vector is indexed by column number: "10110" gives six
    // elements, of which 1, 3 and 4 are true.
    std::vector<bool> v(1, false);
    for (const char *p = flag; *p; ++p)
        v.push_back(*p == '1');
    return v;
}

} // namespace

// Each slot ending in _data fills a table for the slot of the same name, which Qt Test then runs
// once per row. Columns are fetched by name, so a QFETCH must repeat both the name and the type
// given to addColumn.
class TestGrigliaCalcoli : public QObject
{
    Q_OBJECT

private slots:
    void decimali_data();
    void decimali();
    void testoColonna_data();
    void testoColonna();
    void prossimaColonna_data();
    void prossimaColonna();
    void precedenteColonna_data();
    void precedenteColonna();
    void caratteriDigitati();
    void cornice_data();
    void cornice();
};

void TestGrigliaCalcoli::decimali_data()
{
    QTest::addColumn<QString>("valore");
    QTest::addColumn<QString>("semplice");
    QTest::addColumn<int>("decimali");
    QTest::newRow("una") << "12,5"
                         << "12,5" << 1;
    QTest::newRow("nessuna") << "3"
                             << "3" << 0;
    QTest::newRow("tre") << "0,125"
                         << "0,125" << 3;
    QTest::newRow("quattro") << "1,2345"
                             << "1,2345" << 4;
    // The count comes from the amount and not from the text typed: "7,5000" and "7,5" are the same
    // amount, so both the plain text and the count drop the zeros.
    QTest::newRow("zeri finali non contano") << "7,5000"
                                             << "7,5" << 1;
    // The plain text loses the thousands point but keeps sign and comma. The zero between the
    // comma and the 5 is significant, hence two decimals.
    QTest::newRow("negativo") << "-1.234,05"
                              << "-1234,05" << 2;
    QTest::newRow("zero") << "0"
                          << "0" << 0;
}

void TestGrigliaCalcoli::decimali()
{
    QFETCH(QString, valore);
    QFETCH(QString, semplice);
    QFETCH(int, decimali);
    // The parsed result is dereferenced directly, so a row's text must be one that daTesto can
    // read.
    const Currency v = *Currency::daTesto(valore);
    QCOMPARE(TestoSemplice(v), semplice);
    QCOMPARE(DecimaliValore(v), decimali);
}

void TestGrigliaCalcoli::testoColonna_data()
{
    QTest::addColumn<QString>("valore");
    QTest::addColumn<int>("decimali");
    QTest::addColumn<bool>("nascondiZeri");
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("testo");
    QTest::newRow("12,5 a tre decimali") << "12,5" << 3 << false << "#,##0.000"
                                         << "12,500";
    QTest::newRow("3 a tre decimali") << "3" << 3 << false << "#,##0.000"
                                      << "3,000";
    QTest::newRow("0,125 a tre decimali") << "0,125" << 3 << false << "#,##0.000"
                                          << "0,125";
    QTest::newRow("migliaia") << "1234567,5" << 2 << false << "#,##0.00"
                              << "1.234.567,50";
    // A half is rounded away from zero: -1234,5 becomes -1.235, where truncation or rounding to
    // even would give -1.234.
    QTest::newRow("nessun decimale arrotonda") << "-1234,5" << 0 << false << "#,##0"
                                               << "-1.235";
    QTest::newRow("zero mostrato") << "0" << 2 << false << "#,##0.00"
                                   << "0,00";
    QTest::newRow("zero nascosto") << "0" << 2 << true << "#,##0.00"
                                   << "";
    // The smallest amount four decimals can show is still not zero, so hiding zeros must leave it
    // visible.
    QTest::newRow("non zero con zeri nascosti") << "0,0001" << 4 << true << "#,##0.0000"
                                                << "0,0001";
}

void TestGrigliaCalcoli::testoColonna()
{
    QFETCH(QString, valore);
    QFETCH(int, decimali);
    QFETCH(bool, nascondiZeri);
    QFETCH(QString, formato);
    QFETCH(QString, testo);
    // The pattern depends on the number of decimals alone and uses a comma for thousands and a
    // point for decimals; the text below it comes out with the two swapped.
    QCOMPARE(FormatoColonna(decimali), formato);
    QCOMPARE(TestoColonna(*Currency::daTesto(valore), decimali, nascondiZeri), testo);
}

// The column "risultato" is what "corrente" must hold after the call, also when nothing is found.
void TestGrigliaCalcoli::prossimaColonna_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("prima");
    QTest::addColumn<int>("corrente");
    QTest::addColumn<bool>("riavvolgi");
    QTest::addColumn<bool>("trovata");
    QTest::addColumn<int>("risultato");
    QTest::newRow("alla successiva aperta") << "10110" << 1 << 1 << false << true << 3;
    QTest::newRow("salta le chiuse") << "10001" << 1 << 1 << false << true << 5;
    // Column 3 is the last open one and wrapping is off, so the search fails and must leave the
    // current column at 3.
    QTest::newRow("dopo l'ultima senza riavvolgere") << "10100" << 1 << 3 << false << false << 3;
    // Wrapping goes back to "prima", here column 2, and not to column 1, which is closed.
    QTest::newRow("dopo l'ultima riavvolgendo") << "01100" << 2 << 3 << true << true << 2;
    // With "prima" still 0 there is no known first column to go to, so the flags themselves must
    // be searched, giving 3.
    QTest::newRow("da zero: la prima aperta") << "00101" << 0 << 0 << true << true << 3;
    // The known first column wins even though its own flag is closed: the call reports success and
    // gives 4.
    QTest::newRow("nessuna aperta: la prima conosciuta") << "00000" << 4 << 0 << true << true << 4;
}

void TestGrigliaCalcoli::prossimaColonna()
{
    QFETCH(QString, input);
    QFETCH(int, prima);
    QFETCH(int, corrente);
    QFETCH(bool, riavvolgi);
    QFETCH(bool, trovata);
    QFETCH(int, risultato);
    const QByteArray flag = input.toLatin1();
    // This call moves "corrente", which is passed by reference, so the check of the new position
    // has to come after it. QFETCH made a local copy, and the table row stays as it was.
    QCOMPARE(ProssimaColonnaInput(colonne(flag.constData()), prima, corrente, riavvolgi), trovata);
    QCOMPARE(corrente, risultato);
}

// There is no wrap flag here: the backward search goes round from the first column to the last in
// every case.
void TestGrigliaCalcoli::precedenteColonna_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("corrente");
    QTest::addColumn<bool>("trovata");
    QTest::addColumn<int>("risultato");
    QTest::newRow("alla precedente aperta") << "11010" << 4 << true << 2;
    // Going back from 2 meets only the closed column 1, then the search restarts from the end and
    // stops at 5.
    QTest::newRow("dalla prima all'ultima aperta") << "01011" << 2 << true << 5;
    QTest::newRow("dalla colonna 1") << "10100" << 1 << true << 3;
    QTest::newRow("da zero") << "10100" << 0 << true << 3;
    // The full turn includes the starting column, so a lone open column is found again and counts
    // as a success.
    QTest::newRow("una sola aperta torna su se stessa") << "00100" << 3 << true << 3;
    // Unlike the forward search there is no first column to fall back on: the result is false and
    // the position stays 2.
    QTest::newRow("nessuna aperta: un giro e resta") << "00000" << 2 << false << 2;
}

void TestGrigliaCalcoli::precedenteColonna()
{
    QFETCH(QString, input);
    QFETCH(int, corrente);
    QFETCH(bool, trovata);
    QFETCH(int, risultato);
    const QByteArray flag = input.toLatin1();
    QCOMPARE(PrecedenteColonnaInput(colonne(flag.constData()), corrente), trovata);
    QCOMPARE(corrente, risultato);
}

void TestGrigliaCalcoli::caratteriDigitati()
{
    // The ends of the three accepted ranges, plus the minus sign.
    for (char c : QByteArray("09azAZ-"))
        QVERIFY(CarattereDaDigitare(c));
    // Plain ints are used because 0xE0 would turn negative in a signed char. An accented letter, a
    // control code and zero must be refused like the punctuation.
    for (int c : {int(' '), int(','), int('.'), int('('), int('&'), int('%'), int('\''), 0xE0, 13, 0})
        QVERIFY(!CarattereDaDigitare(c));
    // Columns 1, 3 and 4 are open, so the count is 3; in the next check 3 is a column number, and
    // 0 there means that none is open.
    QCOMPARE(ContaColonneInput(colonne("10110")), 3);
    QCOMPARE(PrimaColonnaAperta(colonne("00110")), 3);
    QCOMPARE(PrimaColonnaAperta(colonne("000")), 0);
    // The expected numbers are the Windows virtual key codes, not Qt's own values; Return and
    // Enter share the code 13.
    QCOMPARE(CodiceTasto(Qt::Key_Return), 13);
    QCOMPARE(CodiceTasto(Qt::Key_Enter), 13);
    QCOMPARE(CodiceTasto(Qt::Key_Escape), 27);
    QCOMPARE(CodiceTasto(Qt::Key_Down), 40);
    QCOMPARE(CodiceTasto(Qt::Key_Insert), 45);
    QCOMPARE(CodiceTasto(Qt::Key_Delete), 46);
    QCOMPARE(CodiceTasto(Qt::Key_C), 67);
    QCOMPARE(CodiceTasto(Qt::Key_F4), 115);
    QCOMPARE(StatoMaiuscole(true, true, false), 3);
}

// At 96 dpi a pixel is 15 twips: 40 becomes 600, less 15 is 585, and 400 becomes 6000, plus 30 is
// 6030. At 144 dpi a pixel is 10 twips, so the same steps give 385 and 4030.
void TestGrigliaCalcoli::cornice_data()
{
    QTest::addColumn<QRect>("griglia");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<QRect>("twip");
    QTest::addColumn<QRect>("pixel");
    // Twips: 15 above and to the left, 30 wider and higher; at 96 dpi one pixel.
    QTest::newRow("96 dpi") << QRect(40, 60, 400, 200) << 96.0 << QRect(585, 885, 6030, 3030)
                            << QRect(39, 59, 402, 202);
    // At 144 dpi 15 twips are one pixel and a half: the frame stays even, two pixels a side.
    QTest::newRow("144 dpi") << QRect(40, 60, 400, 200) << 144.0 << QRect(385, 585, 4030, 2030)
                             << QRect(38, 58, 404, 204);
}

void TestGrigliaCalcoli::cornice()
{
    QFETCH(QRect, griglia);
    QFETCH(double, dpi);
    QFETCH(QRect, twip);
    QFETCH(QRect, pixel);
    // Both resolutions give a whole number of twips per pixel, 15 and 10, so the casts to int
    // below lose nothing.
    const double t = Twip::PerPixel(dpi);
    const QRect grigliaTwip(int(griglia.x() * t), int(griglia.y() * t), int(griglia.width() * t),
                            int(griglia.height() * t));
    QCOMPARE(CorniceTwip(grigliaTwip), twip);
    // The pixel frame is computed from the grid in pixels, not from the twip rectangle above, so
    // the two results are checked independently.
    QCOMPARE(CornicePixel(griglia, t, t), pixel);
}

PROVA_GUILESS_MAIN(TestGrigliaCalcoli)
} // namespace tst_griglia_calcoli

#include "tst_griglia_calcoli.moc"
