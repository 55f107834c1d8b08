// The renderer of documents: an invoice through the sheet its instruction
// names (before or after the root), in the encoding its declaration names or
// Windows-1252, into a QTextBrowser, every number in Italian form; and hostile
// documents and sheets, which give a message page and nothing else.

#include "support/FatturaSemplificataDiProva.h"
#include "support/FattureDiProva.h"
#include "support/ProgrammaDiProva.h"
#include "support/SchemiDiProva.h"

#include "common/Codifiche.h"
#include "common/Impostazioni.h"
#include "einvoice/RendiXml.h"
#include "einvoice/tqGestioneStringheXML.h"
#include "einvoice/tqVisteXML.h"

#include "support/RaccoltaProve.h"
#include <QTextBrowser>
#include <QtTest>

namespace tst_rendixml {

// Renders invoices, simplified invoices and NSO orders into a QTextBrowser and compares the plain
// text of the page with what a reader should see. The cases share one program folder, where the
// sheets are, and one work folder, where the document to show is rewritten as FEStampa.xml before
// being rendered. Valid documents must yield their data with Italian dates and amounts. Refused
// documents and faulty sheets must yield a message page, and those cases put their own sheet,
// ostile.xsl, in the program folder and remove it afterwards.
class TestRendiXml : public QObject
{
    Q_OBJECT

private:
    // One instance for the whole class, so files left by one row are still there for the next: a
    // case that depends on a file being absent has to remove it first. File names are appended
    // directly to cartella() and lavoro(), which therefore have to end with a separator.
    ProgrammaDiProva m_programma;

    // Sets the number and date that the page is searched for: 2026-03-31 in the document has to
    // appear as 31/03/2026. The result is returned by value, so a case can change its own invoice
    // without touching another's.
    static FattureDiProva::Fattura fatturaDiProva()
    {
        FattureDiProva::Fattura f;
        f.numero = QStringLiteral("FT-2026/17");
        f.data = QStringLiteral("2026-03-31");
        return f;
    }

private slots:
    // When initTestCase fails, QtTest runs none of the other slots, so no case works on folders
    // that were not set up.
    void initTestCase() { QVERIFY(m_programma.valido()); }

    // How the viewer's callers write an invoice: the document text cut to its
    // root, the instruction appended after it, Windows-1252 without declaration;
    // or the file as it came, with its own instruction before the root.
    void fattura_data()
    {
        QTest::addColumn<QString>("formato");
        QTest::addColumn<bool>("dopoLaRadice");
        QTest::addColumn<bool>("assoSoftware");
        // 1 stands for Windows-1252 and 0 for UTF-8; fattura() turns the number into the
        // enumeration.
        QTest::addColumn<int>("codifica");
        QTest::addColumn<QString>("titolo");
        QTest::newRow("FPR12 dopo la radice") << "FPR12" << true << false << 1 << "tra privati";
        QTest::newRow("FPA12 dopo la radice") << "FPA12" << true << false << 1 << "Pubblica Amministrazione";
        QTest::newRow("foglio di terze parti, locale") << "FPR12" << true << true << 1 << "Fattura elettronica";
        QTest::newRow("istruzione prima della radice, UTF-8") << "FPR12" << false << false << 0 << "tra privati";
        QTest::newRow("istruzione prima della radice, Windows-1252")
            << "FPA12" << false << false << 1 << "Pubblica Amministrazione";
    }
    // Two files are written: fattura.xml, the invoice as issued, which is checked against the
    // schema, and FEStampa.xml, the one rendered. The row decides how the second is built, while
    // the checks on the page are the same for both forms, except for the title, which depends on
    // the sheet.
    void fattura()
    {
        QFETCH(QString, formato);
        QFETCH(bool, dopoLaRadice);
        QFETCH(bool, assoSoftware);
        QFETCH(int, codifica);
        QFETCH(QString, titolo);

        FattureDiProva::Fattura f = fatturaDiProva();
        f.formato = formato;
        f.codifica = codifica ? FattureDiProva::Codifica::Windows1252 : FattureDiProva::Codifica::Utf8;
        const QString originale = m_programma.lavoro() + QStringLiteral("fattura.xml");
        QVERIFY(FattureDiProva::Scrivi(f, originale));
        VERIFICA_SCHEMA(originale);

        const QString mostrato = m_programma.lavoro() + QStringLiteral("FEStampa.xml");
        // The sheet is chosen from the invoice's text before the declaration is dropped below; the
        // format and the third-party flag of the row are what vary the choice.
        const QString testo = FattureDiProva::Testo(f);
        const QString foglio = tqVisteXML::FoglioStileFattura(testo, assoSoftware);
        if (dopoLaRadice) {
            // The "-" leaves the XML declaration out. The text has to be generated again after
            // this assignment, because testo was taken while the declaration was still there.
            f.dichiarazione = QStringLiteral("-");
            QVERIFY(tqGestioneStringheXML::ScriviFileTesto(
                mostrato, tqVisteXML::InserisciFoglioStile(FattureDiProva::Testo(f), foglio), false));
        } else {
            // Here the generator itself writes the instruction before the root, so the result is
            // still a complete invoice in the row's encoding and can go through the schema check a
            // second time.
            f.foglioStile = foglio;
            QVERIFY(FattureDiProva::Scrivi(f, mostrato));
            VERIFICA_SCHEMA(mostrato);
        }

        QTextBrowser browser;
        QVERIFY(RendiXml::MostraFile(&browser, mostrato));
        const QString visto = browser.toPlainText();
        QVERIFY2(visto.contains(titolo), qPrintable(visto));
        // Number, date, both parties, the customer's town and the total come from different parts
        // of the invoice, so a sheet that renders only some of its sections fails here. The
        // message carries the missing value and the whole page.
        for (const QString &atteso : {QStringLiteral("FT-2026/17"), QStringLiteral("31/03/2026"), f.cedente,
                                      f.cessionario, f.comuneCessionario, QStringLiteral("122,00")})
            QVERIFY2(visto.contains(atteso), qPrintable(atteso + QStringLiteral(" in ") + visto));
    }

    // An invoice read whole has lost its declaration; its callers write it
    // back in Windows-1252 or in UTF-8: both show every letter.
    void senzaDichiarazione_data()
    {
        QTest::addColumn<bool>("utf8");
        QTest::newRow("UTF-8") << true;
        QTest::newRow("Windows-1252") << false;
    }
    // The same text is encoded in two ways and nothing in the document says which, so the renderer
    // has to work it out from the bytes. It is rendered from memory here, and the HTML is then
    // loaded into the browser.
    void senzaDichiarazione()
    {
        QFETCH(bool, utf8);
        FattureDiProva::Fattura f = fatturaDiProva();
        // Accented letters in lower and upper case, and the ordinal sign in the next line, are one
        // byte each in Windows-1252 and two in UTF-8. The single bytes are not valid UTF-8 where
        // they stand: "à" is E0, here followed by a blank.
        f.cedente = QStringLiteral("Società LIBERTÀ S.r.l.");
        f.cessionario = QStringLiteral("MªF. Services S.p.A.");
        f.dichiarazione = QStringLiteral("-");
        const QString testo = FattureDiProva::Testo(f);
        const QString pagina = tqVisteXML::InserisciFoglioStile(testo, tqVisteXML::FoglioStileFattura(testo, false));
        QString html;
        QVERIFY2(RendiXml::RendiXmlInMemoria(utf8 ? pagina.toUtf8() : Codifiche::aWindows1252(pagina), html),
                 qPrintable(html));
        QTextBrowser browser;
        browser.setHtml(html);
        const QString visto = browser.toPlainText();
        for (const QString &atteso : {f.cedente, f.cessionario, f.comuneCessionario})
            QVERIFY2(visto.contains(atteso), qPrintable(atteso + QStringLiteral(" in ") + visto));
        // UTF-8 read as Windows-1252 turns "à", bytes C3 A0, into "Ã" and a no-break space.
        // Finding that letter means that the wrong encoding was chosen.
        QVERIFY(!visto.contains(QStringLiteral("Ã")));
    }

    // Every number of the invoice is shown in Italian form, through every
    // invoice sheet; the file shown is left as it was.
    void numeriItaliani_data()
    {
        QTest::addColumn<QString>("formato");
        QTest::addColumn<bool>("assoSoftware");
        QTest::newRow("FPR12") << "FPR12" << false;
        QTest::newRow("FPA12") << "FPA12" << false;
        QTest::newRow("foglio di terze parti, locale") << "FPR12" << true;
    }
    // Follows one invoice from its XML to the page: builds it, checks it against the schema,
    // stores it with its instruction, renders it, then looks for each expected amount and for any
    // number left in XML form. At the end the stored bytes are compared with those read before
    // rendering.
    void numeriItaliani()
    {
        QFETCH(QString, formato);
        QFETCH(bool, assoSoftware);

        FattureDiProva::Fattura f = fatturaDiProva();
        f.formato = formato;
        // Quantities and prices are given in hundredths: 300 and 15000 are 3.00 at 150.00, so
        // 450.00. With 112.50 and 1234.50 the taxable amount is 1797.00, and its 22% is 395.34.
        // The last line adds 2.00 at rate zero under N1, which makes 2194.34 in all. 1234.50 is
        // there to call for the thousands separator.
        f.linee = {{QStringLiteral("Assistenza fiscale annuale"), 300, 15000, 22, QString()},
                   {QStringLiteral("Tenuta contabilità"), 150, 7500, 22, QString()},
                   {QStringLiteral("Dichiarazione dei redditi"), 100, 123450, 22, QString()},
                   {QStringLiteral("Spese anticipate"), 100, 200, 0, QStringLiteral("N1")}};
        // Written as the viewer's callers write it: cut to its root, Windows-1252.
        f.dichiarazione = QStringLiteral("-");
        // A professional's invoice: the withholding on the taxable amount.
        QString testo = FattureDiProva::Testo(f);
        // The schema fixes the order of the elements, and the withholding block comes before the
        // document's total, hence the insertion at this point. Its 359.40 is 20% of the 1797.00
        // taxable. indexOf gives -1 when the element is absent, which the next line stops.
        const qsizetype totale = testo.indexOf(QStringLiteral("<ImportoTotaleDocumento>"));
        QVERIFY(totale > 0);
        testo.insert(totale, QStringLiteral("<DatiRitenuta><TipoRitenuta>RT01</TipoRitenuta>"
                                            "<ImportoRitenuta>359.40</ImportoRitenuta>"
                                            "<AliquotaRitenuta>20.00</AliquotaRitenuta>"
                                            "<CausalePagamento>A</CausalePagamento></DatiRitenuta>"));
        {
            // The schema check gets its own copy in UTF-8, the encoding XML assumes when there is
            // no declaration; the "à" in the lines would not be well formed there as a
            // Windows-1252 byte. The file is closed first so that all its bytes are on disk when
            // it is checked.
            const QString originale = m_programma.lavoro() + QStringLiteral("fattura.xml");
            QFile copia(originale);
            QVERIFY(copia.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(copia.write(testo.toUtf8()) > 0);
            copia.close();
            VERIFICA_SCHEMA(originale);
        }
        const QString file = m_programma.lavoro() + QStringLiteral("FEStampa.xml");
        QVERIFY(tqGestioneStringheXML::ScriviFileTesto(
            file, tqVisteXML::InserisciFoglioStile(testo, tqVisteXML::FoglioStileFattura(testo, assoSoftware)), false));
        QFile letto(file);
        QVERIFY(letto.open(QIODevice::ReadOnly));
        const QByteArray prima = letto.readAll();
        letto.close();
        // Makes sure that the stored file does hold rates with a point, so that their absence from
        // the page later is the work of the rendering.
        QVERIFY(prima.contains("<AliquotaIVA>22.00</AliquotaIVA>"));

        QString html;
        QVERIFY2(RendiXml::RendiFile(file, html), qPrintable(html));
        QTextBrowser browser;
        browser.setHtml(html);
        const QString visto = browser.toPlainText();
        // Rates, quantities, unit prices, line totals, summaries, the document's total, the withholding.
        for (const char *atteso : {"22,00", "0,00 N1", "3,00", "150,00", "450,00", "1,50", "75,00", "112,50",
                                   "1.234,50", "1.797,00", "395,34", "2.194,34", "359,40", "aliquota 20,00%"})
            QVERIFY2(visto.contains(QString::fromUtf8(atteso)), qPrintable(atteso + QStringLiteral(" in ") + visto));
        // No number as the file writes it: a point before the decimals.
        const QRegularExpression formaXml(QStringLiteral("\\d\\.\\d{2}(?!\\d)"));
        // The search runs on the HTML, so it covers markup as well as visible text. In "1.234,50"
        // the two digits after the point are followed by a third, which the lookahead excludes, so
        // an Italian thousands separator is not taken for a decimal point.
        QVERIFY2(!formaXml.match(html).hasMatch(),
                 qPrintable(formaXml.match(html).captured() + QStringLiteral(" in ") + visto));

        // Opened and read again from disk: the Italian form belongs to the page alone, and the
        // bytes of the invoice must not change.
        QVERIFY(letto.open(QIODevice::ReadOnly));
        QCOMPARE(letto.readAll(), prima);
    }

    // A simplified invoice is shown by the sheet of the other formats.
    void semplificata()
    {
        // The document type and the one line of amounts are given as XML text, with points; the
        // page has to show them as 122,00 and 22,00.
        const QString testo = FatturaSemplificataDiProva::Testo(QStringLiteral("TD07"),
                                                                {{QStringLiteral("122.00"), QStringLiteral("22.00")}});
        const QString foglio = tqVisteXML::FoglioStileFattura(testo, false);
        // The exact path is compared, so choosing another sheet fails here even if that sheet
        // happened to show the same data.
        QCOMPARE(foglio, m_programma.cartella() + QStringLiteral("fatturapa_v1.0.xsl"));
        const QString file = m_programma.lavoro() + QStringLiteral("FEStampa.xml");
        QVERIFY(tqGestioneStringheXML::ScriviFileTesto(file, tqVisteXML::InserisciFoglioStile(testo, foglio), false));
        QTextBrowser browser;
        QVERIFY(RendiXml::MostraFile(&browser, file));
        const QString visto = browser.toPlainText();
        for (const char *atteso : {"S-5", "31/03/2026", "Studio Velmorasti", "Mario Rossi", "122,00", "22,00"})
            QVERIFY2(visto.contains(QString::fromUtf8(atteso)), qPrintable(visto));
    }

    // Hostile documents and sheets: a message page, no file written, nothing read from outside.
    void ostili_data()
    {
        QTest::addColumn<QByteArray>("documento");
        QTest::addColumn<QString>("foglio"); // a sheet put in the program folder for the case
        QTest::addColumn<QString>("motivo"); // part of the message
        // The target that the writing sheets below try to create; ostili() builds the same path
        // and checks that it does not exist.
        const QString scritto = m_programma.lavoro() + QStringLiteral("scritto.txt");
        const QByteArray pi = "<?xml-stylesheet type=\"text/xsl\" href=\"ostile.xsl\"?>\n";
        const QByteArray semplice = "<?xml version=\"1.0\"?>\n" + pi + "<r>x</r>\n";
        // The instruction names a sheet that is in the program folder, so the DOCTYPE is the
        // reason for refusal the message has to give, not a missing sheet.
        QTest::newRow("XXE") << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY x SYSTEM "
                                           "\"file:///etc/passwd\">]>\n<?xml-stylesheet type=\"text/xsl\" "
                                           "href=\"fatturapa_v1.0.xsl\"?>\n<r>&x;</r>\n")
                             << QString() << "DOCTYPE";
        QByteArray risate = "<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">";
        // Each entity repeats the previous one ten times: "a" is 10 characters, "b" 100, and after
        // nine steps "j" would expand to ten thousand million. The document has to be refused
        // before any such expansion.
        for (char c = 'b'; c <= 'j'; ++c)
            risate += QStringLiteral("<!ENTITY %1 \"&%2;&%2;&%2;&%2;&%2;&%2;&%2;&%2;&%2;&%2;\">")
                          .arg(QChar(c), QChar(c - 1))
                          .toLatin1();
        risate += "]>\n<?xml-stylesheet type=\"text/xsl\" href=\"fatturapa_v1.0.xsl\"?>\n<r>&j;</r>\n";
        QTest::newRow("miliardo di risate") << risate << QString() << "DOCTYPE";
        QTest::newRow("malformato") << QByteArray("<?xml version=\"1.0\"?>\n<r><a></r>") << QString() << "XML";
        // The sheet also produces a normal page with "visto" in it. The whole transformation has
        // to fail, not only the writing, since ostili() rejects a page that contains that word.
        QTest::newRow("exsl:document")
            << semplice
            << QStringLiteral("<xsl:stylesheet version=\"1.0\" "
                              "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
                              "xmlns:exsl=\"http://exslt.org/common\" extension-element-prefixes=\"exsl\">"
                              "<xsl:template match=\"/\"><exsl:document href=\"%1\">segreto"
                              "</exsl:document><html><body>visto</body></html></xsl:template>"
                              "</xsl:stylesheet>")
                   .arg(scritto)
            << "ostile.xsl";
        // The same attempt with the element of the XSLT 1.1 draft, in the xsl namespace itself, so
        // refusing the EXSLT extension alone would not cover it.
        QTest::newRow("xsl:document") << semplice
                                      << QStringLiteral("<xsl:stylesheet version=\"1.1\" "
                                                        "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                                                        "<xsl:template match=\"/\"><xsl:document href=\"%1\">segreto"
                                                        "</xsl:document><html><body>visto</body></html></xsl:template>"
                                                        "</xsl:stylesheet>")
                                             .arg(scritto)
                                      << "ostile.xsl";
        // Copies whatever document() returns into the page after "visto"; the two rows below
        // differ only in the address they fill in.
        const QString leggi = QStringLiteral("<xsl:stylesheet version=\"1.0\" "
                                             "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                                             "<xsl:template match=\"/\"><html><body>visto<xsl:copy-of "
                                             "select=\"document('%1')\"/></body></html></xsl:template>"
                                             "</xsl:stylesheet>");
        // The address is on the local machine, so the case needs no network and would reach no
        // outside host even if the request were made.
        QTest::newRow("document() in rete")
            << semplice << leggi.arg(QStringLiteral("http://127.0.0.1:9/x.xml")) << "ostile.xsl";
        QTest::newRow("document() fuori dal programma")
            << semplice << leggi.arg(m_programma.lavoro() + QStringLiteral("fuori.xml")) << "ostile.xsl";
        QTest::newRow("foglio in rete") << QByteArray("<?xml version=\"1.0\"?>\n<?xml-stylesheet type=\"text/xsl\" "
                                                      "href=\"http://127.0.0.1:9/foglio.xsl\"?>\n<r>x</r>\n")
                                        << QString() << "in rete";
        // This sheet exists and is valid, as written by ostili(), so it must be refused for its
        // place and not for its contents.
        QTest::newRow("foglio fuori dal programma")
            << QStringLiteral("<?xml version=\"1.0\"?>\n<?xml-stylesheet type=\"text/xsl\" href=\"%1\"?>\n<r>x</r>\n")
                   .arg(m_programma.lavoro() + QStringLiteral("fuori.xsl"))
                   .toUtf8()
            << QString() << "non è tra quelli forniti";
        // A relative name that climbs out of the program folder: the check has to look at where
        // the path ends, not at where it starts.
        QTest::newRow("foglio risalendo le cartelle")
            << QByteArray("<?xml version=\"1.0\"?>\n<?xml-stylesheet type=\"text/xsl\" href=\"../fuori.xsl\"?>\n"
                          "<r>x</r>\n")
            << QString() << "non è tra quelli forniti";
    }
    // Runs one hostile document. Every file that might be read by mistake is put in place with
    // recognisable contents, the document is rendered, then the page and the disk are searched for
    // traces. Each row must fail with its own reason, so a refusal for some unrelated fault does
    // not pass.
    void ostili()
    {
        QFETCH(QByteArray, documento);
        QFETCH(QString, foglio);
        QFETCH(QString, motivo);
        const QString scritto = m_programma.lavoro() + QStringLiteral("scritto.txt");
        // Removed before rendering, so that a file left by an earlier row cannot be taken for one
        // written by this row.
        QFile::remove(scritto);
        // Sheets and documents outside the program folder, which must never be read.
        const QByteArray valido = "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                                  "<xsl:template match=\"/\"><html><body>visto</body></html></xsl:template>"
                                  "</xsl:stylesheet>";
        QVERIFY(ScriviByte(m_programma.lavoro() + QStringLiteral("fuori.xsl"), valido));
        QVERIFY(ScriviByte(m_programma.cartella() + QStringLiteral("../fuori.xsl"), valido));
        QVERIFY(ScriviByte(m_programma.lavoro() + QStringLiteral("fuori.xml"), "<segreto>riservato</segreto>"));
        const QString ostile = m_programma.cartella() + QStringLiteral("ostile.xsl");
        // Rows without a sheet of their own must not find the one of the row before.
        QFile::remove(ostile);
        if (!foglio.isEmpty())
            QVERIFY(ScriviByte(ostile, foglio.toUtf8()));

        const QString file = m_programma.lavoro() + QStringLiteral("FEStampa.xml");
        QVERIFY(ScriviByte(file, documento));
        QTextBrowser browser;
        // A refusal returns false and still fills the browser, which is why the page can be read
        // below.
        QVERIFY(!RendiXml::MostraFile(&browser, file));
        const QString visto = browser.toPlainText();
        QVERIFY2(visto.startsWith(QLatin1String("Impossibile visualizzare il documento")), qPrintable(visto));
        QVERIFY2(visto.contains(motivo), qPrintable(visto));
        QVERIFY2(SchemiDiProva::ParolaInglese(visto).isEmpty(), qPrintable(visto));
        // The sheets of the test print "visto", so its presence would mean that one of them was
        // applied. The next two words would come from the system file named by the external entity
        // and from fuori.xml.
        QVERIFY(!visto.contains(QLatin1String("visto")));
        QVERIFY(!visto.contains(QLatin1String("root:")));
        QVERIFY(!visto.contains(QLatin1String("riservato")));
        // The page cannot tell whether something was written on the side; only the disk shows
        // that.
        QVERIFY(!QFile::exists(scritto));
        QFile::remove(ostile);
        QFile::remove(m_programma.cartella() + QStringLiteral("../fuori.xsl"));
    }

    // A sheet missing, broken or stopped is told in Italian: where in the
    // sheet (the line and element libxslt names) and why (libxml2's fault,
    // our refusal), never in the libraries' English, which goes to the log.
    void foglioGuasto_data()
    {
        QTest::addColumn<QString>("foglio"); // written as ostile.xsl in the program folder; "" none
        QTest::addColumn<QString>("motivo"); // the page's reason, whole
        const QString inizio = QStringLiteral("<xsl:stylesheet version=\"1.0\" "
                                              "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
                                              "<xsl:template match=\"/\">\n");
        const QString fine = QStringLiteral("\n</xsl:template>\n</xsl:stylesheet>\n");
        auto foglio = [&](const QString &corpo) { return inizio + corpo + fine; };
        const QString corpo = QStringLiteral("<html><body>%1</body></html>");

        // The null string means that no sheet is written. The reason is the one given for a sheet
        // that is not among those supplied.
        QTest::newRow("mancante") << QString()
                                  << QStringLiteral("Il foglio di stile \"ostile.xsl\" non è tra quelli forniti con il "
                                                    "programma.");
        // The parser finds this fault before there is a stylesheet at all, so the message tells
        // the XML error with its line and both tag names, and not an XSLT element.
        QTest::newRow("non ben formato")
            << foglio(QStringLiteral("<html><body>x</html>"))
            << QStringLiteral("Foglio di stile ostile.xsl: il file non è un documento XML valido (riga 3: il tag di "
                              "chiusura non corrisponde all'elemento aperto («body», aperto alla riga 3, è chiuso da "
                              "«html»)).");
        // Passed without the wrapper of foglio(): well-formed XML whose root is html, so it parses
        // and is then refused as a stylesheet.
        QTest::newRow("non un foglio di stile") << QStringLiteral("<html><body>x</body></html>")
                                                << QStringLiteral("Il file ostile.xsl non è un foglio di stile XSLT.");
        // A value-of without its select is reported as an invalid sheet. The rows after this one
        // get the other wording, that of a transformation that failed while running.
        QTest::newRow("istruzione incompleta")
            << foglio(corpo.arg(QStringLiteral("<xsl:value-of/>")))
            << QStringLiteral("Il foglio di stile ostile.xsl non è valido (riga 3, elemento «value-of»).");
        QTest::newRow("funzione sconosciuta")
            << foglio(corpo.arg(QStringLiteral("<xsl:value-of select=\"totale(1)\"/>")))
            << QStringLiteral("Il foglio di stile ostile.xsl ha tentato un'operazione non consentita o non è riuscito "
                              "a trasformare il documento (riga 3, elemento «value-of»: un'espressione XPath usa una "
                              "funzione sconosciuta).");
        QTest::newRow("variabile non dichiarata")
            << foglio(corpo.arg(QStringLiteral("<xsl:value-of select=\"$totale\"/>")))
            << QStringLiteral("Il foglio di stile ostile.xsl ha tentato un'operazione non consentita o non è riuscito "
                              "a trasformare il documento (riga 3, elemento «value-of»: un'espressione XPath usa una "
                              "variabile non dichiarata).");
        // Here the message stops at the line and the element, with no cause after a colon, unlike
        // the XPath and access rows.
        QTest::newRow("modello inesistente")
            << foglio(QStringLiteral("<xsl:call-template name=\"intestazione\"/>"))
            << QStringLiteral("Il foglio di stile ostile.xsl ha tentato un'operazione non consentita o non è riuscito "
                              "a trasformare il documento (riga 3, elemento «call-template»).");
        QTest::newRow("lettura fuori dal programma")
            << foglio(corpo.arg(QStringLiteral("<xsl:copy-of select=\"document('%1')\"/>")
                                    .arg(m_programma.lavoro() + QStringLiteral("fuori.xml"))))
            << QStringLiteral("Il foglio di stile ostile.xsl ha tentato un'operazione non consentita o non è riuscito "
                              "a trasformare il documento (riga 3, elemento «copy-of»: la lettura di un file fuori "
                              "dalla cartella del programma non è consentita).");
        QTest::newRow("rete") << foglio(corpo.arg(QStringLiteral("<xsl:copy-of select=\"document('http://127.0.0.1:9/"
                                                                 "x.xml')\"/>")))
                              << QStringLiteral("Il foglio di stile ostile.xsl ha tentato un'operazione non consentita "
                                                "o non è riuscito a trasformare il documento (riga 3, elemento "
                                                "«copy-of»: l'accesso alla rete non è consentito).");
    }
    void foglioGuasto()
    {
        QFETCH(QString, foglio);
        QFETCH(QString, motivo);
        const QString ostile = m_programma.cartella() + QStringLiteral("ostile.xsl");
        // Clears the sheet of the previous row; the "mancante" row depends on it being absent.
        QFile::remove(ostile);
        if (!foglio.isEmpty())
            QVERIFY(ScriviByte(ostile, foglio.toUtf8()));
        const QString file = m_programma.lavoro() + QStringLiteral("FEStampa.xml");
        QVERIFY(ScriviByte(file, "<?xml version=\"1.0\"?>\n<?xml-stylesheet type=\"text/xsl\" href=\"ostile.xsl\"?>\n"
                                 "<r>x</r>\n"));
        QTextBrowser browser;
        QVERIFY(!RendiXml::MostraFile(&browser, file));
        // Removed before the text is compared, because a failed comparison leaves the function at
        // once and the sheet would stay in the program folder.
        QFile::remove(ostile);
        const QString visto = browser.toPlainText();
        // The whole page is compared, not a part of it: the heading, a line break and the reason,
        // so anything the libraries added would make the case fail.
        QCOMPARE(visto, QStringLiteral("Impossibile visualizzare il documento\n") + motivo);
        QVERIFY2(SchemiDiProva::ParolaInglese(visto).isEmpty(), qPrintable(visto));
    }

    // The addresses of the third-party sheets are settings: each is mapped to its shipped sheet.
    void indirizziDaImpostazione()
    {
        // An invented address shows that the mapping follows the setting and not a fixed value.
        Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, RendiXml::ImpostazioneFoglioNSO,
                                  QStringLiteral("https://ordini.example/nso.xsl"));
        // Both sides are canonical paths, with links and relative parts resolved, so that the
        // comparison does not depend on how the program folder is written.
        QCOMPARE(RendiXml::FoglioLocale(QStringLiteral("https://ordini.example/nso.xsl")),
                 QFileInfo(m_programma.cartella() + RendiXml::FoglioLocaleNSO).canonicalFilePath());
        QCOMPARE(RendiXml::FoglioLocale(RendiXml::IndirizzoFoglioAssoSoftware()),
                 QFileInfo(m_programma.cartella() + RendiXml::FoglioLocaleAssoSoftware).canonicalFilePath());
        QString motivo;
        // An address that is in no setting gives an empty path and a reason saying that it is not
        // downloaded, even though it ends in the same file name as the known one.
        QCOMPARE(RendiXml::FoglioLocale(QStringLiteral("https://altro.example/nso.xsl"), &motivo), QString());
        QVERIFY(motivo.contains(QLatin1String("non viene scaricato")));
        // The setting would outlive this case, and ordineNso() reads the same address: it is
        // removed so that the order is shown with the usual one.
        Impostazioni::Elimina(Impostazioni::ChiaveProgramma, RendiXml::ImpostazioneFoglioNSO);
    }

    // An NSO order through its shipped sheet, named by the web address of the setting.
    void ordineNso()
    {
        const QString file = m_programma.lavoro() + QStringLiteral("FEStampa.xml");
        const QString ordine = FattureDiProva::OrdineNso();
        // The instruction carries a web address, not a path. The page can only come out if the
        // renderer replaces it with the sheet in the program folder, as the previous case checks
        // on its own.
        QVERIFY(tqGestioneStringheXML::ScriviFileTesto(
            file, tqVisteXML::InserisciFoglioStile(ordine, RendiXml::IndirizzoFoglioNSO()), false));
        QTextBrowser browser;
        QVERIFY(RendiXml::MostraFile(&browser, file));
        const QString visto = browser.toPlainText();
        // The strings are UTF-8 literals, and the "ì" of the town needs fromUtf8 to be compared as
        // one letter.
        for (const char *atteso :
             {"ORD-42", "10/02/2026", "Comune di Forlì", "Studio Velmorasti", "Assistenza", "150,00"})
            QVERIFY2(visto.contains(QString::fromUtf8(atteso)), qPrintable(visto));
    }
};

// The cases create a QTextBrowser, a widget, and Qt needs a QApplication to exist before any
// widget is built.
PROVA_MAIN(TestRendiXml)
} // namespace tst_rendixml

#include "tst_rendixml.moc"
