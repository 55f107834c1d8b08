// Daily receipts read from documents and zips written by the test: the table
// of one document, the zip's tables in the order of their names with the
// grand totals, and the breakdown by VAT rate.
#include "support/CorrispettiviDiProva.h"
#include "support/ZipDiProva.h"

#include "einvoice/Corrispettivi.h"
#include "einvoice/ZipMassivo.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_corrispettivi {

using CorrispettiviDiProva::Blocco;
using CorrispettiviDiProva::Riepilogo;

namespace {

// Turns each byte into one character, so a pure ASCII document comes through unchanged. The zip
// tests hand over the bytes themselves and don't need this step.
QString Testo(const QByteArray &documento)
{
    return QString::fromLatin1(documento);
}

// The rows of a table, each as its cells' texts joined by "|" (markup and "&nbsp;" dropped).
QStringList Righe(const QString &html)
{
    // Works by splitting text, not by parsing HTML, so it relies on the exact upper-case TR and TD
    // tags that CorrispettiviHtml and the zip functions write. Entities stay as they are: a value
    // escaped in the page is still escaped in the cell.
    QStringList righe;
    const QStringList parti = html.split(QStringLiteral("<TR>"));
    // Part 0 is whatever precedes the first row, such as the opening of the table, so counting
    // starts at 1. The cell loop below skips its own part 0 for the same reason.
    for (qsizetype i = 1; i < parti.size(); ++i) {
        QStringList celle;
        const QStringList td = parti.at(i).split(QStringLiteral("<TD"));
        for (qsizetype j = 1; j < td.size(); ++j) {
            // The split leaves the attributes at the start of the piece. Taking everything after
            // the first '>' drops them but keeps any later '>' that belongs to the cell's content.
            QString c = td.at(j).section(QLatin1Char('>'), 1);
            // Cuts at the last closing mark, which also drops the line break and the row's end
            // behind it. A spacer cell becomes an empty string, which is why the expected rows
            // hold "||". If the mark is missing, lastIndexOf gives -1 and left(-1) keeps the whole
            // text.
            c = c.left(c.lastIndexOf(QStringLiteral("&nbsp;</TD>")));
            // Has to come before the tag removal below, which would delete the break as well and
            // run the two words together.
            c.replace(QStringLiteral("<BR>"), QStringLiteral(" "));
            c.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
            celle << c;
        }
        righe << celle.join(QLatin1Char('|'));
    }
    return righe;
}

} // namespace

// Each test builds its documents in memory, calls the Corrispettivi functions and compares the
// result with literal rows. Only the zip tests touch the disk, through zip() and m_dir. The class
// carries Q_OBJECT and is defined in a .cpp file, so the moc include at the end of the file has to
// stay.
class TestCorrispettivi : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this slot once, before the tests, and then the other slots in the order they are
    // declared. Slots ending in _data are not tests: they supply the rows for the slot with the
    // same name.
    void initTestCase();
    void dueAliquote();
    void tabellaIntera();
    void blocchiSaltati_data();
    void blocchiSaltati();
    void formaDatiDC();
    void valoriNonNumerici_data();
    void valoriNonNumerici();
    void valoriEscapati();
    void zipOrdinatoPerNome();
    void zipConFatturaInTesta();
    void riepilogoAliquote();
    void aliquotaOltre26();

private:
    // Kept out of the private slots section so that QtTest doesn't take it for a test.
    QString zip(const QString &nome, const QList<ZipDiProva::Voce> &voci);

    // Created with the test object and removed with it, together with the zips and the tmp folder
    // inside.
    QTemporaryDir m_dir;
};

void TestCorrispettivi::initTestCase()
{
    // A failure here makes QtTest skip the tests, so none of them runs without a folder to write
    // to.
    QVERIFY(m_dir.isValid());
    // On Unix QDir::tempPath() reads TMPDIR, so temporary files placed through it from now on land
    // under m_dir and disappear with it. Setting the variable doesn't create the folder, hence the
    // mkpath.
    qputenv("TMPDIR", QFile::encodeName(m_dir.filePath(QStringLiteral("tmp"))));
    QDir().mkpath(m_dir.filePath(QStringLiteral("tmp")));
}

// Writes the entries to a zip under m_dir and returns its full path. The tests share the folder,
// so each uses its own file name; nonnumerico.zip is written again for each data row.
QString TestCorrispettivi::zip(const QString &nome, const QList<ZipDiProva::Voce> &voci)
{
    const QString percorso = m_dir.filePath(nome);
    ZipDiProva::Scrivi(percorso, voci);
    return percorso;
}

void TestCorrispettivi::dueAliquote()
{
    // The arguments of Riepilogo are rate, tax, amount and, optionally, returns. The net isn't
    // passed: the expected rows show it as amount minus returns.
    const QString xml = Testo(
        CorrispettiviDiProva::Usuale(QStringLiteral("2019-03-31"), QStringLiteral("0042"),
                                     {Riepilogo("22.00", "22.00", "100.00"), Riepilogo("10.00", "5.00", "50.00")}));
    // Row number 0 leaves out the "Riga n." prefix. With no returns the net equals the amount: 100
    // + 22 = 122 and 50 + 5 = 55, so the day shows 150, 27 and 177.
    const QStringList righe = Righe(Corrispettivi::CorrispettiviHtml(xml, true, 0));
    QCOMPARE(righe, (QStringList{
                        QStringLiteral("Progressivo n.0042|C.Fiscale RSSMRA70A01H501U - P.Iva 01234567890||Id. "
                                       "RT-96ABC000001"),
                        QStringLiteral("31/03/2019  (DOM)|Imponibile|Imposta|Totale Ivato||Ammontare|Resi|Annulli"),
                        QStringLiteral("Aliquota al 22,00%|100,00|22,00|122,00||100,00|0,00|0,00"),
                        QStringLiteral("Aliquota al 10,00%|50,00|5,00|55,00||50,00|0,00|0,00"),
                        QStringLiteral("Totale del giorno 31/03/2019  (DOM)|150,00|27,00|177,00||150,00|0,00|0,00")}));
    QVERIFY(Corrispettivi::CorrispettiviHtml(xml, true, 0).endsWith(QLatin1String("</tbody></table>")));
    // With false the table is left open, so that a caller can append more rows; the row number 3
    // then shows up in the first cell.
    QVERIFY(!Corrispettivi::CorrispettiviHtml(xml, false, 3).contains(QLatin1String("</table>")));
    QVERIFY(Righe(Corrispettivi::CorrispettiviHtml(xml, false, 3))
                .first()
                .startsWith(QLatin1String("Riga n.3 - Progressivo n.0042|")));
    // The second argument selects a figure of the day, but it is not an index into the cells
    // above, where 6 would be the returns. Here 3 gives net plus tax, 150 + 27 = 177, 6 gives 150,
    // and 7 gives zero.
    QCOMPARE(Corrispettivi::TotaleCorrispettivi(xml, 3), Currency::daUnita(177));
    QCOMPARE(Corrispettivi::TotaleCorrispettivi(xml, 6), Currency::daUnita(150));
    QCOMPARE(Corrispettivi::TotaleCorrispettivi(xml, 7), Currency());
}

void TestCorrispettivi::tabellaIntera()
{
    // Returns are set here so that net and amount differ: 12,00 - 2,00 = 10,00 net, and 10,00 +
    // 0,40 = 10,40 with tax.
    const QString xml = Testo(CorrispettiviDiProva::Usuale(QStringLiteral("2019-03-01"), QStringLiteral("7"),
                                                           {Riepilogo("4.00", "0.40", "12.00", "2.00")}));
    // The other tests read tables through Righe, which drops attributes and line ends, so this is
    // where the exact markup is pinned, double spaces and CRLF included. The colspans of each row
    // add up to nine columns; a change to one cell's span needs a matching change in the same row.
    const QString atteso = QStringLiteral(
        "<table style=\"wdth:100%;\" align=\"center\"  border = \"1\">\r\n<tbody>\r\n<TR>\r\n"
        "<TD align=\"left\"  colspan=\"2\" >Riga n.1 - Progressivo n.7&nbsp;</TD>\r\n"
        "<TD align=\"center\"  colspan=\"3\" >C.Fiscale RSSMRA70A01H501U - P.Iva 01234567890&nbsp;</TD>\r\n"
        "<TD align=\"left\"  colspan=\"1\" >&nbsp;</TD>\r\n"
        "<TD align=\"center\"  colspan=\"3\" >Id. RT-96ABC000001&nbsp;</TD>\r\n</TR>\r\n<TR>\r\n"
        "<TD align=\"center\"  colspan=\"2\" >01/03/2019  (VEN)&nbsp;</TD>\r\n"
        "<TD align=\"right\"  colspan=\"1\" >Imponibile&nbsp;</TD>\r\n"
        "<TD align=\"right\"  colspan=\"1\" >Imposta&nbsp;</TD>\r\n"
        "<TD align=\"right\"  colspan=\"1\" >Totale Ivato&nbsp;</TD>\r\n"
        "<TD align=\"left\"  colspan=\"1\" >&nbsp;</TD>\r\n"
        "<TD align=\"right\"  colspan=\"1\" >Ammontare&nbsp;</TD>\r\n"
        "<TD align=\"right\"  colspan=\"1\" >Resi&nbsp;</TD>\r\n"
        "<TD align=\"right\"  colspan=\"1\" >Annulli&nbsp;</TD>\r\n</TR>\r\n<TR>\r\n"
        "<TD align=\"right\"  colspan=\"2\" >Aliquota al 4,00%&nbsp;</TD>\r\n"
        "<TD align=\"right\"  colspan=\"1\" >10,00&nbsp;</TD>\r\n"
        "<TD align=\"right\"  colspan=\"1\" >0,40&nbsp;</TD>\r\n"
        "<TD align=\"right\"  colspan=\"1\" >10,40&nbsp;</TD>\r\n"
        "<TD align=\"left\"  colspan=\"1\" >&nbsp;</TD>\r\n"
        "<TD align=\"right\"  colspan=\"1\" >12,00&nbsp;</TD>\r\n"
        "<TD align=\"right\"  colspan=\"1\" >2,00&nbsp;</TD>\r\n"
        "<TD align=\"right\"  colspan=\"1\" >0,00&nbsp;</TD>\r\n</TR>\r\n<TR>\r\n"
        "<TD align=\"right\"  colspan=\"2\" >Totale del giorno 01/03/2019  (VEN)&nbsp;</TD>\r\n"
        "<TD align=\"right\"  colspan=\"1\" >10,00&nbsp;</TD>\r\n"
        "<TD align=\"right\"  colspan=\"1\" >0,40&nbsp;</TD>\r\n"
        "<TD align=\"right\"  colspan=\"1\" >10,40&nbsp;</TD>\r\n"
        "<TD align=\"left\"  colspan=\"1\" >&nbsp;</TD>\r\n"
        "<TD align=\"right\"  colspan=\"1\" >12,00&nbsp;</TD>\r\n"
        "<TD align=\"right\"  colspan=\"1\" >2,00&nbsp;</TD>\r\n"
        "<TD align=\"right\"  colspan=\"1\" >0,00&nbsp;</TD>\r\n</TR>\r\n</tbody></table>");
    QCOMPARE(Corrispettivi::CorrispettiviHtml(xml, true, 1), atteso);
}

void TestCorrispettivi::blocchiSaltati_data()
{
    // Column names and types must match the QFETCH calls in blocchiSaltati, which runs once for
    // each row below.
    QTest::addColumn<QString>("ammontare");
    QTest::addColumn<QString>("resi");
    QTest::addColumn<QString>("annulli");
    QTest::addColumn<bool>("riga");
    // A single figure other than zero is enough to keep the block's row, even when the amount
    // itself is zero.
    QTest::newRow("solo resi") << QStringLiteral("0.00") << QStringLiteral("5.00") << QStringLiteral("0.00") << true;
    QTest::newRow("solo annulli") << QStringLiteral("0.00") << QStringLiteral("0.00") << QStringLiteral("3.00") << true;
    QTest::newRow("tutto zero") << QStringLiteral("0.00") << QStringLiteral("0.00") << QStringLiteral("0.00") << false;
}

void TestCorrispettivi::blocchiSaltati()
{
    QFETCH(QString, ammontare);
    QFETCH(QString, resi);
    QFETCH(QString, annulli);
    QFETCH(bool, riga);
    // The amount given here is only a filler, replaced just below. The tax stays at 0.00 in each
    // case, so the result depends on the three fetched figures alone.
    Blocco b = Riepilogo("22.00", "0.00", "0");
    b.ammontare = ammontare;
    b.resi = resi;
    b.annulli = annulli;
    const QStringList righe = Righe(Corrispettivi::CorrispettiviHtml(
        Testo(CorrispettiviDiProva::Usuale(QStringLiteral("2019-03-02"), QStringLiteral("1"), {b})), true, 0));
    // Four rows are the title, the column heads, the block and the day total; a skipped block
    // leaves three.
    QCOMPARE(righe.size(), riga ? 4 : 3);
    // The day total is there in any case.
    QVERIFY(righe.last().startsWith(QLatin1String("Totale del giorno 02/03/2019  (SAB)|")));
}

void TestCorrispettivi::formaDatiDC()
{
    // In this form the net is given explicitly instead of being derived from amount and returns:
    // 80,00 + 17,60 = 97,60.
    Blocco b;
    b.aliquota = QStringLiteral("22.00");
    b.imponibile = QStringLiteral("80.00");
    b.imposta = QStringLiteral("17.60");
    b.ammontare = QStringLiteral("97.60");
    const QString xml =
        Testo(CorrispettiviDiProva::DatiDC(QStringLiteral("2019-03-04"), QStringLiteral("09876543210"), {b}));
    // This document yields no progressive number, tax code or device id: the first two print as
    // nothing and the id as "-". The labels around them stay.
    QCOMPARE(Righe(Corrispettivi::CorrispettiviHtml(xml, true, 0)),
             (QStringList{QStringLiteral("Progressivo n.|C.Fiscale  - P.Iva 09876543210||Id. -"),
                          QStringLiteral("04/03/2019  (LUN)|Imponibile|Imposta|Totale Ivato||Ammontare|Resi|Annulli"),
                          QStringLiteral("Aliquota al 22,00%|80,00|17,60|97,60||97,60|0,00|0,00"),
                          QStringLiteral("Totale del giorno 04/03/2019  (LUN)|80,00|17,60|97,60||97,60|0,00|0,00")}));
    // The expected value goes through daTestoPunto, which reads a decimal point, because it has
    // cents; the other tests compare whole units with daUnita.
    QCOMPARE(Corrispettivi::TotaleCorrispettivi(xml, 3), Currency::daTestoPunto(QStringLiteral("97.60")).value());
}

void TestCorrispettivi::valoriNonNumerici_data()
{
    // campo does two jobs: it picks the member to spoil and it is the name expected in the message
    // row, so it must be spelled as the message prints it.
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valore");
    QTest::newRow("imposta") << QStringLiteral("Imposta") << QStringLiteral("n.d.");
    QTest::newRow("imposta vuota") << QStringLiteral("Imposta") << QStringLiteral("");
    QTest::newRow("resi") << QStringLiteral("TotaleAmmontareResi") << QStringLiteral("abc");
    QTest::newRow("annulli") << QStringLiteral("TotaleAmmontareAnnulli") << QStringLiteral("-");
    QTest::newRow("aliquota") << QStringLiteral("AliquotaIVA") << QStringLiteral("EE");
}

// A value that is not a number marks its block with a message row and the
// block adds nothing to the day, the zip's totals or the breakdown.
void TestCorrispettivi::valoriNonNumerici()
{
    QFETCH(QString, campo);
    QFETCH(QString, valore);
    // Starts as a valid block of 10,00 with one field spoiled afterwards. If it were counted by
    // mistake, the day's amount would read 110,00 instead of 100,00. A campo not named in the
    // branches falls to the last one and spoils the rate, so a new data row for another field
    // needs its own branch.
    Blocco cattivo = Riepilogo("10.00", "1.00", "10.00");
    if (campo == QLatin1String("Imposta"))
        cattivo.imposta = valore;
    else if (campo == QLatin1String("TotaleAmmontareResi"))
        cattivo.resi = valore;
    else if (campo == QLatin1String("TotaleAmmontareAnnulli"))
        cattivo.annulli = valore;
    else
        cattivo.aliquota = valore;
    // The good block comes first, so the spoiled one is number 2 in the message, which counts from
    // 1.
    const QByteArray documento = CorrispettiviDiProva::Usuale(QStringLiteral("2019-03-05"), QStringLiteral("1"),
                                                              {Riepilogo("22.00", "22.00", "100.00"), cattivo});
    const QStringList righe = Righe(Corrispettivi::CorrispettiviHtml(Testo(documento), true, 0));
    // Title, column heads, good block, message and day total: the message is at index 3 and the
    // total at index 4.
    QCOMPARE(righe.size(), 5);
    QCOMPARE(righe.at(3), QStringLiteral("Riepilogo n.2 non considerato: valore non numerico (") + campo +
                              QStringLiteral(" = '") + valore + QStringLiteral("')"));
    QCOMPARE(righe.at(4), QStringLiteral("Totale del giorno 05/03/2019  (MAR)|100,00|22,00|122,00||100,00|0,00|0,00"));
    QCOMPARE(Corrispettivi::TotaleCorrispettivi(Testo(documento), 6), Currency::daUnita(100));

    // The same document now goes through the zip path. With one document in the archive the period
    // starts and ends on the same day.
    const QString z = zip(QStringLiteral("nonnumerico.zip"), {ZipDiProva::File(QStringLiteral("a.xml"), documento)});
    const QString html = Corrispettivi::LeggiZipCorrispettivi(z);
    const QStringList tutte = Righe(html);
    QVERIFY2(tutte.contains(QStringLiteral("Totale Corrispettivi dal 05/03/2019 al 05/03/2019|100,00|22,00|122,00||"
                                           "100,00|0,00|0,00")),
             qPrintable(tutte.join(QLatin1Char('\n'))));
    // One row in all: the spoiled block adds no row of its own, for 10 % or anything else. The
    // closing "|" stands for an empty last cell.
    QCOMPARE(Righe(Corrispettivi::RiepilogoAliquoteHtml(z)),
             QStringList{QStringLiteral("Aliquota al 22 % |100,00|22,00|122,00|")});
}

void TestCorrispettivi::valoriEscapati()
{
    // "&amp;" makes the reader decode the value: what comes out is text, never markup.
    const QString xml = Testo(CorrispettiviDiProva::Usuale(
        QStringLiteral("2019-03-06"), QStringLiteral("&lt;b&gt;1&amp;2"), {Riepilogo("22.00", "2.20", "10.00")}));
    // The progressive number is decoded by the reader and must be escaped again on output. The
    // checks look at the raw HTML because Righe would strip a tag and hide the mistake.
    const QString html = Corrispettivi::CorrispettiviHtml(xml, true, 0);
    QVERIFY2(html.contains(QLatin1String("Progressivo n.&lt;b&gt;1&amp;2&nbsp;")), qPrintable(html));
    QVERIFY(!html.contains(QLatin1String("<b>")));
}

void TestCorrispettivi::zipOrdinatoPerNome()
{
    // The days share progressive number, tax and returns, and differ only in date and amount, so
    // the dates show which table is which.
    const auto giorno = [](const char *data, const char *ammontare) {
        return CorrispettiviDiProva::Usuale(QString::fromLatin1(data), QStringLiteral("1"),
                                            {Riepilogo("22.00", "2.20", ammontare, "1.00")});
    };
    // The entries are listed as 3, 1, 2 so that the order in the archive differs from the order of
    // the names.
    const QString z = zip(QStringLiteral("marzo.zip"),
                          {ZipDiProva::File(QStringLiteral("COR_20190303.xml"), giorno("2019-03-03", "30.00")),
                           ZipDiProva::File(QStringLiteral("COR_20190301.xml"), giorno("2019-03-01", "10.00")),
                           ZipDiProva::File(QStringLiteral("COR_20190302.xml"), giorno("2019-03-02", "20.00"))});
    const QString html = Corrispettivi::LeggiZipCorrispettivi(z);
    const QStringList righe = Righe(html);
    QStringList prime;
    // Matches only the rows of column heads, which begin with the date. The day total rows hold a
    // date too, but after their label, so the anchor leaves them out.
    const QRegularExpression data(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}  \\("));
    // Keeps the first cell of each table's title and date rows. Together they show that the tables
    // follow the names and that the "Riga n." count follows the sorted order too.
    for (const QString &r : righe)
        if (r.startsWith(QLatin1String("Riga n.")) || data.match(r).hasMatch())
            prime << r.section(QLatin1Char('|'), 0, 0);
    QCOMPARE(prime, (QStringList{QStringLiteral("Riga n.1 - Progressivo n.1"), QStringLiteral("01/03/2019  (VEN)"),
                                 QStringLiteral("Riga n.2 - Progressivo n.1"), QStringLiteral("02/03/2019  (SAB)"),
                                 QStringLiteral("Riga n.3 - Progressivo n.1"), QStringLiteral("03/03/2019  (DOM)")}));
    // Every table but the last is closed; the last one ends with the footer.
    QCOMPARE(html.count(QLatin1String("</tbody></table>")), 3);
    // Grand total: the amounts before returns plus the tax (60 + 6,60); each day shows net + tax.
    QVERIFY(righe.contains(
        QStringLiteral("Totale Corrispettivi dal 01/03/2019 al 03/03/2019|57,00|6,60|66,60||60,00|3,00|0,00")));
    // 10,00 - 1,00 = 9,00 net, and 9,00 + 2,20 = 11,20 with tax.
    QVERIFY(righe.contains(QStringLiteral("Totale del giorno 01/03/2019  (VEN)|9,00|2,20|11,20||10,00|1,00|0,00")));
    // The breakdown adds tax to the net, 57,00 + 6,60 = 63,60, which is also the sum of the three
    // day totals. It differs from the grand total's 66,60 by the 3,00 of returns, so the two
    // figures can't be swapped.
    QVERIFY(righe.contains(QStringLiteral("Aliquota al 22 % |57,00|6,60|63,60|")));
    QVERIFY(html.contains(QLatin1String("Prospetto Dettaglio Aliquote Iva")));
    QVERIFY(html.endsWith(ZipMassivo::RigaPiePagina()));
}

void TestCorrispettivi::zipConFatturaInTesta()
{
    // The file names matter: a_fattura.xml sorts before b_cor.xml, so the invoice comes first by
    // name.
    const QByteArray fattura = "<p:FatturaElettronica><FatturaElettronicaHeader/></p:FatturaElettronica>";
    const QString z =
        zip(QStringLiteral("misto.zip"),
            {ZipDiProva::File(QStringLiteral("a_fattura.xml"), fattura),
             ZipDiProva::File(QStringLiteral("b_cor.xml"),
                              CorrispettiviDiProva::Usuale(QStringLiteral("2019-03-01"), QStringLiteral("1"),
                                                           {Riepilogo("22.00", "2.20", "10.00")}))});
    // Both functions give an empty string although a valid receipts document follows. The
    // comparison accepts a null and an empty QString alike.
    QCOMPARE(Corrispettivi::LeggiZipCorrispettivi(z), QString());
    QCOMPARE(Corrispettivi::RiepilogoAliquoteHtml(z), QString());
}

void TestCorrispettivi::riepilogoAliquote()
{
    // A block without a rate, marked by the ventilazione flag instead. It gets a row of its own
    // after the rates: 40,00 + 0,00 = 40,00.
    Blocco ventilato = Riepilogo("", "0.00", "40.00");
    ventilato.aliquota = QString();
    ventilato.ventilazione = true;
    // The 10 % block has more returns than amount, 5,00 - 20,00 = -15,00 net, and no row is
    // expected for it.
    const QString z =
        zip(QStringLiteral("aliquote.zip"),
            {ZipDiProva::File(QStringLiteral("1.xml"),
                              CorrispettiviDiProva::Usuale(QStringLiteral("2019-03-01"), QStringLiteral("1"),
                                                           {Riepilogo("22.00", "22.00", "100.00"),
                                                            Riepilogo("10.00", "1.00", "5.00", "20.00"), ventilato})),
             ZipDiProva::File(QStringLiteral("2.xml"),
                              CorrispettiviDiProva::Usuale(QStringLiteral("2019-03-02"), QStringLiteral("2"),
                                                           {Riepilogo("22.40", "11.00", "50.00")}))});
    // 22.40 is rounded to 22 and joins the 22.00 block of the other document: 100 + 50 = 150 net,
    // 22 + 11 = 33 tax, 183 together.
    QCOMPARE(Righe(Corrispettivi::RiepilogoAliquoteHtml(z)),
             (QStringList{QStringLiteral("Aliquota al 22 % |150,00|33,00|183,00|"),
                          QStringLiteral("Corrispettivo da ventilare|40,00|0,00|40,00|")}));
}

void TestCorrispettivi::aliquotaOltre26()
{
    // The higher rate is written first, while the expected rows run from the lowest rate to the
    // highest.
    const QString z =
        zip(QStringLiteral("oltre.zip"),
            {ZipDiProva::File(QStringLiteral("1.xml"),
                              CorrispettiviDiProva::Usuale(
                                  QStringLiteral("2019-03-01"), QStringLiteral("1"),
                                  {Riepilogo("27.50", "2.75", "10.00"), Riepilogo("4.00", "0.40", "10.00")}))});
    // 27.50 is rounded up to 28 and, being above 26, still gets its row: 10,00 + 2,75 = 12,75.
    QCOMPARE(Righe(Corrispettivi::RiepilogoAliquoteHtml(z)),
             (QStringList{QStringLiteral("Aliquota al 4 % |10,00|0,40|10,40|"),
                          QStringLiteral("Aliquota al 28 % |10,00|2,75|12,75|")}));
}

// Placed inside the namespace, where the class can be named without a qualifier.
PROVA_GUILESS_MAIN(TestCorrispettivi)
} // namespace tst_corrispettivi

#include "tst_corrispettivi.moc"
