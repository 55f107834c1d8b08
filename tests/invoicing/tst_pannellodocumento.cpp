// The status panel of the invoice editor on a real company database: each
// block under its condition and in its order, the texts as the user reads
// them, the links to the editor's commands, data escaped, nothing while the
// search box has the focus.
#include "support/AziendaTotali.h"

#include "common/ValoriSessione.h"
#include "common/tqGestioneTabelle.h"
#include "invoicing/PannelloDocumento.h"
#include "support/RaccoltaProve.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

namespace tst_pannellodocumento {

namespace pd = PannelloDocumento;

// Qt Test runs initTestCase once and cleanup after every test and every data row, so the customers
// are shared and whatever one row stores is still there for the next. Each test therefore works
// with the Id that documento returns, not with a fixed number.
class TestPannelloDocumento : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void blocchi_data();
    void blocchi();
    void comeTestoRicco();
    void ricercaAttiva();
    void svuota();

private:
    std::unique_ptr<AziendaTotali> m_a;
};

// The arguments are the customer code, whether the customer is private, the customer's own
// withholding rate and the e-mail address. Codes 10 to 12 differ in the first two traits, 13 to 16
// in the address. Codes 77 and 99 must stay unused: two rows of blocchi_data need a customer that
// does not exist.
void TestPannelloDocumento::initTestCase()
{
    m_a = std::make_unique<AziendaTotali>();
    m_a->cliente(10, true);
    m_a->cliente(11, false, Currency::daUnita(20));
    m_a->cliente(12, true, Currency::daUnita(20));
    // A null address, which the panel answers with a notice in place of the address.
    m_a->cliente(13, false, Currency(), QVariant());
    // 34 and 35 characters.
    m_a->cliente(14, false, Currency(), QStringLiteral("amministrazione.clienti@esempio.it"));
    m_a->cliente(15, false, Currency(), QStringLiteral("amministrazione.clienti1@esempio.it"));
    m_a->cliente(16, false, Currency(), QStringLiteral("a<b>&c@esempio.it"));
}

// Checked after each data row, so a table left open by the panel is reported on the row that
// opened it.
void TestPannelloDocumento::cleanup()
{
    QCOMPARE(tqGestioneTabelle::NomiTabelleAperte(), QStringList());
}

void TestPannelloDocumento::cleanupTestCase()
{
    m_a.reset();
}

void TestPannelloDocumento::blocchi_data()
{
    QTest::addColumn<bool>("fuoriScheda");
    QTest::addColumn<bool>("bloccata");
    QTest::addColumn<bool>("incassi");
    QTest::addColumn<bool>("fe");
    // Selected line: 0 the grid has no row, 1 a line asking for its quantity, 2 one that does not.
    QTest::addColumn<int>("riga");
    QTest::addColumn<QString>("cliente");
    QTest::addColumn<int>("alqRA");
    QTest::addColumn<QString>("esenzione");
    // Customer code of the document on the card; 0 a new document (IDRecord 0).
    QTest::addColumn<int>("clienteDocumento");
    // Texts that must appear, in this order, and texts that must not.
    QTest::addColumn<QStringList>("presenti");
    QTest::addColumn<QStringList>("assenti");

    // The common start of the lock block; the reasons follow it, each on its own line, inside the
    // same red font tag.
    const QString nonModificabile = QStringLiteral("Documento non modificabile!<BR>Presenza di: <BR>");
    // The two links are recognised by their href, because the words "Fattura Elettronica" also
    // occur among the reasons of the lock block.
    const QString invia = QStringLiteral("href=\"#Cmd:InviaEMail\"");
    const QString creaFE = QStringLiteral("href=\"#Cmd:CreaFE\"");

    // The text that must be absent ends in the closing font tag: the link at the bottom also reads
    // "Fattura Elettronica", but closes with H4, so it does not trip the check.
    QTest::newRow("incassi") << false << true << true << false << 0 << QString() << 0 << QString() << 11
                             << QStringList{QStringLiteral("<font color=\"#FF0000\">") + nonModificabile +
                                                QStringLiteral("Incassi<BR></font>"),
                                            invia, creaFE}
                             << QStringList{QStringLiteral("Fattura Elettronica</font>")};
    // With both causes the receipts come first and the e-invoice closes the same block.
    QTest::newRow("incassi e fattura elettronica")
        << false << true << true << true << 0 << QString() << 0 << QString() << 11
        << QStringList{nonModificabile + QStringLiteral("Incassi<BR>Fattura Elettronica</font>")} << QStringList();
    // Every other condition is met here (locked grid, line with a quantity, private customer,
    // exemption), so the missing blocks can be due to lFuoriScheda alone. The links do not depend
    // on it.
    QTest::newRow("dall'elenco: solo i collegamenti")
        << true << true << true << true << 1 << QStringLiteral("10") << 20 << QStringLiteral("Lettera") << 11
        << QStringList{invia, creaFE}
        << QStringList{QStringLiteral("non modificabile"), QStringLiteral("Importo"), QStringLiteral("Cliente"),
                       QStringLiteral("Lettera intento")};
    // Receipts and an e-invoice are not enough for the warning: the grid must be locked too.
    QTest::newRow("griglia non bloccata") << false << false << true << true << 0 << QString() << 0 << QString() << 0
                                          << QStringList() << QStringList{QStringLiteral("non modificabile")};
    // The figures 37,5 and 12,5 are given with one decimal and shown with two; the quantity 3 is
    // shown without any.
    QTest::newRow("riga con quantità") << false << false << false << false << 1 << QString() << 0 << QString() << 0
                                       << QStringList{QStringLiteral("<p align=\"left\">Importo</p>"),
                                                      QStringLiteral("<p align=\"center\">37,50 = 3 * 12,50</p>")}
                                       << QStringList{invia};
    // The same figures as the row before, but the line does not ask for its quantity, so there is
    // no block.
    QTest::newRow("riga senza quantità") << false << false << false << false << 2 << QString() << 0 << QString() << 0
                                         << QStringList() << QStringList{QStringLiteral("Importo")};
    QTest::newRow("cliente privato") << false << false << false << false << 0 << QStringLiteral("10") << 20 << QString()
                                     << 0
                                     << QStringList{QStringLiteral("Cliente privato:<BR>Rit. d'acconto non applicata")}
                                     << QStringList{QStringLiteral("Cliente soggetto")};
    // With a company rate of 0 there is no withholding that could fail to apply, so the note on
    // the private customer goes and the panel stays empty.
    QTest::newRow("cliente privato, azienda senza ritenuta")
        << false << false << false << false << 0 << QStringLiteral("10") << 0 << QString() << 0 << QStringList()
        << QStringList{QStringLiteral("Cliente")};
    // The company rate is 0 here, so the 20% in the text can come from nowhere but customer 11.
    QTest::newRow("cliente soggetto a ritenuta")
        << false << false << false << false << 0 << QStringLiteral("11") << 0 << QString() << 0
        << QStringList{QStringLiteral("Cliente soggetto a Ritenuta d'acconto del 20%")}
        << QStringList{QStringLiteral("Cliente privato")};
    // Customer 12 is private and also has a rate of 20: being private wins, and one note appears,
    // not both.
    QTest::newRow("privato con aliquota propria, azienda con ritenuta")
        << false << false << false << false << 0 << QStringLiteral("12") << 20 << QString() << 0
        << QStringList{QStringLiteral("Cliente privato:<BR>Rit. d'acconto non applicata")}
        << QStringList{QStringLiteral("Cliente soggetto")};
    // The description is free text and goes into HTML, so its angle brackets and ampersand must
    // come out as entities.
    QTest::newRow("lettera d'intento dopo la ritenuta")
        << false << false << false << false << 0 << QStringLiteral("11") << 0 << QStringLiteral("Dich. <n.1> & C.") << 0
        << QStringList{QStringLiteral("Cliente soggetto a Ritenuta d'acconto del 20%"),
                       QStringLiteral("Lettera intento:<BR>Dich. &lt;n.1&gt; &amp; C.")}
        << QStringList{QStringLiteral("<n.1>")};
    QTest::newRow("lettera d'intento senza cliente")
        << false << false << false << false << 0 << QString() << 0 << QStringLiteral("Dich. 1") << 0
        << QStringList{QStringLiteral("Lettera intento:<BR>Dich. 1")} << QStringList();
    // The text begins with 10, the code of a private customer. Reading just the leading digits, or
    // splicing the text into a query, would find a customer and show a note.
    QTest::newRow("codice cliente non numerico")
        << false << false << false << false << 0 << QStringLiteral("10 OR 1=1") << 20 << QString() << 0 << QStringList()
        << QStringList{QStringLiteral("Cliente")};
    QTest::newRow("cliente sconosciuto") << false << false << false << false << 0 << QStringLiteral("99") << 20
                                         << QString() << 0 << QStringList() << QStringList{QStringLiteral("Cliente")};
    // The link stays even without an address; the notice stands where the address would be.
    QTest::newRow("senza indirizzo") << false << false << false << false << 0 << QString() << 0 << QString() << 13
                                     << QStringList{invia,
                                                    QStringLiteral(
                                                        "<B>Invia E-MAIL</B> a<BR>Indirizzo E-Mail destinatario non "
                                                        "disponibile in Rubrica</a>"),
                                                    creaFE, QStringLiteral("<BR><H4>Fattura Elettronica</H4></a>")}
                                     << QStringList();
    // The document is stored, but its customer 77 is not, and this gives the same notice as a null
    // address.
    QTest::newRow("documento senza cliente")
        << false << false << false << false << 0 << QString() << 0 << QString() << 77
        << QStringList{QStringLiteral("Indirizzo E-Mail destinatario non disponibile in Rubrica")} << QStringList();
    QTest::newRow("indirizzo di 34 caratteri")
        << false << false << false << false << 0 << QString() << 0 << QString() << 14
        << QStringList{QStringLiteral("a<BR>amministrazione.clienti@esempio.it</a>")} << QStringList();
    // One character more than the row above and the address is broken before the @; 34 is the
    // longest that stays on one line.
    QTest::newRow("indirizzo di 35 caratteri")
        << false << false << false << false << 0 << QString() << 0 << QString() << 15
        << QStringList{QStringLiteral("a<BR>amministrazione.clienti1<BR>@esempio.it</a>")} << QStringList();
    QTest::newRow("indirizzo con segni HTML")
        << false << false << false << false << 0 << QString() << 0 << QString() << 16
        << QStringList{QStringLiteral("a<BR>a&lt;b&gt;&amp;c@esempio.it</a>")} << QStringList{QStringLiteral("<b>&c")};
    // The customer box holds 11, yet no link appears: the links follow the stored document, not
    // the customer typed on the card.
    QTest::newRow("documento nuovo: nessun collegamento")
        << false << false << false << false << 0 << QStringLiteral("11") << 0 << QString() << 0 << QStringList()
        << QStringList{invia, creaFE};
    // Customer 14 serves the document and customer 11 the card, so the two lookups are seen to be
    // independent while the order of the six texts is checked.
    QTest::newRow("ogni blocco in ordine")
        << false << true << true << true << 1 << QStringLiteral("11") << 0 << QStringLiteral("Dich. 1") << 14
        << QStringList{nonModificabile,
                       QStringLiteral("37,50 = 3 * 12,50"),
                       QStringLiteral("Cliente soggetto"),
                       QStringLiteral("Lettera intento"),
                       invia,
                       creaFE}
        << QStringList();
}

void TestPannelloDocumento::blocchi()
{
    QFETCH(bool, fuoriScheda);
    QFETCH(bool, bloccata);
    QFETCH(bool, incassi);
    QFETCH(bool, fe);
    QFETCH(int, riga);
    QFETCH(QString, cliente);
    QFETCH(int, alqRA);
    QFETCH(QString, esenzione);
    QFETCH(int, clienteDocumento);
    QFETCH(QStringList, presenti);
    QFETCH(QStringList, assenti);

    StatoFattura stato;
    stato.lFuoriScheda = fuoriScheda;
    stato.lPresenzaIncassi = incassi;
    stato.lPresenzaFE = fe;
    // Code and description are set together; rows without a description leave both empty, which
    // stands for a customer without an exemption.
    if (!esenzione.isEmpty()) {
        stato.cSiglaIvaEsenzione = QStringLiteral("N35");
        stato.cDescrizioneEsenzione = esenzione;
    }
    pd::DatiPannello dati;
    dati.lDisabilitaInserimento = bloccata;
    // With 0 the field keeps its default, the state of a grid without a row.
    if (riga != 0)
        dati.riga = pd::RigaSelezionata{riga == 1, *Currency::daTesto(QStringLiteral("37,5")), 3,
                                        *Currency::daTesto(QStringLiteral("12,5"))};
    dati.cCliente = cliente;
    dati.nAlqRA = Currency::daUnita(alqRA);
    dati.nIDRecord = clienteDocumento == 0 ? 0 : m_a->documento(clienteDocumento);

    QVERIFY(pd::AggiornaPannelloDocumento(stato, dati));
    const QString html = mDittaInLinea::ValoriSessione(QStringLiteral("HtmlNote")).toString();
    // The session value that the side panel reads must be the very text HtmlPannello builds from
    // the same input.
    QCOMPARE(html, *pd::HtmlPannello(stato, dati));
    // The search resumes after the end of the last text found, so a text that is present but too
    // early, or overlaps the one before, fails.
    qsizetype da = 0;
    for (const QString &t : presenti) {
        const qsizetype dove = html.indexOf(t, da);
        QVERIFY2(dove >= 0, qPrintable(t + QStringLiteral(" in ") + html));
        da = dove + t.size();
    }
    for (const QString &t : assenti)
        QVERIFY2(!html.contains(t), qPrintable(t + QStringLiteral(" in ") + html));
    // Rows that expect nothing and forbid the bare word "Cliente" must give an empty panel. The
    // list is searched for that exact item, so rows forbidding "Cliente soggetto" are not
    // affected.
    if (presenti.isEmpty() && assenti.contains(QStringLiteral("Cliente")))
        QCOMPARE(html, QString());
}

// Customer 15 has the 35 character address, so the break before the @ is also seen as a line break
// in the plain text.
void TestPannelloDocumento::comeTestoRicco()
{
    // The panel as the side menu's rich text shows it: the texts read as the
    // user sees them and the two anchors carry the editor's commands.
    StatoFattura stato;
    pd::DatiPannello dati;
    dati.riga = pd::RigaSelezionata{true, *Currency::daTesto(QStringLiteral("37,5")), 3,
                                    *Currency::daTesto(QStringLiteral("12,5"))};
    dati.nIDRecord = m_a->documento(15);
    QTextDocument documento;
    documento.setHtml(*pd::HtmlPannello(stato, dati));
    QStringList collegamenti;
    // Bold text and line breaks split one link into several fragments with the same address, so an
    // address is noted the first time it is met, which also keeps the order on the page.
    for (QTextBlock b = documento.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor() &&
                !collegamenti.contains(it.fragment().charFormat().anchorHref()))
                collegamenti << it.fragment().charFormat().anchorHref();
    QCOMPARE(collegamenti, (QStringList{QStringLiteral("#Cmd:InviaEMail"), QStringLiteral("#Cmd:CreaFE")}));
    const QString testo = documento.toPlainText();
    QVERIFY2(testo.contains(QStringLiteral("37,50 = 3 * 12,50")), qPrintable(testo));
    QVERIFY2(testo.contains(QStringLiteral("Invia E-MAIL a\namministrazione.clienti1\n@esempio.it")),
             qPrintable(testo));
}

// Document 11 would give at least the two links, so the missing result is due to the search.
// HtmlPannello returns no value at all, which differs from an empty text: an empty text would wipe
// the panel.
void TestPannelloDocumento::ricercaAttiva()
{
    // While the search box has the focus the panel is left as it is.
    mDittaInLinea::ValoreSessione(QStringLiteral("HtmlNote"), QStringLiteral("prima"));
    StatoFattura stato;
    stato.lRicercaAttiva = true;
    pd::DatiPannello dati;
    dati.nIDRecord = m_a->documento(11);
    QVERIFY(!pd::HtmlPannello(stato, dati));
    QVERIFY(!pd::AggiornaPannelloDocumento(stato, dati));
    QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("HtmlNote")).toString(), QStringLiteral("prima"));
}

// A value is stored first, so that the empty result proves the panel was cleared and not just
// never written.
void TestPannelloDocumento::svuota()
{
    mDittaInLinea::ValoreSessione(QStringLiteral("HtmlNote"), QStringLiteral("prima"));
    pd::SvuotaPannelloDocumento();
    QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("HtmlNote")).toString(), QString());
}

PROVA_MAIN(TestPannelloDocumento)
} // namespace tst_pannellodocumento

#include "tst_pannellodocumento.moc"
