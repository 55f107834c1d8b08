// The reading of the BancoPosta return file: payment lines (";EUR;" in any
// case, first occurrence, the 16-digit code before it, the date in characters
// 2 to 11), the account of the first line read as a number, and the line ends.
#include "postel/FileIncassoPostel.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_fileincassopostel {

using namespace FileIncassoPostel;

// Checks how the return file is read, from raw bytes to values, with tables of inputs and expected
// results. Righe turns the bytes into lines, LeggiRiga sorts a line into payment, other or without
// code and extracts code and date, LeggiData reads a date text, and ContoCorrisponde compares the
// first line with an account. Input that cannot be used is expected to come back as an invalid
// date, an empty text, another line type or false. The tests share no state and can run in any
// order.
class TestFileIncassoPostel : public QObject
{
    Q_OBJECT

private slots:
    void riga_data();
    void riga();
    void data_data();
    void data();
    void conto_data();
    void conto();
    void righe_data();
    void righe();
};

// The position of the mark decides first. Without a mark the line is Altro; with fewer than 16
// characters before it the line is SenzaCodice; with 16 or more, the 16 just before it must be
// digits starting with 20, or the line is Altro again.
void TestFileIncassoPostel::riga_data()
{
    QTest::addColumn<QString>("riga");
    QTest::addColumn<TipoRiga>("tipo");
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QDate>("data");

    const QString codice = QStringLiteral("2024010300050007");
    QTest::newRow("marca a 17: codice 1-16") << codice + QStringLiteral(";EUR;122,00") << TipoRiga::Pagamento << codice
                                             << QDate(); // characters 2-11 are part of the code
    // The first character, 1, is not part of the date: 15/01/2024 fills characters 2 to 11.
    QTest::newRow("riga tipica") << QStringLiteral("115/01/2024;000012345678;") + codice +
                                        QStringLiteral(";EUR;1234,50")
                                 << TipoRiga::Pagamento << codice << QDate(2024, 1, 15);
    QTest::newRow("minuscolo") << QStringLiteral("115/01/2024;") + codice + QStringLiteral(";eur;1,00")
                               << TipoRiga::Pagamento << codice << QDate(2024, 1, 15);
    // What follows the first mark looks like another code and mark, and must not replace the
    // first.
    QTest::newRow("prima occorrenza") << QStringLiteral("115/01/2024;") + codice +
                                             QStringLiteral(";EUR;2099123199999999;EUR;")
                                      << TipoRiga::Pagamento << codice << QDate(2024, 1, 15);
    // 31 February makes the date invalid, but the line is still a payment and keeps its code.
    QTest::newRow("data illeggibile") << QStringLiteral("131/02/2024;") + codice + QStringLiteral(";EUR;")
                                      << TipoRiga::Pagamento << codice << QDate();
    QTest::newRow("senza marca") << QStringLiteral("115/01/2024;") + codice + QStringLiteral(";USD;") << TipoRiga::Altro
                                 << QString() << QDate();
    QTest::newRow("codice non 20") << QStringLiteral("115/01/2024;1999010300050007;EUR;") << TipoRiga::Altro
                                   << QString() << QDate();
    QTest::newRow("codice con lettere") << QStringLiteral("115/01/2024;20240103A0050007;EUR;") << TipoRiga::Altro
                                        << QString() << QDate();
    QTest::newRow("marca entro 16") << QStringLiteral("115/01/2024;;EUR;") << TipoRiga::SenzaCodice << QString()
                                    << QDate();
    // 15 characters precede the mark, one short of a code. With 16, as in the first row, the code
    // is read.
    QTest::newRow("marca a 16") << codice.left(15) + QStringLiteral(";EUR;") << TipoRiga::SenzaCodice << QString()
                                << QDate();
    QTest::newRow("vuota") << QString() << TipoRiga::Altro << QString() << QDate();
}

void TestFileIncassoPostel::riga()
{
    QFETCH(QString, riga);
    QFETCH(TipoRiga, tipo);
    QFETCH(QString, codice);
    QFETCH(QDate, data);
    const RigaIncasso r = LeggiRiga(riga);
    QCOMPARE(r.tipo, tipo);
    QCOMPARE(r.codice, codice);
    QCOMPARE(r.data, data);
    // For a payment the raw ten characters are kept even when they are no date, such as
    // 31/02/2024. In the first row they are a slice of the code, 0240103000.
    if (tipo == TipoRiga::Pagamento)
        QCOMPARE(r.testoData, riga.mid(1, 10));
}

// Accepted are ten characters with day, month and year parted by the same slash, hyphen or point,
// or the ISO order with the year first.
void TestFileIncassoPostel::data_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QDate>("data");
    QTest::newRow("barre") << QStringLiteral("03/01/2024") << QDate(2024, 1, 3);
    QTest::newRow("trattini") << QStringLiteral("03-01-2024") << QDate(2024, 1, 3);
    QTest::newRow("punti") << QStringLiteral("03.01.2024") << QDate(2024, 1, 3);
    QTest::newRow("iso") << QStringLiteral("2024-01-03") << QDate(2024, 1, 3);
    QTest::newRow("29 febbraio") << QStringLiteral("29/02/2024") << QDate(2024, 2, 29);
    QTest::newRow("29 febbraio non bisestile") << QStringLiteral("29/02/2023") << QDate();
    QTest::newRow("mese 13") << QStringLiteral("03/13/2024") << QDate();
    // Two semicolons bring this text to ten characters, so it is refused for its shape and not for
    // its length.
    QTest::newRow("compatta") << QStringLiteral("20240103;;") << QDate();
    QTest::newRow("spazi") << QStringLiteral("          ") << QDate();
    QTest::newRow("corta") << QStringLiteral("3/1/2024") << QDate();
    QTest::newRow("separatori diversi") << QStringLiteral("03/01-2024") << QDate();
    QTest::newRow("spazio al posto di una cifra") << QStringLiteral(" 3/01/2024") << QDate();
    // The calendar of QDate has no year 0, so this date is invalid, whereas year 3 in the ISO row
    // is valid.
    QTest::newRow("anno zero") << QStringLiteral("03/01/0000") << QDate();
    QTest::newRow("iso, anno di una cifra") << QStringLiteral("0003-01-03") << QDate(3, 1, 3);
}

void TestFileIncassoPostel::data()
{
    QFETCH(QString, testo);
    QFETCH(QDate, data);
    // Two invalid dates compare equal, so an expected QDate() stands for a refused text.
    QCOMPARE(LeggiData(testo), data);
}

// The digits at the start of the line are compared as a number with the account: leading zeros and
// blanks do not count on either side, and reading stops at the first other character.
void TestFileIncassoPostel::conto_data()
{
    QTest::addColumn<QString>("primaRiga");
    QTest::addColumn<QString>("conto");
    QTest::addColumn<bool>("corrisponde");
    QTest::newRow("uguale") << QStringLiteral("12345678") << QStringLiteral("12345678") << true;
    QTest::newRow("zeri iniziali") << QStringLiteral("000012345678") << QStringLiteral("12345678") << true;
    QTest::newRow("zeri nel conto") << QStringLiteral("12345678") << QStringLiteral("0012345678") << true;
    QTest::newRow("seguito da campi") << QStringLiteral("12345678;20240115;ALTRO") << QStringLiteral("12345678")
                                      << true;
    QTest::newRow("spazi iniziali") << QStringLiteral("   12345678 X") << QStringLiteral(" 12345678 ") << true;
    QTest::newRow("lettere") << QStringLiteral("CC12345678") << QStringLiteral("12345678") << false;
    QTest::newRow("altro conto") << QStringLiteral("12345679") << QStringLiteral("12345678") << false;
    // The whole run of digits counts, so a longer number that merely begins with the account does
    // not match.
    QTest::newRow("prefisso del conto") << QStringLiteral("1234567890") << QStringLiteral("12345678") << false;
    // An empty account is not read as zero, so it does not match a first line of 0.
    QTest::newRow("conto vuoto") << QStringLiteral("0") << QString() << false;
    // Text may follow the number in the line, but not in the account.
    QTest::newRow("conto non numerico") << QStringLiteral("12345678") << QStringLiteral("1234567A") << false;
    QTest::newRow("riga vuota") << QString() << QStringLiteral("12345678") << false;
    // 24 digits do not fit a 64-bit integer, so the comparison cannot go through one.
    QTest::newRow("oltre 64 bit") << QStringLiteral("123456789012345678901234")
                                  << QStringLiteral("123456789012345678901234") << true;
}

void TestFileIncassoPostel::conto()
{
    QFETCH(QString, primaRiga);
    QFETCH(QString, conto);
    QFETCH(bool, corrisponde);
    QCOMPARE(ContoCorrisponde(primaRiga, conto), corrisponde);
}

// CR LF counts as one line end, and so does a lone CR or LF. A line end at the close of the
// content opens no further line, but an empty line between two others is kept, which keeps the
// positions of the lines.
void TestFileIncassoPostel::righe_data()
{
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<QStringList>("righe");
    QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("cr") << QByteArray("a\rb") << QStringList{"a", "b"};
    QTest::newRow("lf") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    QTest::newRow("riga vuota in mezzo") << QByteArray("a\r\n\r\nb") << QStringList{"a", "", "b"};
    QTest::newRow("vuoto") << QByteArray() << QStringList{};
    // The byte E0 is "à" in Windows-1252; followed by CR it would not be valid UTF-8.
    QTest::newRow("windows-1252") << QByteArray("Citt\xe0\r\n") << QStringList{QStringLiteral("Città")};
}

void TestFileIncassoPostel::righe()
{
    QFETCH(QByteArray, contenuto);
    QFETCH(QStringList, righe);
    QCOMPARE(Righe(contenuto), righe);
}

PROVA_GUILESS_MAIN(TestFileIncassoPostel)
} // namespace tst_fileincassopostel

#include "tst_fileincassopostel.moc"
