// The e-invoice viewer offscreen: caption, attachment buttons, the wider
// purchase order, the row choice and its check at the close, printing to a
// PDF read back with pdftotext, and what the close deletes and clears.

#include "support/FattureDiProva.h"
#include "support/MessaggiScriptati.h"
#include "support/ParolePdf.h"
#include "support/ProgrammaDiProva.h"

#include "common/Twip.h"
#include "einvoice/LetturaDocumento.h"
#include "einvoice/RendiXml.h"
#include "einvoice/frmFEStampa.h"
#include "einvoice/tqGestioneStringheXML.h"
#include "einvoice/tqVisteXML.h"
#include "shell/ServiziShell.h"

#include "support/RaccoltaProve.h"
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>

namespace tst_frmfestampa {

using namespace FattureDiProva;

// Writes a document as "FEStampa.xml" in the temporary folder, opens the viewer on it and judges
// the result by the widgets, found by object name. The file is in place before the window is
// built. What a case wants the window to honour (nMaxRiga, cAvviso, cNomeFileDaStampare) is
// assigned between construction and show. The windows are local objects, so their fields can still
// be read after the close. The cases share one test program, whose working folder keeps the source
// invoice and the PDF apart from the temporary folder that the close empties of its files.
class TestFrmFEStampa : public QObject
{
    Q_OBJECT

private:
    ProgrammaDiProva m_programma;

    // How the viewer's callers prepare an invoice: read, given its
    // stylesheet instruction, written as "FEStampa.xml" of the temporary folder.
    bool preparaFattura(const Fattura &f)
    {
        // The source goes to the working folder, so that the temporary folder receives only the
        // copy that carries the stylesheet instruction.
        const QString originale = m_programma.lavoro() + QStringLiteral("IT01234567897_00001.xml");
        QString errori;
        // The check runs only on a file that was written. When the writing itself fails, errori is
        // still empty and the warning says nothing.
        if (!Scrivi(f, originale) || !ValidaSchema(originale, SchemaFattura(), &errori)) {
            qWarning() << errori;
            return false;
        }
        // The same text serves twice: FoglioStileFattura picks the stylesheet from it, and
        // InserisciFoglioStile puts the matching instruction into it. The result of the write is
        // returned, so a failure stops the calling case at its QVERIFY.
        const QString testo = LetturaDocumento::LeggiDocumentoXml(originale, false);
        return tqGestioneStringheXML::ScriviFileTesto(
            m_programma.temp() + QStringLiteral("FEStampa.xml"),
            tqVisteXML::InserisciFoglioStile(testo, tqVisteXML::FoglioStileFattura(testo, false)), false);
    }

    // Names and descriptions carry the attachment's number, counted from 1 as the buttons are, so
    // a case can rebuild the expected tooltip from the button number alone. "FT-88" is the text
    // the cases look for in the page, the PDF and the clipboard.
    static Fattura conAllegati(int n)
    {
        Fattura f;
        f.numero = QStringLiteral("FT-88");
        for (int i = 1; i <= n; ++i) {
            Allegato a;
            a.nome = QStringLiteral("allegato%1.pdf").arg(i);
            a.descrizione = QStringLiteral("Documento %1").arg(i);
            f.allegati << a;
        }
        return f;
    }

    // Ends the whole run when the widget is missing: QVERIFY returns without a value, which does
    // not fit a function that returns a pointer, and a null would crash the caller with no name to
    // go by.
    template <class T> static T *controllo(const QWidget *w, const QString &nome)
    {
        T *c = w->findChild<T *>(nome);
        if (!c)
            qFatal("controllo %s mancante", qPrintable(nome));
        return c;
    }

private slots:
    void initTestCase()
    {
        // A failure here makes QtTest skip the cases, which would have no folders to write in.
        QVERIFY(m_programma.valido());
        // Replaces the opening of links for the whole run, so that nothing starts a browser;
        // cleanupTestCase puts the services back.
        MainModulo::Servizi().ApriCollegamento = [](const QUrl &) { return true; };
    }
    void cleanupTestCase() { MainModulo::RipristinaServizi(); }

    void allegati_data()
    {
        QTest::addColumn<int>("allegati");
        QTest::addColumn<int>("pulsanti");
        QTest::newRow("tre") << 3 << 3;
        // More attachments than buttons: the window has nine, and NumeroAllegati is expected to
        // give 9, the buttons in use, not the 12 attachments of the invoice.
        QTest::newRow("dodici") << 12 << 9;
        QTest::newRow("nessuno") << 0 << 0;
    }
    void allegati()
    {
        QFETCH(int, allegati);
        QFETCH(int, pulsanti);
        QVERIFY(preparaFattura(conAllegati(allegati)));
        frmFEStampa w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Stampa Fatture e Corrispettivi"));
        QCOMPARE(w.NumeroAllegati(), pulsanti);
        // Looks up the nine buttons in each row, because the unused ones exist and are merely
        // hidden: with 3 attachments, 1 to 3 are visible and 4 to 9 are not.
        for (int i = 1; i <= 9; ++i) {
            auto *b = controllo<QPushButton>(&w, QStringLiteral("cmdAllegati%1").arg(i));
            QCOMPARE(b->isVisible(), i <= pulsanti);
            if (i <= pulsanti) {
                QCOMPARE(b->text(), QStringLiteral("All.%1").arg(i));
                // One arg() call fills both places, since it replaces each occurrence of the same
                // marker: button 2 expects "Documento 2 (allegato2.pdf)".
                QCOMPARE(b->toolTip(), QStringLiteral("Documento %1 (allegato%1.pdf)").arg(i));
            }
        }
        QVERIFY(controllo<QPushButton>(&w, QStringLiteral("cmdStampa"))->isVisible());
        QVERIFY(controllo<QPushButton>(&w, QStringLiteral("cmdChiudi"))->isVisible());
        // The row box stays hidden because this case leaves nMaxRiga alone; riga() sets it and
        // expects the box to appear.
        QVERIFY(!controllo<QLineEdit>(&w, QStringLiteral("txtRiga"))->isVisible());
        QVERIFY(controllo<QTextBrowser>(&w, QStringLiteral("html"))->toPlainText().contains(QLatin1String("FT-88")));
        w.close();
    }

    // An order does not pass through preparaFattura: it has its own stylesheet address, and
    // neither the invoice schema nor the choice of an invoice stylesheet applies to it.
    void ordineNsoPiuLargo()
    {
        const QString ordine = FattureDiProva::OrdineNso();
        QVERIFY(tqGestioneStringheXML::ScriviFileTesto(
            m_programma.temp() + QStringLiteral("FEStampa.xml"),
            tqVisteXML::InserisciFoglioStile(ordine, RendiXml::IndirizzoFoglioNSO()), false));
        frmFEStampa w;
        w.show();
        // A twip is 1/1440 of an inch, so at 96 dots per inch 18000 twips make 1200 pixels and a
        // width of 1199 still passes. The spare pixel absorbs rounding.
        QVERIFY(w.width() >= Twip::Pixel(&w, 18000, 100).width() - 1);
        w.close();
    }

    // With the limit at 5 set in riga(), the rows try a value above the range, one below it, no
    // value and one inside. The riga column is compared only where the window closes.
    void riga_data()
    {
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<bool>("chiude");
        QTest::addColumn<int>("riga");
        QTest::newRow("oltre il massimo") << "7" << false << 0;
        QTest::newRow("zero") << "0" << false << 0;
        QTest::newRow("vuota") << "" << false << 0;
        QTest::newRow("nell'intervallo") << "3" << true << 3;
    }
    void riga()
    {
        QFETCH(QString, digitato);
        QFETCH(bool, chiude);
        QFETCH(int, riga);
        QVERIFY(preparaFattura(conAllegati(0)));
        // Records the message boxes, so that their number, text, style and title can be compared
        // after the click.
        MessaggiScriptati messaggi;
        frmFEStampa w;
        // Set before show, as it is what brings out the label "(1 / 5)" and the box with its
        // starting "1".
        w.nMaxRiga = 5;
        w.show();
        QCOMPARE(controllo<QLabel>(&w, QStringLiteral("etcLabel1"))->text(), QStringLiteral("(1 / 5)"));
        QVERIFY(controllo<QLabel>(&w, QStringLiteral("etcLabel1"))->isVisible());
        auto *txtRiga = controllo<QLineEdit>(&w, QStringLiteral("txtRiga"));
        QVERIFY(txtRiga->isVisible());
        QCOMPARE(txtRiga->text(), QStringLiteral("1"));
        // The box already holds "1", so typing "3" without clearing would give a two-digit number.
        // An empty string sends no keys, which leaves the box blank for that row.
        txtRiga->clear();
        QTest::keyClicks(txtRiga, digitato);
        QTest::mouseClick(controllo<QPushButton>(&w, QStringLiteral("cmdChiudi")), Qt::LeftButton);
        QCOMPARE(w.isVisible(), !chiude);
        if (chiude) {
            // An accepted close is silent, keeps the chosen row in nRiga and resets nMaxRiga to 0.
            QCOMPARE(messaggi.conteggio(), 0);
            QCOMPARE(w.nRiga, riga);
            QCOMPARE(w.nMaxRiga, 0);
        } else {
            QCOMPARE(messaggi.conteggio(), 1);
            QCOMPARE(messaggi.ultima().testo, QStringLiteral("Il numero di riga deve essere compreso fra 1 e 5."));
            QCOMPARE(messaggi.ultima().stile, int(tqSistema::vbQuestion));
            QCOMPARE(messaggi.ultima().titolo, QStringLiteral("Numero Riga"));
            // Restores a row inside the range, because the window has just refused to close on the
            // typed one.
            txtRiga->setText(QStringLiteral("1"));
            w.close();
        }
    }

    // The window shows the invoice's numbers in Italian form, as its amounts.
    void numeriItaliani()
    {
        Fattura f = conAllegati(0);
        // Quantity and price are given in hundredths: 300 is 3,00 and 15000 is 150,00. The line
        // makes 450,00, the tax at 22% is 99,00 and the total 549,00, the figures looked for
        // below.
        f.linee = {{QStringLiteral("Assistenza fiscale annuale"), 300, 15000, 22, QString()}};
        QVERIFY(preparaFattura(f));
        frmFEStampa w;
        w.show();
        const QString visto = controllo<QTextBrowser>(&w, QStringLiteral("html"))->toPlainText();
        for (const char *atteso : {"22,00", "3,00", "150,00", "450,00", "99,00", "549,00"})
            QVERIFY2(visto.contains(QLatin1String(atteso)), qPrintable(atteso + QStringLiteral(" in ") + visto));
        // The XML writes decimals with a point, so a dotted figure in the page would be one copied
        // without conversion.
        for (const char *forma : {"22.00", "3.00", "150.00", "450.00"})
            QVERIFY2(!visto.contains(QLatin1String(forma)), qPrintable(forma + QStringLiteral(" in ") + visto));
        w.close();
    }

    // A warning on the document (a signature that is not valid) heads the page
    // in the window and on paper.
    void stampaPdf_data()
    {
        QTest::addColumn<QString>("avviso");
        QTest::newRow("senza avviso") << QString();
        QTest::newRow("con avviso") << QStringLiteral("La firma del file non è valida o non è verificabile");
    }
    void stampaPdf()
    {
        QFETCH(QString, avviso);
        Fattura f = conAllegati(0);
        f.data = QStringLiteral("2026-03-31");
        QVERIFY(preparaFattura(f));
        const QString pdf = m_programma.lavoro() + QStringLiteral("fattura.pdf");
        // Answers in place of the printer dialog: it turns the printer to a PDF file, and its true
        // lets the printing go on. The previous chooser is returned and kept, to be put back after
        // the click.
        const auto precedente = frmFEStampa::ImpostaSceltaStampante([pdf](QPrinter &p, QWidget *) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            return true;
        });
        frmFEStampa w;
        // Must precede show, after which the label is checked: hidden and empty without a warning,
        // visible with the exact text otherwise.
        w.cAvviso = avviso;
        w.show();
        QCOMPARE(controllo<QLabel>(&w, QStringLiteral("etcAvviso"))->isVisible(), !avviso.isEmpty());
        QCOMPARE(controllo<QLabel>(&w, QStringLiteral("etcAvviso"))->text(), avviso);
        QTest::mouseClick(controllo<QPushButton>(&w, QStringLiteral("cmdStampa")), Qt::LeftButton);
        // mouseClick returns once the click has been handled, so the chooser has done its work by
        // now.
        frmFEStampa::ImpostaSceltaStampante(precedente);
        w.close();
        QVERIFY(QFile::exists(pdf));
        const QString testo = ParolePdf::Testo(pdf);
        // The invoice date 2026-03-31 is expected on paper in Italian order, 31/03/2026.
        for (const QString &atteso : {QStringLiteral("FT-88"), QStringLiteral("31/03/2026"), f.cedente, f.cessionario})
            QVERIFY2(testo.contains(atteso), qPrintable(atteso + QStringLiteral(" in ") + testo));
        if (avviso.isEmpty()) {
            QVERIFY(!testo.contains(QLatin1String("La firma del file")));
        } else {
            // pdftotext writes the "fi" ligature as one character.
            const qsizetype dove = QString(testo).replace(QChar(0xFB01), QLatin1String("fi")).indexOf(avviso);
            // The two positions come from different strings. Expanding a ligature only lengthens
            // the copy, so dove can be later than the true position but not earlier, and the
            // comparison errs on the strict side. A warning that is not found gives -1 and fails
            // the first half.
            QVERIFY2(dove >= 0 && dove < testo.indexOf(QLatin1String("FT-88")), qPrintable(testo));
        }
    }

    // The close deletes the shown file and "FEStampa.xml" of the private
    // temporary folder, and nothing outside that folder.
    void chiusura_data()
    {
        QTest::addColumn<bool>("nellaTemp");
        QTest::newRow("file della cartella temporanea") << true;
        QTest::newRow("file altrove") << false;
    }
    void chiusura()
    {
        QFETCH(bool, nellaTemp);
        QVERIFY(preparaFattura(conAllegati(1)));
        const QString festampa = m_programma.temp() + QStringLiteral("FEStampa.xml");
        // Both rows use the same file name, so the folder is the only difference that can decide
        // whether the close deletes it.
        const QString mostrato =
            (nellaTemp ? m_programma.temp() : m_programma.lavoro()) + QStringLiteral("FEStampa.html");
        QVERIFY(ScriviByte(mostrato, "<html><body><h2>Riepilogo</h2></body></html>"));
        frmFEStampa w;
        // A name set here takes the place of "FEStampa.xml": the page must show "Riepilogo", which
        // is only in this file.
        w.cNomeFileDaStampare = mostrato;
        w.show();
        QVERIFY(
            controllo<QTextBrowser>(&w, QStringLiteral("html"))->toPlainText().contains(QLatin1String("Riepilogo")));
        QTest::mouseClick(controllo<QPushButton>(&w, QStringLiteral("cmdChiudi")), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        // "FEStampa.xml" goes in both rows, even though the window was showing another file.
        QVERIFY(!QFile::exists(festampa));
        QCOMPARE(QFile::exists(mostrato), !nellaTemp);
        QVERIFY(w.cNomeFileDaStampare.isEmpty());
    }

    // The clipboard is cleared only of what was copied from the window.
    void appunti_data()
    {
        QTest::addColumn<bool>("copiaDallaFinestra");
        QTest::newRow("copiato dal documento") << true;
        QTest::newRow("messo da altri") << false;
    }
    void appunti()
    {
        QFETCH(bool, copiaDallaFinestra);
        QVERIFY(preparaFattura(conAllegati(0)));
        QClipboard *appunti = QApplication::clipboard();
        // Puts foreign text on the clipboard first, so that the row without a copy has something
        // that must survive the close.
        appunti->setText(QStringLiteral("testo di un altro programma"));
        frmFEStampa w;
        w.show();
        auto *html = controllo<QTextBrowser>(&w, QStringLiteral("html"));
        // Done in both rows, which shows that a selection alone does not make the clipboard the
        // window's own.
        html->selectAll();
        if (copiaDallaFinestra) {
            html->copy();
            // Proves that the copy arrived; without it, an empty clipboard after the close could
            // mean that nothing had been copied.
            QVERIFY(appunti->text().contains(QLatin1String("FT-88")));
        }
        w.close();
        QCOMPARE(appunti->text(), copiaDallaFinestra ? QString() : QStringLiteral("testo di un altro programma"));
    }
};

PROVA_MAIN(TestFrmFEStampa)
} // namespace tst_frmfestampa

#include "tst_frmfestampa.moc"
