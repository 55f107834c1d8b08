// The index page of a consultation folder, piece by piece, to the byte: its
// heading, one row per document read from the document's own XML (amounts,
// dates, credit notes, the stamp duty), its footer; every value escaped.
#include "archiving/ElencoConsultazione.h"
#include "einvoice/LetturaDocumento.h"
#include "einvoice/LetturaXml.h"
#include "support/FattureDiProva.h"
#include "support/RaccoltaProve.h"

#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

namespace tst_elencoconsultazione {

namespace ec = ElencoConsultazione;

// Checks the pieces of the page one at a time as whole strings: the heading from company, tax
// number, year and range, a row from an invoice, the footer from version and site, and the two
// link builders. The row tests first write an invoice to a temporary XML file and read it back
// through the program's own reader, so the row sees the same text a run would. Slots ending in
// _data supply the rows that Qt Test feeds to the slot of the same name. Spaces inside the
// expected tags count, because the comparisons are exact.
class TestElencoConsultazione : public QObject
{
    Q_OBJECT

private slots:
    void intestazione_data();
    void intestazione();
    void riga_data();
    void riga();
    void piede();
    void collegamenti();
    void testoLettoUnaVolta_data();
    void testoLettoUnaVolta();
};

void TestElencoConsultazione::intestazione_data()
{
    QTest::addColumn<QString>("azienda");
    QTest::addColumn<QString>("dal");
    QTest::addColumn<QString>("al");
    QTest::addColumn<QString>("attesa");
    // The eleven column titles are the same for both rows, so they are kept apart. Their number
    // has to agree with the colspan of 11 on the heading and footer lines: adding a column means
    // changing both, and the cells of riga() as well.
    const QString intestazioni =
        QStringLiteral("<TR><TD align=\"left\"  colspan=\"1\" >PDF&nbsp;</TD><TD align=\"left\"  colspan=\"1\" "
                       ">XML&nbsp;</TD><TD align=\"left\"  colspan=\"1\" >XML2&nbsp;</TD><TD align=\"left\"  "
                       "colspan=\"1\" >Tipo&nbsp;</TD><TD align=\"left\"  colspan=\"1\" >Nr.Fattura&nbsp;</TD><TD "
                       "align=\"left\"  colspan=\"1\" >Data Fattura&nbsp;</TD><TD align=\"left\"  colspan=\"1\" "
                       ">Cliente&nbsp;</TD><TD align=\"left\"  colspan=\"1\" >Imponibile&nbsp;</TD><TD "
                       "align=\"left\"  colspan=\"1\" >Imposta&nbsp;</TD><TD align=\"left\"  colspan=\"1\" "
                       ">Totale&nbsp;</TD><TD align=\"left\"  colspan=\"1\" >Bollo&nbsp;</TD></TR>\r\n");
    const QString tabelle = QStringLiteral(
        "<table style=\"width: 100%;\" align=\"center\"  border = \"1\"><table align=\"center\"  border = \"1\"> "
        "<tbody>");
    // The year is joined to both ends of the range: 1 and 57 with 2020 give "Dal n.1/2020 Al
    // n.57/2020".
    QTest::newRow("intervallo")
        << "ALFA SRL"
        << "1"
        << "57"
        << tabelle +
               "<TR><TD align=\"center\"  colspan=\"11\" >ALFA SRL - 01234567890&nbsp;</TD></TR>"
               "<TR><TD align=\"center\"  colspan=\"11\" >Dal n.1/2020 Al "
               "n.57/2020&nbsp;</TD></TR>" +
               intestazioni;
    // Empty numbers are not replaced by anything: the line keeps its form and reads "n./2020". The
    // company name holds & and angle brackets, which must come out as entities or they would be
    // read as markup.
    QTest::newRow("numeri vuoti, nome da proteggere")
        << "Rossi & <Figli>"
        << ""
        << ""
        << tabelle +
               "<TR><TD align=\"center\"  colspan=\"11\" >Rossi &amp; &lt;Figli&gt; - 01234567890&nbsp;</TD></TR>"
               "<TR><TD align=\"center\"  colspan=\"11\" >Dal n./2020 Al n./2020&nbsp;</TD></TR>" +
               intestazioni;
}

void TestElencoConsultazione::intestazione()
{
    QFETCH(QString, azienda);
    QFETCH(QString, dal);
    QFETCH(QString, al);
    QFETCH(QString, attesa);
    QCOMPARE(ec::IntestazioneElenco(azienda, QStringLiteral("01234567890"), QStringLiteral("2020"), dal, al), attesa);
}

void TestElencoConsultazione::riga_data()
{
    QTest::addColumn<FattureDiProva::Fattura>("fattura");
    QTest::addColumn<QString>("celle");
    QTest::addColumn<QString>("formato");

    FattureDiProva::Fattura f;
    f.numero = QStringLiteral("12");
    f.data = QStringLiteral("2020-03-15");
    f.cessionario = QStringLiteral("Rossi & <C.> S.n.c.");
    FattureDiProva::Linea linea;
    // Prices are set in cents: 123450 is printed as 1.234,50, with the dot for thousands and the
    // comma for decimals. The tax expected below is 22% of it, 271,59, and the total is their sum,
    // 1.506,09.
    linea.prezzoCentesimi = 123450;
    f.linee = {linea};
    f.bolloCentesimi = 200;
    // The stamp duty of 200 cents shows as 2,00 in its own cell and is not part of the total. The
    // date 2020-03-15 turns into 15-03-20, with a two-digit year, and the transmission format
    // comes back beside the HTML rather than inside it.
    QTest::newRow("fattura con bollo") << f
                                       << "<TD align=\"center\"  colspan=\"1\" >TD01&nbsp;</TD>"
                                          "<TD align=\"center\"  colspan=\"1\" >12&nbsp;</TD>"
                                          "<TD align=\"center\"  colspan=\"1\" >15-03-20&nbsp;</TD>"
                                          "<TD align=\"left\"  colspan=\"1\" >Rossi &amp; &lt;C.&gt; S.n.c. &nbsp;</TD>"
                                          "<TD align=\"right\"  colspan=\"1\" >1.234,50&nbsp;</TD>"
                                          "<TD align=\"right\"  colspan=\"1\" >271,59&nbsp;</TD>"
                                          "<TD align=\"right\"  colspan=\"1\" >1.506,09&nbsp;</TD>"
                                          "<TD align=\"right\"  colspan=\"1\" >2,00&nbsp;</TD>"
                                       << "FPR12";
    // A copy of the first invoice, so the amounts are the same and the sign is the difference:
    // type TD04 turns 1.234,50 into -1.234,50, and tax and total likewise. A stamp duty of zero
    // leaves an empty cell, not 0,00. The slash in NC/3 and the accent in Forlì pass unchanged.
    FattureDiProva::Fattura nc = f;
    nc.tipoDocumento = QStringLiteral("TD04");
    nc.formato = QStringLiteral("FPA12");
    nc.cessionario = QStringLiteral("Comune di Forlì");
    nc.numero = QStringLiteral("NC/3");
    nc.data = QStringLiteral("2021-12-01");
    nc.bolloCentesimi = 0;
    QTest::newRow("nota di credito senza bollo") << nc
                                                 << "<TD align=\"center\"  colspan=\"1\" >TD04&nbsp;</TD>"
                                                    "<TD align=\"center\"  colspan=\"1\" >NC/3&nbsp;</TD>"
                                                    "<TD align=\"center\"  colspan=\"1\" >01-12-21&nbsp;</TD>"
                                                    "<TD align=\"left\"  colspan=\"1\" >Comune di Forlì &nbsp;</TD>"
                                                    "<TD align=\"right\"  colspan=\"1\" >-1.234,50&nbsp;</TD>"
                                                    "<TD align=\"right\"  colspan=\"1\" >-271,59&nbsp;</TD>"
                                                    "<TD align=\"right\"  colspan=\"1\" >-1.506,09&nbsp;</TD>"
                                                    "<TD align=\"right\"  colspan=\"1\" >&nbsp;</TD>"
                                                 << "FPA12";
}

void TestElencoConsultazione::riga()
{
    QFETCH(FattureDiProva::Fattura, fattura);
    QFETCH(QString, celle);
    QFETCH(QString, formato);
    // The text as the run reads it from the e-invoice file.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("IT01234567890_12.xml"));
    QVERIFY(FattureDiProva::Scrivi(fattura, file));
    const QString xml = LetturaDocumento::LeggiDocumentoXml(file, false);
    // The customer's block is cut out of the XML by the caller and handed to RigaElenco next to
    // the full text, which still supplies the number, date and amounts.
    const QString cessionario = LetturaXml::BloccoXml(xml, QStringLiteral("CessionarioCommittente"), 1);
    const ec::RigaDocumento r = ec::RigaElenco(QStringLiteral("Fattura N.12 del15-03-2020ROSSI & C.pdf"),
                                               QStringLiteral("IT01234567890_12.xml"), xml, cessionario);
    // The format is compared apart from the HTML, because the row does not show it.
    QCOMPARE(r.formatoTrasmissione, formato);
    // The file names percent-encoded in the targets.
    QCOMPARE(r.html, QStringLiteral("<TR><TD align=\"center\"  colspan=\"1\" ><a href=\"PDF/Fattura%20N.12%20"
                                    "del15-03-2020ROSSI%20%26%20C.pdf\" target=\"_blank\">PDF</a>&nbsp;</TD>"
                                    "<TD align=\"center\"  colspan=\"1\" ><a href=\"XML/IT01234567890_12.xml\" "
                                    "target=\"_blank\">XML</a>&nbsp;</TD>"
                                    "<TD align=\"center\"  colspan=\"1\" ><a href=\"XMLStampe/IT01234567890_12.xml\" "
                                    "target=\"_blank\">XML</a>&nbsp;</TD>") +
                         celle + QStringLiteral("</TR>\r\n"));
}

void TestElencoConsultazione::piede()
{
    QCOMPARE(ec::PiedeElenco(QStringLiteral("1.2.7"), QStringLiteral("https://www.zivedirovudvarneto.it")),
             QStringLiteral("<TR><TD align=\"center\"  colspan=\"11\" >Pacchetto generato con il software Velmorasti "
                            "(ver.1.2.0007) &nbsp;</TD></TR>\r\n"
                            "<TR><TD align=\"center\"  colspan=\"11\" ><a href=\"https://www.zivedirovudvarneto.it\" "
                            "target=\"_blank\">www.zivedirovudvarneto.it</a>&nbsp;</TD></TR>\r\n"
                            "</tbody></table>"));
    // A third part that already has four digits is neither padded nor cut: 10.0.1234 stays as it
    // is.
    QVERIFY(ec::PiedeElenco(QStringLiteral("10.0.1234"), QStringLiteral("https://x.it")).contains(u"(ver.10.0.1234) "));
}

void TestElencoConsultazione::collegamenti()
{
    // LinkHtml escapes the target for HTML but does not percent-encode it: the space stays and &
    // becomes &amp;. The %20 and %26 expected in riga() therefore have to be in the target before
    // it gets here.
    QCOMPARE(ec::LinkHtml(QStringLiteral("PDF/A & B.pdf"), QStringLiteral("PDF")),
             QStringLiteral("<a href=\"PDF/A &amp; B.pdf\" target=\"_blank\">PDF</a>"));
    // The description goes into two attributes, title and alt. A bare quotation mark would end the
    // attribute early, so it must be written as &quot; in both.
    QCOMPARE(ec::CreaLinkIMG(QStringLiteral("PDF/a.pdf"), QStringLiteral("Fattura \"1\""), QStringLiteral("pdf.gif")),
             QStringLiteral("<a href=\"PDF/a.pdf\" title=\"Fattura &quot;1&quot;\" target=\"_blank\"><img border=\"0\" "
                            "alt=\"Fattura &quot;1&quot;\" src=\"pdf.gif\"></a>"));
}

void TestElencoConsultazione::testoLettoUnaVolta_data()
{
    // The document number as the invoice holds it, its cell in the page's
    // source, and the text a browser shows.
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("sorgente");
    QTest::addColumn<QString>("mostrato");
    // The escaping has to happen exactly once. Without it <b> would be taken as a tag and vanish
    // from the shown text; done twice, the reader would see &lt;b&gt;.
    QTest::newRow("segni di marcatura") << "12/<b>"
                                        << "12/&lt;b&gt;"
                                        << "12/<b>";
    QTest::newRow("e commerciale") << "12/A&B"
                                   << "12/A&amp;B"
                                   << "12/A&B";
    // The number itself contains the characters &lt; as plain text. Escaping turns its & into
    // &amp;, which gives &amp;lt; in the source and shows &lt; again. If some step decoded the
    // value once more, the page would show a < that the invoice does not hold.
    QTest::newRow("un riferimento scritto come testo") << "A&lt;B"
                                                       << "A&amp;lt;B"
                                                       << "A&lt;B";
    // Double quotes are escaped and the apostrophe is left alone; both read back as typed.
    QTest::newRow("virgolette e apostrofo") << "\"12\"'A"
                                            << "&quot;12&quot;'A"
                                            << "\"12\"'A";
}

void TestElencoConsultazione::testoLettoUnaVolta()
{
    QFETCH(QString, numero);
    QFETCH(QString, sorgente);
    QFETCH(QString, mostrato);
    FattureDiProva::Fattura f;
    // Just the number changes from row to row; the other fields keep the defaults of Fattura.
    f.numero = numero;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("IT01234567890_12.xml"));
    QVERIFY(FattureDiProva::Scrivi(f, file));
    const QString xml = LetturaDocumento::LeggiDocumentoXml(file, false);
    const QString html = ec::RigaElenco(QStringLiteral("a.pdf"), QStringLiteral("IT01234567890_12.xml"), xml,
                                        LetturaXml::BloccoXml(xml, QStringLiteral("CessionarioCommittente"), 1))
                             .html;
    // The search includes the cell's opening tag and its closing &nbsp;, so the number must fill
    // the whole cell. Finding it somewhere else in the row is not enough.
    QVERIFY2(html.contains(QStringLiteral("<TD align=\"center\"  colspan=\"1\" >") + sorgente +
                           QStringLiteral("&nbsp;</TD>")),
             qPrintable(html));
    // The page's text, as a browser reads it: the number as written in the invoice.
    QTextDocument pagina;
    // A row means nothing to an HTML parser outside a table, so one is put around it before the
    // text is taken out.
    pagina.setHtml(QStringLiteral("<table>") + html + QStringLiteral("</table>"));
    QVERIFY2(pagina.toPlainText().contains(mostrato), qPrintable(pagina.toPlainText()));
}

PROVA_MAIN(TestElencoConsultazione)
} // namespace tst_elencoconsultazione

#include "tst_elencoconsultazione.moc"
