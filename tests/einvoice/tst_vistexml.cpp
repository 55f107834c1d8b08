// The preparation of documents for the viewer: the stylesheet of an invoice,
// the stylesheet instruction, the notification views built from the shipped
// templates (each filled view valid against the notification schema) and
// the HTML table cells.

#include "support/NotificheDiProva.h"
#include "support/ProgrammaDiProva.h"

#include "einvoice/RendiXml.h"
#include "einvoice/tqGestioneStringheXML.h"
#include "einvoice/tqVisteXML.h"

#include "support/RaccoltaProve.h"
#include <QTextDocumentFragment>
#include <QtTest>

namespace tst_vistexml {

using tqVisteXML::ContenutoCella;

class TestVisteXml : public QObject
{
    Q_OBJECT

private:
    // One program folder serves all the slots, and files written by a row are still there for the
    // next. cartella() and lavoro() are joined to file names with no separator between, so both
    // must end with one.
    ProgrammaDiProva m_programma;

private slots:
    // QTest calls this slot before the others and runs none of them if it fails, so the rest can
    // rely on a valid program folder.
    void initTestCase() { QVERIFY(m_programma.valido()); }

    void foglioStileFattura_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<bool>("assoSoftware");
        // An empty value means that no sheet is found, "@" stands for the third-party sheet, and
        // any other value is a file name inside the program folder.
        QTest::addColumn<QString>("foglio");
        const QString ns12 =
            QStringLiteral("xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\"");
        const QString ns11 = QStringLiteral("xmlns:p=\"http://www.fatturapa.gov.it/sdi/fatturapa/v1.1\"");
        // The texts are single opening tags and not whole documents: the choice must work on the
        // text alone, without a parser that would reject them. Under the 1.2 namespace the
        // attribute versione decides between the two sheets.
        QTest::newRow("FPA12") << QStringLiteral("<p:FatturaElettronica %1 versione=\"FPA12\">").arg(ns12) << false
                               << QStringLiteral("fatturapa_v1.2.2.xsl");
        QTest::newRow("FPR12") << QStringLiteral("<p:FatturaElettronica %1 versione=\"FPR12\">").arg(ns12) << false
                               << QStringLiteral("fatturaordinaria_v1.2.2.xsl");
        // The namespace alone does not settle the sheet: without versione there is no default and
        // the result is empty.
        QTest::newRow("1.2 senza versione")
            << QStringLiteral("<p:FatturaElettronica %1>").arg(ns12) << false << QString();
        // versione is the same "FPA12" as in the first row, yet the sheet is another one: the
        // namespace is judged first.
        QTest::newRow("1.1") << QStringLiteral("<p:FatturaElettronica %1 versione=\"FPA12\">").arg(ns11) << false
                             << QStringLiteral("fatturapa_v1.1.xsl");
        // There is no namespace here at all, so the sheet can be told only from versione.
        QTest::newRow("1.0") << QStringLiteral("<FatturaElettronica versione=\"1.0\">") << false
                             << QStringLiteral("fatturapa_v1.0.xsl");
        // Same text as the FPR12 row; with the flag set, the third-party sheet wins over the one
        // the document would get.
        QTest::newRow("terze parti") << QStringLiteral("<p:FatturaElettronica %1 versione=\"FPR12\">").arg(ns12) << true
                                     << QStringLiteral("@");
    }
    void foglioStileFattura()
    {
        QFETCH(QString, xml);
        QFETCH(bool, assoSoftware);
        QFETCH(QString, foglio);
        const QString atteso = foglio == QLatin1String("@") ? RendiXml::IndirizzoFoglioAssoSoftware()
                               : foglio.isEmpty()           ? QString()
                                                            : m_programma.cartella() + foglio;
        QCOMPARE(tqVisteXML::FoglioStileFattura(xml, assoSoftware), atteso);
    }

    void inserisciFoglioStile_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("atteso");
        // The line end belongs to the inserted instruction, so every expected text below carries
        // it right after the "?>".
        const QString pi = QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"nuovo.xsl\"?>\r\n");
        // Both old instructions go, wherever they come from, and the new one is put directly after
        // the "?>" of the declaration. Leaving an old one in would give the viewer two sheets to
        // choose from.
        QTest::newRow("due vecchie, una nuova dopo la dichiarazione")
            << QStringLiteral("<?xml version=\"1.0\"?><?xml-stylesheet type=\"text/xsl\" href=\"a.xsl\"?>"
                              "<?xml-stylesheet href=\"b.xsl\"?><r/>")
            << QStringLiteral("<?xml version=\"1.0\"?>") + pi + QStringLiteral("<r/>");
        // With no declaration to follow, the instruction goes after the last character of the
        // text.
        QTest::newRow("senza dichiarazione: in fondo")
            << QStringLiteral("<p:FatturaElettronica></p:FatturaElettronica>")
            << QStringLiteral("<p:FatturaElettronica></p:FatturaElettronica>") + pi;
        // When the closing "?>" is missing, the text is cut from the start of the old instruction
        // to its end, and the new one is then appended.
        QTest::newRow("istruzione mai chiusa")
            << QStringLiteral("<r/><?xml-stylesheet href=\"x.xsl\"") << QStringLiteral("<r/>") + pi;
        // "?>" is legal in a free text such as Causale: only the declaration's counts.
        const QString causale = QStringLiteral("<p:FatturaElettronica><Causale>Rif. ordine ?> n. 5 <?x</Causale>"
                                               "</p:FatturaElettronica>");
        QTest::newRow("?> in una causale, senza dichiarazione") << causale << causale + pi;
        // The line end after the declaration is kept and comes after the new instruction, which
        // sits between the two.
        QTest::newRow("?> in una causale, dopo la dichiarazione")
            << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + causale
            << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + pi + QStringLiteral("\n") + causale;
        // The mark and the blanks are skipped in the search for the declaration but are kept in
        // the result.
        QTest::newRow("spazi e BOM prima della dichiarazione")
            << QStringLiteral("\uFEFF \r\n<?xml version=\"1.0\"?><r>?></r>")
            << QStringLiteral("\uFEFF \r\n<?xml version=\"1.0\"?>") + pi + QStringLiteral("<r>?></r>");
        // This one also starts with "<?xml", so comparing those five characters is not enough:
        // what follows them has to be looked at as well.
        QTest::newRow("altra istruzione in testa: non una dichiarazione")
            << QStringLiteral("<?xml-foglio x?><r/>") << QStringLiteral("<?xml-foglio x?><r/>") + pi;
    }
    void inserisciFoglioStile()
    {
        QFETCH(QString, xml);
        QFETCH(QString, atteso);
        QCOMPARE(tqVisteXML::InserisciFoglioStile(xml, QStringLiteral("nuovo.xsl")), atteso);
    }

    void cellaHtml_data()
    {
        QTest::addColumn<QString>("valore");
        // 0 and 1 give left, 2 centre and 3 right.
        QTest::addColumn<int>("allineamento");
        // 0 leaves the value as it is, 1 formats an amount, 2 a date and 3 a percentage.
        QTest::addColumn<int>("formato");
        QTest::addColumn<bool>("markup");
        QTest::addColumn<QString>("cella");
        // CellaHtml also changes the value passed to it: this is what the caller's variable holds
        // afterwards, without the cell around it.
        QTest::addColumn<QString>("valoreDopo");
        // The input has a decimal point and no thousands separator; 1234.5 becomes 1.234,50, with
        // two decimals and the Italian separators.
        QTest::newRow("importo") << "1234.5" << 3 << 1 << false
                                 << "<TD align=\"right\"  colspan=\"1\" >1.234,50&nbsp;</TD>"
                                 << "1.234,50";
        QTest::newRow("data") << "2019-01-31" << 2 << 2 << false
                              << "<TD align=\"center\"  colspan=\"1\" >31/01/2019&nbsp;</TD>"
                              << "31/01/2019";
        QTest::newRow("percentuale") << "22.00" << 3 << 3 << false
                                     << "<TD align=\"right\"  colspan=\"1\" >22,00%&nbsp;</TD>"
                                     << "22,00%";
        // An empty value stays empty: no "%" and no "0,00" is made up for it.
        QTest::newRow("percentuale vuota") << "" << 3 << 3 << false << "<TD align=\"right\"  colspan=\"1\" >&nbsp;</TD>"
                                           << "";
        // A text that is no number passes through the amount format unchanged and raises no error.
        QTest::newRow("non numero") << "abc" << 0 << 1 << false << "<TD align=\"left\"  colspan=\"1\" >abc&nbsp;</TD>"
                                    << "abc";
        // Only the cell is escaped. The value handed back keeps its plain "&" and "<", so a caller
        // using it in another page has to escape it again.
        QTest::newRow("testo del documento escapato")
            << "Rossi & <b>C</b>" << 1 << 0 << false
            << "<TD align=\"left\"  colspan=\"1\" >Rossi &amp; &lt;b&gt;C&lt;/b&gt;&nbsp;</TD>"
            << "Rossi & <b>C</b>";
        // With Markup the tags go into the cell as they are, so the caller must have escaped any
        // document text inside them.
        QTest::newRow("markup dichiarato")
            << "<B>1.270,00</B>" << 3 << 0 << true << "<TD align=\"right\"  colspan=\"1\" ><B>1.270,00</B>&nbsp;</TD>"
            << "<B>1.270,00</B>";
    }
    void cellaHtml()
    {
        QFETCH(QString, valore);
        QFETCH(int, allineamento);
        QFETCH(int, formato);
        QFETCH(bool, markup);
        QFETCH(QString, cella);
        QFETCH(QString, valoreDopo);
        // The call must come before the check on valore, because it is the call that rewrites it.
        QCOMPARE(tqVisteXML::CellaHtml(valore, 1, allineamento, formato,
                                       markup ? ContenutoCella::Markup : ContenutoCella::Testo),
                 cella);
        QCOMPARE(valore, valoreDopo);
    }

    // Each kind: the template of its marker, the program folder where "@@1"
    // stood, the whole valid against the schema once written as the viewer's
    // callers write it, and shown by the notification sheet.
    void preparaVistaNotifica_data()
    {
        QTest::addColumn<QString>("sigla");
        // The rows come from the list of the test notifications, so a kind added there is tried
        // here without touching this table.
        for (const QString &s : NotificheDiProva::Sigle())
            QTest::newRow(qPrintable(s)) << s;
    }
    void preparaVistaNotifica()
    {
        QFETCH(QString, sigla);
        // The file name carries the marker, and PreparaVistaNotifica picks the template by that
        // marker and not by the content; siglaNotifica tries this on its own.
        const QString file = m_programma.lavoro() + NotificheDiProva::NomeFile(sigla);
        QVERIFY(ScriviByte(file, NotificheDiProva::Notifica(sigla, QStringLiteral("987654321")).toUtf8()));
        QString errori;
        // The source is validated before the view is built, so a schema error further down can
        // only come from the template or from its filling.
        QVERIFY2(ValidaXsd(file, SchemaNotifiche(), &errori), qPrintable(errori));

        const QString vista = tqVisteXML::PreparaVistaNotifica(file);
        QVERIFY(vista.contains(QStringLiteral("href=\"%1Notifiche.xsl\"").arg(m_programma.cartella())));
        // The colon stands for the end of whatever prefix the template uses, and the blank closes
        // the name, so that a longer element name beginning in the same way does not match.
        QVERIFY(vista.contains(QStringLiteral(":") + NotificheDiProva::Radice(sigla) + QLatin1Char(' ')));
        // "@@" opens the placeholders of the templates; one left over means a field that was not
        // filled.
        QVERIFY(!vista.contains(QLatin1String("@@")));

        const QString mostrato = m_programma.lavoro() + QStringLiteral("FEStampa.xml");
        // The file has the same name for each row and is written anew, so nothing of the previous
        // view remains in it.
        QVERIFY(tqGestioneStringheXML::ScriviFileTesto(mostrato, vista, false));
        QVERIFY2(ValidaXsd(mostrato, SchemaNotifiche(), &errori), qPrintable(errori));

        QString html;
        QVERIFY2(RendiXml::RendiFile(mostrato, html), qPrintable(html));
        // The number was put into the source notification, so finding it here shows that it came
        // through the template and the sheet.
        QVERIFY(html.contains(QLatin1String("987654321")));
        QVERIFY(html.contains(QLatin1String("<h2>")));
        QVERIFY(!html.contains(QLatin1String("<h2>Notifica</h2>"))); // a title of its own kind
    }

    // A notification with accented letters (SdI writes UTF-8, or UTF-16) shows
    // them in the view, written as the viewer's callers write it (Windows-1252,
    // the templates' encoding); a letter the code page has not goes in as its
    // character reference.
    void notificaConAccenti_data()
    {
        QTest::addColumn<QString>("sigla");
        // "da" is a piece of text that the test notification already contains; "a" takes its place
        // before the file is written.
        QTest::addColumn<QString>("da");
        QTest::addColumn<QString>("a");
        QTest::addColumn<bool>("utf16");
        QTest::newRow("MC, UTF-8") << "MC"
                                   << "Casella piena"
                                   << "Casella PEC piena: è già stata avvisata la società" << false;
        // "À"-like letters fit the code page, while Ł and ź do not: they travel as &#321; and
        // &#378; and must still be readable as letters in the page.
        QTest::newRow("NS, UTF-8") << "NS"
                                   << "Fattura duplicata"
                                   << "Fattura già ricevuta: PERCHÉ è duplicata? Łódź" << false;
        QTest::newRow("EC, UTF-16") << "EC"
                                    << "Importi errati"
                                    << "Importi non corrispondenti all'ordine: è così, LIBERTÀ MªF." << true;
    }
    void notificaConAccenti()
    {
        QFETCH(QString, sigla);
        QFETCH(QString, da);
        QFETCH(QString, a);
        QFETCH(bool, utf16);
        QString testo = NotificheDiProva::Notifica(sigla, QStringLiteral("555666777"));
        // Without this check a changed test notification would make the replacement do nothing,
        // and the failure would appear far below, in the page.
        QVERIFY(testo.contains(da));
        testo.replace(da, a);
        QByteArray dati = testo.toUtf8();
        if (utf16) {
            // The declaration has to say UTF-16 before the bytes are taken, or the file would
            // contradict its own byte-order mark.
            testo.replace(QStringLiteral("UTF-8"), QStringLiteral("UTF-16"));
            // The bytes FF FE announce the low byte first, which is how utf16() lays out its units
            // on a little-endian machine. The size is counted in units of two bytes, hence the
            // doubling.
            dati = QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(testo.utf16()), testo.size() * 2);
        }
        const QString file = m_programma.lavoro() + NotificheDiProva::NomeFile(sigla);
        QVERIFY(ScriviByte(file, dati));

        const QString mostrato = m_programma.lavoro() + QStringLiteral("FEStampa.xml");
        QVERIFY(tqGestioneStringheXML::ScriviFileTesto(mostrato, tqVisteXML::PreparaVistaNotifica(file), false));
        QString errori;
        QVERIFY2(ValidaXsd(mostrato, SchemaNotifiche(), &errori), qPrintable(errori));
        QString html;
        QVERIFY2(RendiXml::RendiFile(mostrato, html), qPrintable(html));
        QVERIFY(html.contains(QLatin1String("555666777")));
        // The page is turned into plain text first, because there the letters may stand as
        // references or entities, which would not match the text as it was typed.
        QVERIFY2(QTextDocumentFragment::fromHtml(html).toPlainText().contains(a), qPrintable(html));
        // In UTF-8 "è" is C3 A8, and C3 read as Windows-1252 is "Ã": finding one means that the
        // bytes were decoded by the wrong encoding somewhere on the way.
        QVERIFY(!html.contains(QStringLiteral("Ã")));
    }

    void siglaNotifica_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("radice");
        // The name holds two markers, NS and then SE, and the view is the one of SE.
        QTest::newRow("l'ultima della lista vince")
            << "IT01234567890_NS_abc_SE_001.xml" << NotificheDiProva::Radice(QStringLiteral("SE"));
        // Without a marker there is no template to choose and the view is empty; "_abcde" shows
        // that any text after an underscore is not enough.
        QTest::newRow("nessun marcatore") << "IT01234567890_abcde.xml" << QString();
        // The file's own name: the markers of its folders do not count.
        QTest::newRow("marcatore della cartella ignorato")
            << "scarti_SE_2026/IT01234567890_abcde_NS_001.xml" << NotificheDiProva::Radice(QStringLiteral("NS"));
        QTest::newRow("marcatore solo nella cartella") << "ricevute_RC_2026/IT01234567890_abcde.xml" << QString();
    }
    void siglaNotifica()
    {
        QFETCH(QString, nome);
        QFETCH(QString, radice);
        const QString file = m_programma.lavoro() + nome;
        // Some rows put the file in a folder of its own, which must exist before the file can be
        // written.
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        // The content is an SE notification in each row. The row that expects NS thus proves that
        // the name decides, even against the content.
        QVERIFY(ScriviByte(file, NotificheDiProva::Notifica(QStringLiteral("SE")).toUtf8()));
        const QString vista = tqVisteXML::PreparaVistaNotifica(file);
        if (radice.isEmpty())
            QCOMPARE(vista, QString());
        else
            QVERIFY(vista.contains(QStringLiteral(":") + radice + QLatin1Char(' ')));
    }
};

PROVA_MAIN(TestVisteXml)
} // namespace tst_vistexml

#include "tst_vistexml.moc"
