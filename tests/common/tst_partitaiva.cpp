/*
 * Checks the messages of VerificaPartitaIvaUE one data row at a time: a country code, a number
 * without that code, and a flag go in, and the returned text must match to the last space. An
 * empty text means the number is accepted. The rows follow the kinds of answer: accepted shapes,
 * wrong length, wrong characters by position, the short British numbers, and unknown countries.
 * The flag never decides whether a number passes in these rows; it changes how lengths and
 * positions are told, counting the two letters of the country or not.
 */
#include "common/tqGestioneStringhe.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_partitaiva {

using tqGestioneStringhe::VerificaPartitaIvaUE;

class TestPartitaIva : public QObject
{
    Q_OBJECT

private slots:
    void verifica_data();
    void verifica();
};

void TestPartitaIva::verifica_data()
{
    QTest::addColumn<QString>("stato");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<bool>("contaPrefisso");
    QTest::addColumn<QString>("atteso");

    // Opens the length and character messages, but not the one for an unknown country, which
    // stands alone.
    const QString errata = QStringLiteral("Partita iva errata: ");
    // Builds the whole expected text, final space included: lunghezza(true, 11) ends in "2 + 11)
    // ", lunghezza(false, 11) in "11) ". The prefix is written as a sum, not added to the length.
    const auto lunghezza = [&](bool prefisso, int n) {
        return errata + QStringLiteral("Lunghezza errata. (Lunghezza prevista: ") +
               (prefisso ? QStringLiteral("2 + ") : QString()) + QString::number(n) + QStringLiteral(") ");
    };

    // Valid numbers, one per shape.
    QTest::newRow("IT valida") << "IT"
                               << "01234567890" << true << "";
    QTest::newRow("AT valida") << "AT"
                               << "U12345678" << true << "";
    QTest::newRow("BE valida") << "BE"
                               << "0123456789" << true << "";
    // Bulgaria has two accepted lengths, 9 and 10, so each has its own row.
    QTest::newRow("BG nove cifre") << "BG"
                                   << "123456789" << true << "";
    QTest::newRow("BG dieci cifre") << "BG"
                                    << "1234567890" << true << "";
    QTest::newRow("CY valida") << "CY"
                               << "12345678L" << true << "";
    QTest::newRow("FR lettere e cifre") << "FR"
                                        << "AB123456789" << true << "";
    // The second character may be a letter here, while the last one is a letter too.
    QTest::newRow("IE valida") << "IE"
                               << "1X23456A" << true << "";
    QTest::newRow("NL valida") << "NL"
                               << "123456789B01" << true << "";
    QTest::newRow("ES valida") << "ES"
                               << "X1234567Z" << true << "";
    // Three lengths are accepted for CZ: 8, 9 and 10 digits.
    QTest::newRow("CZ otto") << "CZ"
                             << "12345678" << true << "";
    QTest::newRow("CZ nove") << "CZ"
                             << "123456789" << true << "";
    QTest::newRow("CZ dieci") << "CZ"
                              << "1234567890" << true << "";
    QTest::newRow("GB nove") << "GB"
                             << "123456789" << true << "";
    QTest::newRow("GB dodici") << "GB"
                               << "123456789012" << true << "";
    QTest::newRow("SM valida") << "SM"
                               << "12345" << true << "";
    // For RO these two rows are the ends of the accepted range, 2 and 10 digits; the rows for 1
    // and 11 digits further down fall just outside it.
    QTest::newRow("RO due cifre") << "RO"
                                  << "12" << true << "";
    QTest::newRow("RO dieci cifre") << "RO"
                                    << "1234567890" << true << "";

    // Lengths: the expected one is the third alternative.
    QTest::newRow("IT dieci cifre con prefisso") << "IT"
                                                 << "0123456789" << true << lunghezza(true, 11);
    QTest::newRow("IT dieci cifre senza prefisso") << "IT"
                                                   << "0123456789" << false << lunghezza(false, 11);
    // Where several lengths are accepted the message names just one: 9 for BG, 5 for GB, 10 for
    // CZ.
    QTest::newRow("BG otto cifre riporta 9") << "BG"
                                             << "12345678" << true << lunghezza(true, 9);
    QTest::newRow("GB sette caratteri riporta 5") << "GB"
                                                  << "1234567" << true << lunghezza(true, 5);
    QTest::newRow("CZ sette cifre riporta 10") << "CZ"
                                               << "1234567" << true << lunghezza(true, 10);
    QTest::newRow("RO una cifra riporta 10") << "RO"
                                             << "1" << true << lunghezza(true, 10);
    // Too long gives the same length as too short: 10, the upper end of the range.
    QTest::newRow("RO undici cifre riporta 10") << "RO"
                                                << "12345678901" << false << lunghezza(false, 10);
    // An empty number gets no message of its own; it counts as one of the wrong length.
    QTest::newRow("IT vuota") << "IT"
                              << "" << true << lunghezza(true, 11);

    // Positions: every failure, in order, with nothing between them.
    QTest::newRow("AT due errori senza prefisso")
        << "AT"
        << "X1234567A" << false << errata + "Posizione 1: carattere previsto: 'U';" + "Posizione 9: previsto numero;";
    // Same number as the row above: with the prefix counted, positions 1 and 9 become 3 and 11.
    QTest::newRow("AT due errori con prefisso")
        << "AT"
        << "X1234567A" << true << errata + "Posizione 3: carattere previsto: 'U';" + "Posizione 11: previsto numero;";
    // The right length but a small letter: case is not folded. This message ends with a space
    // after the semicolon, unlike those for a digit or a fixed character, and the comparison sees
    // the difference.
    QTest::newRow("CY lettera minuscola")
        << "CY"
        << "12345678l" << false << errata + "Posizione 9: previsto carattere alfabetico; ";
    QTest::newRow("FR simbolo") << "FR"
                                << "A-123456789" << false << errata + "Posizione 2: previsti numeri o lettere; ";
    // Both letters are reported, at 1 + 2 = 3 and 2 + 2 = 4: the check goes on after the first
    // failure.
    QTest::newRow("FR minuscole") << "FR"
                                  << "ab123456789" << true
                                  << errata + "Posizione 3: previsti numeri o lettere; " +
                                         "Posizione 4: previsti numeri o lettere; ";
    QTest::newRow("NL lettera letterale minuscola")
        << "NL"
        << "123456789b01" << false << errata + "Posizione 10: carattere previsto: 'B';";
    QTest::newRow("BE prima cifra non zero")
        << "BE"
        << "1123456789" << false << errata + "Posizione 1: carattere previsto: '0';";
    // The letter is the eleventh character, so with the prefix it is told as position 13.
    QTest::newRow("IT lettere") << "IT"
                                << "0123456789A" << true << errata + "Posizione 13: previsto numero;";

    // United Kingdom: five-character numbers.
    QTest::newRow("GB HA123 valida") << "GB"
                                     << "HA123" << true << "";
    QTest::newRow("GB GD123 valida") << "GB"
                                     << "GD123" << true << "";
    // A wrong beginning is told without a position, so the flag has nothing to shift.
    QTest::newRow("GB HB123") << "GB"
                              << "HB123" << true << errata + "Il codice deve iniziare con 'HA' o 'GD'";
    QTest::newRow("GB ha123 minuscolo") << "GB"
                                        << "ha123" << true << errata + "Il codice deve iniziare con 'HA' o 'GD'";
    // The beginning is right, so the digits are checked: X is the fourth character, 4 + 2 = 6. In
    // the next row the fifth stays 5, the prefix not being counted.
    QTest::newRow("GB HA1X3 con prefisso") << "GB"
                                           << "HA1X3" << true << errata + "Posizione 6: previsto numero;";
    QTest::newRow("GB GD12X senza prefisso") << "GB"
                                             << "GD12X" << false << errata + "Posizione 5: previsto numero;";

    // Country codes.
    QTest::newRow("stato minuscolo") << "it"
                                     << "01234567890" << true << "Codice Stato non valido!";
    QTest::newRow("stato sconosciuto") << "US"
                                       << "123" << true << "Codice Stato non valido!";
    // The number has the Italian shape, yet an empty country is refused: none is assumed by
    // default.
    QTest::newRow("stato vuoto") << ""
                                 << "01234567890" << true << "Codice Stato non valido!";
}

void TestPartitaIva::verifica()
{
    // QFETCH finds columns by name and type, so these must match the addColumn calls; a mismatch
    // shows up only when the test runs.
    QFETCH(QString, stato);
    QFETCH(QString, numero);
    QFETCH(bool, contaPrefisso);
    QFETCH(QString, atteso);
    QCOMPARE(VerificaPartitaIvaUE(stato, numero, contaPrefisso), atteso);
}

PROVA_APPLESS_MAIN(TestPartitaIva)
} // namespace tst_partitaiva

#include "tst_partitaiva.moc"
