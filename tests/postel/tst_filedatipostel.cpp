// The slip mailing's data file as pure functions (headings, cells of both
// layouts, the cutting of line texts, the ZOV columns a batch needs), the
// names of its files and the check that a file is in use by another program.
#include "common/Impostazioni.h"
#include "postel/FileDatiPostel.h"
#include "postel/ImpostazioniInstallazionePostel.h"
#include "postel/InvioBollettini.h"
#include "support/RaccoltaProve.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tst_filedatipostel {

using namespace FileDatiPostel;
using FileDatiPostel::RigaFattura;

namespace {

// Checks what goes into the slip mailing's data file by comparing computed headings, cells and
// names with literal expected values. The helpers build a base invoice from scratch, so a test can
// change its own copy without touching another test. Line texts are cut into pieces first, the
// longest invoice of a batch then sets the number of ZOV line columns, and headings, numeric flags
// and cells are built with that same number. The last tests work on temporary folders instead, for
// the in-use check and the settings. An amount literal must parse with a decimal point, because
// the parsed result is dereferenced unchecked.
Currency euro(const char *testo)
{
    return *Currency::daTestoPunto(QString::fromLatin1(testo));
}

// An invoice of 1234.50 to collect, one line.
FatturaDati fattura()
{
    // The three amounts are equal, so the loops over the numeric columns can expect the same
    // 1234,50 in every one of them.
    FatturaDati f;
    f.id = 1;
    f.numero = 5;
    // A one-digit day and month: the expected cells read 03/01/2024, which shows the leading
    // zeros.
    f.data = QDate(2024, 1, 3);
    f.codRubrica = 12;
    f.titoloCortesia = QStringLiteral("Spett.le");
    f.ragioneSociale = QStringLiteral("Rossi Srl");
    f.codiceFiscale = QStringLiteral("01234567897");
    f.indirizzo = QStringLiteral("Via Roma 1");
    f.cap = QStringLiteral("20100");
    f.comune = QStringLiteral("Milano");
    f.provincia = QStringLiteral("MI");
    f.importo = euro("1234.5");
    f.imponibile = euro("1234.5");
    f.iva = euro("1234.5");
    // Eighteen characters: the date 20240103, the invoice number as 0005, the codRubrica as 0012,
    // then 92. The Standard layout is expected to carry it whole, the ZOV layout its first 16
    // characters.
    f.codiceIncasso = QStringLiteral("202401030005001292");
    f.righe = {RigaFattura{.testo = QStringLiteral("Canone")}};
    return f;
}

// The texts are numbered from 1, so a test can tell which lines survive a cut. With n = 0 the list
// is empty, which the ZOV table uses for its batch without line columns.
QList<RigaFattura> righe(int n)
{
    QList<RigaFattura> r;
    for (int i = 1; i <= n; ++i)
        r << RigaFattura{.testo = QStringLiteral("Riga %1").arg(i)};
    return r;
}

} // namespace

// Qt Test fills the table of a slot from the slot of the same name ending in _data, then runs the
// test once for each row. Renaming one of a pair therefore means renaming the other.
class TestFileDatiPostel : public QObject
{
    Q_OBJECT

private slots:
    void nomiFile_data();
    void nomiFile();
    void spezzaRiga_data();
    void spezzaRiga();
    void pezziFattura();
    void standard();
    void zov_data();
    void zov();
    void date_data();
    void date();
    void pezziDelLotto();
    void indirizzoVuoto();
    void fileInUso();
    void indirizziBollettini();
};

// The arguments are the same in each row and tipo alone picks the name: the letter uses the first
// argument, types 1 and 2 add an extension to the base name of type 3, and type 4 yields an empty
// text.
void TestFileDatiPostel::nomiFile_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("nome");
    QTest::newRow("0 letter") << 0 << "01_Lettera.doc";
    QTest::newRow("1 data file") << 1 << "01_Fatture1_50_2015.xls";
    QTest::newRow("2 data form") << 2 << "01_Fatture1_50_2015.pdf";
    QTest::newRow("3 base") << 3 << "01_Fatture1_50_2015";
    QTest::newRow("4 none") << 4 << "";
}

void TestFileDatiPostel::nomiFile()
{
    QFETCH(int, tipo);
    QTEST(InvioBollettini::NomeFilePostel(tipo, QStringLiteral("01"), QStringLiteral("1"), QStringLiteral("50"),
                                          QStringLiteral("2015")),
          "nome");
}

// The rule under test: a text longer than the limit is cut after the last blank found within its
// first L characters. The limit is thus no guaranteed maximum, since a text without such a blank
// stays whole.
void TestFileDatiPostel::spezzaRiga_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("limite");
    QTest::addColumn<QList<int>>("lunghezze");

    const QString a96 = QString(96, QLatin1Char('a'));
    const QString b53 = QString(53, QLatin1Char('b'));
    // 96 letters, a blank and 53 letters make 150. The blank is character 97, within the limit of
    // 100, and stays at the end of the first piece: 97 + 53.
    QTest::newRow("150, last blank at 97, L 100") << a96 + QLatin1Char(' ') + b53 << 100 << QList<int>{97, 53};
    QTest::newRow("120 without blank, L 100") << QString(120, QLatin1Char('x')) << 100 << QList<int>{120};
    QTest::newRow("fits in 91") << QString(91, QLatin1Char('x')) << 91 << QList<int>{91};
    // The same text with a limit of 91: its blank at 97 now lies past the limit, so one piece of
    // 150 comes out.
    QTest::newRow("150, blank at 97, L 91: no blank in the first 91")
        << a96 + QLatin1Char(' ') + b53 << 91 << QList<int>{150};
    // An empty text gives an empty list, not a list holding one empty piece; otherwise it would
    // take up a line column.
    QTest::newRow("empty") << QString() << 100 << QList<int>{};
}

// The lengths show where the cuts fall, and joining the pieces must give back the text, so no
// blank is dropped or added at a cut.
void TestFileDatiPostel::spezzaRiga()
{
    QFETCH(QString, testo);
    QFETCH(int, limite);
    QFETCH(QList<int>, lunghezze);
    const QStringList pezzi = SpezzaRigaFattura(testo, limite);
    QList<int> trovate;
    for (const QString &p : pezzi)
        trovate << int(p.size());
    QCOMPARE(trovate, lunghezze);
    QCOMPARE(pezzi.join(QString()), testo);
}

void TestFileDatiPostel::pezziFattura()
{
    // The quantity is a piece of its own after its text's pieces.
    const QList<RigaFattura> quantita = {{.testo = QStringLiteral("Visure"),
                                          .richiestaQuantita = true,
                                          .quantita = Currency::daUnita(2),
                                          .importoUnitario = euro("1234.5")}};
    // The unit price in the quantity piece has a thousands point, 1.234,50, unlike the amounts in
    // the numeric cells, which read 1234,50.
    QCOMPARE(PezziFattura(quantita, 100),
             (QStringList{QStringLiteral("Visure"), QStringLiteral("(n. 2 x Euro 1.234,50)")}));
    // Nine pieces: the first six are kept.
    const QStringList sei = PezziFattura(righe(9), 100);
    QCOMPARE(sei.size(), 6);
    // The last text kept names its own line, which shows that the surplus is dropped from the end
    // and the order is preserved.
    QCOMPARE(sei.constLast(), QStringLiteral("Riga 6"));
    // An empty text gives no piece.
    QVERIFY(PezziFattura({RigaFattura{}}, 100).isEmpty());
}

// Column numbers in the numeric list count from 1, while the indexes into the cells count from 0;
// hence n - 1 in the loop over columns 8, 20 and 21.
void TestFileDatiPostel::standard()
{
    const QStringList intestazioni = Intestazioni(Tracciato::Standard);
    // 21 fixed columns and six for the line pieces, which start at index 21.
    QCOMPARE(intestazioni.size(), 27);
    QCOMPARE(intestazioni.first(), QStringLiteral("DESTINATARIORIGA1"));
    QCOMPARE(intestazioni.at(12), QStringLiteral("XSCADET"));
    QCOMPARE(intestazioni.last(), QStringLiteral("RIGA_FAT6"));
    const QList<bool> numeriche = ColonneNumeriche(Tracciato::Standard);
    QList<int> colonneNumeriche;
    for (qsizetype i = 0; i < numeriche.size(); ++i)
        if (numeriche[i])
            colonneNumeriche << int(i + 1);
    QCOMPARE(colonneNumeriche, (QList<int>{8, 20, 21}));

    // The due date is passed twice, as typed text and as a date. This layout shows the text, so
    // the caller's spelling reaches cell 12 unchanged.
    const QStringList c = Celle(Tracciato::Standard, fattura(), QStringLiteral("31/01/2024"), QDate(2024, 1, 31));
    QCOMPARE(c.size(), 27);
    QCOMPARE(c.at(0), QStringLiteral("Spett.le"));
    // The test invoice sets no country, so IT is filled in without it.
    QCOMPARE(c.at(6), QStringLiteral("IT"));
    for (int n : {8, 20, 21})
        QCOMPARE(c.at(n - 1), QStringLiteral("1234,50"));
    QCOMPARE(c.at(8), QStringLiteral("202401030005001292"));
    QCOMPARE(c.at(11), QStringLiteral("20100 Milano (MI)"));
    QCOMPARE(c.at(12), QStringLiteral("31/01/2024"));
    QCOMPARE(c.at(13), QStringLiteral("Fattura nr. 5 del 03/01/2024"));
    QCOMPARE(c.at(14), QString());
    QCOMPARE(c.at(15), QStringLiteral("5"));
    QCOMPARE(c.at(16), QStringLiteral("03/01/2024"));
    QCOMPARE(c.at(17), QStringLiteral("12"));
    // One piece and five empty cells: the missing pieces are padded, so the row keeps the 27 cells
    // of the headings.
    QCOMPARE(c.mid(21), (QStringList{QStringLiteral("Canone"), {}, {}, {}, {}, {}}));
}

// P is the number of line columns of the batch. They come before the amounts and push them right:
// the total is 20 + P, VAR07A is column 12 + P and the other numeric ones are 13 + P and 19 + P.
// With P = 2 that gives 22 columns and 14, 15, 21.
void TestFileDatiPostel::zov_data()
{
    QTest::addColumn<int>("righeAltre"); // lines of the batch's other invoice
    QTest::addColumn<int>("colonne");
    QTest::addColumn<QList<int>>("numeriche");
    QTest::addColumn<int>("colonnaVar07");

    QTest::newRow("P = 2") << 2 << 22 << QList<int>{14, 15, 21} << 14;
    QTest::newRow("P = 0") << 0 << 20 << QList<int>{12, 13, 19} << 12;
    QTest::newRow("P = 6 of nine") << 9 << 26 << QList<int>{18, 19, 25} << 18;
}

// The same p has to go to the headings, the numeric flags and the cells. With a different one the
// amounts would land under the wrong headings.
void TestFileDatiPostel::zov()
{
    QFETCH(int, righeAltre);
    // The invoice without lines comes first in the batch, so the result must be the largest number
    // of pieces in the batch and not that of its first invoice.
    FatturaDati senza = fattura();
    senza.righe.clear();
    FatturaDati altra = fattura();
    altra.righe = righe(righeAltre);
    const int p = ColonneRigheZov({senza, altra});
    QCOMPARE(p, std::min(righeAltre, 6));

    const QStringList intestazioni = Intestazioni(Tracciato::Zov, p);
    QTEST(int(intestazioni.size()), "colonne");
    QTEST(int(intestazioni.indexOf(QStringLiteral("VAR07A")) + 1), "colonnaVar07");
    QCOMPARE(intestazioni.last(), QStringLiteral("SCADET"));
    QList<int> trovate;
    const QList<bool> numeriche = ColonneNumeriche(Tracciato::Zov, p);
    for (qsizetype i = 0; i < numeriche.size(); ++i)
        if (numeriche[i])
            trovate << int(i + 1);
    QTEST(trovate, "numeriche");

    // A name and an address of 50 characters and a municipality of 40 exceed the widths of their
    // cells, so the checks below show where each is cut.
    FatturaDati lunga = altra;
    lunga.ragioneSociale = QString(50, QLatin1Char('R'));
    lunga.indirizzo = QString(50, QLatin1Char('I'));
    lunga.comune = QString(40, QLatin1Char('C'));
    // The typed text 31/1/24 is ignored in this layout: the last cell is expected as 31/01/2024,
    // formed from the date.
    const QStringList c = Celle(Tracciato::Zov, lunga, QStringLiteral("31/1/24"), QDate(2024, 1, 31), p);
    QCOMPARE(c.size(), intestazioni.size());
    QCOMPARE(c.at(0), QString(44, QLatin1Char('R')));
    QCOMPARE(c.at(1), QString(44, QLatin1Char('I')));
    QCOMPARE(c.at(2).size(), 44);
    // The same name appears in two cells with different widths: 44 characters at index 0 and 37
    // here.
    QCOMPARE(c.at(3), QString(37, QLatin1Char('R')));
    QCOMPARE(c.at(6), QString(30, QLatin1Char('C')));
    QCOMPARE(c.at(8), QStringLiteral("S"));
    QCOMPARE(c.at(9), QStringLiteral("Fattura nr. 5 del 03/01/2024"));
    QCOMPARE(c.at(10), QStringLiteral("Fatt. nr. 5 del 03/01/2024"));
    for (int n : trovate)
        QCOMPARE(c.at(n - 1), QStringLiteral("1234,50"));
    // The first 16 characters of the 18-character collection code; its final 92 is left out.
    QCOMPARE(c.at(int(c.size()) - 3), QStringLiteral("2024010300050012"));
    QCOMPARE(c.constLast(), QStringLiteral("31/01/2024"));
    // A reference longer than 32 characters is cut in VAR01S.
    lunga.numero = 123456789012345;
    // The prefix takes 10 characters, the number 15 and the date part 15, which makes 40, so the
    // text is cut to 32.
    QCOMPARE(Celle(Tracciato::Zov, lunga, QString(), QDate(2024, 1, 31), p).at(10).size(), 32);
}

// The invoice's date in every cell that carries it, and the due date of the
// ZOV layout, "dd/mm/yyyy" with leading zeros; none where there is no date.
void TestFileDatiPostel::date_data()
{
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QString>("testo");
    QTest::newRow("zeri iniziali") << QDate(2024, 1, 3) << "03/01/2024";
    QTest::newRow("fine anno") << QDate(2023, 12, 31) << "31/12/2023";
    // This row and the next hold the first and the last year with four digits, the ends of what
    // the form dd/mm/yyyy can hold.
    QTest::newRow("primo anno a quattro cifre") << QDate(1000, 10, 1) << "01/10/1000";
    QTest::newRow("ultimo anno a quattro cifre") << QDate(9999, 11, 30) << "30/11/9999";
    QTest::newRow("nessuna data") << QDate() << "";
}

void TestFileDatiPostel::date()
{
    QFETCH(QDate, data);
    QFETCH(QString, testo);
    FatturaDati f = fattura();
    f.data = data;
    // Without a date the text ends in "5 del " with its blank: the wording stays and the date
    // alone is missing.
    const QString dopoNumero = QStringLiteral("5 del ") + testo;
    const QStringList s = Celle(Tracciato::Standard, f, QStringLiteral("31/1/24"), data);
    QCOMPARE(s.at(12), QStringLiteral("31/1/24")); // the due date as typed
    QCOMPARE(s.at(13), QStringLiteral("Fattura nr. ") + dopoNumero);
    QCOMPARE(s.at(16), testo);
    // No typed due date is passed here, so the last cell can come from the date alone.
    const QStringList z = Celle(Tracciato::Zov, f, QString(), data, 1);
    QCOMPARE(z.at(9), QStringLiteral("Fattura nr. ") + dopoNumero);
    QCOMPARE(z.at(10), QStringLiteral("Fatt. nr. ") + dopoNumero);
    // Counted from the end, because the cells after the line columns shift with P. With P = 1
    // there are 21 cells, and this is index 15.
    QCOMPARE(z.at(int(z.size()) - 6), testo);
    QCOMPARE(z.constLast(), testo);
}

// The pieces cut once for the batch give the ZOV columns and the cells that
// cutting them for each invoice gives.
void TestFileDatiPostel::pezziDelLotto()
{
    // An invoice without lines beside one with five pieces, so that the shorter one must be padded
    // to the width of the batch.
    FatturaDati senza = fattura();
    senza.righe.clear();
    FatturaDati cinque = fattura();
    cinque.righe = righe(3);
    // 95 letters, a blank and four letters: the blank is character 96 of 100.
    cinque.righe << RigaFattura{.testo = QString(95, QLatin1Char('x')) + QStringLiteral(" fine"),
                                .richiestaQuantita = true,
                                .quantita = euro("1.5"),
                                .importoUnitario = euro("10")};
    const QList<FatturaDati> lotto{senza, cinque};
    for (const Tracciato t : {Tracciato::Standard, Tracciato::Zov}) {
        QList<QStringList> pezzi;
        // The pieces are kept in the order of the batch, as pezzi[i] is later paired with
        // lotto[i]. They are cut anew for each layout because the limit depends on it.
        for (const FatturaDati &f : lotto)
            pezzi << PezziFattura(f.righe, LimiteRiga(t));
        const int p = t == Tracciato::Zov ? ColonneRigheZov(pezzi) : PezziPerFattura;
        QCOMPARE(p, t == Tracciato::Zov ? ColonneRigheZov(lotto) : PezziPerFattura);
        for (qsizetype i = 0; i < lotto.size(); ++i)
            QCOMPARE(Celle(t, lotto[i], pezzi[i], QStringLiteral("31/03/2024"), QDate(2024, 3, 31), p),
                     Celle(t, lotto[i], QStringLiteral("31/03/2024"), QDate(2024, 3, 31), p));
    }
    // Three lines, a text longer than the ZOV limit with no blank in it, its quantity.
    QCOMPARE(ColonneRigheZov(lotto), 5);
    // An empty batch has no line columns. The list type is spelled out to choose the overload that
    // takes pieces, not the one that takes invoices.
    QCOMPARE(ColonneRigheZov(QList<QStringList>{}), 0);
}

// Separators are written even when the values around them are empty: "20100 Milano (MI)" shrinks
// to two blanks and the parentheses in the Standard cell, and to two blanks in the ZOV one.
void TestFileDatiPostel::indirizzoVuoto()
{
    FatturaDati f = fattura();
    f.indirizzo.clear();
    f.cap.clear();
    f.comune.clear();
    f.provincia.clear();
    QCOMPARE(Celle(Tracciato::Standard, f, QString(), QDate()).at(11), QStringLiteral("  ()"));
    QCOMPARE(Celle(Tracciato::Zov, f, QString(), QDate(), 1).at(2), QStringLiteral("  "));
}

void TestFileDatiPostel::fileInUso()
{
    QTemporaryDir dir;
    const QString percorso = dir.filePath(QStringLiteral("01_Lettera.doc"));
    QVERIFY(!InvioBollettini::FileInUso(percorso)); // missing
    {
        // The inner scope closes the file before the check, so the test's own handle plays no part
        // in the answer.
        QFile f(percorso);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("lettera");
    }
    QVERIFY(!InvioBollettini::FileInUso(percorso));

    // An office suite's lock file beside it.
    const QString blocco = dir.filePath(QStringLiteral(".~lock.01_Lettera.doc#"));
    {
        // The lock file is left empty: its presence under the name built from the letter's name is
        // enough.
        QFile f(blocco);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(InvioBollettini::FileInUso(percorso));
    QVERIFY(QFile::remove(blocco));
    QVERIFY(!InvioBollettini::FileInUso(percorso));

    // An advisory lock held on it; released, the file is free again.
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY);
    QVERIFY(fd >= 0);
    // A shared lock is enough to count as in use. The lock belongs to this open of the file, so a
    // check that opens the file again meets it even inside the same process.
    QCOMPARE(::flock(fd, LOCK_SH), 0);
    QVERIFY(InvioBollettini::FileInUso(percorso));
    ::flock(fd, LOCK_UN);
    ::close(fd);
    QVERIFY(!InvioBollettini::FileInUso(percorso));

    // A link is never opened.
    const QString link = dir.filePath(QStringLiteral("01_Fatture1_50_2015.pdf"));
    QVERIFY(QFile::link(percorso, link));
    QVERIFY(!InvioBollettini::FileInUso(link));

    // The message breaks its line with CR LF, and the path appears exactly as passed.
    QCOMPARE(InvioBollettini::MessaggioFileInUso(QStringLiteral("/d/x.doc")),
             QStringLiteral("File /d/x.doc in uso!\r\nChiudere il file e riprovare."));
    QCOMPARE(InvioBollettini::MessaggioFileNonTrovato(QStringLiteral("/d/x.doc")),
             QStringLiteral("File /d/x.doc\r\nnon trovato!"));
}

void TestFileDatiPostel::indirizziBollettini()
{
    // The billing office's address, or its test address in the developer set-up; "" when not set.
    QTemporaryDir dir;
    // The redirection comes before the first read. Without it the reads would depend on the
    // machine's settings and the writes below would change them.
    Impostazioni::ReindirizzaInCartella(dir.path());
    namespace ip = ImpostazioniPostelInstallazione;
    QCOMPARE(ip::IndirizzoBollettini(), QString());
    // The name of the setting in use is known even while its value is empty.
    QCOMPARE(ip::NomeIndirizzoBollettiniInUso(), QStringLiteral("IndirizzoBollettini"));
    Impostazioni::ScriviTesto(ip::Chiave(), ip::NomeIndirizzoBollettini, QStringLiteral("ufficio@example.it"));
    Impostazioni::ScriviTesto(ip::Chiave(), ip::NomeIndirizzoBollettiniProva, QStringLiteral("prove@example.it"));
    QCOMPARE(ip::IndirizzoBollettini(), QStringLiteral("ufficio@example.it"));
    // Both addresses are already stored at this point, so the flag alone switches the address and
    // the name of the setting.
    Impostazioni::ScriviNumero(ip::Chiave(), ip::NomeSviluppo, 1);
    QCOMPARE(ip::IndirizzoBollettini(), QStringLiteral("prove@example.it"));
    QCOMPARE(ip::NomeIndirizzoBollettiniInUso(), QStringLiteral("IndirizzoBollettiniProva"));
    // The header's identifiers: the service's values until set.
    QCOMPARE(ip::Costanti().codiceLavoro, QStringLiteral("Z0007433"));
    Impostazioni::ScriviTesto(ip::Chiave(), QStringLiteral("CodiceLavoro"), QStringLiteral("Z0009999"));
    // The new value shows at the next call, while the identifier that was not written keeps its
    // default.
    QCOMPARE(ip::Costanti().codiceLavoro, QStringLiteral("Z0009999"));
    QCOMPARE(ip::Costanti().moduloCarta, QStringLiteral("BIANCAS"));
}

PROVA_GUILESS_MAIN(TestFileDatiPostel)
} // namespace tst_filedatipostel

#include "tst_filedatipostel.moc"
