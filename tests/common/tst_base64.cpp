/*
 * Checks the Base64 class and the mBase64 text and byte conversions against fixed vectors, round
 * trips and malformed input. An object holds a byte buffer and a text buffer: the tests fill one,
 * call Base64Encode() or Base64Decode(), and read the other. Failures are reported through the
 * Error signal, so a spy is attached before the call and its count checked afterwards. The
 * remaining tests cover the two ways a text becomes bytes, one byte per character or raw UTF-16.
 */
#include "common/Base64.h"
#include "support/RaccoltaProve.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

namespace tst_base64 {

class TestBase64 : public QObject
{
    Q_OBJECT

private slots:
    void vettoriRfc4648_data();
    void vettoriRfc4648();
    void righeSpezzate();
    void andataERitornoConRighe();
    void decodificaRifiutata_data();
    void decodificaRifiutata();
    void sBuffer();
    void uBuffer();
    void testoInByte_data();
    void testoInByte();
    void byteComeTestoDispari();
};

void TestBase64::vettoriRfc4648_data()
{
    QTest::addColumn<QByteArray>("dati");
    QTest::addColumn<QString>("codificato");
    QTest::newRow("vuoto") << QByteArray() << "";
    QTest::newRow("f") << QByteArray("f") << "Zg==";
    QTest::newRow("fo") << QByteArray("fo") << "Zm8=";
    QTest::newRow("foo") << QByteArray("foo") << "Zm9v";
    QTest::newRow("foob") << QByteArray("foob") << "Zm9vYg==";
    QTest::newRow("fooba") << QByteArray("fooba") << "Zm9vYmE=";
    QTest::newRow("foobar") << QByteArray("foobar") << "Zm9vYmFy";
    // The length is given because the zero byte would otherwise end the literal after two bytes.
    QTest::newRow("byte alti") << QByteArray("\xFF\xFE\x00\x80", 4) << "//4AgA==";
}

void TestBase64::vettoriRfc4648()
{
    QFETCH(QByteArray, dati);
    QFETCH(QString, codificato);

    Base64 b;
    QSignalSpy errori(&b, &Base64::Error);
    b.bBuffer(dati);
    b.Base64Encode();
    // Encoded text ends with CR LF even when it is a single line, while no bytes give no text and
    // no line end.
    QCOMPARE(b.Base64Buf(), codificato.isEmpty() ? QString() : codificato + QStringLiteral("\r\n"));

    // The empty row is only encoded, since decoding an empty text is an error, as
    // decodificaRifiutata() checks.
    if (!codificato.isEmpty()) {
        Base64 d;
        d.Base64Buf(codificato);
        d.Base64Decode();
        QCOMPARE(d.bBuffer(), dati);
    }
    QCOMPARE(errori.count(), 0);
}

void TestBase64::righeSpezzate()
{
    Base64 b;
    b.bBuffer(QByteArray(100, 'A'));
    b.Base64Encode();
    // split() keeps the empty piece after the last CR LF, so three lines give four entries.
    const QStringList righe = b.Base64Buf().split(QStringLiteral("\r\n"));
    // 100 bytes are 136 characters: lines of 64, 64 and 8, each ended by CR LF.
    QCOMPARE(righe.size(), 4);
    QCOMPARE(righe.at(0).size(), 64);
    QCOMPARE(righe.at(1).size(), 64);
    QCOMPARE(righe.at(2).size(), 8);
    QVERIFY(righe.at(3).isEmpty());
}

void TestBase64::andataERitornoConRighe()
{
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator gen(42);
    // 48 bytes fill one line of 64 characters exactly. 47 bytes also give 64, the last one
    // padding, and 49 give 68, which spill 4 onto a second line.
    for (int n : {1, 47, 48, 49, 1000, 4096}) {
        QByteArray dati(n, Qt::Uninitialized);
        for (auto &c : dati)
            c = char(gen.bounded(256));
        Base64 b;
        b.bBuffer(dati);
        b.Base64Encode();
        // Text with line breaks of its own (LF only, blanks) decodes all the same.
        QString altro = b.Base64Buf();
        altro.replace(QStringLiteral("\r\n"), QString());
        // Going backwards keeps the positions still to come unshifted. For 64 characters the
        // breaks go in at 54, 44 and so on down to 4, some of them inside a group of four. The 4
        // characters of a single byte start at -6 and get none.
        for (qsizetype i = altro.size() - 10; i > 0; i -= 10)
            altro.insert(i, (i / 10) % 2 ? QStringLiteral("\n") : QStringLiteral(" \r\n "));
        for (const QString &testo : {b.Base64Buf(), altro}) {
            Base64 d;
            QSignalSpy errori(&d, &Base64::Error);
            d.Base64Buf(testo);
            d.Base64Decode();
            QCOMPARE(errori.count(), 0);
            QCOMPARE(d.bBuffer(), dati);
        }
    }
}

void TestBase64::decodificaRifiutata_data()
{
    QTest::addColumn<QString>("testo");
    QTest::newRow("vuoto") << "";
    QTest::newRow("solo blank e a capo") << " \r\n ";
    QTest::newRow("carattere fuori alfabeto") << "Zm9v!mFy";
    QTest::newRow("alfabeto url") << "Zm9v-_Fy";
    QTest::newRow("senza riempimento") << "Zg";
    QTest::newRow("gruppo incompleto") << "Zm9vY";
    // Two texts that are valid on their own, joined: padding may only stand at the end.
    QTest::newRow("riempimento in mezzo") << "Zg==Zm8=";
    QTest::newRow("carattere non ascii") << QString::fromUtf8("Zm9vYmFè");
}

void TestBase64::decodificaRifiutata()
{
    QFETCH(QString, testo);
    Base64 b;
    // Bytes put in beforehand show that a refused decode leaves the buffer as it was.
    const QByteArray prima("dati di prima");
    b.bBuffer(prima);
    QSignalSpy errori(&b, &Base64::Error);
    b.Base64Buf(testo);
    b.Base64Decode();
    QCOMPARE(errori.count(), 1);
    // The signal carries the error number, its source and its description, in this order; callers
    // may depend on these exact texts.
    QCOMPARE(errori.at(0).at(0).toInt(), Base64::ErroreDatiNonValidi);
    QCOMPARE(errori.at(0).at(1).toString(), QStringLiteral("CryptStringToBinary"));
    QCOMPARE(errori.at(0).at(2).toString(), QStringLiteral("Base64.Base64Decode"));
    QCOMPARE(b.bBuffer(), prima);
}

void TestBase64::sBuffer()
{
    Base64 b;
    // One character per byte: 0xE8 becomes 232 and 0x41 becomes 65.
    b.bBuffer(QByteArray("\xE8\x41", 2));
    const QString s = b.sBuffer();
    QCOMPARE(s.size(), 2);
    QCOMPARE(int(s.at(0).unicode()), 232);
    QCOMPARE(int(s.at(1).unicode()), 65);

    // A text of Latin-1 characters: one byte each.
    b.sBuffer(QString::fromUtf8("è A"));
    QCOMPARE(b.bBuffer(), QByteArray("\xE8\x20\x41", 3));
    // The Euro sign is above 255: the raw UTF-16 bytes of the whole text.
    b.sBuffer(QString::fromUtf8("a€"));
    // Low byte first: "a" is U+0061, giving 61 00, and the euro sign is U+20AC, giving AC 20.
    QCOMPARE(b.bBuffer(), QByteArray("\x61\x00\xAC\x20", 4));
}

void TestBase64::uBuffer()
{
    Base64 b;
    const QString testo = QString::fromUtf8("Però €");
    b.uBuffer(testo);
    // Two bytes for each UTF-16 unit, whatever the character: 6 units here, so 12 bytes.
    QCOMPARE(b.bBuffer().size(), 2 * testo.size());
    QCOMPARE(b.bBuffer().left(2), QByteArray("P\x00", 2));
    QCOMPARE(b.uBuffer(), testo);
    // Through Base64 and back.
    b.Base64Encode();
    Base64 d;
    d.Base64Buf(b.Base64Buf());
    d.Base64Decode();
    QCOMPARE(d.uBuffer(), testo);
}

void TestBase64::testoInByte_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QByteArray>("atteso");
    QTest::newRow("vuoto") << "" << QByteArray();
    QTest::newRow("ascii") << "AB" << QByteArray("AB");
    QTest::newRow("latin1") << QString::fromUtf8("ÿ") << QByteArray("\xFF", 1);
    // One character above 255, even the last, turns the whole text to UTF-16: "A" becomes 41 00
    // and U+0153 becomes 53 01.
    QTest::newRow("carattere oltre 255 in fondo") << QString::fromUtf8("Aœ") << QByteArray("A\x00\x53\x01", 4);
}

void TestBase64::testoInByte()
{
    QFETCH(QString, testo);
    QFETCH(QByteArray, atteso);
    QCOMPARE(mBase64::TestoInByte(testo), atteso);
    // ByteInTesto turns a one-byte-per-character array back into the text.
    if (atteso.size() == testo.size())
        QCOMPARE(mBase64::ByteInTesto(atteso), testo);
}

void TestBase64::byteComeTestoDispari()
{
    // Three bytes, 41 00 42: the first two form "A", and the odd one left over counts as a low
    // byte with a zero high byte, giving "B". The literal is split because \x00B would be read as
    // a single hexadecimal escape.
    const QString t = mBase64::ByteComeTesto(QByteArray("A\x00"
                                                        "B",
                                                        3));
    QCOMPARE(t.size(), 2);
    QCOMPARE(t.at(0), QLatin1Char('A'));
    QCOMPARE(t.at(1), QLatin1Char('B'));
    QCOMPARE(mBase64::ByteInTesto(QByteArray()), QString());
}

PROVA_APPLESS_MAIN(TestBase64)
} // namespace tst_base64

#include "tst_base64.moc"
