// The Postel batch file as a pure function of its values: the golden file of
// one invoice, the amount forms, the cutting of texts, the invoice lines and
// totals, the slip's holder and address lines, the footer, the code page and
// the writing of the file. Every case starts from the one-invoice batch of
// the golden file and changes one thing.
#include "postel/FilePostel.h"

#include "common/Codifiche.h"
#include "common/Errore.h"
#include "database/CodicePagamento.h"
#include "support/RaccoltaProve.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_filepostel {

using namespace FilePostel;

namespace {

// Checks the Postel batch file from its smallest forms up to the bytes on disk. Amounts, accounts
// and cut texts go into the invoice and slip blocks, Componi gives the whole text, ComponiFile its
// Windows-1252 bytes and Scrivi the file. Many checks pick lines of a block by position, so a line
// added to a block shifts the indexes in several tests. The base batch is built anew at each call,
// which lets a test change its copy freely.
const QString Acapo = QStringLiteral("\r\n");

// The literal needs a decimal point and must be a valid amount, because the parsed result is
// dereferenced unchecked.
Currency euro(const char *testo)
{
    return *Currency::daTestoPunto(QString::fromLatin1(testo));
}

// The batch of the golden file: one invoice, one service "Canone" of 100.00.
LottoPostel unaFattura()
{
    LottoPostel l;
    l.responsabile = QStringLiteral("Mario Rossi");
    l.telefono = QStringLiteral("0543123456");
    l.fax = QStringLiteral("0543654321");
    l.codicePostel = QStringLiteral("ABC123");
    l.contoCorrente = QStringLiteral("12345678");
    // The character of the first batch, progressive 1.
    l.carattereLotto = QLatin1Char('0');
    l.studio.codiceDitta = QStringLiteral("0001");
    l.studio.denominazione = QStringLiteral("Studio Dolvenstra Srl");
    // The footer holds "ì" and the euro sign, two characters outside ASCII, so even the base batch
    // depends on the code page.
    l.studio.piede = {QStringLiteral("Via Garibaldi 10 - 47121 Forlì"), QStringLiteral("P.IVA 01234567897"),
                      QStringLiteral("Tel. 0543 123456 - € 2,00 di bollo"), QStringLiteral("www.dolvenstra.it")};
    FatturaPostel f;
    f.id = 1;
    f.numero = 5;
    f.data = QDate(2024, 1, 3);
    f.codRubrica = 12;
    f.ragioneSociale = QStringLiteral("Rossi Srl");
    f.indirizzo = QStringLiteral("Via Roma 1");
    f.cap = QStringLiteral("20100");
    f.comune = QStringLiteral("Milano");
    f.provincia = QStringLiteral("MI");
    // The code is computed from the date, the number 5 and the codRubrica 12 set above, so those
    // values have to change together.
    f.codiceIncasso = mDittaInLinea::CalcolaCodiceIncasso(f.data, 5, 12);
    // 100 + 22 = 122, but the three amounts are set separately. A test that adds other charges has
    // to set importo as well.
    f.imponibile = Currency::daUnita(100);
    f.iva = Currency::daUnita(22);
    f.importo = Currency::daUnita(122);
    // Type 0 is a service, whose amount ends at column 80; the amount of another charge, type 1,
    // ends at column 70.
    f.righe = {RigaAddebito{.testo = QStringLiteral("Canone"), .tipoAddebito = 0, .importo = Currency::daUnita(100)}};
    l.fatture = {f};
    return l;
}

// The final CR LF leaves an empty element after the split, and that one alone is removed. A block
// that ends with an empty line keeps it: "a", CR LF, CR LF gives "a" and an empty text.
QStringList righe(const QString &testo)
{
    QStringList r = testo.split(Acapo);
    if (!r.isEmpty() && r.constLast().isEmpty())
        r.removeLast();
    return r;
}

// The slip's lines of the batch's only invoice (note lines included).
QStringList bollettino(const LottoPostel &l)
{
    return righe(BloccoBollettino(l.fatture.constFirst(), l));
}

} // namespace

using Piede = std::array<std::optional<QString>, 4>;

class TestFilePostel : public QObject
{
    Q_OBJECT

private slots:
    void fileDiUnaFattura();
    void forme_data();
    void forme();
    void carattereLotto_data();
    void carattereLotto();
    void dividiTesto_data();
    void dividiTesto();
    void righeFattura_data();
    void righeFattura();
    void totali_data();
    void totali();
    void piede_data();
    void piede();
    void titolare_data();
    void titolare();
    void indirizzoBollettino_data();
    void indirizzoBollettino();
    void noteBollettino();
    void contoEImporti();
    void codifica();
    void codificaFraValori_data();
    void codificaFraValori();
    void scrittura();
    void scritturaNonRiuscita_data();
    void scritturaNonRiuscita();
    void valoriSuUnaRiga_data();
    void valoriSuUnaRiga();
};

void TestFilePostel::fileDiUnaFattura()
{
    // The fixture folder is a string literal defined by the build, joined to the rest of the path
    // at compile time.
    QFile atteso(QStringLiteral(VELMORASTI_FIXTURES "/postel/LottoUnaFattura.asc"));
    QVERIFY(atteso.open(QIODevice::ReadOnly));
    const QByteArray scritto = ComponiFile(unaFattura());
    // Splitting at LF leaves the CR at the end of each element, so a wrong line end shows up as a
    // difference in that line.
    const QList<QByteArray> a = atteso.readAll().split('\n');
    const QList<QByteArray> s = scritto.split('\n');
    // The lines are compared before their number, so a failure names the first line that differs.
    // The shorter file bounds the loop, and a missing or surplus tail is caught by the size check
    // after it.
    for (qsizetype i = 0; i < std::min(a.size(), s.size()); ++i)
        QVERIFY2(a[i] == s[i], qPrintable(QStringLiteral("riga %1: %2").arg(i + 1).arg(QString::fromLatin1(s[i]))));
    QCOMPARE(s.size(), a.size());
    // Every line ends in CR LF, the last included.
    QVERIFY(scritto.endsWith("@E1\r\n"));
    // As many CR LF pairs as LF bytes means that no LF stands without its CR.
    QCOMPARE(scritto.count("\r\n"), scritto.count('\n'));
}

// Four forms of one amount: right-aligned in at least 10 characters with thousands points;
// left-aligned in 11; eight digits, a plus sign and two decimals; ten digits with no separator. So
// 1234.5 ends up in the last one as 0000123450.
void TestFilePostel::forme_data()
{
    QTest::addColumn<QString>("importo");
    QTest::addColumn<QString>("totale");
    QTest::addColumn<QString>("bollettino");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("codice");

    QTest::newRow("1234.5") << "1234.5"
                            << "  1.234,50"
                            << "1234,50    "
                            << "00001234+50"
                            << "0000123450";
    QTest::newRow("zero") << "0"
                          << "      0,00"
                          << "0,00       "
                          << "00000000+00"
                          << "0000000000";
    // The third decimal is rounded here, 10.005 becoming 10,01 in each of the forms.
    QTest::newRow("half away from zero") << "10.005"
                                         << "     10,01"
                                         << "10,01      "
                                         << "00000010+01"
                                         << "0000001001";
    // From a million up the total form grows instead of losing its first digits.
    QTest::newRow("one million") << "1000000"
                                 << "1.000.000,00"
                                 << "1000000,00 "
                                 << "01000000+00"
                                 << "0100000000";
    // The sign comes in front of the zeros and makes the two padded forms one character longer, 12
    // and 11 instead of 11 and 10.
    QTest::newRow("negative") << "-1234.5"
                              << " -1.234,50"
                              << "-1234,50   "
                              << "-00001234+50"
                              << "-0000123450";
    // Eight whole digits fill the slip's forms exactly, with no blank or zero left as padding; the
    // total form needs 13 characters.
    QTest::newRow("largest slip") << "99999999.99"
                                  << "99.999.999,99"
                                  << "99999999,99"
                                  << "99999999+99"
                                  << "9999999999";
}

// The comparison is exact, so the padding blanks and zeros are part of what is checked.
void TestFilePostel::forme()
{
    QFETCH(QString, importo);
    const Currency c = *Currency::daTestoPunto(importo);
    QTEST(FormaTotale(c), "totale");
    QTEST(FormaBollettino(c), "bollettino");
    QTEST(FormaCampoBollettino(c), "campo");
    QTEST(FormaRigaCodice(c), "codice");
}

// The character starts from 0 and not from 1: progressives 1 to 10 give the digits 0 to 9, and 11
// to 36 the letters A to Z. The four rows are the ends of these two ranges.
void TestFilePostel::carattereLotto_data()
{
    QTest::addColumn<int>("progressivo");
    QTest::addColumn<QString>("carattere");
    QTest::newRow("1") << 1 << "0";
    QTest::newRow("10") << 10 << "9";
    QTest::newRow("11") << 11 << "A";
    QTest::newRow("36") << 36 << "Z";
}

void TestFilePostel::carattereLotto()
{
    QFETCH(int, progressivo);
    QTEST(QString(CarattereLotto(progressivo)), "carattere");
    // The character is the last one before the extension, so batches of the same code get
    // different names: progressive 1 gives SIABC1230.asc.
    QCOMPARE(NomeFile(QStringLiteral("ABC123"), CarattereLotto(progressivo)),
             QStringLiteral("SIABC123") + CarattereLotto(progressivo) + QStringLiteral(".asc"));
}

// A piece ends after the last blank within the width and keeps that blank. Without a blank the
// text stays whole even if it is wider, so callers must cope with longer pieces.
void TestFilePostel::dividiTesto_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("larghezza");
    QTest::addColumn<QStringList>("attese");

    // 29 letters, a blank and 31 letters make 61, one more than the width of 60. The cut falls
    // after character 30 and leaves 31.
    const QString a29 = QString(29, QLatin1Char('a'));
    const QString b31 = QString(31, QLatin1Char('b'));
    QTest::newRow("61, only blank at 30")
        << a29 + QLatin1Char(' ') + b31 << 60 << QStringList{a29 + QLatin1Char(' '), b31};
    QTest::newRow("80 without blank") << QString(80, QLatin1Char('x')) << 60
                                      << QStringList{QString(80, QLatin1Char('x'))};
    QTest::newRow("empty") << QString() << 60 << QStringList{};
    QTest::newRow("fits") << QStringLiteral("Canone annuo") << 60 << QStringList{QStringLiteral("Canone annuo")};
    // The first seven characters are "aa bb c", whose last blank is the sixth. The rest, "cc dd",
    // has five and fits.
    QTest::newRow("last blank wins") << QStringLiteral("aa bb cc dd") << 7
                                     << QStringList{QStringLiteral("aa bb "), QStringLiteral("cc dd")};
    // A line break of the text ends its piece: no bare LF reaches the file.
    QTest::newRow("line break") << QStringLiteral("Prima\nSeconda\r\nTerza") << 100
                                << QStringList{QStringLiteral("Prima"), QStringLiteral("Seconda"),
                                               QStringLiteral("Terza")};
    // A text that is no valid UTF-16 (a lone surrogate) is one paragraph: its line break is a blank.
    const QString solitario(1, QChar(char16_t(0xDC00)));
    // CR LF turns into one blank here, not two, and the lone surrogate stays in the text.
    QTest::newRow("line break, lone surrogate") << QStringLiteral("Prima\r\nSeconda ") + solitario << 100
                                                << QStringList{QStringLiteral("Prima Seconda ") + solitario};
}

void TestFilePostel::dividiTesto()
{
    QFETCH(QString, testo);
    QFETCH(int, larghezza);
    QTEST(DividiTesto(testo, larghezza), "attese");
}

// Rows that leave out tipoAddebito are laid out like services. The text is padded to 70 characters
// for a service and to 60 for another charge, and the amount form of 10 characters follows.
void TestFilePostel::righeFattura_data()
{
    QTest::addColumn<QList<RigaAddebito>>("addebiti");
    QTest::addColumn<QStringList>("attese");

    const QString a29 = QString(29, QLatin1Char('a'));
    const QString b31 = QString(31, QLatin1Char('b'));
    const QString x80 = QString(80, QLatin1Char('x'));
    // 6 letters and 64 blanks make 70, and the 10 characters of the amount end at 80.
    QTest::newRow("service ends at 80")
        << QList<RigaAddebito>{{.testo = QStringLiteral("Canone"), .importo = Currency::daUnita(100)}}
        << QStringList{QStringLiteral("Canone") + QString(64, QLatin1Char(' ')) + QStringLiteral("    100,00")};
    // 5 letters and 55 blanks make 60, so this amount ends at 70, in a column of its own.
    QTest::newRow("other charge ends at 70")
        << QList<RigaAddebito>{{.testo = QStringLiteral("Bollo"), .tipoAddebito = 1, .importo = Currency::daUnita(2)}}
        << QStringList{QStringLiteral("Bollo") + QString(55, QLatin1Char(' ')) + QStringLiteral("      2,00")};
    // The amount goes beside the first piece: 29 letters and 41 blanks make 70. The second piece
    // follows on its own line without an amount.
    QTest::newRow("61 characters, blank at 30")
        << QList<RigaAddebito>{{.testo = a29 + QLatin1Char(' ') + b31, .importo = euro("1234.5")}}
        << QStringList{a29 + QString(41, QLatin1Char(' ')) + QStringLiteral("  1.234,50"), b31};
    // The text already passes column 70, so no blank is added and the amount starts at column 81.
    // Nothing of the text is cut to make room.
    QTest::newRow("80 without blank, amount right after")
        << QList<RigaAddebito>{{.testo = x80, .importo = Currency::daUnita(5)}}
        << QStringList{x80 + QStringLiteral("      5,00")};
    // The quantity has a line of its own below the text, while the amount stays on the text's
    // line. A whole quantity is written without decimals.
    QTest::newRow("quantity") << QList<RigaAddebito>{{.testo = QStringLiteral("Visura"),
                                                      .importo = euro("2469"),
                                                      .richiestaQuantita = true,
                                                      .quantita = Currency::daUnita(2),
                                                      .importoUnitario = euro("1234.5")}}
                              << QStringList{QStringLiteral("Visura") + QString(64, QLatin1Char(' ')) +
                                                 QStringLiteral("  2.469,00"),
                                             QStringLiteral("(n. 2 x Euro 1.234,50)")};
    // The quantity 1.5 is written with a decimal comma, and the unit price keeps two decimals even
    // when it is whole.
    QTest::newRow("decimal quantity") << QList<RigaAddebito>{{.testo = QStringLiteral("Ore"),
                                                              .importo = euro("75"),
                                                              .richiestaQuantita = true,
                                                              .quantita = euro("1.5"),
                                                              .importoUnitario = euro("50")}}
                                      << QStringList{QStringLiteral("Ore") + QString(67, QLatin1Char(' ')) +
                                                         QStringLiteral("     75,00"),
                                                     QStringLiteral("(n. 1,5 x Euro 50,00)")};
    // The amount is attached to the first piece of the text. An empty text has no piece, so 10,00
    // appears nowhere, but the quantity line is still written.
    QTest::newRow("empty text: no amount, quantity kept") << QList<RigaAddebito>{{.testo = QString(),
                                                                                  .importo = euro("10"),
                                                                                  .richiestaQuantita = true,
                                                                                  .quantita = Currency::daUnita(3),
                                                                                  .importoUnitario = euro("3.33")}}
                                                          << QStringList{QStringLiteral("(n. 3 x Euro 3,33)")};
    // Each charge picks its column by its own type, so two rows of one invoice can end at 80 and
    // at 70.
    QTest::newRow("two rows in order")
        << QList<RigaAddebito>{{.testo = QStringLiteral("Uno"), .importo = euro("1")},
                               {.testo = QStringLiteral("Due"), .tipoAddebito = 1, .importo = euro("2")}}
        << QStringList{QStringLiteral("Uno") + QString(67, QLatin1Char(' ')) + QStringLiteral("      1,00"),
                       QStringLiteral("Due") + QString(57, QLatin1Char(' ')) + QStringLiteral("      2,00")};
}

void TestFilePostel::righeFattura()
{
    QFETCH(QList<RigaAddebito>, addebiti);
    FatturaPostel f = unaFattura().fatture.constFirst();
    f.righe = addebiti;
    QTEST(righe(RigheFattura(f)), "attese");
}

void TestFilePostel::totali_data()
{
    QTest::addColumn<QString>("altri");
    QTest::addColumn<QString>("importo");
    QTest::addColumn<QStringList>("attese");

    // 58 blanks, a label of 11 characters, a blank and the amount form of 10 make the 80
    // characters checked for the ordinary rows.
    const QString r = QString(58, QLatin1Char(' '));
    // With other charges of zero the Spese line is left out altogether, and the block starts at
    // Imponibile.
    QTest::newRow("no other charges") << "0"
                                      << "122"
                                      << QStringList{r + QStringLiteral("Imponibile:     100,00"),
                                                     r + QStringLiteral("    I.V.A.:      22,00"),
                                                     r + QStringLiteral("    Totale:     122,00")};
    QTest::newRow("other charges") << "2"
                                   << "124"
                                   << QStringList{r + QStringLiteral("     Spese:       2,00"),
                                                  r + QStringLiteral("Imponibile:     100,00"),
                                                  r + QStringLiteral("    I.V.A.:      22,00"),
                                                  r + QStringLiteral("    Totale:     124,00")};
    // A negative value is not zero, so its line is written: 100 + 22 - 2 = 120.
    QTest::newRow("negative other charges")
        << "-2"
        << "120"
        << QStringList{r + QStringLiteral("     Spese:      -2,00"), r + QStringLiteral("Imponibile:     100,00"),
                       r + QStringLiteral("    I.V.A.:      22,00"), r + QStringLiteral("    Totale:     120,00")};
    QTest::newRow("a million, whole") << "0"
                                      << "1220000"
                                      << QStringList{r + QStringLiteral("Imponibile:     100,00"),
                                                     r + QStringLiteral("    I.V.A.:      22,00"),
                                                     r + QStringLiteral("    Totale: 1.220.000,00")};
}

void TestFilePostel::totali()
{
    QFETCH(QString, altri);
    QFETCH(QString, importo);
    QFETCH(QStringList, attese);
    LottoPostel l = unaFattura();
    // A reference into the batch: the amounts set through it are the ones the block is composed
    // from.
    FatturaPostel &f = l.fatture.first();
    f.totaleAltriAddebiti = *Currency::daTestoPunto(altri);
    f.importo = *Currency::daTestoPunto(importo);
    // The first empty line of the block is the anchor, and 3 + 1 + 3 = 7 lines after it come the
    // totals. This holds while the invoice line takes one line and no empty line comes earlier.
    const QStringList testo = righe(BloccoTesto(f, l.studio));
    // The totals follow the three empty lines after the invoice line.
    const qsizetype inizio = testo.indexOf(QString()) + 3 + 1 + 3;
    QCOMPARE(testo.mid(inizio, attese.size()), attese);
    for (const QString &t : attese)
        if (!t.contains(QLatin1String("1.220.000")))
            QCOMPARE(t.size(), 80);
}

// A missing footer line and an empty one differ: a missing one disappears along with its line end,
// an empty one leaves an empty line. The fourth is the exception, as it leaves an empty last line
// even when missing.
void TestFilePostel::piede_data()
{
    QTest::addColumn<Piede>("piede");
    QTest::addColumn<QStringList>("coda");

    const QString p1 = QStringLiteral("Piede 1"), p2 = QStringLiteral("Piede 2"), p3 = QStringLiteral("Piede 3"),
                  p4 = QStringLiteral("Piede 4");
    QTest::newRow("all four") << Piede{p1, p2, p3, p4} << QStringList{p1, p2, p3, p4};
    QTest::newRow("Piede2 missing: its line goes") << Piede{p1, std::nullopt, p3, p4} << QStringList{p1, p3, p4};
    QTest::newRow("Piede4 missing: an empty last line")
        << Piede{p1, p2, p3, std::nullopt} << QStringList{p1, p2, p3, QString()};
    QTest::newRow("Piede2 empty: an empty line") << Piede{p1, QString(), p3, p4} << QStringList{p1, QString(), p3, p4};
}

void TestFilePostel::piede()
{
    QFETCH(QStringList, coda);
    LottoPostel l = unaFattura();
    // QFETCH is a macro, and the comma inside the array type would split its argument; the alias
    // Piede avoids that.
    QFETCH(Piede, piede);
    l.studio.piede = piede;
    const QStringList testo = righe(BloccoTesto(l.fatture.constFirst(), l.studio));
    // Counted from the end, because the footer has three or four lines depending on the row.
    QCOMPARE(testo.mid(testo.size() - coda.size()), coda);
    // The ten empty lines before the footer stay the same whether or not a footer line is missing.
    QCOMPARE(testo.mid(testo.size() - coda.size() - 10, 10), QStringList(10, QString()));
}

// The holder appears twice, in capitals. For company 04 the name is cut after 19 characters, even
// inside a word: "STUDIO TECNICO ASSO" and "CIATO DI PROVA". The code is given with blanks around
// it, which must not prevent the match.
void TestFilePostel::titolare_data()
{
    QTest::addColumn<QString>("ditta");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QStringList>("attese"); // lines 9 to 13

    QTest::newRow("company 04 on two lines")
        << " 04 "
        << "Studio Tecnico Associato di Prova"
        << QStringList{QStringLiteral("@>STUDIO TECNICO ASSO"), QStringLiteral("CIATO DI PROVA"),
                       QStringLiteral("!SPA -2"), QStringLiteral("@?52STUDIO TECNICO ASSO"),
                       QStringLiteral("@?52CIATO DI PROVA@<")};
    // Uncut, the name leaves its second line empty instead of dropping it, so the directives below
    // keep their positions.
    QTest::newRow("another company whole")
        << "0001"
        << "Studio Tecnico Associato di Prova"
        << QStringList{QStringLiteral("@>STUDIO TECNICO ASSOCIATO DI PROVA"), QString(), QStringLiteral("!SPA -2"),
                       QStringLiteral("@?52STUDIO TECNICO ASSOCIATO DI PROVA"), QStringLiteral("@?52 @<")};
}

void TestFilePostel::titolare()
{
    QFETCH(QString, ditta);
    QFETCH(QString, nome);
    LottoPostel l = unaFattura();
    l.studio.codiceDitta = ditta;
    l.studio.denominazione = nome;
    QTEST(bollettino(l).mid(8, 5), "attese");
}

// The name and the address carry their own line end, so a missing one pulls the next value up onto
// its line. CAP, municipality and province share one line, and without one of them the number of
// lines stays the same.
void TestFilePostel::indirizzoBollettino_data()
{
    QTest::addColumn<QString>("mancante");
    QTest::addColumn<QStringList>("righe21a24");
    QTest::addColumn<QString>("riga27");

    const QString spa = QStringLiteral("!SPA -3");
    QTest::newRow("complete") << QString()
                              << QStringList{QStringLiteral("@?08Rossi Srl"), QStringLiteral("Via Roma 1"),
                                             QStringLiteral("20100    Milano    MI"), spa}
                              << QStringLiteral("@?8720100    Milano    MI");
    QTest::newRow("no name") << "ragioneSociale"
                             << QStringList{QStringLiteral("@?08Via Roma 1"), QStringLiteral("20100    Milano    MI"),
                                            spa, QStringLiteral("@?94")}
                             << QStringLiteral("@?8720100    Milano    MI");
    QTest::newRow("no address") << "indirizzo"
                                << QStringList{QStringLiteral("@?08Rossi Srl"), QStringLiteral("20100    Milano    MI"),
                                               spa, QStringLiteral("@?94Rossi Srl")}
                                << QStringLiteral("@?8720100    Milano    MI");
    QTest::newRow("no CAP") << "cap"
                            << QStringList{QStringLiteral("@?08Rossi Srl"), QStringLiteral("Via Roma 1"),
                                           QStringLiteral("Milano    MI"), spa}
                            << QStringLiteral("@?87    Milano    MI");
    QTest::newRow("no municipality") << "comune"
                                     << QStringList{QStringLiteral("@?08Rossi Srl"), QStringLiteral("Via Roma 1"),
                                                    QStringLiteral("20100    MI"), spa}
                                     << QStringLiteral("@?8720100    MI");
    // The province keeps its line end: the directive stays on a line of its own.
    QTest::newRow("no province") << "provincia"
                                 << QStringList{QStringLiteral("@?08Rossi Srl"), QStringLiteral("Via Roma 1"),
                                                QStringLiteral("20100    Milano    "), spa}
                                 << QStringLiteral("@?8720100    Milano    ");
}

void TestFilePostel::indirizzoBollettino()
{
    QFETCH(QString, mancante);
    QFETCH(QStringList, righe21a24);
    LottoPostel l = unaFattura();
    FatturaPostel &f = l.fatture.first();
    // Pairs the name used in the table with a pointer to the field, so the row chooses which value
    // is reset. The row "complete" has an empty name, matches none of them and leaves the invoice
    // whole.
    for (auto [nome, campo] :
         {std::pair{"ragioneSociale", &f.ragioneSociale}, std::pair{"indirizzo", &f.indirizzo},
          std::pair{"cap", &f.cap}, std::pair{"comune", &f.comune}, std::pair{"provincia", &f.provincia}})
        if (mancante == QLatin1String(nome))
            *campo = std::nullopt;
    const QStringList b = bollettino(l);
    QCOMPARE(b.mid(20, 4), righe21a24);
    // The slip keeps its 40 lines but for the lines that a missing value joins.
    const qsizetype uniti = (mancante == QLatin1String("ragioneSociale") || mancante == QLatin1String("indirizzo"));
    QCOMPARE(b.size(), 40 - uniti);
    QTEST(b.at(26 - uniti), "riga27");
    QCOMPARE(b.constLast(), QStringLiteral("!INL 0"));
}

void TestFilePostel::noteBollettino()
{
    // The notes are cut at 100 characters between line 2 and the empty line 3.
    LottoPostel l = unaFattura();
    // 90 letters and " fine " make 96 characters, and the next word would end at 101. The last
    // blank within 100 is therefore the 96th, and the first piece ends there.
    const QString parole = QString(90, QLatin1Char('n')) + QStringLiteral(" fine della nota e altro testo");
    l.noteBollettino = parole;
    const QStringList b = bollettino(l);
    // The 40 lines of the plain slip and two pieces of notes.
    QCOMPARE(b.size(), 42);
    QCOMPARE(b.mid(1, 4), (QStringList{QStringLiteral("Rif. fatt. nr. 5 del 03/01/2024"),
                                       QString(90, QLatin1Char('n')) + QStringLiteral(" fine "),
                                       QStringLiteral("della nota e altro testo"), QString()}));
    QCOMPARE(b.at(5), QStringLiteral("!INL 0;TOP"));
}

// The account takes 12 characters in both forms. One that is too long loses its end on the left
// and its beginning on the right: 13 digits keep the first 12 or the last 12.
void TestFilePostel::contoEImporti()
{
    // The account of 8 digits: blanks after it on the left, zeros before it on the right.
    QCOMPARE(ContoSinistra(QStringLiteral("12345678")), QStringLiteral("12345678    "));
    QCOMPARE(ContoDestra(QStringLiteral("12345678")), QStringLiteral("000012345678"));
    QCOMPARE(ContoSinistra(QStringLiteral("1234567890123")), QStringLiteral("123456789012"));
    QCOMPARE(ContoDestra(QStringLiteral("1234567890123")), QStringLiteral("234567890123"));

    const QStringList b = bollettino(unaFattura());
    QCOMPARE(b.size(), 40);
    // The left form is used twice on this line, with the four padding blanks before the next
    // directive.
    QCOMPARE(b.at(6), QStringLiteral("@-@?1612345678    @?3412345678    @+"));
    const QString codice = unaFattura().fatture.constFirst().codiceIncasso;
    QCOMPARE(codice.size(), 18);
    // Code, amount and account with directives between them. The amount is in the form with the
    // plus sign, 00000122+00, and the account in its right form with leading zeros.
    QCOMPARE(b.at(33),
             QStringLiteral("@+@?51<") + codice + QStringLiteral(">@?0700000122+00>@?02000012345678<@?02896>@-"));
    // 18 characters of code, 12 of account, 10 of amount and the 3 of "896" make 43. The amount is
    // written without a separator: 122.00 is 0000012200.
    QCOMPARE(b.at(36).size(), 43);
    QCOMPARE(b.at(36), codice + QStringLiteral("0000123456780000012200896"));
    // The line two places above is repeated here whole between directives, so both change
    // together.
    QCOMPARE(b.at(38), QStringLiteral("@<@-@Z99") + b.at(36) + QStringLiteral("@>@+"));
}

void TestFilePostel::codifica()
{
    LottoPostel l = unaFattura();
    l.fatture.first().ragioneSociale = QStringLiteral("Università € Srl");
    const QByteArray dati = ComponiFile(l);
    // In Windows-1252 "à" is the byte E0 and the euro sign the byte 80.
    QVERIFY(dati.contains("@AUniversit\xE0 \x80 Srl\r\n"));
    QVERIFY(dati.contains("Forl\xEC\r\n"));
    // C3 is the first byte of both "à" and "ì" in UTF-8, so its absence shows that no value was
    // written in that encoding.
    QVERIFY(!dati.contains("\xC3"));
    // A character the code page has not becomes "?", one per character (a
    // pair of surrogates is one); what follows it keeps its place.
    l.fatture.first().ragioneSociale = QStringLiteral("Caff\u00E8 \U0001F600 \u0153 \u4E2D Srl");
    // "è" and "œ" exist in the code page, as E8 and 9C. The emoji and the Chinese character do
    // not, and each leaves a single question mark.
    QVERIFY(ComponiFile(l).contains("@ACaff\xE8 ? \x9C ? Srl\r\n"));
    // Ties the bytes to the text: composing the file directly must equal encoding the composed
    // text in one go.
    QCOMPARE(ComponiFile(l), Codifiche::aWindows1252(Componi(l)));
}

void TestFilePostel::codificaFraValori_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("conto");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QByteArray>("riga");
    const QString codice = unaFattura().fatture.constFirst().codiceIncasso;
    // The two halves of one character outside the basic plane. Each is a QChar of its own, so a
    // value can end or begin between them.
    const QChar alto(char16_t(0xD83D)), basso(char16_t(0xDE00));
    // The code ends with the first half and the account starts with the second, followed by 11
    // digits: 12 units, so the account is not cut. Encoding the two values separately would give
    // two question marks, but one is expected, then 12345678901, 0000012200 and 896.
    QTest::newRow("a pair split between the code and the account: one character")
        << codice + alto << basso + QStringLiteral("12345678901") << QStringLiteral("Rossi Srl")
        << codice.toLatin1() + "?123456789010000012200896\r\n";
    // The unpaired half is followed by CR LF, which must survive: one question mark, then the line
    // end.
    QTest::newRow("a lone high surrogate before a line end")
        << codice << QStringLiteral("12345678") << QStringLiteral("Rossi ") + alto << QByteArray("@ARossi ?\r\n");
    QTest::newRow("a lone low surrogate")
        << codice << QStringLiteral("12345678") << QStringLiteral("Rossi ") + basso + QStringLiteral(" Srl")
        << QByteArray("@ARossi ? Srl\r\n");
    QTest::newRow("a pair within a value")
        << codice << QStringLiteral("12345678") << QStringLiteral("Rossi ") + alto + basso + QStringLiteral(" Srl")
        << QByteArray("@ARossi ? Srl\r\n");
}

// The file is the text in Windows-1252, character by character, wherever a
// value ends and the next begins: a pair of surrogates whose halves lie in
// two values written one after the other is one character.
void TestFilePostel::codificaFraValori()
{
    QFETCH(QString, codice);
    QFETCH(QString, conto);
    QFETCH(QString, nome);
    QFETCH(QByteArray, riga);
    LottoPostel l = unaFattura();
    l.contoCorrente = conto;
    l.fatture.first().codiceIncasso = codice;
    l.fatture.first().ragioneSociale = nome;
    const QByteArray dati = ComponiFile(l);
    // The LF in front and the CR LF at the end of the expected bytes make this a match of a whole
    // line, not of a part of a longer one.
    QVERIFY2(dati.contains("\n" + riga), riga.constData());
    QCOMPARE(dati, Codifiche::aWindows1252(Componi(l)));
}

void TestFilePostel::scrittura()
{
    QTemporaryDir dir;
    const QString percorso = dir.filePath(QStringLiteral("SIABC1230.asc"));
    {
        // The old file is longer than the new one, so if it were written over without being
        // emptied, its last bytes would remain after the trailer.
        QFile vecchio(percorso);
        QVERIFY(vecchio.open(QIODevice::WriteOnly));
        vecchio.write(QByteArray(10000, 'v'));
    }
    Scrivi(percorso, unaFattura());
    QFile file(percorso);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), ComponiFile(unaFattura()));

    // A folder that is not there: an error, nothing written.
    const QString altrove = dir.filePath(QStringLiteral("manca/SIABC1230.asc"));
    // The missing folder is not created along the way; the call throws.
    QVERIFY_THROWS_EXCEPTION(Errore, Scrivi(altrove, unaFattura()));
    QVERIFY(!QFile::exists(altrove));

    // A batch larger than what passes to the file at a time: the same bytes.
    LottoPostel grande = unaFattura();
    // 1500 copies are added to the first invoice, which gives the 1501 of the trailer.
    for (int i = 0; i < 1500; ++i)
        grande.fatture.append(grande.fatture.constFirst());
    Scrivi(percorso, grande);
    QFile fileGrande(percorso);
    QVERIFY(fileGrande.open(QIODevice::ReadOnly));
    const QByteArray scritti = fileGrande.readAll();
    // Keeps the premise of this case: should the invoices become shorter, this check fails before
    // the comparison can pass on a batch that is too small.
    QVERIFY(scritti.size() > 2 * 1024 * 1024);
    QCOMPARE(scritti, ComponiFile(grande));
    QVERIFY(scritti.endsWith("\r\n@E1501\r\n"));

    // Two invoices: the trailer counts them.
    LottoPostel due = unaFattura();
    due.fatture.append(due.fatture.constFirst());
    QVERIFY(ComponiFile(due).endsWith("\r\n@E2\r\n"));
}

// On a POSIX system, opening these paths for writing fails for three different reasons: a folder
// is missing, a part of the path is a file, or the path itself is a folder. Each has its own
// Italian wording.
void TestFilePostel::scritturaNonRiuscita_data()
{
    QTest::addColumn<QString>("nome"); // under the folder, which holds the file "file" and the folder "cartella.asc"
    QTest::addColumn<QString>("causa");
    QTest::newRow("cartella mancante") << QStringLiteral("manca/SIABC1230.asc")
                                       << QStringLiteral("file o cartella inesistente");
    QTest::newRow("cartella che è un file")
        << QStringLiteral("file/SIABC1230.asc") << QStringLiteral("un elemento del percorso non è una cartella");
    QTest::newRow("una cartella al posto del file")
        << QStringLiteral("cartella.asc") << QStringLiteral("il percorso indica una cartella, non un file");
}

// The file is not written: the system's cause in Italian, never Qt's or the C library's English.
void TestFilePostel::scritturaNonRiuscita()
{
    QFETCH(QString, nome);
    QFETCH(QString, causa);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The folder standing at the place of the file has something in it, and the last check of the
    // test expects it to be there still.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("cartella.asc/dentro")));
    const QString percorso = dir.filePath(nome);
    // Stays empty if nothing is thrown, so a write that unexpectedly succeeds fails the comparison
    // below.
    QString descrizione;
    try {
        Scrivi(percorso, unaFattura());
    } catch (const Errore &e) {
        descrizione = e.Descrizione();
    }
    QCOMPARE(descrizione, QStringLiteral("Impossibile scrivere il file ") + percorso + QStringLiteral(": ") + causa);
    // Hidden entries are listed too, so a temporary file left behind by the failed write would
    // show up.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("cartella.asc"), QStringLiteral("file")}));
}

void TestFilePostel::valoriSuUnaRiga_data()
{
    // A stored value with a line break or a tab, and the value as typed on one line.
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("spezzato");
    QTest::addColumn<QString>("pulito");
    // CR LF counts as one break and becomes one blank, not two.
    QTest::newRow("name, CR LF") << "ragioneSociale"
                                 << "Rossi\r\nSrl"
                                 << "Rossi Srl";
    // A break at the end becomes a blank as well and is not trimmed, so the line written ends with
    // that blank.
    QTest::newRow("name, LF at the end") << "ragioneSociale"
                                         << "Rossi Srl\n"
                                         << "Rossi Srl ";
    QTest::newRow("address, LF") << "indirizzo"
                                 << "Via Roma 1\nScala B"
                                 << "Via Roma 1 Scala B";
    QTest::newRow("address, CR") << "indirizzo"
                                 << "Via Roma 1\rScala B"
                                 << "Via Roma 1 Scala B";
    QTest::newRow("municipality, tab") << "comune"
                                       << "Milano\tcentro"
                                       << "Milano centro";
    // The Unicode line separator is replaced like CR and LF, not passed on to the code page, where
    // it would turn into a question mark.
    QTest::newRow("CAP, line separator") << "cap"
                                         << "20100\u2028"
                                         << "20100 ";
    QTest::newRow("province, CR LF") << "provincia"
                                     << "MI\r\n"
                                     << "MI ";
    QTest::newRow("holder, LF") << "denominazione"
                                << "Studio\nDolvenstra"
                                << "Studio Dolvenstra";
    // Two CR LF pairs give two blanks: breaks are replaced one by one and not merged.
    QTest::newRow("footer, CR LF twice") << "piede"
                                         << "Via Garibaldi 10\r\n\r\nForlì"
                                         << "Via Garibaldi 10  Forlì";
    QTest::newRow("responsible, tab") << "responsabile"
                                      << "Mario\tRossi"
                                      << "Mario Rossi";
    QTest::newRow("charge text, tab") << "riga"
                                      << "Canone\tannuo"
                                      << "Canone annuo";
}

// The value with breaks and the same value on one line are written as two files, which must be
// identical byte for byte.
void TestFilePostel::valoriSuUnaRiga()
{
    QFETCH(QString, campo);
    QFETCH(QString, spezzato);
    QFETCH(QString, pulito);
    // Puts the value into the field named by the row. A name that matches no branch falls through
    // to the text of the charge, as "riga" does.
    const auto lotto = [&campo](const QString &valore) {
        LottoPostel l = unaFattura();
        // Refers to the invoice inside the batch. It is changed before being appended to the same
        // list, so both invoices carry the value.
        FatturaPostel &f = l.fatture.first();
        if (campo == u"ragioneSociale")
            f.ragioneSociale = valore;
        else if (campo == u"indirizzo")
            f.indirizzo = valore;
        else if (campo == u"comune")
            f.comune = valore;
        else if (campo == u"cap")
            f.cap = valore;
        else if (campo == u"provincia")
            f.provincia = valore;
        else if (campo == u"denominazione")
            l.studio.denominazione = valore;
        else if (campo == u"piede")
            l.studio.piede[0] = valore;
        else if (campo == u"responsabile")
            l.responsabile = valore;
        else
            f.righe.first().testo = valore;
        // Two invoices: the second starts where the first ended.
        l.fatture.append(f);
        return l;
    };
    // The files read back: the value with its line breaks writes the bytes of the value on one line.
    QTemporaryDir dir;
    // Goes through a real file, so the bytes compared are those that Scrivi left on disk. A file
    // that cannot be opened gives an empty array.
    const auto leggi = [&dir](const QString &nome, const LottoPostel &l) {
        const QString percorso = dir.filePath(nome);
        Scrivi(percorso, l);
        QFile file(percorso);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray atteso = leggi(QStringLiteral("SIABC1230.asc"), lotto(pulito));
    const QByteArray scritto = leggi(QStringLiteral("SIABC1231.asc"), lotto(spezzato));
    // Two failed reads would both be empty and compare equal; this check rules that out.
    QVERIFY(!scritto.isEmpty());
    // Every line ends in CR LF; no CR or LF stands alone.
    QCOMPARE(scritto.count('\n'), scritto.count("\r\n"));
    // Together with the count of LF above, this shows that CR and LF occur only as pairs.
    QCOMPARE(scritto.count('\r'), scritto.count("\r\n"));
    QVERIFY(!scritto.contains('\t'));
    QVERIFY(scritto.endsWith("\r\n@E2\r\n"));
    const QList<QByteArray> righeAttese = atteso.split('\n');
    const QList<QByteArray> righeScritte = scritto.split('\n');
    // A failed comparison leaves the test at once, so the loop below cannot index past the end of
    // the written lines.
    QCOMPARE(righeScritte.size(), righeAttese.size());
    for (qsizetype i = 0; i < righeAttese.size(); ++i)
        QVERIFY2(righeScritte[i] == righeAttese[i],
                 qPrintable(QStringLiteral("riga %1: %2").arg(i + 1).arg(QString::fromLatin1(righeScritte[i]))));
}

PROVA_GUILESS_MAIN(TestFilePostel)
} // namespace tst_filepostel

#include "tst_filepostel.moc"
