// The printed list of documents and pro-formas, read back from the PDF
// (pdftotext, with the words' boxes) and its export read back from the
// worksheet: the header of each mode with its option and group lines, the
// ten columns of the landscape page, one document per line, the footer's
// running totals page by page, the export's heading row and one row per
// document, an interrupted and a declined job, and the job's title.
#include "support/ParolePdf.h"

#include "invoicing/StampaElencoFatture.h"
#include "platform/cMotoreStampa.h"
#include "support/RaccoltaProve.h"
#include "support/StampaDiProva.h"

#include <QtTest>

#include <algorithm>

namespace tst_stampaelencofatture {

using Opzione = ElencoFatture::Opzione;
using Esito = StampaElencoFatture::Esito;
using StampaElencoFatture::IntestazioneElenco;

namespace {

using namespace ParolePdf;

// A document: "number|date|customer|taxable|VAT|other|withholding|total|col9|col10".
DocumentoElenco Documento(const QString &testo)
{
    // Fields are taken by position and all ten must be there. Amounts are written without a
    // thousands separator, as in "1234,5".
    const QStringList c = testo.split(QLatin1Char('|'));
    DocumentoElenco d;
    d.numero = c.at(0);
    d.data = QDate::fromString(c.at(1), QStringLiteral("dd/MM/yyyy"));
    d.ragioneSociale = c.at(2);
    // The pointers follow the order of the text, so field 3 + i goes into the i-th amount: field 3
    // is the taxable amount and field 9 column 10. Changing the order here would swap amounts
    // without any error.
    Currency *importi[] = {&d.imponibile, &d.iva, &d.altriAddebiti, &d.ritenuta, &d.importo, &d.colonna9, &d.colonna10};
    // The result of daTesto() is used without a test, so each amount in the text must be readable.
    for (int i = 0; i < 7; ++i)
        *importi[i] = *Currency::daTesto(c.at(3 + i));
    // The sign is not in the text and is taken from the total: -61 gives -1, while zero or more
    // gives 1.
    d.segno = d.importo < Currency() ? -1 : 1;
    return d;
}

// The export worksheet as "Type:value|..." rows.
QStringList Foglio(const QString &file)
{
    QFile f(file);
    // A missing file gives one line that matches no expected row, so the failed comparison itself
    // says what happened.
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("(foglio mancante)")};
    QXmlStreamReader xml(&f);
    QStringList righe;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Each Row opens an empty text and each Data inside it adds to the last one, so the rows
        // keep the order of the sheet. A cell without Data leaves no trace in the text.
        if (xml.name() == QLatin1String("Row"))
            righe.append(QString());
        else if (xml.name() == QLatin1String("Data")) {
            QString tipo;
            // The name is compared without its namespace prefix. The type must be taken before
            // readElementText(), which moves the reader to the end of the element, where the
            // attributes are gone.
            for (const QXmlStreamAttribute &a : xml.attributes())
                if (a.name() == QLatin1String("Type"))
                    tipo = a.value().toString();
            righe.last() += tipo + QLatin1Char(':') + xml.readElementText() + QLatin1Char('|');
        }
    }
    return righe;
}

} // namespace

// Every case prints through stampa() and then reads back the files the job wrote, the PDF as
// placed words and the worksheet as rows of text. StampaDiProva stands in for the user's choice of
// output and is made anew for each case, so the answers and the files of one job do not reach the
// next.
class TestStampaElencoFatture : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pagina_data();
    void pagina();
    void colonne();
    void totaliPerPagina();
    void esportazione_data();
    void esportazione();
    void interrotta();
    void rifiutata();
    void titoloDocumento_data();
    void titoloDocumento();

private:
    static IntestazioneElenco Intestazione(bool emessa);
    static QList<DocumentoElenco> Tre();
    // Prints; the PDF written (and the worksheet beside it).
    QString stampa(const IntestazioneElenco &i, const QList<DocumentoElenco> &documenti,
                   Esito atteso = Esito::Stampata);

    // Made in init() and not with the object, so that an answer given with Rispondi() lasts for
    // one case only.
    std::unique_ptr<StampaDiProva> m_uscita;
    // Handed to every job as its window. A QWidget needs the QApplication to exist already, so
    // this object cannot be built in a program without a GUI.
    QWidget m_finestra;
};

void TestStampaElencoFatture::init()
{
    m_uscita = std::make_unique<StampaDiProva>();
}

void TestStampaElencoFatture::cleanup()
{
    m_uscita.reset();
}

// The header is the same at each run: oggi is fixed at 8 April 2024 and the page's first line can
// be compared as "08/04/2024 Pag. 1". dal and al are texts, which lets a case leave the last date
// empty. Option and group stay at their defaults unless the case sets them.
IntestazioneElenco TestStampaElencoFatture::Intestazione(bool emessa)
{
    IntestazioneElenco i;
    i.lEmessa = emessa;
    i.dal = QStringLiteral("01/01/2024");
    i.al = QStringLiteral("31/12/2024");
    i.oggi = QDate(2024, 4, 8);
    i.codiceAzienda = QStringLiteral("0001");
    return i;
}

// An invoice, a credit note (amounts signed already) and a third document.
QList<DocumentoElenco> TestStampaElencoFatture::Tre()
{
    // The third amounts add up as 1234,5 + 271,59 + 10 - 246,9 = 1269,19, and less the 100
    // collected leave 1169,19. The & in the name must come back unchanged from both the page and
    // the worksheet.
    return {Documento(QStringLiteral("1 A|10/01/2024|Alfa snc|100|22|0|0|122|122|0")),
            Documento(QStringLiteral("1 NC|20/02/2024|Beta srl|-50|-11|0|0|-61|0|-61")),
            Documento(QStringLiteral("2 A|05/03/2024|Gamma & figli spa|1234,5|271,59|10|246,9|1269,19|100|1169,19"))};
}

// Runs one job and returns the path of its PDF, or an empty text if the outcome is not the
// expected one or no PDF was written. Callers test for the empty text before they read the file.
QString TestStampaElencoFatture::stampa(const IntestazioneElenco &i, const QList<DocumentoElenco> &documenti,
                                        Esito atteso)
{
    const Esito esito = StampaElencoFatture::StampaElencoDocumenti(&m_finestra, i, documenti);
    if (esito != atteso) {
        // qFail() records the failure but does not leave the function, hence the return after it.
        QTest::qFail("esito inatteso", __FILE__, __LINE__);
        return QString();
    }
    for (const QString &f : cMotoreStampa::FileProva())
        if (f.endsWith(QLatin1String(".pdf")))
            return f;
    return QString();
}

// The page of each mode as its words read: the date and page number, the
// title (open-ended without a last date), the option's and the group's
// lines when asked for, the mode's headings, one document per line, the
// footer's totals.
void TestStampaElencoFatture::pagina_data()
{
    QTest::addColumn<bool>("emessa");
    QTest::addColumn<QString>("al");
    QTest::addColumn<Opzione>("opzione");
    QTest::addColumn<QString>("gruppo");
    QTest::addColumn<QStringList>("righe");

    const QString data = QStringLiteral("08/04/2024 Pag. 1");
    const QString colonneDoc =
        QStringLiteral("NUM. DOC. DATA DOC. CLIENTE IMPONIBILE IVA ALTRI ADDEB. RIT. ACC. TOTALE INCASSATO RESIDUO");
    const QString colonnePro = QStringLiteral(
        "NUM. DOC. DATA DOC. CLIENTE IMPONIBILE IVA ALTRI ADDEB. RIT. ACC. TOTALE FATTURATO Da Fatturare");
    // The same three rows are expected under every option and group, because the print writes the
    // list it is given and does not filter it. In these cases the option and the group change only
    // the lines above the headings.
    const QStringList righe{
        QStringLiteral("1 A 10/01/2024 Alfa snc 100,00 22,00 0,00 0,00 122,00 122,00 0,00"),
        QStringLiteral("1 NC 20/02/2024 Beta srl -50,00 -11,00 0,00 0,00 -61,00 0,00 -61,00"),
        QStringLiteral("2 A 05/03/2024 Gamma & figli spa 1.234,50 271,59 10,00 246,90 1.269,19 100,00 1.169,19")};
    // Sums of the signed amounts, so the credit note lowers them: 100 - 50 + 1234,50 = 1284,50
    // taxable, 122 - 61 + 1269,19 = 1330,19 in total and 0 - 61 + 1169,19 = 1108,19 residual.
    const QString totali = QStringLiteral("Totali 1.284,50 282,59 10,00 246,90 1.330,19 222,00 1.108,19");

    QTest::newRow("documenti") << true << QStringLiteral("31/12/2024") << Opzione::Tutti << QString()
                               << QStringList{data, QStringLiteral("Elenco Documenti dal 01/01/2024 al 31/12/2024"),
                                              colonneDoc} +
                                      righe + QStringList{totali};
    // With no last date the title still ends with the word "al" and nothing after it.
    QTest::newRow("documenti non saldati, senza data fine")
        << true << QString() << Opzione::Aperti << QString()
        << QStringList{data, QStringLiteral("Elenco Documenti dal 01/01/2024 al"),
                       QStringLiteral("- Solo i documenti non saldati -"), colonneDoc} +
               righe + QStringList{totali};
    // Both extra lines together fix their order: title, option, group, headings.
    QTest::newRow("documenti saldati di un gruppo")
        << true << QStringLiteral("31/12/2024") << Opzione::Chiusi << QStringLiteral("NORD")
        << QStringList{data, QStringLiteral("Elenco Documenti dal 01/01/2024 al 31/12/2024"),
                       QStringLiteral("- Solo i documenti saldati -"),
                       QStringLiteral("Gruppo: NORD - Clienti del nord"), colonneDoc} +
               righe + QStringList{totali};
    // With Tutti there is no option line, and the group's line follows the title directly.
    QTest::newRow("pro-forma di un gruppo")
        << false << QStringLiteral("31/12/2024") << Opzione::Tutti << QStringLiteral("NORD")
        << QStringList{data, QStringLiteral("Elenco Fatture pro-forma dal 01/01/2024 al 31/12/2024"),
                       QStringLiteral("Gruppo: NORD - Clienti del nord"), colonnePro} +
               righe + QStringList{totali};
    QTest::newRow("pro-forma da fatturare")
        << false << QStringLiteral("31/12/2024") << Opzione::Aperti << QString()
        << QStringList{data, QStringLiteral("Elenco Fatture pro-forma dal 01/01/2024 al 31/12/2024"),
                       QStringLiteral("- Solo pro-forma con importi da fatturare -"), colonnePro} +
               righe + QStringList{totali};
    QTest::newRow("pro-forma fatturate")
        << false << QStringLiteral("31/12/2024") << Opzione::Chiusi << QString()
        << QStringList{data, QStringLiteral("Elenco Fatture pro-forma dal 01/01/2024 al 31/12/2024"),
                       QStringLiteral("- Solo pro-forma con tutti gli importi fatturati -"), colonnePro} +
               righe + QStringList{totali};
}

void TestStampaElencoFatture::pagina()
{
    QFETCH(bool, emessa);
    QFETCH(QString, al);
    QFETCH(Opzione, opzione);
    QFETCH(QString, gruppo);
    QFETCH(QStringList, righe);
    IntestazioneElenco i = Intestazione(emessa);
    i.al = al;
    i.opzione = opzione;
    i.gruppo = gruppo;
    // Set in every case, also where the code of the group is empty. Those cases expect no group
    // line, so it is the code and not the description that brings the line out.
    i.descrizioneGruppo = QStringLiteral("Clienti del nord");
    const QString pdf = stampa(i, Tre());
    QVERIFY(!pdf.isEmpty());
    const QList<Parola> parole = Parole(pdf);
    // The whole page is compared line by line, so an extra line, a missing one or a wrong order
    // fails as well as a wrong text.
    QCOMPARE(ParolePdf::LineeDellaPagina(parole, 1), righe);
    QVERIFY(!Testo(pdf).contains(QLatin1String("(.TOTALE")));
    // The title's, option's and group's lines end above the headings.
    const QList<Parola> num = Cerca(parole, QStringLiteral("NUM."));
    // The heading must be found exactly once, as its position is the limit used for all the words
    // above it.
    QCOMPARE(num.size(), 1);
    for (const Parola &w : parole)
        if (w.y0 < num.first().y0 - 0.5)
            QVERIFY2(w.y1 <= num.first().y0 + 0.3, qPrintable(w.testo));
}

// Where the texts go on the landscape page (millimetres from the top left
// corner): texts of the left columns at their columns' start, the date
// centred in its column, amounts closed on the right edge of theirs, the
// totals under them.
void TestStampaElencoFatture::colonne()
{
    const QString pdf = stampa(Intestazione(true), Tre());
    // 842 by 595 points is A4 with the long side across, about 297 by 210 mm, which the right edge
    // of 284 mm checked below needs.
    QVERIFY(Esegui(QStringLiteral("pdfinfo"), {pdf}).contains(QLatin1String("842 x 595 pts (A4)")));
    const QList<Parola> parole = Parole(pdf);
    // Gives the asked occurrence of a word, or one with all coordinates at -1 if it is not there,
    // so that a missing text fails the comparison of positions instead of reading past the end of
    // the list.
    const auto una = [&parole](const QString &testo, int indice = 0) {
        const QList<Parola> trovate = Cerca(parole, testo);
        return trovate.size() > indice ? trovate.at(indice) : Parola{0, -1, -1, -1, -1, QString()};
    };
    // Positions may differ by less than 0.4 mm.
    const auto vicino = [](double a, double b) { return qAbs(a - b) < 0.4; };
    QVERIFY(vicino(una(QStringLiteral("08/04/2024")).x0, 15));
    QVERIFY(vicino(una(QStringLiteral("NUM.")).x0, 15));
    QVERIFY(vicino(una(QStringLiteral("Alfa")).x0, 53));
    const Parola data = una(QStringLiteral("10/01/2024"));
    // The date's column starts at 32 and is 19 wide, so its middle is at 41.5 mm.
    QVERIFY(vicino((data.x0 + data.x1) / 2, 32 + 19.0 / 2));
    // The first document: its seven amounts end on the right edges of columns 4 to 10.
    const QStringList importi{"100,00", "22,00", "0,00", "0,00", "122,00", "122,00", "0,00"};
    const Parola numero = una(QStringLiteral("Alfa"));
    QList<Parola> riga;
    // Words whose bottom lies within 0.5 of that of "Alfa" are on its line. Starting beyond 116,
    // where the first 24 mm amount column begins (140 - 24), leaves out the number, the date and
    // the name.
    for (const Parola &w : parole)
        if (qAbs(w.y1 - numero.y1) < 0.5 && w.x0 > 116)
            riga << w;
    // Words are put in order from left to right, since the order in which they were read need not
    // be that of the columns.
    std::sort(riga.begin(), riga.end(), [](const Parola &a, const Parola &b) { return a.x0 < b.x0; });
    // The count must hold before the loop, which takes seven elements by index.
    QCOMPARE(riga.size(), 7);
    for (int c = 0; c < 7; ++c) {
        QCOMPARE(riga.at(c).testo, importi.at(c));
        // Right edges are 24 mm apart: 140 for the taxable amount, 164 for the VAT, up to 140 + 24
        // * 6 = 284 for the residual.
        QVERIFY2(vicino(riga.at(c).x1, 140 + 24 * c), qPrintable(QString::number(riga.at(c).x1)));
    }
    // The totals of the footer under the same edges.
    const Parola totali = una(QStringLiteral("Totali"));
    QVERIFY(vicino(totali.x0, 100));
    // These two totals occur only in the footer, so the first match is the right one. They close
    // on the last and the first amount edge.
    QVERIFY(vicino(una(QStringLiteral("1.108,19")).x1, 284));
    QVERIFY(vicino(una(QStringLiteral("1.284,50")).x1, 140));
    // Rows one under the other, below the headings.
    const double y1 = una(QStringLiteral("Alfa")).y1;
    const double y2 = una(QStringLiteral("Beta")).y1;
    const double y3 = una(QStringLiteral("Gamma")).y1;
    QVERIFY(y1 > una(QStringLiteral("CLIENTE")).y1 + 2);
    // The step between the rows must be even and, by the next check, under 6 mm.
    QVERIFY(vicino(y3 - y2, y2 - y1));
    QVERIFY(y2 - y1 < 6);
}

// Each page's footer carries the totals reached by the end of that page.
void TestStampaElencoFatture::totaliPerPagina()
{
    QList<DocumentoElenco> documenti;
    // All eighty documents have the same amounts, so the totals at any point are just the number
    // of documents so far times 10, 2, 12, 1 and 11. arg() fills both places of %1, the number and
    // the name.
    for (int n = 1; n <= 80; ++n)
        documenti << Documento(QStringLiteral("%1 A|10/01/2024|Cliente %1|10|2|0|0|12|1|11").arg(n));
    const QString pdf = stampa(Intestazione(true), documenti);
    const QList<Parola> parole = Parole(pdf);
    int pagine = 0;
    for (const Parola &w : parole)
        pagine = std::max(pagine, w.pagina);
    // With a single page the running totals would not be put to the test.
    QVERIFY(pagine >= 2);
    int scritti = 0;
    for (int p = 1; p <= pagine; ++p) {
        const QStringList linee = ParolePdf::LineeDellaPagina(parole, p);
        int della = 0;
        // The comparison minds capitals, so the heading "CLIENTE" is not counted as a document.
        for (const QString &l : linee)
            if (l.contains(QLatin1String("Cliente ")))
                ++della;
        // The count goes on from page to page and is not reset. If the first page held 30
        // documents, its footer would read 300,00 60,00 0,00 0,00 360,00 30,00 330,00, and the
        // next would continue from there.
        scritti += della;
        const QString atteso = QStringList{QStringLiteral("Totali"),
                                           Currency::daUnita(10 * scritti).formatta(),
                                           Currency::daUnita(2 * scritti).formatta(),
                                           QStringLiteral("0,00"),
                                           QStringLiteral("0,00"),
                                           Currency::daUnita(12 * scritti).formatta(),
                                           Currency::daUnita(scritti).formatta(),
                                           Currency::daUnita(11 * scritti).formatta()}
                                   .join(QLatin1Char(' '));
        // The totals must be the last line of every page, not only of the final one, and the date
        // with the page's own number the first.
        QCOMPARE(linee.last(), atteso);
        QCOMPARE(linee.first(), QStringLiteral("08/04/2024 Pag. %1").arg(p));
    }
    // No document may be lost or printed twice where a page ends.
    QCOMPARE(scritti, 80);
}

// The worksheet: the heading row once, then one row per document with the
// printed number, the date, the name and the amounts as numbers.
void TestStampaElencoFatture::esportazione_data()
{
    // The two modes differ in the last two headings only; the rows of the documents are expected
    // to be the same.
    QTest::addColumn<bool>("emessa");
    QTest::addColumn<QString>("intestazioni");
    QTest::newRow("documenti") << true
                               << QStringLiteral("String:Numero Documento|String:Data Documento|String:Cliente|"
                                                 "String:Imponibile|String:Iva|String:Altri addebiti|"
                                                 "String:Ritenuta acconto|String:Totale|String:Incassato|"
                                                 "String:Residuo|");
    QTest::newRow("pro-forma") << false
                               << QStringLiteral("String:Numero Documento|String:Data Documento|String:Cliente|"
                                                 "String:Imponibile|String:Iva|String:Altri addebiti|"
                                                 "String:Ritenuta acconto|String:Totale|String:Fatturato|"
                                                 "String:Da fatturare|");
}

void TestStampaElencoFatture::esportazione()
{
    QFETCH(bool, emessa);
    QFETCH(QString, intestazioni);
    const QString pdf = stampa(Intestazione(emessa), Tre());
    QVERIFY(!pdf.isEmpty());
    // The worksheet has the path of the PDF with the four characters of ".pdf" replaced.
    const QString xls = pdf.left(pdf.size() - 4) + QStringLiteral(".xls");
    // Exactly two files, in this order; an extra file left by the job would fail here.
    QCOMPARE(cMotoreStampa::FileProva(), (QStringList{pdf, xls}));
    // Amounts must be cells of type Number, with a decimal point and no padding zeros ("1234.5"),
    // and dates of type DateTime at midnight. Formatted as on the page, "1.234,50" would be only
    // text to a spreadsheet.
    QCOMPARE(Foglio(xls),
             (QStringList{intestazioni,
                          QStringLiteral("String:1 A|DateTime:2024-01-10T00:00:00.000|String:Alfa snc|Number:100|"
                                         "Number:22|Number:0|Number:0|Number:122|Number:122|Number:0|"),
                          QStringLiteral("String:1 NC|DateTime:2024-02-20T00:00:00.000|String:Beta srl|Number:-50|"
                                         "Number:-11|Number:0|Number:0|Number:-61|Number:0|Number:-61|"),
                          QStringLiteral("String:2 A|DateTime:2024-03-05T00:00:00.000|String:Gamma & figli "
                                         "spa|Number:1234.5|Number:271.59|Number:10|Number:246.9|Number:1269.19|"
                                         "Number:100|Number:1169.19|")}));
}

// Interrupted at the second document: the job is closed with the two
// documents written and their totals in the footer; the export holds them.
void TestStampaElencoFatture::interrotta()
{
    // The answer must be given before printing starts; the 2 is the document at which the job
    // stops.
    m_uscita->Rispondi(DestinazioneStampa::Pdf, 2);
    // An interrupted job still ends as Stampata, the outcome stampa() expects when none is given.
    const QString pdf = stampa(Intestazione(true), Tre());
    QVERIFY(!pdf.isEmpty());
    const QStringList linee = ParolePdf::LineeDellaPagina(Parole(pdf), 1);
    // Totals of the first two documents only: 100 - 50 = 50, 22 - 11 = 11, 122 - 61 = 61, then 122
    // collected and -61 residual.
    QCOMPARE(linee.last(), QStringLiteral("Totali 50,00 11,00 0,00 0,00 61,00 122,00 -61,00"));
    QVERIFY(!linee.join(QLatin1Char('\n')).contains(QLatin1String("Gamma")));
    // Three rows: the headings and the two documents.
    QCOMPARE(Foglio(pdf.left(pdf.size() - 4) + QStringLiteral(".xls")).size(), 3);
}

// The user declines the output: nothing is written.
void TestStampaElencoFatture::rifiutata()
{
    m_uscita->Rispondi(DestinazioneStampa::Annulla);
    // NonAvviata is the outcome asked for, so the empty text here means that no PDF exists and not
    // that the case has failed.
    QVERIFY(stampa(Intestazione(true), Tre(), Esito::NonAvviata).isEmpty());
    QCOMPARE(cMotoreStampa::FileProva(), QStringList());
    // The folder is looked at too, so a file written but not recorded by the engine would also be
    // found.
    QCOMPARE(QDir(m_uscita->cartella()).entryList(QDir::Files), QStringList());
}

void TestStampaElencoFatture::titoloDocumento_data()
{
    // The title joins the name of the mode and the company code, in capitals and with letters and
    // digits only: "a-b c.d" becomes ABCD.
    QTest::addColumn<bool>("emessa");
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("titolo");
    QTest::newRow("documenti") << true << QStringLiteral("0001") << QStringLiteral("ELENCODOCUMENTI0001");
    QTest::newRow("pro-forma") << false << QStringLiteral("0001") << QStringLiteral("ELENCOFATTUREPROFORMA0001");
    QTest::newRow("solo lettere e cifre") << true << QStringLiteral("a-b c.d") << QStringLiteral("ELENCODOCUMENTIABCD");
    // The name of the mode takes 21 characters, so of the 40 in the code only 52 - 21 = 31 are
    // kept. The cut falls on the code, at the end of the title.
    QTest::newRow("al massimo 52") << false << QString(40, QLatin1Char('x'))
                                   << QStringLiteral("ELENCOFATTUREPROFORMA") + QString(52 - 21, QLatin1Char('X'));
}

// The title given to the job, as the job records it.
void TestStampaElencoFatture::titoloDocumento()
{
    QFETCH(bool, emessa);
    QFETCH(QString, codice);
    QFETCH(QString, titolo);
    IntestazioneElenco i = Intestazione(emessa);
    i.codiceAzienda = codice;
    QVERIFY(!stampa(i, Tre()).isEmpty());
    // Exactly one title is expected, so a job that opened a second document would fail as well.
    QCOMPARE(cMotoreStampa::DocumentiProva(), QStringList{titolo});
    QCOMPARE(titolo.size() <= 52, true);
}

PROVA_MAIN(TestStampaElencoFatture)
} // namespace tst_stampaelencofatture

#include "tst_stampaelencofatture.moc"
