/*
 * Checks text helpers by comparing their results with expected values: cleaning, padding and
 * parsing text, finding files by pattern, building an SQL date condition, decoding a date from a
 * name and wording messages. QtTest pairs a slot such as cifre_data() with cifre(): the first
 * fills a table, the second runs once per row and fetches the columns by name. Three slots have no
 * table and hold their cases inline. The file searches use temporary folders, and the SQL
 * condition runs on a database in memory. The tests share the clock of Orologio, which cleanup()
 * resets.
 */
#include "common/Currency.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqGestioneStringheProgrammi.h"
#include "support/MessaggiScriptati.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <SQLiteCpp/SQLiteCpp.h>

namespace tst_stringhe {

using namespace tqGestioneStringhe;
using namespace tqGestioneStringheProgrammi;

class TestStringhe : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after each test function and each data row, so the fixed time set by
    // condizioneDelegaValida() cannot leak into a later test, even if a check failed half-way.
    void cleanup() { Orologio::Imposta({}); }

    void normalizzaTesto_data();
    void normalizzaTesto();
    void allineaADestra_data();
    void allineaADestra();
    void allineaASinistra_data();
    void allineaASinistra();
    void allineaCodice_data();
    void allineaCodice();
    void soloCifre_data();
    void soloCifre();
    void cifreIniziali_data();
    void cifreIniziali();
    void cifre_data();
    void cifre();
    void convertiImporto_data();
    void convertiImporto();
    void cercaFile_data();
    void cercaFile();
    void cercaFileCartellaMancante();
    void condizioneDelegaValida();

    void dataOraNomeFlusso_data();
    void dataOraNomeFlusso();
    void numeroInBase36_data();
    void numeroInBase36();
    void verificaEmail();
    void testoNuoviMessaggi_data();
    void testoNuoviMessaggi();
};

void TestStringhe::normalizzaTesto_data()
{
    // Column names must match the QFETCH names in the test function, and the values streamed into
    // a row must follow the order and types of the columns.
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("togliSpazi");
    QTest::addColumn<QString>("atteso");
    // The accented letter is dropped, not replaced by its base letter: the result is "CITT", not
    // "CITTA".
    QTest::newRow("accentate tolte") << "Città" << true << "CITT";
    QTest::newRow("punteggiatura tolta") << "G." << true << "G";
    // The outer blanks go even with togliSpazi false; the flag decides only about the blank
    // between the words.
    QTest::newRow("spazio tenuto") << "  Rossi Mario " << false << "ROSSI MARIO";
    QTest::newRow("spazio tolto") << "  Rossi Mario " << true << "ROSSIMARIO";
    // The & is removed but the blanks on both sides of it stay, which leaves two blanks in a row
    // before the C.
    QTest::newRow("apostrofo e cifre") << "Dell'Acqua & C. 2" << false << "DELLACQUA  C 2";
    // QString::toUpper() turns ß into "SS", so upper-casing the whole text before filtering it
    // would give "STRASSE".
    QTest::newRow("eszett tolta, non raddoppiata") << "Straße" << true << "STRAE";
    QTest::newRow("vuoto") << "" << false << "";
}

void TestStringhe::normalizzaTesto()
{
    QFETCH(QString, testo);
    QFETCH(bool, togliSpazi);
    QFETCH(QString, atteso);
    QCOMPARE(NormalizzaTesto(testo, togliSpazi), atteso);
}

void TestStringhe::allineaADestra_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("lunghezza");
    QTest::addColumn<QString>("riempimento");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("7 in 3 con 0") << "7" << 3 << "0"
                                  << "007";
    // A text longer than the field loses its beginning: the last three characters of "12345" are
    // kept.
    QTest::newRow("12345 in 3") << "12345" << 3 << "0"
                                << "345";
    // The fill text is not repeated as a pattern: five minus two leaves three places, and each
    // gets the "*".
    QTest::newRow("solo il primo carattere") << "ab" << 5 << "*-"
                                             << "***ab";
    QTest::newRow("lunghezza zero") << "ab" << 0 << "0"
                                    << "";
    QTest::newRow("testo vuoto") << "" << 2 << "x"
                                 << "xx";
}

void TestStringhe::allineaADestra()
{
    QFETCH(QString, testo);
    QFETCH(int, lunghezza);
    QFETCH(QString, riempimento);
    QFETCH(QString, atteso);
    QCOMPARE(AllineaADestra(testo, lunghezza, riempimento), atteso);
}

void TestStringhe::allineaASinistra_data()
{
    // The value is a QVariant because the function accepts a Null, numbers, amounts and dates as
    // well as text, and the test must hand it the original type.
    QTest::addColumn<QVariant>("valore");
    QTest::addColumn<int>("lunghezza");
    QTest::addColumn<QString>("riempimento");
    QTest::addColumn<QString>("atteso");
    QTest::addColumn<QString>("variabileDopo");
    QTest::newRow("Null") << QVariant() << 4 << "*"
                          << "****"
                          << "";
    QTest::newRow("testo corto") << QVariant(QStringLiteral("AB")) << 5 << "."
                                 << "AB..."
                                 << "AB";
    // Here the first characters survive, the reverse of AllineaADestra(). The cut affects only the
    // returned text; the variable keeps the full "ABCDEF".
    QTest::newRow("testo lungo tagliato a sinistra") << QVariant(QStringLiteral("ABCDEF")) << 3 << " "
                                                     << "ABC"
                                                     << "ABCDEF";
    QTest::newRow("intero") << QVariant(42) << 4 << " "
                            << "42  "
                            << "42";
    // The number becomes "12,5" with a decimal comma, then two fill characters bring it to six
    // places. The variable gets the text without the fill.
    QTest::newRow("decimale con virgola") << QVariant(12.5) << 6 << "0"
                                          << "12,500"
                                          << "12,5";
    // The raw amount counts ten-thousandths: -12345000 / 10000 is -1234,5. That text has seven
    // characters, so one blank completes the field of eight.
    QTest::newRow("importo") << Currency::daGrezzo(-12345000).comeVariant() << 8 << " "
                             << "-1234,5 "
                             << "-1234,5";
    QTest::newRow("data") << QVariant(QDate(2024, 3, 5)) << 10 << " "
                          << "05/03/2024"
                          << "05/03/2024";
}

void TestStringhe::allineaASinistra()
{
    QFETCH(QVariant, valore);
    QFETCH(int, lunghezza);
    QFETCH(QString, riempimento);
    QFETCH(QString, atteso);
    QFETCH(QString, variabileDopo);
    // This call rewrites valore, so it has to come before the checks on the variable's type and
    // text.
    QCOMPARE(AllineaASinistra(valore, lunghezza, riempimento), atteso);
    // The caller's variable keeps the value as text.
    QCOMPARE(valore.metaType(), QMetaType::fromType<QString>());
    QCOMPARE(valore.toString(), variabileDopo);
}

void TestStringhe::allineaCodice_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<int>("lunghezza");
    QTest::addColumn<QString>("atteso");
    QTest::addColumn<QString>("variabileDopo");
    // Two results differ here: the returned code is padded to five places, while the variable is
    // only trimmed to "42".
    QTest::newRow("cifre allineate con blank") << " 42 " << 5 << "   42"
                                               << "42";
    // A code with a letter is upper-cased but not padded, although it is shorter than the
    // requested length.
    QTest::newRow("non cifre senza allineamento") << "a42" << 5 << "A42"
                                                  << "A42";
    QTest::newRow("cifre piu lunghe tengono le ultime") << "1234567" << 5 << "34567"
                                                        << "1234567";
    // A code of blanks alone becomes empty instead of a field of five blanks.
    QTest::newRow("vuoto") << "   " << 5 << ""
                           << "";
    QTest::newRow("iva 22 in 5") << "22" << 5 << "   22"
                                 << "22";
}

void TestStringhe::allineaCodice()
{
    QFETCH(QString, codice);
    QFETCH(int, lunghezza);
    QFETCH(QString, atteso);
    QFETCH(QString, variabileDopo);
    // The argument is passed by reference and comes back trimmed and upper-cased, so codice can be
    // compared with variabileDopo only after this call.
    QCOMPARE(AllineaCodice(codice, lunghezza), atteso);
    QCOMPARE(codice, variabileDopo);
}

void TestStringhe::soloCifre_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("atteso");
    // An empty text passes, so a caller that needs at least one digit must test for emptiness
    // itself.
    QTest::newRow("vuoto") << "" << true;
    QTest::newRow("cifre") << "0123456789" << true;
    QTest::newRow("blank") << "12 3" << false;
    QTest::newRow("segno") << "-12" << false;
    // These characters are digits for QChar::isDigit(), yet the expected answer is false: only 0
    // to 9 count.
    QTest::newRow("cifra araba non ascii") << QString::fromUtf8("١٢") << false;
}

void TestStringhe::soloCifre()
{
    QFETCH(QString, testo);
    QFETCH(bool, atteso);
    QCOMPARE(SoloCifre(testo), atteso);
}

void TestStringhe::cifreIniziali_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("atteso");
    QTest::newRow("anno") << "2024" << 2024;
    QTest::newRow("tra blank") << " 2025 " << 2025;
    // Reading stops at the first character that is not a digit and keeps the number found so far.
    QTest::newRow("cifre poi lettere") << "2024a" << 2024;
    QTest::newRow("vuoto") << "" << 0;
    // No leading digits gives 0, the same result as an empty text, so a caller cannot tell these
    // cases from a real zero.
    QTest::newRow("lettere") << "anno" << 0;
}

void TestStringhe::cifreIniziali()
{
    QFETCH(QString, testo);
    QFETCH(int, atteso);
    QCOMPARE(CifreIniziali(testo), atteso);
}

void TestStringhe::cifre_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("da");
    QTest::addColumn<int>("quante");
    QTest::addColumn<int>("atteso");
    QTest::newRow("anno") << "2024-03-15" << 0 << 4 << 2024;
    QTest::newRow("mese con zero") << "2024-03-15" << 5 << 2 << 3;
    // Position 4 is the hyphen. One character that is not a digit makes the whole result -1, which
    // keeps a failure apart from a valid 0.
    QTest::newRow("separatore") << "2024-03-15" << 4 << 2 << -1;
    QTest::newRow("cifra araba") << QStringLiteral("20\u0662\u0664") << 0 << 4 << -1;
    // Asking for zero digits is not a failure: the result is 0, not -1.
    QTest::newRow("nessuna") << "15" << 1 << 0 << 0;
}

void TestStringhe::cifre()
{
    QFETCH(QString, testo);
    QFETCH(int, da);
    QFETCH(int, quante);
    QFETCH(int, atteso);
    QCOMPARE(Cifre(testo, da, quante), atteso);
}

void TestStringhe::convertiImporto_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<qint64>("grezzo");
    // The point separates thousands and the comma decimals: 1234,50 times 10000 is 12345000.
    QTest::newRow("migliaia e virgola") << "1.234,50" << qint64(12345000);
    QTest::newRow("senza migliaia") << "1234,5" << qint64(12345000);
    QTest::newRow("negativo") << "-0,01" << qint64(-100);
    QTest::newRow("quattro decimali") << "0,1234" << qint64(1234);
    QTest::newRow("blank intorno") << "  12 " << qint64(120000);
    QTest::newRow("vuoto") << "" << qint64(0);
    QTest::newRow("non numero") << "abc" << qint64(0);
    // A second comma voids the whole text; the valid beginning "1,2" is not used.
    QTest::newRow("due virgole") << "1,2,3" << qint64(0);
}

void TestStringhe::convertiImporto()
{
    QFETCH(QString, testo);
    QFETCH(qint64, grezzo);
    QCOMPARE(ConvertiImporto(testo).grezzo(), grezzo);
}

void TestStringhe::cercaFile_data()
{
    QTest::addColumn<QString>("modello");
    QTest::addColumn<int>("attributi");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("file esistente") << "Dati.db" << 0 << "Dati.db";
    QTest::newRow("file mancante") << "Altro.db" << 0 << "";
    // A plain name is matched with its exact case, unlike a pattern with an asterisk, where
    // "*.BAK" finds "Dati.bak".
    QTest::newRow("nome con maiuscole diverse") << "dati.db" << 0 << "";
    QTest::newRow("cartella senza attributo") << "Sotto" << 0 << "";
    // Attribute 16 adds folders to the search but does not exclude files, as the next row shows.
    QTest::newRow("cartella con attributo 16") << "Sotto" << 16 << "Sotto";
    QTest::newRow("file anche con attributo 16") << "Dati.db" << 16 << "Dati.db";
    // A pattern ending with a slash lists the folder's content. With 16 the first entry is the
    // folder itself, ".", so an empty folder gives a result too; without 16 it gives none.
    QTest::newRow("cartella con barra e 16") << "Sotto/" << 16 << ".";
    QTest::newRow("cartella vuota con barra e 16") << "Vuota/" << 16 << ".";
    QTest::newRow("cartella vuota con barra senza 16") << "Vuota/" << 0 << "";
    // The test creates b.txt before a.txt, so this result comes from the order of the names, not
    // of creation.
    QTest::newRow("primo file della cartella") << "Sotto/" << 0 << "a.txt";
    QTest::newRow("asterisco") << "*.bak" << 0 << "Dati.bak";
    QTest::newRow("asterisco senza distinzione di maiuscole") << "*.BAK" << 0 << "Dati.bak";
    QTest::newRow("punto interrogativo") << "Dat?.db" << 0 << "Dati.db";
    QTest::newRow("asterisco punto asterisco") << "Sotto/*.*" << 0 << "a.txt";
    QTest::newRow("nessuna corrispondenza") << "*.xml" << 0 << "";
    QTest::newRow("cartelle escluse dal modello") << "Sot*" << 0 << "";
    QTest::newRow("cartelle incluse dal modello") << "Sot*" << 16 << "Sotto";
    QTest::newRow("nascosti esclusi") << "Sotto/*.cfg" << 0 << "";
    QTest::newRow("nascosti con attributo 2") << "Sotto/*.cfg" << 2 << ".nascosto.cfg";
    // In a usual glob "[x]" would mean the single letter x; here the brackets must match
    // themselves.
    QTest::newRow("parentesi letterali") << "[x]*" << 0 << "[x]1.txt";
    QTest::newRow("modello vuoto") << "" << 16 << "";
}

void TestStringhe::cercaFile()
{
    QFETCH(QString, modello);
    QFETCH(int, attributi);
    QFETCH(QString, atteso);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString radice = dir.path() + QLatin1Char('/');
    const auto crea = [&](const QString &nome) {
        QFile f(radice + nome);
        QVERIFY(f.open(QIODevice::WriteOnly));
    };
    // The folders must exist before crea() runs, because QFile does not create missing parent
    // folders.
    QVERIFY(QDir(radice).mkpath(QStringLiteral("Sotto")));
    QVERIFY(QDir(radice).mkpath(QStringLiteral("Vuota")));
    crea(QStringLiteral("Dati.db"));
    crea(QStringLiteral("Dati.bak"));
    crea(QStringLiteral("[x]1.txt"));
    crea(QStringLiteral("Sotto/b.txt"));
    crea(QStringLiteral("Sotto/a.txt"));
    crea(QStringLiteral("Sotto/.nascosto.cfg"));
    // An empty pattern is passed as it is: with radice in front it would become a folder with a
    // final slash, which is a different case.
    QCOMPARE(CercaFile(modello.isEmpty() ? modello : radice + modello, attributi), atteso);
}

void TestStringhe::cercaFileCartellaMancante()
{
    QTemporaryDir dir;
    // With 16, a final slash gives "." for an existing folder, even an empty one; a missing folder
    // must give an empty text instead.
    QCOMPARE(CercaFile(dir.path() + QStringLiteral("/Manca/"), 16), QString());
    QCOMPARE(CercaFile(dir.path() + QStringLiteral("/Manca/*.*"), 16), QString());
    QCOMPARE(CercaFile(dir.path() + QStringLiteral("/Manca"), 16), QString());
    QCOMPARE(CercaFile(dir.path(), 16), QFileInfo(dir.path()).fileName());
}

void TestStringhe::condizioneDelegaValida()
{
    // The time is fixed so that "today" is 2026-03-05 for the condition and the rows below stay on
    // the intended side of it.
    Orologio::Imposta([] { return QDateTime(QDate(2026, 3, 5), QTime(10, 30)); });
    SQLite::Database db(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec("CREATE TABLE DelegheDettagli (Id INTEGER PRIMARY KEY, Nome TEXT, DataDelega TEXT, ScadenzaDelega TEXT)");
    // The rows surround today on both sides of each date. Both limits are included, and
    // "2026-03-05 18:00:00" still counts as expiring today. A row with a NULL date is not valid,
    // whichever of the two is missing.
    db.exec("INSERT INTO DelegheDettagli (Nome, DataDelega, ScadenzaDelega) VALUES "
            "('in corso', '2025-01-01', '2026-12-31'),"
            "('inizia oggi', '2026-03-05', '2027-01-01'),"
            "('scade oggi', '2025-01-01', '2026-03-05'),"
            "('scade oggi con ora', '2025-01-01', '2026-03-05 18:00:00'),"
            "('inizia domani', '2026-03-06', '2027-01-01'),"
            "('scaduta ieri', '2025-01-01', '2026-03-04'),"
            "('senza inizio', NULL, '2027-01-01'),"
            "('senza scadenza', '2025-01-01', NULL),"
            "('senza date', NULL, NULL)");
    const QString condizione = CondizioneDelegaValida();
    QVERIFY(condizione.contains(QStringLiteral("'2026-03-05'")));
    // Callers put it after other conditions, also after an OR.
    SQLite::Statement q(db,
                        ("SELECT Nome FROM DelegheDettagli WHERE 1=0 OR " + condizione + " ORDER BY Id").toStdString());
    // With 1=0 in front of the OR, a row can come only from the condition under test; ORDER BY Id
    // makes the names arrive in the order of insertion.
    QStringList trovate;
    while (q.executeStep())
        trovate << QString::fromStdString(q.getColumn(0).getString());
    QCOMPARE(trovate, (QStringList{QStringLiteral("in corso"), QStringLiteral("inizia oggi"),
                                   QStringLiteral("scade oggi"), QStringLiteral("scade oggi con ora")}));
}

void TestStringhe::dataOraNomeFlusso_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("atteso");
    // The third part is a year and a day of the year: 2026032 is day 32, 31 days of January plus
    // one, so 1 February. The fourth part is hours and minutes.
    QTest::newRow("nome di fornitura") << "IT01234567890.SDI.2026032.1430.zip"
                                       << "01/02/2026 14:30:00";
    // 2024 is a leap year, so day 366 exists and is 31 December; the same day number in 2025 is
    // refused below.
    QTest::newRow("quattro parti") << "A.B.2024366.0005"
                                   << "31/12/2024 00:05:00";
    QTest::newRow("solo tre parti") << "A.B.2026032"
                                    << "";
    QTest::newRow("terza parte di sei caratteri") << "A.B.202632.1430.zip"
                                                  << "";
    QTest::newRow("quarta parte di tre caratteri") << "A.B.2026032.143.zip"
                                                   << "";
    QTest::newRow("giorno oltre l'anno") << "A.B.2025366.1430"
                                         << "";
    QTest::newRow("giorno zero") << "A.B.2025000.1430"
                                 << "";
    QTest::newRow("29 febbraio di un anno secolare") << "A.B.2100060.1430"
                                                     << "";
    QTest::newRow("giorno non numerico") << "A.B.2026X32.1430"
                                         << "";
    QTest::newRow("ora non valida") << "A.B.2026032.2561"
                                    << "";
    QTest::newRow("ora con lettere") << "A.B.2026032.1a30"
                                     << "";
    QTest::newRow("vuoto") << ""
                           << "";
}

void TestStringhe::dataOraNomeFlusso()
{
    QFETCH(QString, nome);
    QFETCH(QString, atteso);
    QCOMPARE(DataOraNomeFlusso(nome), atteso);
}

void TestStringhe::numeroInBase36_data()
{
    QTest::addColumn<qint32>("numero");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("0") << 0 << "0";
    QTest::newRow("35") << 35 << "Z";
    QTest::newRow("36") << 36 << "10";
    // 1295 is 35 * 36 + 35, the largest number with two digits; 36 is the smallest, written "10".
    QTest::newRow("1295") << 1295 << "ZZ";
    QTest::newRow("massimo") << qint32(2147483647) << "ZIK0ZJ";
}

void TestStringhe::numeroInBase36()
{
    QFETCH(qint32, numero);
    QFETCH(QString, atteso);
    QCOMPARE(NumeroInBase36(numero), atteso);
    // A negative number has no result and throws. The check does not depend on the row and simply
    // repeats with each one.
    QVERIFY_THROWS_EXCEPTION(Errore, NumeroInBase36(-1));
}

void TestStringhe::verificaEmail()
{
    // This object must exist before the first call, since it records the messages that
    // VerificaEmail() shows and the test reads them from it.
    MessaggiScriptati messaggi;
    QVERIFY(VerificaEmail(QString()));
    QVERIFY(VerificaEmail(QStringLiteral("info@example.it")));
    // Only the presence of the "@" is checked, so the character alone is accepted; an empty
    // address also passes without a message.
    QVERIFY(VerificaEmail(QStringLiteral("@")));
    QCOMPARE(messaggi.conteggio(), 0);
    QVERIFY(!VerificaEmail(QStringLiteral("info.example.it")));
    QCOMPARE(messaggi.conteggio(), 1);
    QCOMPARE(messaggi.ultima().testo, QStringLiteral("Email non valida in assenza del carattere '@'"));
    QCOMPARE(messaggi.ultima().stile, 16);
    QCOMPARE(messaggi.ultima().titolo, QString());
}

void TestStringhe::testoNuoviMessaggi_data()
{
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("uno") << 1
                         << QStringLiteral("1 nuovo messaggio dal Servizio Assistenza.\r\n"
                                           "Clicca su Sì (e poi su Messaggi in arrivo) per riceverlo adesso?");
    // The singular is used for 1 alone: zero takes the plural in both "messaggi" and "riceverli",
    // like two.
    QTest::newRow("zero") << 0
                          << QStringLiteral("0 nuovi messaggi dal Servizio Assistenza.\r\n"
                                            "Clicca su Sì (e poi su Messaggi in arrivo) per riceverli adesso?");
    QTest::newRow("due") << 2
                         << QStringLiteral("2 nuovi messaggi dal Servizio Assistenza.\r\n"
                                           "Clicca su Sì (e poi su Messaggi in arrivo) per riceverli adesso?");
}

void TestStringhe::testoNuoviMessaggi()
{
    QFETCH(int, numero);
    QFETCH(QString, atteso);
    QCOMPARE(TestoNuoviMessaggi(numero), atteso);
}

PROVA_APPLESS_MAIN(TestStringhe)
} // namespace tst_stringhe

#include "tst_stringhe.moc"
