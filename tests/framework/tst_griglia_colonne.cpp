// The line grid's columns by key and position (with gaps and hidden
// columns), its cells with text, format and a value kept apart, row and
// selection colours, fitted row heights, and its redraw switched off while
// rows are filled.
#include "framework/ColonneRighe.h"
#include "framework/GrigliaRighe.h"

#include "common/Currency.h"
#include "common/Errore.h"
#include "support/RaccoltaProve.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

namespace tst_griglia_colonne {

namespace {

// Gives the number of the Errore thrown by f, or 0 when f returns normally, so an expected number
// other than 0 also proves that something was thrown. Exceptions of other types pass through.
int numeroErrore(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Errore &e) {
        return e.Numero();
    }
    return 0;
}

} // namespace

// Qt Test calls init and cleanup around every test and every data row, so each case starts with a
// new window and grid, and no row, colour or sort key carries over.
class TestGrigliaColonne : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void colonnePerChiave();
    void intestazioneIntera_data();
    void intestazioneIntera();
    void chiaviErrate_data();
    void chiaviErrate();
    void valoreSeparatoDalTesto();
    void colonneDaRighe();
    void altezzaRighe_data();
    void altezzaRighe();
    void altezzaComeImpaginazione();
    void altezzaSenzaImpaginazione_data();
    void altezzaSenzaImpaginazione();
    void colori();
    void puntoTabulazione();
    void ridisegnoSospeso();
    void ordinamento_data();
    void ordinamento();
    void grassetto();
    void eventiFinestra();

private:
    // Owns the window and, through Qt's parent and child link, the grid inside it.
    std::unique_ptr<QWidget> m_finestra;
    // Not an owner: valid from init until cleanup destroys the window.
    GrigliaRighe *m_g = nullptr;
};

void TestGrigliaColonne::init()
{
    m_finestra = std::make_unique<QWidget>();
    m_finestra->resize(600, 300);
    m_g = new GrigliaRighe(m_finestra.get());
    m_g->setObjectName(QStringLiteral("grdInput3"));
    m_g->setGeometry(10, 10, 560, 260);
    // Positions 1, 3, 4 and 6: 2 and 5 are gaps; "Nascosta" is hidden.
    m_g->AggiungiColonna(QStringLiteral("Sigla"), QStringLiteral("Sigla"), 80);
    // The fifth argument is the position. Asking for 3 when only column 1 exists is what leaves
    // column 2 as a gap.
    m_g->AggiungiColonna(QStringLiteral("Descrizione"), QStringLiteral("Descrizione"), 120, true, 3);
    m_g->AggiungiColonna(QStringLiteral("Nascosta"), QString(), 0, false, 4);
    m_g->AggiungiColonna(QStringLiteral("Importo"), QStringLiteral("Importo"), 90, true, 6, GrigliaRighe::Destra);
    // The format belongs to the column and is set by key after the column exists; colonnePerChiave
    // relies on it for the text of amounts.
    m_g->FormatoColonna(QStringLiteral("Importo"), QStringLiteral("#,##0.00"));
    m_finestra->show();
}

void TestGrigliaColonne::cleanup()
{
    // Destroying the window deletes the grid with it, so the grid must not be deleted separately.
    m_finestra.reset();
}

void TestGrigliaColonne::colonnePerChiave()
{
    // Four columns were added, yet the count is 6: it reaches the highest position and includes
    // the gaps.
    QCOMPARE(m_g->Colonne(), 6);
    QCOMPARE(m_g->IndiceColonna(QStringLiteral("Sigla")), 1);
    QCOMPARE(m_g->IndiceColonna(QStringLiteral("Descrizione")), 3);
    QCOMPARE(m_g->IndiceColonna(QStringLiteral("Importo")), 6);
    // The gaps and the hidden column take no room and show no heading.
    for (int c : {2, 4, 5}) {
        // Columns of the grid count from 1, sections of the model from 0, hence c - 1 in the next
        // check.
        QVERIFY(!m_g->ColonnaVisibile(c));
        QCOMPARE(m_g->model()->headerData(c - 1, Qt::Horizontal).toString(), QString());
    }
    // A gap answers with an empty key instead of raising an error.
    QCOMPARE(m_g->ChiaveColonna(2), QString());
    QCOMPARE(m_g->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Importo"));
    QCOMPARE(m_g->LarghezzaColonna(QStringLiteral("Descrizione")), 120);
    // The column's format gives its values' text.
    QCOMPARE(m_g->TestoFormattato(6, Currency::daGrezzo(12345000)), QStringLiteral("1.234,50"));
    // Decimals the format does not show are kept, not rounded away.
    QCOMPARE(m_g->TestoFormattato(6, Currency::daGrezzo(9999)), QStringLiteral("0,9999"));
    // Raw amounts are in ten-thousandths, so this one is 1250,1250. The third decimal is kept
    // because it is not zero, while the fourth, a zero, is not shown.
    QCOMPARE(m_g->TestoFormattato(6, Currency::daGrezzo(12501250)), QStringLiteral("1.250,125"));

    // Cells by key and by position are the same cells.
    m_g->Righe(1);
    // A hidden column still stores its cells: the text written by key is read back by position 4.
    m_g->TestoCella(1, QStringLiteral("Nascosta"), QStringLiteral("tenuto"));
    QCOMPARE(m_g->TestoCella(1, 4), QStringLiteral("tenuto"));
}

// A column of a set width from a column table is never narrower than its
// heading needs; one without a heading, or taking the rest, keeps its width.
void TestGrigliaColonne::intestazioneIntera_data()
{
    QTest::addColumn<QString>("intestazione");
    QTest::addColumn<int>("larghezza");
    QTest::addColumn<bool>("allargata");

    // The row states only whether the column must grow, since the width in pixels depends on the
    // font in use.
    QTest::newRow("intestazione più larga") << "Telefono - Fax" << 20 << true;
    QTest::newRow("intestazione più stretta") << "Rec." << 200 << false;
    // With no heading there is no minimum to respect, so a column of 22 stays at exactly 22.
    QTest::newRow("senza intestazione") << "" << 22 << false;
}

void TestGrigliaColonne::intestazioneIntera()
{
    QFETCH(QString, intestazione);
    QFETCH(int, larghezza);
    QFETCH(bool, allargata);
    // A local grid with the window as parent is destroyed at the end of the function, before
    // cleanup deletes the window, so the window no longer has it as a child by then.
    GrigliaRighe g(m_finestra.get());
    const QByteArray testo = intestazione.toUtf8();
    ColonneRighe::ImpostaColonna(g, "Prova", testo.constData(), larghezza, 500, nullptr);
    // The heading is drawn with the header's font, which need not be the grid's, so the header's
    // is the one to measure with.
    const QFontMetrics fm(g.horizontalHeader()->font());
    // Only a lower limit is asked for, which leaves room for any margin around the heading. The
    // next line tells a widened column from one kept at its width.
    QVERIFY(g.LarghezzaColonna(1) >= qMax(larghezza, fm.horizontalAdvance(intestazione)));
    QCOMPARE(g.LarghezzaColonna(1) > larghezza, allargata);
    QCOMPARE(g.LarghezzaIntestazione(1) > 0, !intestazione.isEmpty());
}

void TestGrigliaColonne::chiaviErrate_data()
{
    QTest::addColumn<int>("atteso");
    // The number picks a step from the array in chiaviErrate, so the two must be kept in the same
    // order.
    QTest::addColumn<int>("caso");
    QTest::newRow("chiave inesistente") << int(CodiciErrore::IndiceFuoriIntervallo) << 0;
    QTest::newRow("chiave ripetuta") << int(CodiciErrore::ArgomentoNonValido) << 1;
    QTest::newRow("posizione occupata") << int(CodiciErrore::ArgomentoNonValido) << 2;
    QTest::newRow("cella per chiave inesistente") << int(CodiciErrore::IndiceFuoriIntervallo) << 3;
}

void TestGrigliaColonne::chiaviErrate()
{
    QFETCH(int, atteso);
    QFETCH(int, caso);
    // A row must exist, so that the last step fails because of its key and not because of a
    // missing row.
    m_g->Righe(1);
    // The steps are only stored here, and just the one chosen by the table row is run. "Sigla" is
    // already a key, and position 3 already belongs to "Descrizione".
    const std::function<void()> passi[] = {
        [&] { m_g->IndiceColonna(QStringLiteral("Saldo")); }, [&] { m_g->AggiungiColonna(QStringLiteral("Sigla")); },
        [&] { m_g->AggiungiColonna(QStringLiteral("Altra"), QString(), 10, true, 3); },
        [&] { m_g->ValoreCella(1, QStringLiteral("importo")); }, // keys are exact
    };
    QCOMPARE(numeroErrore(passi[caso]), atteso);
    // A refused call must leave no half-added column behind.
    QCOMPARE(m_g->Colonne(), 6);
}

void TestGrigliaColonne::valoreSeparatoDalTesto()
{
    m_g->Righe(1);
    const Currency valore = Currency::daGrezzo(12345678); // 1.234,5678
    // The text is rounded to two decimals while the amount keeps all four, so a value taken from
    // the text would be 1.234,5700 and fail the next check.
    m_g->ImpostaCella(1, QStringLiteral("Importo"), QStringLiteral("1.234,57"), GrigliaRighe::Destra, valore);
    QCOMPARE(m_g->ValoreCella(1, QStringLiteral("Importo")), valore);
    QCOMPARE(m_g->FormatoTestoCella(1, QStringLiteral("Importo")), int(GrigliaRighe::Destra));
    // A text rewritten leaves the value alone: it is never read back from the text.
    m_g->TestoCella(1, QStringLiteral("Importo"), QStringLiteral("scritto a mano"));
    QCOMPARE(m_g->ValoreCella(1, 6), valore);
    // Row 1 and column 6 of the grid are row 0 and column 5 of the model. The mask leaves any
    // vertical alignment flag out of the comparison.
    QCOMPARE(m_g->model()->index(0, 5).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight,
             Qt::AlignRight);
}

namespace {

// A minimal record that gives the column table one text field and one amount field to read.
struct Riga
{
    QString descrizione;
    Currency importo;
};

} // namespace

// A grid bound to a row struct: each column's heading aligned as its table
// says, each cell written from its row, an amount with its value kept apart.
void TestGrigliaColonne::colonneDaRighe()
{
    // The table ties each column to functions that read a row. Members left out keep their
    // defaults, so "Descrizione" has no value function, and "Importo" supplies its rounded text
    // and its full amount through two separate ones.
    const std::vector<ColonnaRiga<Riga>> colonne = {
        {.chiave = "Descrizione",
         .intestazione = "Descrizione",
         .larghezza = 120,
         .testo = [](const Riga &r) { return r.descrizione; }},
        {.chiave = "Importo",
         .intestazione = "Importo",
         .larghezza = 90,
         .formato = GrigliaRighe::Destra,
         .testo = [](const Riga &r) { return r.importo.formatta(QStringLiteral("#,##0.00")); },
         .allineamentoIntestazione = GrigliaRighe::Destra,
         .valore = [](const Riga &r) { return r.importo; }},
    };
    GrigliaRighe g(m_finestra.get());
    // The columns must be set up before the rows are shown, since the cells are written into them.
    // Both calls take the same table, so heading and cells cannot get out of step.
    ColonneRighe::Imposta(g, colonne);
    ColonneRighe::Mostra(g, colonne, std::vector<Riga>{{QStringLiteral("Canone"), Currency::daGrezzo(12345678)}},
                         false);
    // Takes a grid column, counted from 1, and keeps only the horizontal flags. A heading without
    // an alignment of its own gives an invalid QVariant, which toInt turns into 0, that is no
    // flags.
    const auto allineamento = [&g](int colonna) {
        return Qt::Alignment(g.model()->headerData(colonna - 1, Qt::Horizontal, Qt::TextAlignmentRole).toInt()) &
               Qt::AlignHorizontal_Mask;
    };
    QCOMPARE(allineamento(1), Qt::Alignment()); // the header's own, on the left
    QCOMPARE(allineamento(2), Qt::Alignment(Qt::AlignRight));
    // The raw amount is 1.234,5678: the text shows it rounded to 1.234,57, while the value read
    // next is unrounded.
    QCOMPARE(g.TestoCella(1, 2), QStringLiteral("1.234,57"));
    QCOMPARE(g.ValoreCella(1, 2), Currency::daGrezzo(12345678));
    // A column without a value function leaves its cells with the default amount.
    QCOMPARE(g.ValoreCella(1, 1), Currency());
}

void TestGrigliaColonne::altezzaRighe_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("formato");
    QTest::addColumn<int>("righeAttese"); // lines of text the row is fitted to; 0: more than 2
    const QString lungo = QStringLiteral("una descrizione lunga che non sta in una colonna di centoventi pixel");
    QTest::newRow("una riga") << QStringLiteral("breve") << int(GrigliaRighe::Sinistra) << 1;
    // CR LF has to count as one line break; counted as two, the three dates would ask for five
    // lines.
    QTest::newRow("tre righe CR LF centrate")
        << QStringLiteral("01/02/24\r\n03/04/24\r\n05/06/24") << int(GrigliaRighe::Centrato) << 3;
    // Without the wrap flag a long text takes one line, whatever the width of its column. The next
    // row has the same text with the flag added.
    QTest::newRow("lunga su una riga") << lungo << int(GrigliaRighe::Sinistra) << 1;
    QTest::newRow("lunga a capo") << lungo << int(GrigliaRighe::Sinistra | GrigliaRighe::ACapo) << 0;
}

void TestGrigliaColonne::altezzaRighe()
{
    QFETCH(QString, testo);
    QFETCH(int, formato);
    QFETCH(int, righeAttese);
    m_g->Righe(1);
    // A hidden column's text never makes its row taller.
    m_g->ImpostaCella(1, QStringLiteral("Nascosta"), QString(40, QLatin1Char('x')).repeated(20), GrigliaRighe::ACapo);
    m_g->ImpostaCella(1, QStringLiteral("Descrizione"), testo, formato);
    m_g->AdattaAltezzaRiga(1);
    const QFontMetrics fm(m_g->font());
    const int altezza = m_g->rowHeight(0);
    // Where the text wraps depends on the font, so only limits are checked: at least three lines,
    // and fewer than forty to catch a height out of all proportion.
    if (righeAttese == 0) {
        QVERIFY(altezza >= fm.height() + 2 * fm.lineSpacing());
        QVERIFY(altezza < 40 * fm.lineSpacing());
    } else {
        // The first line counts fm.height(), each further one fm.lineSpacing(), and 4 pixels are
        // added. Three lines give height + 2 * lineSpacing + 4, but a row is never lower than the
        // default height.
        QCOMPARE(altezza, qMax(m_g->AltezzaRigaPredefinita(), fm.height() + (righeAttese - 1) * fm.lineSpacing() + 4));
    }
}

void TestGrigliaColonne::altezzaComeImpaginazione()
{
    // A wrapped cell is as tall as the laid-out text, at any width.
    const QStringList testi = {
        QStringLiteral("Canone di assistenza del mese, con una descrizione lunga abbastanza da andare a capo 12"),
        QStringLiteral("Parola"),
        QStringLiteral("Manutenzione programmi gestionali anno 2024. Rif. contratto 118"),
        QStringLiteral("Rimborso spese - trasferta del 01/02/2024 (Milano)"),
        QStringLiteral("Unaparolalunghissimasenzaspazichenonentrainnessunacolonnastretta e poi altre"),
    };
    // One row serves all the texts in turn, so it must also shrink again, as when "Parola" follows
    // the long first text.
    m_g->Righe(1);
    const QFontMetrics fm(m_g->font());
    for (const QString &t : testi) {
        m_g->ImpostaCella(1, QStringLiteral("Descrizione"), t, GrigliaRighe::ACapo);
        // From 30 to 420 in steps of 3 makes 131 widths per text. The narrowest ones are there to
        // force breaks inside a long word.
        for (int larghezza = 30; larghezza <= 420; larghezza += 3) {
            m_g->LarghezzaColonna(QStringLiteral("Descrizione"), larghezza);
            m_g->AdattaAltezzaRiga(1);
            // Qt's own layout is the reference. The text gets the column width less 8 pixels, so
            // 22 in a column of 30, and the row adds 4 to its height. The rectangle's height of
            // 100000 is simply enough not to limit the text.
            const int atteso =
                qMax(m_g->AltezzaRigaPredefinita(),
                     fm.boundingRect(QRect(0, 0, larghezza - 8, 100000), Qt::TextWordWrap, t).height() + 4);
            // The message names text and width, because the data of a failing combination would
            // otherwise not be known from inside the loops.
            QVERIFY2(m_g->rowHeight(0) == atteso, qPrintable(QStringLiteral("%1 a %2").arg(t).arg(larghezza)));
        }
    }
}

void TestGrigliaColonne::altezzaSenzaImpaginazione_data()
{
    QTest::addColumn<QString>("testo");
    QTest::newRow("canone") << QStringLiteral("Canone di assistenza del mese, con una descrizione lunga abbastanza da "
                                              "andare a capo nella colonna della descrizione 123");
    QTest::newRow("manutenzione") << QStringLiteral("Manutenzione programmi gestionali anno 2024. Rif. contratto 118, "
                                                    "secondo semestre con assistenza telefonica");
}

void TestGrigliaColonne::altezzaSenzaImpaginazione()
{
    // A column of the same plain wrapped text is fitted at any width with at
    // most one layout per line of the text, not one per row, and to the
    // height of the laid-out text.
    QFETCH(QString, testo);
    // The rows are many compared with the lines of the text, so that laying out the text once per
    // row would go beyond the limit checked below.
    constexpr int Righe = 30;
    m_g->Righe(Righe);
    for (int r = 1; r <= Righe; ++r)
        m_g->ImpostaCella(r, QStringLiteral("Descrizione"), testo, GrigliaRighe::ACapo);
    const QFontMetrics fm(m_g->font());
    bool impaginato = false;
    // Every single pixel is tried, unlike the steps of 3 in altezzaComeImpaginazione, so that some
    // width brings the end of a line close to the edge.
    for (int larghezza = 120; larghezza <= 420; ++larghezza) {
        m_g->LarghezzaColonna(QStringLiteral("Descrizione"), larghezza);
        // The counter keeps growing over the life of the grid, so only the difference around a fit
        // says how many layouts that fit needed.
        const int prima = m_g->TestiImpaginati();
        m_g->AdattaAltezzaRighe();
        const int altezzaTesto = fm.boundingRect(QRect(0, 0, larghezza - 8, 100000), Qt::TextWordWrap, testo).height();
        const int atteso = qMax(m_g->AltezzaRigaPredefinita(), altezzaTesto + 4);
        const int impaginazioni = m_g->TestiImpaginati() - prima;
        const QString dove = QStringLiteral("a %1: %2 impaginazioni").arg(larghezza).arg(impaginazioni);
        // Height divided by line spacing estimates the number of lines, and one layout more is
        // allowed: a text of about four lines may cost about five layouts for all thirty rows
        // together.
        QVERIFY2(impaginazioni <= altezzaTesto / fm.lineSpacing() + 1, qPrintable(dove));
        // Collected over all widths: a single fit may do without any layout, but at least one must
        // need it, or the limit above would have been checked against zeros only.
        impaginato |= impaginazioni > 0;
        for (int r = 0; r < Righe; ++r)
            QVERIFY2(m_g->rowHeight(r) == atteso, qPrintable(dove));
    }
    // Some width puts a line's end too close to the edge to be told by the words' widths.
    QVERIFY(impaginato);
}

void TestGrigliaColonne::colori()
{
    m_g->Righe(2);
    m_g->ColoreTestoRiga(2, QColor(255, 0, 0));
    // The loop runs over gaps and hidden columns too: a row's colour holds for every position, and
    // the row without one answers with an invalid colour.
    for (int c = 1; c <= m_g->Colonne(); ++c) {
        QCOMPARE(m_g->ColoreTestoCella(2, c), QColor(255, 0, 0));
        QVERIFY(!m_g->ColoreTestoCella(1, c).isValid());
    }
    // Grid row 2 is row 1 of the model, from which a view takes the colour it draws.
    QCOMPARE(m_g->model()->index(1, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));

    // Read before the colour is changed, as it is the value that must come back at the end.
    const QColor sistema = QApplication::palette(m_g).color(QPalette::HighlightedText);
    m_g->ColoreTestoSelezione(QColor(255, 255, 0));
    QCOMPARE(m_g->ColoreTestoSelezione(), QColor(255, 255, 0));
    // The inactive group is checked as well, since the selection must keep its colour when the
    // window is not the active one.
    QCOMPARE(m_g->palette().color(QPalette::Inactive, QPalette::HighlightedText), QColor(255, 255, 0));
    // An invalid colour removes the setting and brings the palette's own colour back.
    m_g->ColoreTestoSelezione(QColor());
    QCOMPARE(m_g->ColoreTestoSelezione(), sistema);
}

void TestGrigliaColonne::puntoTabulazione()
{
    m_g->PuntoTabulazione(false);
    QVERIFY(!m_g->PuntoTabulazione());
    QVERIFY(!(m_g->focusPolicy() & Qt::TabFocus));
    m_g->PuntoTabulazione(true);
    QVERIFY(m_g->focusPolicy() & Qt::TabFocus);
    // Kept while the grid takes no input, given back when it does again.
    m_g->Abilitata(false);
    // Asking for the tab stop on a disabled grid must not open it to the focus at once: the policy
    // stays NoFocus until the grid is enabled again.
    m_g->PuntoTabulazione(true);
    QCOMPARE(m_g->focusPolicy(), Qt::NoFocus);
    m_g->Abilitata(true);
    QVERIFY(m_g->focusPolicy() & Qt::TabFocus);
}

void TestGrigliaColonne::ridisegnoSospeso()
{
    // Connected before the redraw is switched off, so that a change announced too early would be
    // counted.
    QSignalSpy cambiate(m_g->model(), &QAbstractItemModel::dataChanged);
    m_g->Ridisegno(false);
    m_g->Righe(50);
    for (int r = 1; r <= 50; ++r)
        m_g->ImpostaCella(r, 1, QString::number(r), GrigliaRighe::Centrato, Currency::daUnita(r));
    // Fifty cells have been written, and none of them may have announced a change yet.
    QCOMPARE(cambiate.count(), 0);
    m_g->Ridisegno(true);
    // One announcement of the whole grid, and the view shows what was written.
    QCOMPARE(cambiate.count(), 1);
    QCOMPARE(m_g->model()->index(49, 0).data().toString(), QStringLiteral("50"));
    m_g->TestoCella(1, 1, QStringLiteral("uno"));
    // The count going from 1 to 2 shows that single writes are announced again, so the suspension
    // really ended.
    QCOMPARE(cambiate.count(), 2);
}

void TestGrigliaColonne::ordinamento_data()
{
    // Rows: text of "Sigla" and value of "Descrizione"; keys "colonna:c|d:n|t" by column position.
    QTest::addColumn<QStringList>("chiavi");
    QTest::addColumn<QString>("atteso"); // the "Sigla" texts after the sort
    // The values in column 3 are B 2, a 5, C 7 and d -1, so the ascending order is d, B, a, C.
    QTest::newRow("numerica crescente") << QStringList{"3:c:n"} << "d,B,a,C";
    QTest::newRow("numerica decrescente") << QStringList{"3:d:n"} << "C,a,B,d";
    // A comparison by character code would put capitals first and give B, C, a, d.
    QTest::newRow("testo senza maiuscole") << QStringList{"1:c:t"} << "a,B,C,d";
    QTest::newRow("testo decrescente") << QStringList{"1:d:t"} << "d,C,B,a";
    // "10" before "9" as text, after it as a number.
    QTest::newRow("testo delle cifre") << QStringList{"4:c:t"} << "a,C,B,d";
    // Group 1 holds B and C, group 2 holds a and d. The second key then orders each group by
    // descending text, giving C, B and d, a.
    QTest::newRow("due chiavi, le pari restano in ordine") << QStringList{"6:c:n", "1:d:t"} << "C,B,d,a";
    // With the group alone, B and C are equal, as are a and d, so each pair must keep the order in
    // which it was filled in.
    QTest::newRow("una chiave, le pari restano in ordine") << QStringList{"6:c:n"} << "B,C,a,d";
}

void TestGrigliaColonne::ordinamento()
{
    QFETCH(QStringList, chiavi);
    QFETCH(QString, atteso);
    // The rows in their order before the sort. "sigla" differs in every row and so identifies it
    // afterwards, while "cifre" and "gruppo" repeat on purpose to produce equal keys.
    const struct
    {
        const char *sigla;
        int valore;
        const char *cifre;
        int gruppo;
    } righe[] = {{"B", 2, "9", 1}, {"a", 5, "10", 2}, {"C", 7, "11", 1}, {"d", -1, "9", 2}};
    m_g->Righe(4);
    for (int r = 0; r < 4; ++r) {
        // Texts go to columns 1 and 4, values to 3 and 6, which are the positions named in the
        // keys. Column 4 is the hidden one, so sorting by it also shows that a key need not be
        // visible.
        m_g->TestoCella(r + 1, 1, QString::fromLatin1(righe[r].sigla));
        m_g->ValoreCella(r + 1, 3, Currency::daUnita(righe[r].valore));
        m_g->TestoCella(r + 1, 4, QString::fromLatin1(righe[r].cifre));
        m_g->ValoreCella(r + 1, 6, Currency::daUnita(righe[r].gruppo));
    }
    // The current row stays on its row ("C").
    m_g->RigaCorrente(3);
    // This key is cleared at once. If it survived, it would come first and the rows would end up
    // in descending "Sigla" order whatever the table asks for.
    m_g->AggiungiChiaveOrdinamento(1, false);
    m_g->AzzeraChiaviOrdinamento();
    for (const QString &k : chiavi) {
        const QStringList p = k.split(QLatin1Char(':'));
        // "3:d:n" becomes column 3, false for descending and true for numeric.
        m_g->AggiungiChiaveOrdinamento(p[0].toInt(), p[1] == QLatin1String("c"), p[2] == QLatin1String("n"));
    }
    m_g->Ordina();
    QStringList sigle;
    for (int r = 1; r <= 4; ++r)
        sigle << m_g->TestoCella(r, 1);
    QCOMPARE(sigle.join(QLatin1Char(',')), atteso);
    // The current row follows its content and not its number: "C" starts in row 3 and ends in row
    // 4 or row 1 for the first two cases.
    QCOMPARE(m_g->TestoCella(m_g->RigaCorrente(), 1), QStringLiteral("C"));
    // Texts and values travel with their rows.
    for (int r = 1; r <= 4; ++r) {
        for (const auto &riga : righe)
            if (m_g->TestoCella(r, 1) == QLatin1String(riga.sigla))
                QCOMPARE(m_g->ValoreCella(r, 3), Currency::daUnita(riga.valore));
    }
}

void TestGrigliaColonne::grassetto()
{
    m_g->Righe(2);
    m_g->ImpostaCella(2, 1, QStringLiteral("Totali"), GrigliaRighe::Sinistra);
    m_g->GrassettoCella(2, 1, true);
    QVERIFY(m_g->GrassettoCella(2, 1));
    // Bold belongs to one cell: another cell of the same row and one of the same column must stay
    // normal.
    QVERIFY(!m_g->GrassettoCella(2, 3));
    QVERIFY(!m_g->GrassettoCella(1, 1));
    QVERIFY(m_g->FontCella(2, 1).bold());
    QVERIFY(!m_g->FontCella(1, 1).bold());
    QVERIFY(m_g->model()->index(1, 0).data(Qt::FontRole).value<QFont>().bold());
    // A cell that is not bold supplies no font at all, which leaves the view to use its own.
    QVERIFY(!m_g->model()->index(0, 0).data(Qt::FontRole).isValid());
    // The bold text's width counts in fitting the column.
    QCOMPARE(m_g->LarghezzaTestoCella(2, 1), QFontMetrics(m_g->FontCella(2, 1)).horizontalAdvance("Totali") + 8);
    m_g->GrassettoCella(2, 1, false);
    QVERIFY(!m_g->FontCella(2, 1).bold());
    // Every row fitted at once.
    m_g->Righe(3);
    m_g->ImpostaCella(3, QStringLiteral("Descrizione"), QStringLiteral("a\r\nb\r\nc"), GrigliaRighe::Sinistra);
    m_g->ImpostaCella(1, QStringLiteral("Descrizione"), QStringLiteral("a\r\nb"), GrigliaRighe::Sinistra);
    // A single call must fit both rows, each to its own text: two lines in row 1 and three in row
    // 3.
    m_g->AdattaAltezzaRighe();
    const QFontMetrics fm(m_g->font());
    QCOMPARE(m_g->rowHeight(0), qMax(m_g->AltezzaRigaPredefinita(), fm.height() + fm.lineSpacing() + 4));
    QCOMPARE(m_g->rowHeight(2), qMax(m_g->AltezzaRigaPredefinita(), fm.height() + 2 * fm.lineSpacing() + 4));
}

namespace {

// The editing object's side: what reaches it after the window.
class AscoltatoreDiProva : public GrigliaRigheEventi
{
public:
    QStringList eventi;
    // Records grid row, grid column and the character that started the edit.
    void RichiestaModifica(int riga, int colonna, int carattere, bool &annulla) override
    {
        eventi << QStringLiteral("modifica %1,%2,%3").arg(riga).arg(colonna).arg(carattere);
        // Refuses the edit, so that the request is recorded and the test goes on without an
        // editor.
        annulla = true;
    }
    // These two leave no trace in the list, so their calls do not matter to the order compared at
    // the end.
    void AnnullaModifica() override {}
    void SelezioneCambiata(int, int) override {}
    // The code is written down as it arrives, after the window's handlers have had the chance to
    // change it.
    void TastoGiu(int &codice, int, bool) override { eventi << QStringLiteral("tasto %1").arg(codice); }
    void FuocoRicevuto() override { eventi << QStringLiteral("fuoco"); }
};

} // namespace

void TestGrigliaColonne::eventiFinestra()
{
    AscoltatoreDiProva ascoltatore;
    m_g->Ascoltatore(&ascoltatore);
    QStringList finestra;
    // The code is passed by reference: setting it to 0 is how a handler stops the key from going
    // any further.
    connect(m_g, &GrigliaRighe::TastoGiu, m_g, [&](int &codice, int shift) {
        finestra << QStringLiteral("tasto %1 %2").arg(codice).arg(shift);
        // The window swallows F7 (118); the rest goes on.
        if (codice == 118)
            codice = 0;
    });
    connect(m_g, &GrigliaRighe::FuocoRicevuto, m_g, [&] { finestra << QStringLiteral("fuoco"); });
    connect(m_g, &GrigliaRighe::RigaCambiata, m_g, [&](int riga) { finestra << QStringLiteral("riga %1").arg(riga); });
    connect(m_g, &GrigliaRighe::DoppioClic, m_g,
            [&](int riga, int colonna) { finestra << QStringLiteral("doppio %1,%2").arg(riga).arg(colonna); });
    m_g->Righe(3);
    // Done after the connections, so that "riga 1" is the first event recorded, ahead of the
    // focus.
    m_g->RigaCorrente(1);
    m_finestra->show();
    // A widget has the keyboard focus only in an active window, and both arrive through the event
    // loop. Without these waits the keys below could be sent before the focus event.
    QVERIFY(QTest::qWaitForWindowActive(m_finestra.get()));
    m_g->setFocus();
    QTRY_VERIFY(m_g->hasFocus());
    // Swallowed by the window's handler: 118 appears in the window's list but must be absent from
    // the listener's. F4 then appears in both.
    QTest::keyClick(m_g, Qt::Key_F7);
    QTest::keyClick(m_g, Qt::Key_F4);
    // The key is announced before it acts, hence "tasto 40 0" ahead of "riga 2".
    QTest::keyClick(m_g, Qt::Key_Down);
    // A change of column alone is no change of row.
    m_g->setCurrentIndex(m_g->model()->index(1, 2));
    // Model row 2 is grid row 3. The click first makes that row current, so "riga 3" comes before
    // "doppio 3,1".
    const QRect cella = m_g->visualRect(m_g->model()->index(2, 0));
    QTest::mouseDClick(m_g->viewport(), Qt::LeftButton, {}, cella.center());
    QCOMPARE(finestra, QStringList({"riga 1", "fuoco", "tasto 118 0", "tasto 115 0", "tasto 40 0", "riga 2", "riga 3",
                                    "doppio 3,1"}));
    // The double click asks for an edit of row 3, column 1 with character 0, as no key was typed
    // to start it.
    QCOMPARE(ascoltatore.eventi, QStringList({"fuoco", "tasto 115", "tasto 40", "modifica 3,1,0"}));
    // The listener is a local and the grid lives on until cleanup, so the grid must let go of it
    // before the function ends.
    m_g->Ascoltatore(nullptr);
}

PROVA_MAIN(TestGrigliaColonne)
} // namespace tst_griglia_colonne

#include "tst_griglia_colonne.moc"
