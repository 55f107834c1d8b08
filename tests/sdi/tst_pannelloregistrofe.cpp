// The series of an issued invoice as the register of e-invoices shows it
// (the list panel) and follows it (the invoice editor that opens it).
#include "sdi/PannelloRegistroFE.h"

#include "support/AziendaFE.h"
#include "support/RaccoltaProve.h"

#include <QTest>

namespace tst_pannelloregistrofe {

using namespace PannelloRegistroFE;

// Checks the helpers that turn a document's series, a sign plus a sezionale, into an editor key
// and a panel title, wrap that title in HTML, parse a leading number and read a series from the
// database. Qt Test calls each slot ending in _data first, then runs the slot of the same name
// once per row, so the two must agree on column names and types. leggiSerie has no table: it
// stores two documents in a test company and reads them back by id.
class TestPannelloRegistroFE : public QObject
{
    Q_OBJECT

private slots:
    void chiaveEditore_data();
    void chiaveEditore();
    void titoloSerie_data();
    void titoloSerie();
    void testoPannello_data();
    void testoPannello();
    void numeroIniziale_data();
    void numeroIniziale();
    void leggiSerie();
};

void TestPannelloRegistroFE::chiaveEditore_data()
{
    // QFETCH finds a column by this name and checks its type at run time, so a rename here must be
    // repeated in chiaveEditore().
    QTest::addColumn<int>("segno");
    QTest::addColumn<int>("sezionale");
    QTest::addColumn<QString>("chiave");

    QTest::newRow("prima numerazione") << 1 << 0 << "FatturaImmediata";
    QTest::newRow("seconda numerazione") << 1 << 1 << "FatturaImmediata1";
    // The suffix is not simply the sezionale: suffix 2 belongs to sign -1 with sezionale 0.
    QTest::newRow("nota di credito") << -1 << 0 << "FatturaImmediata2";
    // Both ends count. The suffix is the sezionale less 3, so 6 gives FatturaImmediata3, right
    // after the credit note's 2, and 17 gives FatturaImmediata14.
    for (int sezionale = 6; sezionale <= 17; ++sezionale)
        QTest::addRow("integrazione %d", sezionale)
            << 1 << sezionale << QStringLiteral("FatturaImmediata%1").arg(sezionale - 3);
    // The pair is matched as a whole: sezionale 1 and 10 have an editor with sign 1 but none with
    // sign -1. An empty key means no editor.
    QTest::newRow("nota di credito seconda numerazione") << -1 << 1 << "";
    QTest::newRow("nota di credito di integrazione") << -1 << 10 << "";
    // 2 and 5 are the ends of the gap between the two ordinary numberings and the integrations; 18
    // is the first value past them.
    QTest::newRow("numerazione 2") << 1 << 2 << "";
    QTest::newRow("numerazione 5") << 1 << 5 << "";
    QTest::newRow("numerazione 18") << 1 << 18 << "";
    QTest::newRow("segno 0") << 0 << 0 << "";
}

void TestPannelloRegistroFE::chiaveEditore()
{
    QFETCH(int, segno);
    QFETCH(int, sezionale);
    QFETCH(QString, chiave);
    QCOMPARE(ChiaveEditore(SerieDocumento{segno, sezionale}), chiave);
}

void TestPannelloRegistroFE::titoloSerie_data()
{
    QTest::addColumn<std::optional<SerieDocumento>>("serie");
    QTest::addColumn<QString>("titolo");

    // The streamed value must have exactly the column's type, so the series is wrapped in the
    // optional here; a bare SerieDocumento would fail the type check of the row.
    const auto s = [](int segno, int sezionale) {
        return std::optional<SerieDocumento>(SerieDocumento{segno, sezionale});
    };
    QTest::newRow("prima") << s(1, 0) << "Fatture / Parcelle - Prima o Unica Numerazione";
    QTest::newRow("seconda") << s(1, 1) << "Fatture / Parcelle - Seconda Numerazione";
    QTest::newRow("nota di credito") << s(-1, 0) << "Note di Credito";
    // 6 and 17 share one title although their editor keys differ.
    QTest::newRow("integrazione 6") << s(1, 6) << "Fatture di Integrazione";
    QTest::newRow("integrazione 17") << s(1, 17) << "Fatture di Integrazione";
    // The title has no upper limit at 17, unlike the key: sezionale 18 already has no editor,
    // while 40 still has a title.
    QTest::newRow("oltre la tabella degli editor") << s(1, 40) << "Fatture di Integrazione";
    QTest::newRow("numerazione 5") << s(1, 5) << "";
    QTest::newRow("nota di credito seconda numerazione") << s(-1, 1) << "";
    QTest::newRow("nota di credito di integrazione") << s(-1, 6) << "";
    // No series at all gives the same empty title as a series that is not recognised.
    QTest::newRow("nessuna fattura") << std::optional<SerieDocumento>() << "";
}

void TestPannelloRegistroFE::titoloSerie()
{
    QFETCH(std::optional<SerieDocumento>, serie);
    QFETCH(QString, titolo);
    QCOMPARE(TitoloSerie(serie), titolo);
}

void TestPannelloRegistroFE::testoPannello_data()
{
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<QString>("testo");

    // The comparison is exact, so the runs of spaces between the tags count too.
    const QString prima = QStringLiteral(
        "<div align=\"center\">  <center>  <table border=\"0\" cellspacing=\"0\" cellpadding=\"0\">    <tr>      "
        "<td width=\"5%\" class=\"TestoTitolo\">      </td>      <td width=\"90%\" class=\"TestoTitolo\">        "
        "<p align=\"center\">");
    const QString dopo = QStringLiteral("</p>      </td>      <td width=\"5%\" class=\"TestoTitolo\">      </td>    "
                                        "</tr>  </table></div>");
    // An empty title still yields the whole table around an empty cell. Its row is called "vuoto"
    // because the title itself would leave the row without a name.
    for (const char *titolo :
         {"Fatture / Parcelle - Prima o Unica Numerazione", "Fatture / Parcelle - Seconda Numerazione",
          "Note di Credito", "Fatture di Integrazione", ""})
        QTest::newRow(*titolo ? titolo : "vuoto")
            << QString::fromUtf8(titolo) << prima + QString::fromUtf8(titolo) + dopo;
}

void TestPannelloRegistroFE::testoPannello()
{
    QFETCH(QString, titolo);
    QFETCH(QString, testo);
    QCOMPARE(TestoPannello(titolo), testo);
}

void TestPannelloRegistroFE::numeroIniziale_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<qint64>("numero");

    // The explicit qint64 is needed because a plain int literal would not match the column's type.
    QTest::newRow("cifre") << "123" << qint64(123);
    QTest::newRow("negativo") << "-45" << qint64(-45);
    QTest::newRow("segno più") << "+7" << qint64(7);
    QTest::newRow("spazi davanti") << "  9" << qint64(9);
    // Reading stops at the first character that cannot continue the whole number, here the space,
    // and in the next row the decimal point.
    QTest::newRow("seguito da testo") << "12 - Alfa" << qint64(12);
    QTest::newRow("punto") << "12.5" << qint64(12);
    // Text without a leading number gives 0, so the caller cannot tell it from a real zero.
    QTest::newRow("testo") << "Alfa" << qint64(0);
    QTest::newRow("vuoto") << "" << qint64(0);
    QTest::newRow("solo il segno") << "-" << qint64(0);
    // The value would fit in a qint64 but exceeds the 32-bit limit of 2147483647; the result is 0,
    // neither wrapped nor cut to the limit.
    QTest::newRow("troppo grande") << "99999999999" << qint64(0);
}

void TestPannelloRegistroFE::numeroIniziale()
{
    QFETCH(QString, testo);
    QFETCH(qint64, numero);
    QCOMPARE(NumeroIniziale(testo), numero);
}

void TestPannelloRegistroFE::leggiSerie()
{
    AziendaFE a;
    AziendaFE::Documento nota;
    // Only the sign is set; the sezionale of 0 expected below comes from the defaults of
    // Documento.
    nota.SegnoMovimento = -1;
    const qint32 idNota = a.documento(nota);
    AziendaFE::Documento td28;
    td28.Sezionale = 17;
    td28.NumeroDocumento = 3;
    const qint32 idTd28 = a.documento(td28);

    std::optional<SerieDocumento> s = LeggiSerie(a.db(), idNota);
    // QVERIFY leaves the test when the optional is empty, so the dereferences after it are reached
    // only with a value.
    QVERIFY(s);
    QCOMPARE(s->nSegnoMovimento, -1);
    QCOMPARE(s->nSezionale, 0);
    s = LeggiSerie(a.db(), idTd28);
    QVERIFY(s);
    // Joins the two steps: the stored sezionale 17 is read back and becomes suffix 14.
    QCOMPARE(ChiaveEditore(*s), QStringLiteral("FatturaImmediata14"));
    // An id that matches no document gives an empty optional. The negated id shows that the sign
    // of the movement is not looked for in the id.
    QVERIFY(!LeggiSerie(a.db(), -idNota));
    QVERIFY(!LeggiSerie(a.db(), 0));
}

PROVA_MAIN(TestPannelloRegistroFE)
} // namespace tst_pannelloregistrofe

#include "tst_pannelloregistrofe.moc"
