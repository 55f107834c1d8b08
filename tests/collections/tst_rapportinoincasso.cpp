// The collection receipt over a real company, read back from its PDF with
// pdftotext -bbox: two copies of each receipt on one sheet (top at 10 mm,
// bottom at 150 mm), one or two lines per collection as the document's
// amount says, the copy's total, the entry stamp and the balance, the
// breaks between customers, the breakdown page with its footer total, the
// progress of both copies, a cancelled job and a collection whose document is gone.
#include "support/AziendaIncassi.h"
#include "support/ParolePdf.h"

#include "collections/SelezioneRapportinoIncasso.h"
#include "collections/StampaRapportinoIncasso.h"
#include "common/Connessione.h"
#include "platform/cMotoreStampa.h"
#include "support/RaccoltaProve.h"
#include "support/StampaDiProva.h"

#include <QWidget>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace tst_rapportinoincasso {

using ParolePdf::Parola;
using namespace StampaRapportinoIncasso;

namespace {

// Goes into each print as the receipt date, so the expected texts ("15/03/24", "15/03/2024") do
// not depend on the day the tests run.
const QDate Oggi(2024, 3, 15);

// The lines of a page, words left to right; the rule under the column titles left out.
QStringList Linee(const QList<Parola> &parole, int pagina)
{
    QList<Parola> della;
    for (const Parola &w : parole)
        if (w.pagina == pagina && !w.testo.startsWith(QLatin1String("___")))
            della << w;
    // Words of one printed line can differ slightly in y1, so a gap of up to 1.2 counts as the
    // same line and x0 decides. This relies on the lines of a page lying further apart than that.
    std::sort(della.begin(), della.end(), [](const Parola &a, const Parola &b) {
        if (qAbs(a.y1 - b.y1) > 1.2)
            return a.y1 < b.y1;
        return a.x0 < b.x0;
    });
    QStringList linee;
    // Starts far above the page, so the first word opens a line; without that, last() below would
    // be called on an empty list.
    double y = -100;
    for (const Parola &w : della) {
        if (qAbs(w.y1 - y) > 1.2) {
            linee << w.testo;
            // The reference stays the y1 of the line's first word. Small differences between
            // neighbours therefore cannot add up and pull two lines together.
            y = w.y1;
        } else {
            linee.last() += QLatin1Char(' ') + w.testo;
        }
    }
    return linee;
}

// The highest page number that carries a word: 0 for an empty list, and a blank page at the end is
// not counted.
int Pagine(const QList<Parola> &parole)
{
    int n = 0;
    for (const Parola &w : parole)
        n = std::max(n, w.pagina);
    return n;
}

} // namespace

// Qt Test runs init() and cleanup() around each data row, so a row starts from a fresh company
// holding two customers and a fresh print set-up. The tests add documents and collections, print
// through stampa() and compare the words read back.
class TestRapportinoIncasso : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void unIncasso_data();
    void unIncasso();
    void notaDiCredito_data();
    void notaDiCredito();
    void clienti_data();
    void clienti();
    void suddivisione();
    void annullata();
    void documentoEliminato();

private:
    // Prints; the words of the PDF written.
    QList<Parola> stampa(const Opzioni &o, const SelezioneRapportino &s, Esito *esito = nullptr);
    // Writes the row straight into the table. The default collection date is the one behind
    // "Incasso del: 10/03/24"; sistema is separate and feeds the entry stamp.
    qint32 incasso(qint32 id, qint32 doc, const QString &importo, int tipo, const QDateTime &sistema,
                   const QDate &data = QDate(2024, 3, 10)) const;

    // Declared before the company, so it is destroyed after it, the same order as in cleanup().
    std::unique_ptr<StampaDiProva> m_uscita;
    std::unique_ptr<AziendaIncassi> m_a;
    QWidget m_finestra;
};

void TestRapportinoIncasso::init()
{
    m_uscita = std::make_unique<StampaDiProva>();
    m_a = std::make_unique<AziendaIncassi>();
    // Codes and names reappear in the receipts' headings, as in "Rossi Srl (Cod. 7)"; changing
    // them here means changing the expected lines.
    m_a->cliente(7, QStringLiteral("Rossi Srl"));
    m_a->cliente(8, QStringLiteral("Bianchi Spa"));
}

// Also runs after a failed check, so the next row does not inherit the company or the print
// answers of this one.
void TestRapportinoIncasso::cleanup()
{
    m_a.reset();
    m_uscita.reset();
}

// Runs the job, hands its outcome to the caller when a pointer is given, and reads the last file
// the print engine recorded.
QList<Parola> TestRapportinoIncasso::stampa(const Opzioni &o, const SelezioneRapportino &s, Esito *esito)
{
    const Esito e = Stampa(&m_finestra, o, s);
    if (esito)
        *esito = e;
    const QStringList file = cMotoreStampa::FileProva();
    // With no file written the result is an empty list: a test then sees zero pages instead of
    // last() being called on an empty list.
    return file.isEmpty() ? QList<Parola>() : ParolePdf::Parole(file.last());
}

// The amount is text with a decimal comma, turned into a currency value before it is stored. The
// document's closed state is not set here: a test that needs it passes it to documento().
qint32 TestRapportinoIncasso::incasso(qint32 id, qint32 doc, const QString &importo, int tipo, const QDateTime &sistema,
                                      const QDate &data) const
{
    return m_a->InserisciRiga(QStringLiteral("Incassi"),
                              {{QStringLiteral("ID"), id},
                               {QStringLiteral("IDFatturaEmessa"), doc},
                               {QStringLiteral("DataIncasso"), data},
                               {QStringLiteral("Importo"), AziendaIncassi::euro(importo).comeVariant()},
                               {QStringLiteral("TipoIncasso"), tipo},
                               {QStringLiteral("DataSistema"), sistema}});
}

// The two rows cover the two layouts: an amount that differs from the document's takes two lines,
// an equal one takes a single line.
void TestRapportinoIncasso::unIncasso_data()
{
    QTest::addColumn<QString>("importo");
    QTest::addColumn<bool>("chiusa");
    QTest::addColumn<QStringList>("copia"); // the lines of one copy
    const QString intestazione = QStringLiteral("Promemoria del: 15/03/24 Cliente : Rossi Srl (Cod. 7)");
    const QString titoli = QStringLiteral("Riferimento Documento Tipo Incasso Importo");
    // 30,00 collected out of 100,00 leaves the 70,00 of the last line. The stamp "41 - 05 marzo
    // 2024" joins the collection's ID with its system date, not with the collection date of 10
    // March.
    QTest::newRow("acconto") << "30,00" << false
                             << QStringList{intestazione,
                                            titoli,
                                            QStringLiteral("Incasso del: 10/03/24"),
                                            QStringLiteral("Doc. nr. 12 del 05/03/2024 Importo Documento Euro 100,00"),
                                            QStringLiteral("Acconto Euro: Contanti 30,00"),
                                            QStringLiteral("Totale Incasso 30,00"),
                                            QStringLiteral("41 - 05 marzo 2024"),
                                            QStringLiteral("Residuo al 15/03/2024 70,00")};
    // 100,00 out of 100,00 leaves nothing, and the balance line is missing altogether rather than
    // printed as zero. The copy therefore has six lines instead of eight.
    QTest::newRow("saldo in una riga, residuo zero")
        << "100,00" << true
        << QStringList{intestazione,
                       titoli,
                       QStringLiteral("Incasso del: 10/03/24"),
                       QStringLiteral("Doc. nr. 12 del 05/03/2024 Contanti 100,00"),
                       QStringLiteral("Totale Incasso 100,00"),
                       QStringLiteral("41 - 05 marzo 2024")};
}

// One collection of one document: one page, two copies, the second from 150 mm.
void TestRapportinoIncasso::unIncasso()
{
    QFETCH(QString, importo);
    QFETCH(bool, chiusa);
    QFETCH(QStringList, copia);
    const qint32 doc = m_a->documento(7, 12, QDate(2024, 3, 5), QStringLiteral("100,00"), 1, chiusa);
    // ID 41 and 5 March differ from the document number and the collection date, so a stamp built
    // from the wrong field would show.
    incasso(41, doc, importo, 1, QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
    Esito e;
    const QList<Parola> parole = stampa({.origine = Origine::Partita, .oggi = Oggi},
                                        SelezioneRapportinoIncasso::DelDocumento(m_a->connessione(), doc), &e);
    QVERIFY(e.avviata);
    // Progress counts a collection once per copy: one row in two copies gives 2.
    QCOMPARE(e.avanzamento, 2);
    QCOMPARE(Pagine(parole), 1);
    // The whole page is compared, so a stray or missing line fails too: 16 lines for the part
    // payment, 12 for the full one.
    QCOMPARE(Linee(parole, 1), copia + copia);
    // The rule under the column titles, in each copy.
    QCOMPARE(ParolePdf::Cerca(parole, QString(108, QLatin1Char('_'))).size(), 2);
    const QList<Parola> promemoria = ParolePdf::Cerca(parole, QStringLiteral("Promemoria"));
    QCOMPARE(promemoria.size(), 2);
    // The heading's top edge may lie up to 4 mm from the nominal start of the copy, which leaves
    // room for the font's own spacing.
    QVERIFY2(qAbs(promemoria.at(0).y0 - 10) < 4, qPrintable(QString::number(promemoria.at(0).y0)));
    QVERIFY2(qAbs(promemoria.at(1).y0 - 150) < 4, qPrintable(QString::number(promemoria.at(1).y0)));
    // The amounts end at 205 mm.
    const QList<Parola> totali = ParolePdf::Cerca(parole, importo);
    QVERIFY(!totali.isEmpty());
    // The right edge is measured because the amounts are aligned there; the left edge moves with
    // the number of digits.
    QVERIFY2(qAbs(totali.first().x1 - 205) < 1, qPrintable(QString::number(totali.first().x1)));
}

// The collection is the same in both rows, -30,00. The signed amount -30,00 equals it and gives
// one line; the stored amount 30,00 does not and gives two.
void TestRapportinoIncasso::notaDiCredito_data()
{
    QTest::addColumn<bool>("partita");
    QTest::addColumn<QStringList>("righe");
    QTest::newRow("finestra delle partite: importo firmato")
        << true << QStringList{QStringLiteral("Doc. nr. 3 del 05/03/2024 Altro -30,00")};
    QTest::newRow("saldaconto: importo registrato")
        << false
        << QStringList{QStringLiteral("Doc. nr. 3 del 05/03/2024 Importo Documento Euro 30,00"),
                       QStringLiteral("Saldo Euro: Altro -30,00")};
}

// A credit note settled in full: one line against the signed amount, two against the stored one.
void TestRapportinoIncasso::notaDiCredito()
{
    QFETCH(bool, partita);
    QFETCH(QStringList, righe);
    // Stored as 30,00 with sign -1 and marked closed, which goes with the label "Saldo" where the
    // open document of unIncasso() shows "Acconto".
    const qint32 doc = m_a->documento(7, 3, QDate(2024, 3, 5), QStringLiteral("30,00"), -1, true);
    incasso(5, doc, QStringLiteral("-30,00"), 0, QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    // Selection and origin must go together: the same flag picks both here and in the print below.
    // The period has only a start date; the other three limits stay null and do not exclude the
    // collection.
    const SelezioneRapportino s =
        partita ? SelezioneRapportinoIncasso::DelDocumento(m_a->connessione(), doc)
                : SelezioneRapportinoIncasso::DelPeriodo(m_a->connessione(),
                                                         {.da = QDate(2024, 3, 1), .a = {}, .dal = {}, .al = {}});
    const QList<Parola> parole = stampa({.origine = partita ? Origine::Partita : Origine::Saldaconto, .oggi = Oggi}, s);
    const QStringList linee = Linee(parole, 1);
    // indexOf gives -1 when the line is missing, which becomes 0 after the addition; the check
    // below then stops the test.
    const qsizetype inizio = linee.indexOf(QStringLiteral("Incasso del: 10/03/24")) + 1;
    QVERIFY(inizio > 0);
    QCOMPARE(linee.mid(inizio, righe.size()), righe);
    // The total must follow directly after the expected rows, so an extra line between them is
    // caught as well.
    QCOMPARE(linee.at(inizio + righe.size()), QStringLiteral("Totale Incasso -30,00"));
}

// The same three collections give three sheets with page breaks on, and a single sheet when the
// caller says there is one customer.
void TestRapportinoIncasso::clienti_data()
{
    QTest::addColumn<bool>("unSoloCliente");
    QTest::addColumn<int>("pagine");
    QTest::newRow("intervallo di più clienti: pagina nuova") << false << 3;
    QTest::newRow("un solo codice nei due campi: nessuna interruzione") << true << 1;
}

// Collections entered for A, then B, then A again: three receipts, each in two copies.
void TestRapportinoIncasso::clienti()
{
    QFETCH(bool, unSoloCliente);
    QFETCH(int, pagine);
    const qint32 a = m_a->documento(7, 12, QDate(2024, 3, 5), QStringLiteral("100,00"));
    const qint32 b = m_a->documento(8, 13, QDate(2024, 3, 6), QStringLiteral("50,00"));
    // The three share the default collection date of 10 March and differ in system date, so the
    // order of entry is A, B, A. A's two collections are not next to each other and must not merge
    // into one receipt.
    incasso(1, a, QStringLiteral("10,00"), 1, QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
    incasso(2, b, QStringLiteral("20,00"), 2, QDateTime(QDate(2024, 3, 11), QTime(9, 0)));
    incasso(3, a, QStringLiteral("30,00"), 4, QDateTime(QDate(2024, 3, 12), QTime(9, 0)));
    Esito e;
    const QList<Parola> parole =
        stampa({.origine = Origine::Saldaconto, .oggi = Oggi, .unSoloCliente = unSoloCliente},
               SelezioneRapportinoIncasso::DelPeriodo(
                   m_a->connessione(), {.da = QDate(2024, 3, 1), .a = QDate(2024, 3, 31), .dal = {}, .al = {}}),
               &e);
    // Three collections in two copies make 6 steps, whether or not the pages break.
    QCOMPARE(e.avanzamento, 6);
    QCOMPARE(Pagine(parole), pagine);
    if (unSoloCliente)
        return; // the receipts overlap on one sheet: nothing more can be read back
    QCOMPARE(ParolePdf::Cerca(parole, QStringLiteral("Promemoria")).size(), 6);
    // Gathers the total lines page by page, so the comparison checks their order over the sheets
    // as well as their values. Had A's collections been merged, a total of 40,00 would appear
    // instead of 10,00 and 30,00.
    const QStringList clienti = [&parole] {
        QStringList c;
        for (int p = 1; p <= Pagine(parole); ++p)
            for (const QString &l : Linee(parole, p))
                if (l.startsWith(QLatin1String("Totale Incasso")))
                    c << l;
        return c;
    }();
    QCOMPARE(clienti, (QStringList{QStringLiteral("Totale Incasso 10,00"), QStringLiteral("Totale Incasso 10,00"),
                                   QStringLiteral("Totale Incasso 20,00"), QStringLiteral("Totale Incasso 20,00"),
                                   QStringLiteral("Totale Incasso 30,00"), QStringLiteral("Totale Incasso 30,00")}));
    // Sheet 2 belongs to customer 8, whose document of 50,00 less 20,00 leaves 30,00.
    QCOMPARE(Linee(parole, 2).first(), QStringLiteral("Promemoria del: 15/03/24 Cliente : Bianchi Spa (Cod. 8)"));
    QVERIFY(Linee(parole, 2).contains(QStringLiteral("Residuo al 15/03/2024 30,00")));
    QVERIFY(Linee(parole, 3).contains(QStringLiteral("3 - 12 marzo 2024")));
    // The amounts end at 202 mm.
    const QList<Parola> importo = ParolePdf::Cerca(parole, QStringLiteral("20,00"));
    QVERIFY(!importo.isEmpty());
    // The amount column ends 3 mm further left here than in unIncasso(), which prints with the
    // other origin.
    QVERIFY2(qAbs(importo.first().x1 - 202) < 1, qPrintable(QString::number(importo.first().x1)));
    // Without the breakdown the footers stay empty.
    QCOMPARE(ParolePdf::Cerca(parole, QStringLiteral("Totale")).size(), 6);
    QVERIFY(ParolePdf::Cerca(parole, QStringLiteral("(.DESCTOTALE.)")).isEmpty());
}

// The breakdown page: each type's sum but type 5, whose collection counts in the footer's total only.
void TestRapportinoIncasso::suddivisione()
{
    // Customer A's two cash collections share one receipt: 10,00 + 5,50 = 15,50. The 20,00 of type
    // 5 has no line of its own, yet the footer adds it: 15,50 + 20,00 + 30,00 = 65,50.
    const qint32 a = m_a->documento(7, 12, QDate(2024, 3, 5), QStringLiteral("100,00"));
    const qint32 b = m_a->documento(8, 13, QDate(2024, 3, 6), QStringLiteral("50,00"));
    incasso(1, a, QStringLiteral("10,00"), 1, QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
    incasso(2, a, QStringLiteral("5,50"), 1, QDateTime(QDate(2024, 3, 10), QTime(9, 1)));
    incasso(3, b, QStringLiteral("20,00"), 5, QDateTime(QDate(2024, 3, 11), QTime(9, 0)));
    incasso(4, b, QStringLiteral("30,00"), 4, QDateTime(QDate(2024, 3, 12), QTime(9, 0)));
    const QList<Parola> parole =
        stampa({.origine = Origine::Saldaconto, .oggi = Oggi, .unSoloCliente = false, .suddivisione = true},
               SelezioneRapportinoIncasso::DelPeriodo(m_a->connessione(),
                                                      {.da = QDate(2024, 3, 1), .a = {}, .dal = {}, .al = {}}));
    // One sheet per customer and the breakdown as the third.
    QCOMPARE(Pagine(parole), 3);
    QCOMPARE(Linee(parole, 3),
             (QStringList{QStringLiteral("Suddivisione incassi per tipologia:"), QStringLiteral("- Contanti: 15,50"),
                          QStringLiteral("- Bonifici: 30,00"), QStringLiteral("Totale 65,50")}));
    // The footer belongs to the breakdown page only; the receipt sheets must not carry the grand
    // total.
    for (int p = 1; p <= 2; ++p)
        QVERIFY(!Linee(parole, p).contains(QStringLiteral("Totale 65,50")));
}

// The user cancels after the first row: the job ends at once, the copy without its closing block.
void TestRapportinoIncasso::annullata()
{
    // The answer has to be set before stampa(), which runs the whole job. The second argument is
    // the number of rows after which it is cancelled.
    m_uscita->Rispondi(DestinazioneStampa::Pdf, 1);
    const qint32 a = m_a->documento(7, 12, QDate(2024, 3, 5), QStringLiteral("100,00"));
    incasso(1, a, QStringLiteral("10,00"), 1, QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
    incasso(2, a, QStringLiteral("20,00"), 1, QDateTime(QDate(2024, 3, 11), QTime(9, 0)));
    Esito e;
    const QList<Parola> parole = stampa({.origine = Origine::Partita, .oggi = Oggi},
                                        SelezioneRapportinoIncasso::DelDocumento(m_a->connessione(), a), &e);
    // Run to its end, the job would have counted 4: two rows in two copies.
    QCOMPARE(e.avanzamento, 1);
    const QStringList linee = Linee(parole, 1);
    // section() keeps what follows the first " Acconto" and prepend() puts the word back, which
    // yields "Acconto Euro: Contanti 10,00", the second line of the first row.
    QCOMPARE(linee.last(), QStringLiteral("Doc. nr. 12 del 05/03/2024 Importo Documento Euro 100,00 Acconto Euro: "
                                          "Contanti 10,00")
                               .section(QStringLiteral(" Acconto"), 1)
                               .prepend(QStringLiteral("Acconto")));
    QVERIFY(ParolePdf::Cerca(parole, QStringLiteral("Totale")).isEmpty());
    // One heading means the second copy was not begun.
    QCOMPARE(ParolePdf::Cerca(parole, QStringLiteral("Promemoria")).size(), 1);
}

// A collection whose document is gone prints with an empty customer and counts in the totals.
void TestRapportinoIncasso::documentoEliminato()
{
    const qint32 a = m_a->documento(7, 12, QDate(2024, 3, 5), QStringLiteral("100,00"));
    incasso(1, a, QStringLiteral("10,00"), 1, QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
    // Data of an earlier program: the relation's triggers were not there.
    const QStringList trigger = [this] {
        QStringList t;
        const auto c = m_a->connessione();
        for (int i = 0;; ++i) {
            const QVariant n = c->Valore(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND "
                                                        "tbl_name IN ('Incassi', 'FattureEmesse') LIMIT 1 OFFSET ?"),
                                         {i});
            // Past the last trigger the query finds no row, and the null value ends the loop.
            if (n.isNull())
                break;
            t << n.toString();
        }
        return t;
    }();
    for (const QString &t : trigger)
        m_a->connessione()->Esegui(QStringLiteral("DROP TRIGGER \"%1\"").arg(t));
    // No document has ID 999. The row can go in only now that the triggers are dropped.
    incasso(2, 999, QStringLiteral("25,00"), 2, QDateTime(QDate(2024, 3, 11), QTime(9, 0)));
    const QList<Parola> parole =
        stampa({.origine = Origine::Saldaconto, .oggi = Oggi, .unSoloCliente = false, .suddivisione = true},
               SelezioneRapportinoIncasso::DelPeriodo(m_a->connessione(),
                                                      {.da = QDate(2024, 3, 1), .a = {}, .dal = {}, .al = {}}));
    const QStringList seconda = Linee(parole, 2);
    // Going from customer 7 to no customer also starts a new sheet. Linee() joins words with one
    // blank, so empty fields leave no wider gap in the text.
    QCOMPARE(seconda.first(), QStringLiteral("Promemoria del: 15/03/24 Cliente : (Cod. )"));
    // Number and date of the missing document stay blank, and the collection takes a single line.
    QVERIFY(seconda.contains(QStringLiteral("Doc. nr. del Assegno 25,00")));
    QVERIFY(seconda.contains(QStringLiteral("Totale Incasso 25,00")));
    QVERIFY(Linee(parole, 3).contains(QStringLiteral("- Assegni: 25,00")));
    // 10,00 of the existing document plus 25,00 of the missing one.
    QVERIFY(Linee(parole, 3).contains(QStringLiteral("Totale 35,00")));
}

PROVA_MAIN(TestRapportinoIncasso)
} // namespace tst_rapportinoincasso

#include "tst_rapportinoincasso.moc"
