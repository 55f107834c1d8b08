// The customer's information panel, byte for byte, from a real company
// database, and the totals under the charges, documents and collections grids.
#include "support/AziendaGruppi.h"
#include "support/ClienteDiProva.h"

#include "common/Connessione.h"
#include "common/ValoriSessione.h"
#include "customers/GriglieRubrica.h"
#include "customers/PannelloCliente.h"
#include "framework/GrigliaRighe.h"
#include "support/RaccoltaProve.h"

#include <QLabel>
#include <QtTest>

namespace tst_pannellocliente {

namespace tg = tqGestioneTabelle;

namespace {

// Amounts in the cases stay text with a decimal comma, such as "1234,5", and go through the
// fixture's own parser, so no binary floating point literal can shift a cent.
Currency euro(const char *t)
{
    return ClienteDiProva::euro(t);
}

// The panel with the texts of its three paragraphs.
QString pannello(const QString &avviso, const QString &note, const QString &saldo)
{
    // The runs of spaces belong to the expected value, because the result is compared as an exact
    // string. An empty text still leaves its paragraph in place: with three null strings the three
    // <p> tags remain, with nothing between them.
    return QStringLiteral("<div align=\"center\">  <center>  <table border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"
                          "    <tr>      <td width=\"5%\" class=\"TestoTitolo\">      </td>"
                          "      <td width=\"90%\" class=\"TestoNormale\">"
                          "        <p align=\"center\" style=\"margin-top: 0; margin-bottom: 0\">") +
           avviso + QStringLiteral("</p>        <p align=\"left\" style=\"margin-top: 0; margin-bottom: 0\">") + note +
           QStringLiteral("</p>        <p align=\"center\" style=\"margin-top: 0; margin-bottom: 0\">") + saldo +
           QStringLiteral("</p>      </td>      <td width=\"5%\" class=\"TestoTitolo\">      </td>    </tr>"
                          "  </table></div>");
}

// Expected in the first paragraph whenever the customer has a suspension, whether or not a note
// goes with it.
const QString Avviso = QStringLiteral("<font color=\"#FF0000\"><B>ATTENZIONE!!!<BR>Fatturazione sospesa</B></font>");

QString saldo(const char *importo)
{
    // The amount is inserted as it stands, so callers pass it already formatted the way the panel
    // prints it: a dot for thousands and two decimals, as in "1.234,50". The text is red for a
    // zero or negative balance too.
    return QStringLiteral("<font color=\"#FF0000\"><B>Saldo Euro %1</B></font>").arg(QLatin1String(importo));
}

QColor colore(const QLabel &l)
{
    // Reads the text role in the palette's current colour group, so the tests compare the colour
    // the label carries and not one rendered on screen.
    return l.palette().color(QPalette::WindowText);
}

} // namespace

// Qt Test calls init() and cleanup() around each data row, not just around each function, so every
// row starts from a new company and can reuse customer codes 7 and 8 without meeting rows left by
// another case.
class TestPannelloCliente : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void html_data();
    void html();
    void aggiorna();
    void totaliAddebiti_data();
    void totaliAddebiti();
    void totaleFattureIncassi();

private:
    std::unique_ptr<AziendaGruppi> m_a;
    // Works on the connection of m_a. It is declared after it so that, even without cleanup(), it
    // is destroyed first.
    std::unique_ptr<ClienteDiProva> m_d;
};

void TestPannelloCliente::init()
{
    // The company must exist before the fixture, which is built on its connection.
    m_a = std::make_unique<AziendaGruppi>();
    m_d = std::make_unique<ClienteDiProva>(m_a->connessione());
}

void TestPannelloCliente::cleanup()
{
    // Reverse order of init(): the fixture goes while the connection it was given still exists.
    m_d.reset();
    m_a.reset();
}

void TestPannelloCliente::html_data()
{
    // The number selects the branch of the switch in html() that prepares the data, so a row and
    // its branch must be changed together.
    QTest::addColumn<int>("caso");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("nulla da dire") << 0 << pannello(QString(), QString(), QString());
    QTest::newRow("sospeso con nota vuota, senza documenti") << 1 << pannello(Avviso, QString(), QString());
    QTest::newRow("fattura incassata e chiusa") << 2 << pannello(QString(), QString(), QString());
    // Closed documents that balance to zero leave the third paragraph empty: here 100 - 100 = 0.
    QTest::newRow("fattura e nota di credito chiuse") << 3 << pannello(QString(), QString(), QString());
    // The same zero balance is printed when the document is still open: 100 - 100 gives "0,00". An
    // open document is enough to show the balance, and so is a residue on a closed one, as the
    // next two rows check.
    QTest::newRow("aperta ma incassata") << 4 << pannello(QString(), QString(), saldo("0,00"));
    QTest::newRow("incassato oltre il fatturato") << 5 << pannello(QString(), QString(), saldo("-20,00"));
    QTest::newRow("chiusa con residuo") << 6 << pannello(QString(), QString(), saldo("1.234,50"));
    // The note is free text placed inside HTML, so its <, >, & and quotes must come out as
    // entities. Unescaped, the <b> would act as markup in the panel.
    QTest::newRow("nota con marcatori")
        << 7
        << pannello(Avviso, QStringLiteral("Vedi &lt;b&gt;contratto&lt;/b&gt; &amp; &quot;lettera&quot;"), QString());
}

void TestPannelloCliente::html()
{
    QFETCH(int, caso);
    QFETCH(QString, atteso);
    // Two keys are in play: documents are entered under the customer's code, 7, while the
    // suspension and Html() take the row Id returned here.
    const qint32 id = m_d->cliente(7, QStringLiteral("Cliente"));
    m_d->cliente(8, QStringLiteral("Altro"));
    // Another customer's open documents and collections never count.
    m_d->incasso(m_d->documento(8, QDate(2024, 1, 1), 1, euro("500")), QDate(2024, 1, 2), euro("10"));
    switch (caso) {
    case 1:
        m_d->sospensione(id, QString());
        break;
    case 2:
        m_d->incasso(m_d->documento(7, QDate(2024, 1, 1), 1, euro("100"), 1, true), QDate(2024, 2, 1), euro("100"));
        break;
    case 3:
        m_d->documento(7, QDate(2024, 1, 1), 1, euro("100"), 1, true);
        // The -1 turns the amount into a credit, which cancels the invoice entered just before.
        m_d->documento(7, QDate(2024, 1, 2), 1, euro("100"), -1, true);
        break;
    case 4:
        m_d->incasso(m_d->documento(7, QDate(2024, 1, 1), 1, euro("100")), QDate(2024, 2, 1), euro("100"));
        break;
    case 5:
        // Collecting 120 against 100 leaves -20, which must be shown although the document is
        // closed.
        m_d->incasso(m_d->documento(7, QDate(2024, 1, 1), 1, euro("100"), 1, true), QDate(2024, 2, 1), euro("120"));
        break;
    case 6:
        m_d->documento(7, QDate(2024, 1, 1), 1, euro("1234,5"), 1, true);
        break;
    case 7:
        m_d->sospensione(id, QStringLiteral("Vedi <b>contratto</b> & \"lettera\""));
        break;
    // Case 0 lands here and leaves customer 7 with neither a suspension nor documents. A new row
    // without a branch of its own would land here too.
    default:
        break;
    }
    QCOMPARE(PannelloCliente::Html(m_a->connessione(), id), atteso);
}

void TestPannelloCliente::aggiorna()
{
    const qint32 id = m_d->cliente(7, QStringLiteral("Cliente"));
    m_d->sospensione(id, QStringLiteral("Moroso"));
    // A known value is put in the session first, so that "not touched" can be told apart from
    // "written again" after the refused call.
    mDittaInLinea::ValoreSessione(PannelloCliente::ChiaveSessione, QStringLiteral("prima"));
    // The search box has the focus: nothing changes.
    QVERIFY(!PannelloCliente::AggiornaPannelloCliente(m_a->connessione(), id, true));
    QCOMPARE(mDittaInLinea::ValoriSessione(PannelloCliente::ChiaveSessione).toString(), QStringLiteral("prima"));
    QVERIFY(PannelloCliente::AggiornaPannelloCliente(m_a->connessione(), id, false));
    QCOMPARE(mDittaInLinea::ValoriSessione(PannelloCliente::ChiaveSessione).toString(),
             pannello(Avviso, QStringLiteral("Moroso"), QString()));
    // No current row: an empty panel.
    QVERIFY(PannelloCliente::AggiornaPannelloCliente(m_a->connessione(), 0, false));
    // The call still returns true, because clearing the panel counts as an update. Without it the
    // text of the previous customer would stay in the session.
    QCOMPARE(mDittaInLinea::ValoriSessione(PannelloCliente::ChiaveSessione).toString(), QString());
}

void TestPannelloCliente::totaliAddebiti_data()
{
    // Rows "amount/rate/VAT code" ("-": no VAT code); the first contribution rate.
    QTest::addColumn<QStringList>("righe");
    // The contribution rate goes in as text. The next three columns are the exact label texts,
    // prefix included, and the last tells whether the total is red.
    QTest::addColumn<QString>("cassa");
    QTest::addColumn<QString>("imponibile");
    QTest::addColumn<QString>("iva");
    QTest::addColumn<QString>("totale");
    QTest::addColumn<bool>("rosso");
    QTest::newRow("nessun addebito") << QStringList() << "0"
                                     << "Euro 0,00"
                                     << "Euro 0,00"
                                     << "Euro 0,00" << false;
    // VAT is rounded once, on the sum: 0,30 at 22% is 0,066, hence 0,07. Rounded row by row it
    // would be 0,02 three times, hence 0,06.
    QTest::newRow("tre righe da 0,10: iva arrotondata una volta")
        << QStringList({"0,10/22/22", "0,10/22/22", "0,10/22/22"}) << "0"
        << "Euro 0,30"
        << "Euro 0,07"
        << "Euro 0,37" << true;
    // The opposite error: 0,14 at 22% is 0,0308, hence 0,03, while 0,0154 rounded on each row
    // would give 0,02 twice.
    QTest::newRow("due righe da 0,07: iva 0,03, non 0,04") << QStringList({"0,07/22/22", "0,07/22/22"}) << "0"
                                                           << "Euro 0,14"
                                                           << "Euro 0,03"
                                                           << "Euro 0,17" << true;
    // The contribution joins the taxable amount before VAT: 100 + 4 = 104, and 22% of 104 is
    // 22,88.
    QTest::newRow("100 con contributo 4") << QStringList({"100/22/22"}) << "4"
                                          << "Euro 104,00"
                                          << "Euro 22,88"
                                          << "Euro 126,88" << true;
    // The 4 stored on the second row is ignored because the row has no code: 22% of 110 is 24,20.
    // Using the row's own rate would give 22,00 + 0,40 = 22,40.
    QTest::newRow("riga senza sigla: aliquota della sigla predefinita") << QStringList({"100/22/22", "10/4/-"}) << "0"
                                                                        << "Euro 110,00"
                                                                        << "Euro 24,20"
                                                                        << "Euro 134,20" << true;
    // The colour follows the total and not the presence of rows: two charges adding up to zero
    // stay black.
    QTest::newRow("addebiti che si annullano") << QStringList({"100/22/22", "-100/22/22"}) << "0"
                                               << "Euro 0,00"
                                               << "Euro 0,00"
                                               << "Euro 0,00" << false;
}

void TestPannelloCliente::totaliAddebiti()
{
    QFETCH(QStringList, righe);
    QFETCH(QString, cassa);
    QFETCH(QString, imponibile);
    QFETCH(QString, iva);
    QFETCH(QString, totale);
    QFETCH(bool, rosso);
    // The default VAT code with its rate, as the VAT lookups read it.
    m_d->siglaIva(QStringLiteral("22"), euro("22"), QStringLiteral("Iva 22%"));
    m_d->cliente(7, QStringLiteral("Cliente"));
    for (const QString &r : righe) {
        // The slash can separate the fields because the amounts use a comma. All three fields must
        // be there, since they are read by position.
        const QStringList p = r.split(QLatin1Char('/'));
        ClienteDiProva::Addebito a;
        // The parsed value is dereferenced without a check, so the texts of the data rows must be
        // valid amounts.
        a.importo = *Currency::daTesto(p.at(0));
        a.aliquotaIva = *Currency::daTesto(p.at(1));
        a.codSiglaIva = p.at(2) == QLatin1String("-") ? QString() : p.at(2);
        m_d->addebito(7, a);
    }
    QWidget finestra;
    auto *g = new GrigliaRighe(&finestra);
    g->setObjectName(QStringLiteral("grdInput4"));
    GriglieRubrica::ImpostaColonne(*g, GriglieRubrica::Addebiti);
    std::vector<RigheRubrica::Addebito> addebiti;
    QVERIFY(GriglieRubrica::CaricaAddebiti(*g, addebiti, m_a->connessione(), 7,
                                           {*Currency::daTesto(cassa), {}, false, false}));
    // The labels are on the stack but have the window as parent. Declared after it, they are
    // destroyed first and leave its list of children, so the window does not delete them again.
    // The grid, made with new, is left to the window.
    QLabel e53(&finestra), e63(&finestra), e65(&finestra);
    // The totals come from the loaded vector and not from the grid's cells, so the load above must
    // succeed first.
    PannelloCliente::CalcolaTotaliAddebiti(addebiti, &e53, &e63, &e65);
    QCOMPARE(e53.text(), imponibile);
    QCOMPARE(e63.text(), iva);
    QCOMPARE(e65.text(), totale);
    QCOMPARE(colore(e65), rosso ? QColor(255, 0, 0) : QColor(Qt::black));
}

// Expected balance: 1000 - 400,25 = 599,75, less the 50 of the credit, gives 549,75. The closed
// 100 is collected in full and adds nothing. The collections add up to 400,25 + 100 = 500,25.
void TestPannelloCliente::totaleFattureIncassi()
{
    m_d->cliente(7, QStringLiteral("Cliente"));
    const qint32 aperta = m_d->documento(7, QDate(2024, 1, 1), 1, euro("1000"));
    m_d->incasso(aperta, QDate(2024, 2, 1), euro("400,25"));
    m_d->incasso(m_d->documento(7, QDate(2024, 1, 5), 2, euro("100"), 1, true), QDate(2024, 2, 1), euro("100"));
    m_d->documento(7, QDate(2024, 3, 1), 1, euro("50"), -1);

    QWidget finestra;
    finestra.resize(760, 400);
    auto *fatture = new GrigliaRighe(&finestra);
    fatture->setGeometry(10, 10, 720, 200);
    auto *incassi = new GrigliaRighe(&finestra);
    incassi->setGeometry(10, 10, 720, 200);
    GriglieRubrica::ImpostaColonne(*fatture, GriglieRubrica::Fatture);
    GriglieRubrica::ImpostaColonne(*incassi, GriglieRubrica::Incassi);
    QLabel e57(&finestra), e58(QStringLiteral("TOTALE"), &finestra), e60(&finestra);
    // Shown before anything is measured, so that the grid's viewport and columns have their real
    // geometry when the labels are placed and checked.
    finestra.show();

    std::vector<RigheRubrica::Documento> documenti;
    QVERIFY(GriglieRubrica::CaricaFatture(*fatture, documenti, m_a->connessione(), 7));
    // Besides returning the balance, this call writes, colours and places the label, and puts the
    // caption beside it. The checks below depend on it.
    QCOMPARE(PannelloCliente::CalcolaTotaleFatture(documenti, *fatture, &e57, &e58), euro("549,75"));
    QCOMPARE(e57.text(), QStringLiteral("Euro 549,75"));
    QCOMPARE(colore(e57), QColor(255, 0, 0));
    // Under the Saldo column, its right edge with the column's, the caption before it.
    const int sinistra = fatture->x() + fatture->viewport()->x() + fatture->columnViewportPosition(6);
    // QRect::right() is left + width - 1, hence the -1.
    QCOMPARE(e57.geometry().right(), sinistra + fatture->LarghezzaColonna(7) - 1);
    QVERIFY(e58.geometry().right() < e57.x());
    QVERIFY(e57.y() > fatture->geometry().bottom());

    std::vector<RigheRubrica::GiornoIncassi> giorni;
    QVERIFY(GriglieRubrica::CaricaIncassi(*incassi, giorni, m_a->connessione(), 7));
    // Taken before the call, because the collections total must leave the label's colour as it
    // finds it, unlike the invoices total.
    const QColor prima = colore(e60);
    QCOMPARE(PannelloCliente::CalcolaTotaleIncassi(giorni, *incassi, &e60), euro("500,25"));
    QCOMPARE(e60.text(), QStringLiteral("Euro 500,25"));
    QCOMPARE(colore(e60), prima);

    // Nothing open: black.
    QVERIFY(GriglieRubrica::CaricaFatture(*fatture, documenti, m_a->connessione(), 8));
    // Customer 8 was never entered, so the reload must have emptied the vector. The caption is
    // left out here: that argument is optional.
    PannelloCliente::CalcolaTotaleFatture(documenti, *fatture, &e57);
    QCOMPARE(e57.text(), QStringLiteral("Euro 0,00"));
    // The label was red from the earlier total, so this also shows that the colour is put back and
    // not only set.
    QCOMPARE(colore(e57), QColor(Qt::black));
}

PROVA_MAIN(TestPannelloCliente)
} // namespace tst_pannellocliente

#include "tst_pannellocliente.moc"
