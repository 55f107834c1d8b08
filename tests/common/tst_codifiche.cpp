/*
 * Converts text to Windows-1252 bytes and back. The table rows are checked in both directions,
 * then all 256 byte values make the round trip, and last come characters that have no byte of
 * their own, which can only be checked one way.
 */
#include "common/Codifiche.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_codifiche {

class TestCodifiche : public QObject
{
    Q_OBJECT

private slots:
    void versoWindows_data();
    void versoWindows();
    void tuttiIByteTornano();
    void sostituto();
};

void TestCodifiche::versoWindows_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QByteArray>("byte");
    QTest::newRow("ascii") << "Fattura n. 1/A" << QByteArray("Fattura n. 1/A");
    QTest::newRow("accentate") << QString::fromUtf8("Città Però È") << QByteArray("Citt\xE0 Per\xF2 \xC8");
    QTest::newRow("euro") << QString::fromUtf8("€ 10") << QByteArray("\x80 10");
    // The literals are split because a hex escape takes every hex digit that follows: "\x91a"
    // would be read as one number, not as a byte and the letter a.
    QTest::newRow("virgolette tipografiche") << QString::fromUtf8("‘a’ “b”")
                                             << QByteArray("\x91"
                                                           "a\x92 \x93"
                                                           "b\x94");
    QTest::newRow("trattini e puntini") << QString::fromUtf8("– — …") << QByteArray("\x96 \x97 \x85");
    QTest::newRow("lettere dell'est") << QString::fromUtf8("ŠšŽžŒœŸƒ")
                                      << QByteArray("\x8A\x9A\x8E\x9E\x8C\x9C\x9F\x83");
    QTest::newRow("marchi") << QString::fromUtf8("™ • ‰ † ‡ ˆ ˜ ‚ „ ‹ ›")
                            << QByteArray("\x99 \x95 \x89 \x86 \x87 \x88 \x98 \x82 \x84 \x8B \x9B");
    QTest::newRow("latin1 alto") << QString::fromUtf8("ÿ ß ° §") << QByteArray("\xFF \xDF \xB0 \xA7");
    // Carriage return and line feed must both survive, with no translation of line ends.
    QTest::newRow("a capo") << "a\r\nb" << QByteArray("a\r\nb");
}

void TestCodifiche::versoWindows()
{
    QFETCH(QString, testo);
    QFETCH(QByteArray, byte);
    QCOMPARE(Codifiche::aWindows1252(testo), byte);
    QCOMPARE(Codifiche::daWindows1252(byte), testo);
}

void TestCodifiche::tuttiIByteTornano()
{
    QByteArray tutti;
    for (int i = 0; i < 256; ++i)
        tutti += char(i);
    const QString testo = Codifiche::daWindows1252(tutti);
    // One character per byte: nothing is dropped or merged. The comparison that follows then
    // proves that no two bytes share a character.
    QCOMPARE(testo.size(), 256);
    QCOMPARE(Codifiche::aWindows1252(testo), tutti);
}

void TestCodifiche::sostituto()
{
    // Characters the code page has not: one substitute each, also outside the 16-bit range.
    QCOMPARE(Codifiche::aWindows1252(QString::fromUtf8("a€ł😀b")), QByteArray("a\x80??b"));
    // The second argument takes the place of the default question mark.
    QCOMPARE(Codifiche::aWindows1252(QString::fromUtf8("ł"), '_'), QByteArray("_"));
    // C1 controls that the table maps elsewhere are not written as their own byte.
    QCOMPARE(Codifiche::aWindows1252(QString(QChar(0x0080))), QByteArray("?"));
    // Byte 0x80 belongs to the euro sign, but 0x81 has no printable character in the code page, so
    // U+0081 keeps that byte; the round trip of all bytes depends on it.
    QCOMPARE(Codifiche::aWindows1252(QString(QChar(0x0081))), QByteArray("\x81"));
}

PROVA_APPLESS_MAIN(TestCodifiche)
} // namespace tst_codifiche

#include "tst_codifiche.moc"
