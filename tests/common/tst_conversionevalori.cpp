// The value a column stores for a program value assigned to it: one row per
// kind of column and per kind of value, the refusals with the original
// engine's numbers.
#include "common/Connessione.h"
#include "common/ConversioneValori.h"
#include "common/Currency.h"
#include "common/Errore.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <limits>

namespace tst_conversionevalori {

using namespace tqGestioneTabelle;

namespace {

// Wraps a raw amount, counted in ten-thousandths, in a QVariant. The tables can then state amounts
// exactly, with no text parsing or floating point on the way: importo(125000) is 12,50 and
// importo(5) is 0,0005.
QVariant importo(qint64 grezzo)
{
    return QVariant::fromValue(Currency::daGrezzo(grezzo));
}

} // namespace

// Qt Test runs perColonna once for each row that perColonna_data adds, so a new case needs only a
// new row. The class is defined in a .cpp file, which is why the .moc file is included at the end.
class TestConversioneValori : public QObject
{
    Q_OBJECT

private slots:
    void perColonna_data();
    void perColonna();
};

// Each row streams its values in the order of the columns declared here, and every value must have
// exactly the declared type. This is why the field types are cast to int.
void TestConversioneValori::perColonna_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("dimensione");
    QTest::addColumn<QVariant>("valore");
    // Holds both the value and its type, since perColonna compares the two. In a refused row it
    // stays an empty QVariant and is not read.
    QTest::addColumn<QVariant>("atteso");
    QTest::addColumn<int>("errore"); // 0: accepted

    const QDate d(2024, 3, 1);
    // These two moments separate two rules: a time of midnight is reduced to a plain date, while
    // the 500 milliseconds of the other are dropped.
    const QDateTime mezzanotte(d, QTime(0, 0));
    const QDateTime conOra(d, QTime(10, 30, 15, 500));
    const int overflow = CodiciErrore::Overflow, tipoErrato = CodiciErrore::TipoNonCorrispondente,
              troppoPiccolo = ErroriDati::CampoTroppoPiccolo;
    using T = TipiCampo::Tipo;

    QTest::newRow("nullo") << int(T::Text) << 10 << QVariant() << QVariant() << 0;
    // A QVariant holding nullptr has a type of its own, yet it must come out as the plain empty
    // QVariant, because the types are compared too.
    QTest::newRow("nullptr") << int(T::Long) << 0 << QVariant::fromValue(nullptr) << QVariant() << 0;
    QTest::newRow("tipo sconosciuto, com'è") << int(T::Sconosciuto) << 0 << QVariant(2.5) << QVariant(2.5) << 0;

    QTest::newRow("testo") << int(T::Text) << 10 << QVariant("abc") << QVariant("abc") << 0;
    // The size is inclusive: three characters fit in 3. The next row shows that a fourth is
    // refused, not cut off.
    QTest::newRow("testo alla dimensione") << int(T::Text) << 3 << QVariant("abc") << QVariant("abc") << 0;
    QTest::newRow("testo oltre la dimensione") << int(T::Text) << 3 << QVariant("abcd") << QVariant() << troppoPiccolo;
    // Each emoji takes two UTF-16 units, so QString::size() gives 4 here. The row passes only if
    // the limit of 2 is checked against whole characters.
    QTest::newRow("testo: caratteri, non unità UTF-16")
        << int(T::Text) << 2 << QVariant(QStringLiteral("😀😀")) << QVariant(QStringLiteral("😀😀")) << 0;
    QTest::newRow("memo senza limite") << int(T::Memo) << 3 << QVariant("abcdef") << QVariant("abcdef") << 0;
    // A size of 0 sets no limit on text. Amounts are written with a decimal comma and at least two
    // decimals, up to the four they can hold.
    QTest::newRow("testo da importo") << int(T::Text) << 0 << importo(125000) << QVariant("12,50") << 0;
    QTest::newRow("testo da importo a quattro decimali")
        << int(T::Memo) << 0 << importo(123456) << QVariant("12,3456") << 0;
    QTest::newRow("testo da data") << int(T::Text) << 0 << QVariant(d) << QVariant("01/03/2024") << 0;
    QTest::newRow("testo da data e ora") << int(T::Text) << 0 << QVariant(conOra) << QVariant("01/03/2024 10:30:15")
                                         << 0;
    QTest::newRow("testo da numero") << int(T::Text) << 0 << QVariant(2.5) << QVariant("2,5") << 0;
    QTest::newRow("testo da intero") << int(T::Text) << 0 << QVariant(42) << QVariant("42") << 0;
    // The size is checked on the converted text: 123 becomes three characters, which do not fit in
    // 2.
    QTest::newRow("testo da intero oltre la dimensione")
        << int(T::Text) << 2 << QVariant(123) << QVariant() << troppoPiccolo;

    QTest::newRow("sì/no") << int(T::Boolean) << 0 << QVariant(true) << QVariant(true) << 0;
    // The words are matched without regard to case or surrounding blanks, and in both Italian and
    // English.
    QTest::newRow("sì/no da vero") << int(T::Boolean) << 0 << QVariant(" Vero ") << QVariant(true) << 0;
    QTest::newRow("sì/no da false") << int(T::Boolean) << 0 << QVariant("FALSE") << QVariant(false) << 0;
    // Text that is not one of the words is read as a number, where anything but zero is true. So
    // "-1" gives true, "0,0" gives false, and "forse", being neither, is a type mismatch.
    QTest::newRow("sì/no da testo numerico") << int(T::Boolean) << 0 << QVariant("-1") << QVariant(true) << 0;
    QTest::newRow("sì/no da zero italiano") << int(T::Boolean) << 0 << QVariant("0,0") << QVariant(false) << 0;
    QTest::newRow("sì/no da importo") << int(T::Boolean) << 0 << importo(0) << QVariant(false) << 0;
    QTest::newRow("sì/no da intero") << int(T::Boolean) << 0 << QVariant(5) << QVariant(true) << 0;
    QTest::newRow("sì/no da testo qualsiasi") << int(T::Boolean) << 0 << QVariant("forse") << QVariant() << tipoErrato;

    QTest::newRow("long") << int(T::Long) << 0 << QVariant(7) << QVariant(7) << 0;
    QTest::newRow("intero da testo") << int(T::Integer) << 0 << QVariant(" 12 ") << QVariant(12) << 0;
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The amount 2,5 below, raw
    // 25000, follows the same rule and gives 2.
    QTest::newRow("intero da numero, mezzo al pari") << int(T::Integer) << 0 << QVariant(2.5) << QVariant(2) << 0;
    QTest::newRow("intero da numero, mezzo al pari in su") << int(T::Integer) << 0 << QVariant(3.5) << QVariant(4) << 0;
    QTest::newRow("intero da importo") << int(T::Long) << 0 << importo(25000) << QVariant(2) << 0;
    // True counts as -1 in numeric columns. A byte cannot hold -1, so the same value overflows in
    // the next row.
    QTest::newRow("intero da vero") << int(T::Integer) << 0 << QVariant(true) << QVariant(-1) << 0;
    QTest::newRow("byte da vero") << int(T::Byte) << 0 << QVariant(true) << QVariant() << overflow;
    // The value arrives as a 64-bit integer but must be stored as an int. Returning it with its
    // own type would fail the type check.
    QTest::newRow("byte 255") << int(T::Byte) << 0 << QVariant(qlonglong(255)) << QVariant(255) << 0;
    QTest::newRow("byte 256") << int(T::Byte) << 0 << QVariant(256) << QVariant() << overflow;
    // One below the 16-bit minimum of -32768. Byte has its own limit in the row above, and Long is
    // held to 32 bits in the row below.
    QTest::newRow("smallint -32769") << int(T::Integer) << 0 << QVariant(-32769) << QVariant() << overflow;
    QTest::newRow("long oltre 32 bit") << int(T::Long) << 0 << QVariant(3000000000LL) << QVariant() << overflow;
    // Converting an out-of-range double to an integer is undefined in C++, so the range has to be
    // tested while the value is still a double.
    QTest::newRow("long da numero infinito")
        << int(T::Long) << 0 << QVariant(std::numeric_limits<double>::infinity()) << QVariant() << overflow;
    // The whole text must be a number; the leading 12 is not taken on its own.
    QTest::newRow("intero da testo non numerico") << int(T::Long) << 0 << QVariant("12a") << QVariant() << tipoErrato;

    QTest::newRow("importo") << int(T::Currency) << 0 << importo(5) << importo(5) << 0;
    QTest::newRow("importo da intero") << int(T::Currency) << 0 << QVariant(3) << importo(30000) << 0;
    QTest::newRow("importo da vero") << int(T::Currency) << 0 << QVariant(true) << importo(-10000) << 0;
    // 0.1 has no exact binary form, so the scaled value must be rounded to reach raw 1000.
    QTest::newRow("importo da numero") << int(T::Currency) << 0 << QVariant(0.1) << importo(1000) << 0;
    // The point groups thousands and the comma marks decimals: 1234,56 times 10000 is 12345600. In
    // the next row the lone point of "12.5" is read as the decimal mark.
    QTest::newRow("importo da testo italiano")
        << int(T::Currency) << 0 << QVariant("1.234,56") << importo(12345600) << 0;
    QTest::newRow("importo da testo col punto") << int(T::Currency) << 0 << QVariant("12.5") << importo(125000) << 0;
    QTest::newRow("importo da testo qualsiasi") << int(T::Currency) << 0 << QVariant("abc") << QVariant() << tipoErrato;
    // The raw value would be 1e19, above the 64-bit maximum of about 9.22e18.
    QTest::newRow("importo da numero troppo grande")
        << int(T::Currency) << 0 << QVariant(1e15) << QVariant() << overflow;
    // 2 to the 60th fits in 64 bits by itself, but not once multiplied by 10000. The check must
    // therefore cover the scaled value, not just the input.
    QTest::newRow("importo da intero troppo grande")
        << int(T::Currency) << 0 << QVariant(qlonglong(1) << 60) << QVariant() << overflow;

    QTest::newRow("double da importo") << int(T::Double) << 0 << importo(15000) << QVariant(1.5) << 0;
    QTest::newRow("double da vero") << int(T::Double) << 0 << QVariant(true) << QVariant(-1.0) << 0;
    QTest::newRow("double da testo italiano") << int(T::Double) << 0 << QVariant("2,5") << QVariant(2.5) << 0;
    QTest::newRow("double da testo col punto") << int(T::Double) << 0 << QVariant("2.5") << QVariant(2.5) << 0;
    QTest::newRow("double da intero") << int(T::Double) << 0 << QVariant(4) << QVariant(4.0) << 0;
    QTest::newRow("double grande") << int(T::Double) << 0 << QVariant(1e39) << QVariant(1e39) << 0;
    // A single reaches only about 3.4e38, so 1e39 overflows here although the double column above
    // accepts it.
    QTest::newRow("single troppo grande") << int(T::Single) << 0 << QVariant(1e39) << QVariant() << overflow;
    QTest::newRow("double da testo qualsiasi") << int(T::Double) << 0 << QVariant("x") << QVariant() << tipoErrato;

    QTest::newRow("data") << int(T::Date) << 0 << QVariant(d) << QVariant(d) << 0;
    // An invalid date is not treated as null: it is refused.
    QTest::newRow("data non valida") << int(T::Date) << 0 << QVariant(QDate()) << QVariant() << tipoErrato;
    // A date column gives a QDate when the time is midnight and a QDateTime otherwise. The type
    // comparison in perColonna tells the two apart.
    QTest::newRow("data da data e ora a mezzanotte") << int(T::Date) << 0 << QVariant(mezzanotte) << QVariant(d) << 0;
    QTest::newRow("data e ora senza millesimi")
        << int(T::Date) << 0 << QVariant(conOra) << QVariant(QDateTime(d, QTime(10, 30, 15))) << 0;
    QTest::newRow("data da testo iso") << int(T::Date) << 0 << QVariant("2024-03-01") << QVariant(d) << 0;
    QTest::newRow("data e ora da testo iso")
        << int(T::Date) << 0 << QVariant("2024-03-01T10:30") << QVariant(QDateTime(d, QTime(10, 30))) << 0;
    QTest::newRow("data da testo italiano") << int(T::Date) << 0 << QVariant(" 1/3/2024 ") << QVariant(d) << 0;
    QTest::newRow("data e ora da testo italiano a mezzanotte")
        << int(T::Date) << 0 << QVariant("01/03/2024 00:00") << QVariant(d) << 0;
    QTest::newRow("data da testo con i punti") << int(T::Date) << 0 << QVariant("01.03.2024") << QVariant(d) << 0;
    // An impossible day is refused instead of rolling over into March.
    QTest::newRow("data inesistente") << int(T::Date) << 0 << QVariant("31/02/2024") << QVariant() << tipoErrato;
    // A number is not taken as a count of days, even one that could pass for a date serial.
    QTest::newRow("data da numero") << int(T::Date) << 0 << QVariant(45000) << QVariant() << tipoErrato;

    QTest::newRow("binario") << int(T::Binary) << 4 << QVariant(QByteArray("abcd")) << QVariant(QByteArray("abcd"))
                             << 0;
    QTest::newRow("binario oltre la dimensione")
        << int(T::Binary) << 3 << QVariant(QByteArray("abcd")) << QVariant() << troppoPiccolo;
    // The long binary column ignores the size of 3, as the memo column does, and text is stored as
    // its bytes.
    QTest::newRow("binario lungo da testo")
        << int(T::LongBinary) << 3 << QVariant("abcd") << QVariant(QByteArray("abcd")) << 0;
}

// A row ends in one of two ways: the conversion returns and its result is compared, or it throws
// and the error is compared. Both paths check errore, so an unexpected success or refusal fails
// too.
void TestConversioneValori::perColonna()
{
    QFETCH(int, tipo);
    QFETCH(int, dimensione);
    QFETCH(QVariant, valore);
    QFETCH(QVariant, atteso);
    QFETCH(int, errore);
    try {
        const QVariant v =
            ConversioneValori::PerColonna(valore, TipiCampo::Tipo(tipo), dimensione, QStringLiteral("Campo"));
        // Getting this far means nothing was thrown, so a row that expects a refusal stops here.
        QCOMPARE(errore, 0);
        // QVariant can find an int and a double equal when their values match, so 2 and 2.0 would
        // pass as the same without this check.
        QCOMPARE(v.metaType(), atteso.metaType());
        // Amounts are compared through their raw integers, so the result does not depend on how
        // QVariant compares a custom type.
        if (v.metaType() == QMetaType::fromType<Currency>())
            QCOMPARE(v.value<Currency>().grezzo(), atteso.value<Currency>().grezzo());
        else
            QCOMPARE(v, atteso);
    } catch (const Errore &e) {
        QCOMPARE(e.Numero(), errore);
        // The message must name the column, quoted, as it was passed to PerColonna.
        QVERIFY2(e.Descrizione().contains(QLatin1String("'Campo'")), qPrintable(e.Descrizione()));
    }
}

PROVA_APPLESS_MAIN(TestConversioneValori)
} // namespace tst_conversionevalori

#include "tst_conversionevalori.moc"
