// The postal-address sheets over a real company: the selection (one sheet
// per document of the year and postal branch, the range, the order, the
// customer's documents not yet collected) and the window driven offscreen by
// its controls' names in both modes (the property lEmessa, false when no one
// sets it), its year check and range, its print read back from the PDF with
// the words' places and the box read from the rendered page, the offsets,
// a cancel, an empty selection and a failing query.
#include "support/AziendaIncassi.h"
#include "support/FinestraDiProva.h"
#include "support/ParolePdf.h"

#include "collections/RegistraIncassi.h"
#include "collections/SelezioneIndirizziPostali.h"
#include "collections/frmIndirizziPostali.h"
#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "framework/tqExplorerBar.h"
#include "platform/cMotoreStampa.h"
#include "support/RaccoltaProve.h"
#include "support/StampaDiProva.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace tst_indirizzipostali {

using namespace ParolePdf;

namespace {

// Both the window's own title and the title its message boxes are expected to carry.
const QString Titolo = QStringLiteral("Indirizzi Postali");

// The words of a page from x da to x a (mm) grouped into lines, left to
// right: a word whose top lies within 1.5 mm of the line's first word's
// belongs to it (the small "n° " and "del " of the reference stand on the
// line of their bigger neighbours).
QStringList Linee(const QList<Parola> &parole, int pagina, double da = 0, double a = 1000)
{
    // The column limits are half open, so cutting a page at one x puts a word in one half or the
    // other, never in both. A word that crosses the cut belongs to the side where it starts.
    QList<Parola> della;
    for (const Parola &w : parole)
        if (w.pagina == pagina && w.x0 >= da && w.x0 < a)
            della << w;
    // The grouping below looks only at the line it is filling, so the words must come from top to
    // bottom first. In the order they are read from the file, two columns could alternate and
    // break one line into several.
    std::sort(della.begin(), della.end(), [](const Parola &p, const Parola &q) { return p.y0 < q.y0; });
    QList<QList<Parola>> righe;
    // The start value lies far above the page, so the first word opens a line and righe.last() is
    // not reached on an empty list. y stays at the top of the line's first word, so a line cannot
    // drift downwards: with tops at 10.0, 11.0 and 11.6 the third word starts a new line, being
    // 1.6 below the first.
    double y = -100;
    for (const Parola &w : della) {
        if (w.y0 - y > 1.5) {
            righe.append({w});
            y = w.y0;
        } else {
            righe.last().append(w);
        }
    }
    QStringList linee;
    for (QList<Parola> &r : righe) {
        // The sort by height leaves the words of a line in the order of their small differences in
        // top, so the reading order has to be made again from x.
        std::sort(r.begin(), r.end(), [](const Parola &p, const Parola &q) { return p.x0 < q.x0; });
        QStringList testi;
        for (const Parola &w : r)
            testi << w.testo;
        linee << testi.join(QLatin1Char(' '));
    }
    return linee;
}

// Where the note's column ends and the recipient's begins (mm).
constexpr double XBox = 195;

// The count is the highest page number that carries a word: no words give 0, and a blank page at
// the end would not be counted.
int Pagine(const QList<Parola> &parole)
{
    int n = 0;
    for (const Parola &w : parole)
        n = std::max(n, w.pagina);
    return n;
}

// Takes the first match in the order of the list, not the highest on the page. A word that is
// missing gives a default Parola and no failure of its own, so it shows only through the
// coordinates the caller goes on to compare.
Parola Prima(const QList<Parola> &parole, const QString &testo, int pagina = 1)
{
    for (const Parola &w : parole)
        if (w.testo == testo && w.pagina == pagina)
            return w;
    return Parola{};
}

// Bianchi Snc (8): one postal branch; invoice 1 of 2024 settled, invoice 12
// of 2024 partly collected, invoice 3 of 2023 open. Rossi Srl (7): two postal
// branches (one without province) and one that is not; invoice 13 of 2024
// open, the only one; pro-forma 4 of 2024. Verdi (9): no postal branch,
// invoice 14 of 2024. Gialli (6): no document but a credit note 2 of 2024
// partly collected (-10 of 30) and invoice 15 of 2024.
class Azienda : public AziendaIncassi
{
public:
    Azienda()
    {
        // Two keys are in play: cliente() takes the customer's code (8) and returns the row id.
        // The branches hang from that id, while documento() and the pro-forma rows take the code.
        const qint32 bianchi = cliente(8, QStringLiteral("Bianchi Snc"));
        sede(bianchi, QStringLiteral("Via Po 3"), QStringLiteral("10100"), QStringLiteral("Torino"),
             QStringLiteral("TO"), true);
        const qint32 rossi = cliente(7, QStringLiteral("Rossi Srl"));
        sede(rossi, QStringLiteral("Via Roma 1"), QStringLiteral("00100"), QStringLiteral("Roma"), QStringLiteral("RM"),
             true);
        // This branch stands between the two postal ones but is not postal, so a selection that
        // ignored RecapitoPostale would give Rossi three sheets for each document and not two.
        sede(rossi, QStringLiteral("Via Magazzino 9"), QStringLiteral("00155"), QStringLiteral("Roma"),
             QStringLiteral("RM"), false);
        // No province is stored here, and the town line still keeps its brackets: the sheets are
        // expected to read "00199 Roma ()".
        sede(rossi, QStringLiteral("Casella Postale 5"), QStringLiteral("00199"), QStringLiteral("Roma"), QString(),
             true);
        const qint32 verdi = cliente(9, QStringLiteral("Verdi"));
        // The only branch of Verdi is not postal, so invoice 14 exists and counts among the year's
        // numbers but gives no sheet. The empty-selection test relies on it.
        sede(verdi, QStringLiteral("Via Dante 4"), QStringLiteral("20100"), QStringLiteral("Milano"),
             QStringLiteral("MI"), false);
        const qint32 gialli = cliente(6, QStringLiteral("Gialli Spa"));
        sede(gialli, QStringLiteral("Via Napoli 8"), QStringLiteral("80100"), QStringLiteral("Napoli"),
             QStringLiteral("NA"), true);

        // Collected in full by the next line: it still gets its sheet, but must not appear among
        // the documents not yet collected.
        const qint32 f1 = documento(8, 1, QDate(2024, 1, 10), QStringLiteral("20,00"), 1, true);
        incasso(f1, QDate(2024, 1, 11), QStringLiteral("20,00"));
        const qint32 f12 = documento(8, 12, QDate(2024, 3, 15), QStringLiteral("100,00"));
        incasso(f12, QDate(2024, 3, 20), QStringLiteral("40,00"));
        // The only invoice of 2023. It makes that year valid for invoices and not for pro-formas,
        // and shows that the customer's open documents are gathered across years.
        documento(8, 3, QDate(2023, 5, 10), QStringLiteral("80,00"));
        documento(7, 13, QDate(2024, 3, 16), QStringLiteral("50,00"));
        documento(9, 14, QDate(2024, 3, 17), QStringLiteral("70,00"));
        // The credit note has a positive amount and a factor of -1, while its collection is stored
        // as negative. Read in the note's own terms, -10 becomes 10 collected, leaving 30 - 10 =
        // 20 due.
        const qint32 nc2 = documento(6, 2, QDate(2024, 2, 1), QStringLiteral("30,00"), -1);
        incasso(nc2, QDate(2024, 2, 2), QStringLiteral("-10,00"));
        // The highest invoice number of 2024, and so the upper end of the range the window
        // proposes.
        documento(6, 15, QDate(2024, 4, 1), QStringLiteral("25,00"));
        InserisciRiga(QStringLiteral("FattureProForma"), {{"codRubrica", 7},
                                                          {"NumeroDocumento", 4},
                                                          {"DataDocumento", QDate(2024, 2, 1)},
                                                          {"Importo", euro(QStringLiteral("12,00")).comeVariant()},
                                                          {"PartitaChiusa", false},
                                                          {"Sezionale", 0}});
        // A closed pro-forma of an older year: 2022 must be found as a year with documents, while
        // 2024 must still win as the most recent one. It also shows that closed documents count
        // for the year checks.
        InserisciRiga(QStringLiteral("FattureProForma"), {{"codRubrica", 7},
                                                          {"NumeroDocumento", 1},
                                                          {"DataDocumento", QDate(2022, 6, 1)},
                                                          {"Importo", euro(QStringLiteral("5,00")).comeVariant()},
                                                          {"PartitaChiusa", true},
                                                          {"Sezionale", 0}});
    }

    // Adds one branch under the row id returned by cliente(). The flag postale decides whether the
    // branch receives a sheet; TipoSede is the same for each branch, so it plays no part in the
    // expected results.
    void sede(qint32 idRubrica, const QString &indirizzo, const QString &cap, const QString &comune,
              const QString &provincia, bool postale) const
    {
        InserisciRiga(QStringLiteral("RubricaSedi"), {{"IDRubrica", idRubrica},
                                                      {"TipoSede", 0},
                                                      {"Indirizzo", indirizzo},
                                                      {"CAP", cap},
                                                      {"Comune", comune},
                                                      {"Provincia", provincia},
                                                      {"RecapitoPostale", postale}});
    }
};

// "number name / address / town" of each sheet.
QStringList Descrivi(const QList<FoglioIndirizzo> &fogli)
{
    // The town comes from Localita(), so the selection tests also check how postcode, town and
    // province are put together.
    QStringList righe;
    for (const FoglioIndirizzo &f : fogli)
        righe << QString::number(f.numero) + QLatin1Char(' ') + f.ragioneSociale + QStringLiteral(" / ") + f.indirizzo +
                     QStringLiteral(" / ") + f.Localita();
    return righe;
}

// The share of dark pixels along a segment of a page rendered at 100 dots per inch (mm in, page 1).
double Scuro(const QImage &pagina, double x1, double y1, double x2, double y2)
{
    // Millimetres to pixels at 100 dots per inch: 200 mm is 200 * 100 / 25.4 = 787.4, cut to pixel
    // 787. The page must be rendered at this same resolution or the probes land in the wrong
    // place.
    const double px = 100 / 25.4;
    int scuri = 0, tutti = 0;
    // About fifty samples along the segment. Adding 0.02 again and again is not exact and may miss
    // the end point, so the samples taken are counted and not assumed.
    for (double t = 0; t <= 1.0; t += 0.02) {
        const int x = int((x1 + (x2 - x1) * t) * px);
        const int y = int((y1 + (y2 - y1) * t) * px);
        // One pixel either way: the rule may fall across two.
        bool scuro = false;
        // A sample is dark when any of the nine pixels around it is darker than mid grey. Points
        // off the page are skipped through valid(), so a segment that leaves the image counts as
        // light there.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (pagina.valid(x + dx, y + dy) && qGray(pagina.pixel(x + dx, y + dy)) < 128)
                    scuro = true;
        scuri += scuro ? 1 : 0;
        ++tutti;
    }
    return double(scuri) / tutti;
}

} // namespace

// QtTest calls init and cleanup around each test function and each of its data rows, so a test may
// change or delete data freely. The selection tests query the database through selezione(); the
// window tests go through apri(), then imposta(), then ok(), and read the outcome from the
// recorded messages and the PDF.
class TestIndirizziPostali : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fogli_data();
    void fogli();
    void nonIncassate();
    void anni();
    void finestra_data();
    void finestra();
    void anno_data();
    void anno();
    void intervallo();
    void stampa_data();
    void stampa();
    void note();
    void spostamenti();
    void annullata();
    void nessunBollettino();
    void letturaFallita();

private:
    // A new selection on the company's connection at each call, so nothing is carried from one
    // query to the next and changes made to the tables in between are seen.
    SelezioneIndirizziPostali selezione() const { return SelezioneIndirizziPostali(m_a->connessione()); }
    // The window made by the folder's registration; lEmessa set before it is
    // shown unless emessa is empty.
    void apri(std::optional<bool> emessa);
    // The words of the one PDF printed so far.
    QList<Parola> stampate() const;
    // Sets controls from "name=value" texts, in the order given.
    void imposta(const QStringList &impostazioni) const;
    // Valid only after apri(), which creates m_f.
    QLineEdit *casella(const char *nome) const { return m_f->controllo<QLineEdit>(QString::fromLatin1(nome)); }

    // The window works on this company's data and reports to its messages, so the company must
    // outlive it.
    std::unique_ptr<Azienda> m_a;
    std::unique_ptr<FinestraDiProva<frmIndirizziPostali>> m_f;
    std::unique_ptr<StampaDiProva> m_pdf;
};

void TestIndirizziPostali::init()
{
    // The clock is fixed before anything is built, because the note prints the current date: 8
    // April 2024 gives "Situazione al: 08/04/2024".
    Orologio::Imposta([] { return QDateTime(QDate(2024, 4, 8), QTime(9, 0)); });
    m_a = std::make_unique<Azienda>();
    m_a->copiaPagine({QStringLiteral("mnuIndirizziPostali.HTM")});
    m_pdf = std::make_unique<StampaDiProva>();
}

void TestIndirizziPostali::cleanup()
{
    // The window goes first, while the messages and the connection it uses still exist; the
    // company goes last.
    m_f.reset();
    m_pdf.reset();
    m_a.reset();
    // The fixed date is taken away again, so that it does not remain for whatever runs afterwards
    // in the same process.
    Orologio::Imposta({});
}

void TestIndirizziPostali::fogli_data()
{
    QTest::addColumn<bool>("emessa");
    QTest::addColumn<int>("anno");
    // The columns are plain integers, so -1 stands for a limit that is not set; fogli() then
    // leaves the optional empty.
    QTest::addColumn<qint64>("dal"); // -1: none
    QTest::addColumn<qint64>("al");  // -1: none
    QTest::addColumn<bool>("alfabetico");
    QTest::addColumn<QStringList>("attesi");

    // The expected sheets, named by customer's initial and document number; a and b are the two
    // postal branches of Rossi.
    const QString b1 = QStringLiteral("1 Bianchi Snc / Via Po 3 / 10100 Torino (TO)");
    const QString b12 = QStringLiteral("12 Bianchi Snc / Via Po 3 / 10100 Torino (TO)");
    const QString g2 = QStringLiteral("2 Gialli Spa / Via Napoli 8 / 80100 Napoli (NA)");
    const QString g15 = QStringLiteral("15 Gialli Spa / Via Napoli 8 / 80100 Napoli (NA)");
    const QString r13a = QStringLiteral("13 Rossi Srl / Via Roma 1 / 00100 Roma (RM)");
    const QString r13b = QStringLiteral("13 Rossi Srl / Casella Postale 5 / 00199 Roma ()");
    // Two postal branches, two sheets; no postal branch, none; credit notes too.
    QTest::newRow("alfabetico") << true << 2024 << qint64(-1) << qint64(-1) << true
                                << QStringList{b1, b12, g2, g15, r13a, r13b};
    // By number the customers mix: 1, 2, 12, 13, 13, 15. Number 14 is missing because Verdi has no
    // postal branch, and the two sheets of 13 stay together in the order of their branches.
    QTest::newRow("per numero") << true << 2024 << qint64(-1) << qint64(-1) << false
                                << QStringList{b1, g2, b12, r13a, r13b, g15};
    // Both ends belong to the range: from 2 to 12 keeps exactly 2 and 12.
    QTest::newRow("dal e al") << true << 2024 << qint64(2) << qint64(12) << false << QStringList{g2, b12};
    // Each limit also works alone, the other side staying open.
    QTest::newRow("solo dal") << true << 2024 << qint64(13) << qint64(-1) << false << QStringList{r13a, r13b, g15};
    QTest::newRow("solo al") << true << 2024 << qint64(-1) << qint64(2) << false << QStringList{b1, g2};
    QTest::newRow("altro anno") << true << 2023 << qint64(-1) << qint64(-1) << true
                                << QStringList{QStringLiteral("3 Bianchi Snc / Via Po 3 / 10100 Torino (TO)")};
    // Pro-formas have numbers of their own, and the mode alone decides which documents are read:
    // the same year gives number 4 here and none of the invoices.
    QTest::newRow("pro-forma") << false << 2024 << qint64(-1) << qint64(-1) << true
                               << QStringList{QStringLiteral("4 Rossi Srl / Via Roma 1 / 00100 Roma (RM)"),
                                              QStringLiteral("4 Rossi Srl / Casella Postale 5 / 00199 Roma ()")};
    // A year without documents is an empty list and not an error.
    QTest::newRow("nessuno") << true << 2020 << qint64(-1) << qint64(-1) << true << QStringList();
}

void TestIndirizziPostali::fogli()
{
    QFETCH(bool, emessa);
    QFETCH(int, anno);
    QFETCH(qint64, dal);
    QFETCH(qint64, al);
    QFETCH(bool, alfabetico);
    QFETCH(QStringList, attesi);
    ParametriIndirizziPostali p;
    p.lEmessa = emessa;
    p.anno = anno;
    // Only a limit that is set is passed on. Zero would be a real limit, which is why the mark for
    // none is negative.
    if (dal >= 0)
        p.dal = dal;
    if (al >= 0)
        p.al = al;
    p.alfabetico = alfabetico;
    QCOMPARE(Descrivi(selezione().Fogli(p)), attesi);
}

// Every open document of the customer, of any year, by date; what was
// collected (a credit note's in its own terms) and what is still due.
void TestIndirizziPostali::nonIncassate()
{
    // The number fills the first place, then the four texts are placed in a single step, so
    // nothing inside a formatted amount could be taken for another place to fill.
    const auto descrivi = [this](qint64 codice) {
        QStringList righe;
        for (const FatturaNonIncassata &f : selezione().NonIncassate(codice))
            righe << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(f.numero)
                         .arg(f.data.toString(QStringLiteral("dd/MM/yyyy")), f.importo.formatta(),
                              f.incassato.formatta(), f.Dovuto().formatta());
        return righe;
    };
    // Ordered by date and not by number, although here both agree; invoice 1 is absent because it
    // is settled. For invoice 12, 100 less the 40 collected leaves 60.
    QCOMPARE(descrivi(8), (QStringList{QStringLiteral("3 10/05/2023 80,00 0,00 80,00"),
                                       QStringLiteral("12 15/03/2024 100,00 40,00 60,00")}));
    QCOMPARE(descrivi(6), (QStringList{QStringLiteral("2 01/02/2024 30,00 10,00 20,00"),
                                       QStringLiteral("15 01/04/2024 25,00 0,00 25,00")}));
    QCOMPARE(descrivi(7), QStringList{QStringLiteral("13 16/03/2024 50,00 0,00 50,00")});
    // A code that belongs to no customer gives an empty list.
    QCOMPARE(descrivi(5), QStringList());
}

void TestIndirizziPostali::anni()
{
    QCOMPARE(selezione().AnnoRecente(true), std::optional<int>(2024));
    QCOMPARE(selezione().AnnoRecente(false), std::optional<int>(2024));
    QVERIFY(selezione().EsistonoDocumenti(true, 2023));
    // There is an invoice in 2023 but no pro-forma, so an answer that mixed the two kinds would
    // fail here.
    QVERIFY(!selezione().EsistonoDocumenti(false, 2023));
    QVERIFY(selezione().EsistonoDocumenti(false, 2022));
    // The lowest and highest numbers of the year asked for. Number 14 counts as well, since postal
    // branches do not matter here; with a single document, as for the pro-formas below, both ends
    // are the same.
    QCOMPARE(selezione().NumeriDellAnno(true, 2024), (std::optional<std::pair<qint64, qint64>>({1, 15})));
    QCOMPARE(selezione().NumeriDellAnno(false, 2024), (std::optional<std::pair<qint64, qint64>>({4, 4})));
    // No documents in the year means no pair at all, not a pair of zeros.
    QVERIFY(!selezione().NumeriDellAnno(true, 2005));
    // Deleting comes last, because the checks above need these rows. With the table empty there is
    // no most recent year to give.
    m_a->connessione()->Esegui(QStringLiteral("DELETE FROM FattureProForma"));
    QVERIFY(!selezione().AnnoRecente(false));
}

void TestIndirizziPostali::apri(std::optional<bool> emessa)
{
    // The window is made as the program makes it: the registration hands over each name with its
    // factory, and the one wanted is kept. This also proves that the window is registered under
    // that name.
    std::function<QWidget *(QWidget *)> fabbrica;
    RegistraIncassi([&](const QString &n, std::function<QWidget *(QWidget *)> fb) {
        if (n == QLatin1String("frmIndirizziPostali"))
            fabbrica = std::move(fb);
    });
    QVERIFY(fabbrica);
    auto *w = qobject_cast<frmIndirizziPostali *>(fabbrica(nullptr));
    QVERIFY(w);
    // The mode must be set before mostra(), because the window reads it when it starts.
    // setProperty returns true only for a property the class declares, so a misspelt or removed
    // lEmessa is caught here.
    if (emessa)
        QVERIFY(w->setProperty("lEmessa", *emessa));
    // A second call in the same test replaces the earlier window and leaves the company and its
    // printed files as they are.
    m_f = std::make_unique<FinestraDiProva<frmIndirizziPostali>>(&m_a->messaggi);
    m_f->adotta(w);
    m_f->mostra();
    // Opening must raise no message, so whatever is found in the messages later comes from the
    // test's own steps.
    QCOMPARE(m_f->messaggiAvvio(), QStringList());
}

QList<Parola> TestIndirizziPostali::stampate() const
{
    // No file or more than one gives an empty list, so an unexpected second print job shows up as
    // zero pages in the caller.
    const QStringList file = cMotoreStampa::FileProva();
    if (file.size() != 1)
        return {};
    return Parole(file.constFirst());
}

void TestIndirizziPostali::imposta(const QStringList &impostazioni) const
{
    // The order matters: ticking chkNominativi writes the year's lowest and highest numbers into
    // the range, so txtDal and txtAl must come after it or their values are overwritten.
    for (const QString &i : impostazioni) {
        const QString nome = i.section(QLatin1Char('='), 0, 0);
        // Everything after the first equals sign is the value, so "txtRiga=" empties the box.
        const QString valore = i.section(QLatin1Char('='), 1);
        QWidget *c = m_f->controllo(nome);
        // Line edits take the text as it is. Radio buttons and check boxes are ticked by "1" and
        // unticked by anything else.
        if (auto *box = qobject_cast<QLineEdit *>(c))
            box->setText(valore);
        else if (auto *b = qobject_cast<QAbstractButton *>(c))
            b->setChecked(valore == QLatin1String("1"));
    }
}

void TestIndirizziPostali::finestra_data()
{
    // Not setting the property and setting it to false are separate cases that must end alike, in
    // pro-forma mode.
    QTest::addColumn<int>("modo"); // 0 nobody sets lEmessa, 1 true, 2 false
    QTest::addColumn<bool>("emessa");
    QTest::addColumn<QString>("etichettaAnno");
    QTest::addColumn<QString>("anno");
    QTest::newRow("dal comando") << 0 << false << QStringLiteral("Fatture pro-forma anno") << QStringLiteral("2024");
    QTest::newRow("fatture") << 1 << true << QStringLiteral("Fatture anno") << QStringLiteral("2024");
    QTest::newRow("pro-forma") << 2 << false << QStringLiteral("Fatture pro-forma anno") << QStringLiteral("2024");
}

// The card in each mode: the year label and the year of the most recent
// document, alphabetical order, the range off and empty, no offsets; the
// mode read when the window starts holds afterwards.
void TestIndirizziPostali::finestra()
{
    QFETCH(int, modo);
    QFETCH(bool, emessa);
    QFETCH(QString, etichettaAnno);
    QFETCH(QString, anno);
    apri(modo == 0 ? std::nullopt : std::optional<bool>(modo == 1));
    QCOMPARE(m_f->finestra()->objectName(), QStringLiteral("frmIndirizziPostali"));
    QCOMPARE(m_f->finestra()->windowTitle(), Titolo);
    QCOMPARE(m_f->controllo<QWidget>("corInput0")->windowTitle(), QStringLiteral("Stampa Indirizzi"));
    QVERIFY(!m_f->frame()->HaElenco());
    QCOMPARE(m_f->frame()->NumeroSchedeInput(), quint8(1));
    // Eight data items, the same number as the labels listed further down.
    QCOMPARE(m_f->frame()->aDatis().Conteggio(), 8);
    QCOMPARE(m_f->finestra()->property("lEmessa").toBool(), emessa);
    QCOMPARE(m_f->controllo<QLabel>("etcLabel0")->text(), etichettaAnno);
    QCOMPARE(casella("txtAnno")->text(), anno);
    QVERIFY(m_f->controllo<QRadioButton>("optAlfabetico")->isChecked());
    QVERIFY(!m_f->controllo<QCheckBox>("chkNominativi")->isChecked());
    QVERIFY(!casella("txtDal")->isEnabled() && !casella("txtAl")->isEnabled());
    // Joining the four texts checks at once that each of them is empty.
    QCOMPARE(casella("txtDal")->text() + casella("txtAl")->text() + casella("txtRiga")->text() +
                 casella("txtColonna")->text(),
             QString());
    const QStringList etichette{QStringLiteral("Anno Fatture"),
                                QStringLiteral("Ordine alfabetico"),
                                QStringLiteral("Ordine per numero fattura"),
                                QStringLiteral("Intervallo bollettini"),
                                QStringLiteral("Fattura iniziale"),
                                QStringLiteral("Fattura finale"),
                                QStringLiteral("Posizionamento verticale"),
                                QStringLiteral("Posizionamento orizzontale")};
    // Checks the order of the items as well as their labels: item 0 is the year, the index that
    // the year test passes to the frame.
    for (int n = 0; n < etichette.size(); ++n)
        QCOMPARE(m_f->frame()->aDati(quint8(n)).Etichetta(), etichette.at(n));
    m_f->finestra()->setProperty("lEmessa", !emessa);
    QCOMPARE(m_f->finestra()->Parametri().lEmessa, emessa);
    QCOMPARE(m_a->messaggi.testi(), QStringList());
}

void TestIndirizziPostali::anno_data()
{
    QTest::addColumn<bool>("emessa");
    QTest::addColumn<QString>("anno");
    QTest::addColumn<QStringList>("messaggi");
    QTest::newRow("con fatture") << true << QStringLiteral("2023") << QStringList();
    QTest::newRow("senza fatture") << true << QStringLiteral("2005")
                                   << QStringList{QStringLiteral("Non esistono fatture per l'anno 2005")};
    // The same year 2023 is accepted for invoices, so the refusal depends on the mode as well as
    // on the year.
    QTest::newRow("senza pro-forma") << false << QStringLiteral("2023")
                                     << QStringList{QStringLiteral("Non esistono fatture pro-forma per l'anno 2023")};
}

// Leaving the year checks it and starts the range again, refused or not.
void TestIndirizziPostali::anno()
{
    QFETCH(bool, emessa);
    QFETCH(QString, anno);
    QFETCH(QStringList, messaggi);
    apri(emessa);
    // The range is filled first, otherwise the checks at the end would find it empty without the
    // year having done anything.
    m_f->controllo<QCheckBox>("chkNominativi")->setChecked(true);
    QVERIFY(!casella("txtDal")->text().isEmpty());
    casella("txtAnno")->setText(anno);
    // Setting the text from code moves no focus, so the check made on leaving item 0, the year, is
    // called directly.
    m_f->frame()->ValidaAllUscita(0);
    QCOMPARE(m_a->messaggi.testi(), messaggi);
    if (!messaggi.isEmpty()) {
        QCOMPARE(m_a->messaggi.ultima().stile, 48);
        QCOMPARE(m_a->messaggi.ultima().titolo, Titolo);
        QVERIFY(m_f->frame()->RifiutoDetto(0));
    }
    QVERIFY(!m_f->controllo<QCheckBox>("chkNominativi")->isChecked());
    QVERIFY(!casella("txtDal")->isEnabled());
    QCOMPARE(casella("txtDal")->text() + casella("txtAl")->text(), QString());
}

// Ticking proposes the year's lowest and highest numbers; the range holds
// only while the box is ticked.
void TestIndirizziPostali::intervallo()
{
    apri(true);
    auto *chk = m_f->controllo<QCheckBox>("chkNominativi");
    chk->setChecked(true);
    QVERIFY(casella("txtDal")->isEnabled() && casella("txtAl")->isEnabled());
    QCOMPARE(casella("txtDal")->text(), QStringLiteral("1"));
    QCOMPARE(casella("txtAl")->text(), QStringLiteral("15"));
    // Changed after the proposal, to show that the parameters are read from the boxes: 12 is the
    // typed value, 15 the one proposed.
    casella("txtDal")->setText(QStringLiteral("12"));
    QCOMPARE(m_f->finestra()->Parametri().dal, std::optional<qint64>(12));
    QCOMPARE(m_f->finestra()->Parametri().al, std::optional<qint64>(15));
    chk->setChecked(false);
    // Unticking keeps the text in the box but drops both limits from the parameters. Leaving the
    // year, by contrast, empties the boxes.
    QCOMPARE(casella("txtDal")->text(), QStringLiteral("12"));
    QVERIFY(!m_f->finestra()->Parametri().dal && !m_f->finestra()->Parametri().al);
    QCOMPARE(m_a->messaggi.testi(), QStringList());
}

void TestIndirizziPostali::stampa_data()
{
    QTest::addColumn<bool>("emessa");
    QTest::addColumn<QStringList>("impostazioni");
    QTest::addColumn<QStringList>("riferimenti"); // each page's reference line

    // Two numbers give three pages: 12 goes to the single postal branch of Bianchi, 13 to both
    // postal branches of Rossi.
    QTest::newRow("fatture per numero, intervallo")
        << true
        << QStringList{QStringLiteral("optNumFattura=1"), QStringLiteral("chkNominativi=1"),
                       QStringLiteral("txtDal=12"), QStringLiteral("txtAl=13")}
        << QStringList{QStringLiteral("Allegato alla Fattura n° 12 del 15/03/2024"),
                       QStringLiteral("Allegato alla Fattura n° 13 del 16/03/2024"),
                       QStringLiteral("Allegato alla Fattura n° 13 del 16/03/2024")};
    // Unticked after the proposal: every document of the year.
    QTest::newRow("intervallo tolto") << true
                                      << QStringList{QStringLiteral("chkNominativi=1"), QStringLiteral("txtDal=12"),
                                                     QStringLiteral("chkNominativi=0")}
                                      << QStringList{QStringLiteral("Allegato alla Fattura n° 1 del 10/01/2024"),
                                                     QStringLiteral("Allegato alla Fattura n° 12 del 15/03/2024"),
                                                     QStringLiteral("Allegato alla Fattura n° 2 del 01/02/2024"),
                                                     QStringLiteral("Allegato alla Fattura n° 15 del 01/04/2024"),
                                                     QStringLiteral("Allegato alla Fattura n° 13 del 16/03/2024"),
                                                     QStringLiteral("Allegato alla Fattura n° 13 del 16/03/2024")};
    // With nothing set the defaults apply: alphabetical order, no range, every pro-forma of the
    // year.
    QTest::newRow("pro-forma") << false << QStringList()
                               << QStringList{QStringLiteral("Allegato alla Fattura pro-forma n° 4 del 01/02/2024"),
                                              QStringLiteral("Allegato alla Fattura pro-forma n° 4 del 01/02/2024")};
}

// One sheet a page (a document each), the reference, the recipient's box;
// pro-formas carry no note; the window goes once the sheets are printed.
void TestIndirizziPostali::stampa()
{
    QFETCH(bool, emessa);
    QFETCH(QStringList, impostazioni);
    QFETCH(QStringList, riferimenti);
    apri(emessa);
    imposta(impostazioni);
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    const QList<Parola> parole = stampate();
    // Compared before the loop, so that riferimenti.at(p - 1) has an entry for each page.
    QCOMPARE(Pagine(parole), int(riferimenti.size()));
    for (int p = 1; p <= Pagine(parole); ++p) {
        // Only the right part of the page is read: a line of the note at the same height would
        // otherwise be joined to the reference and the exact comparison would fail.
        const QStringList linee = Linee(parole, p, XBox);
        QVERIFY2(linee.contains(riferimenti.at(p - 1)), qPrintable(linee.join(QLatin1Char('/'))));
        QVERIFY(linee.contains(QStringLiteral("Destinatario/Intestazione")));
        QCOMPARE(Linee(parole, p, 0, XBox).contains(QStringLiteral("Comunicazioni:")), emessa);
    }
    if (!emessa) {
        // Read across the full width, so these five lines are all there is on the page. Page 2 is
        // Rossi's second postal branch, with the empty brackets of its missing province.
        QCOMPARE(Linee(parole, 2),
                 (QStringList{QStringLiteral("Allegato alla Fattura pro-forma n° 4 del 01/02/2024"),
                              QStringLiteral("Destinatario/Intestazione"), QStringLiteral("Rossi Srl"),
                              QStringLiteral("Casella Postale 5"), QStringLiteral("00199 Roma ()")}));
    }
    // The window need not be gone when ok() returns, so the test lets events run for up to five
    // seconds. Either a destroyed or a hidden window will do.
    QVERIFY(QTest::qWaitFor([this] { return !m_f->finestra() || !m_f->finestra()->isVisible(); }, 5000));
}

// The note: with two or more documents not collected, each with what is
// due (the partly collected one with its total and collected part) and the
// total; with one, the thanks.
void TestIndirizziPostali::note()
{
    apri(true);
    imposta({QStringLiteral("chkNominativi=1"), QStringLiteral("txtDal=12"), QStringLiteral("txtAl=13")});
    m_f->ok();
    const QList<Parola> parole = stampate();
    QCOMPARE(Pagine(parole), 3);
    // The note is about the customer, not the range: invoice 3 of 2023 is listed although only 12
    // and 13 are printed, and the settled invoice 1 is not. The total adds what is due, 80 + 60 =
    // 140, and not the full amount of invoice 12.
    QCOMPARE(
        Linee(parole, 1, 0, XBox),
        (QStringList{QStringLiteral("Comunicazioni:"), QStringLiteral("Alla data odierna, non risultano incassate"),
                     QStringLiteral("le seguenti fatture"), QStringLiteral("Situazione al: 08/04/2024"),
                     QStringLiteral("Ft. n. 3 del 10/05/2023 Euro 80,00"),
                     QStringLiteral("Ft. n. 12 del 15/03/2024 Euro 60,00"),
                     QStringLiteral("(Totale Ft. 100,00 - Acconto 40,00)"), QStringLiteral("Totale Euro 140,00")}));
    QCOMPARE(Linee(parole, 1, XBox),
             (QStringList{QStringLiteral("Allegato alla Fattura n° 12 del 15/03/2024"),
                          QStringLiteral("Destinatario/Intestazione"), QStringLiteral("Bianchi Snc"),
                          QStringLiteral("Via Po 3"), QStringLiteral("10100 Torino (TO)")}));
    // The partly collected document's line is smaller and stands under its amount.
    QVERIFY(Prima(parole, QStringLiteral("Acconto")).y0 > Prima(parole, QStringLiteral("60,00")).y1);
    QVERIFY(Prima(parole, QStringLiteral("Acconto")).y1 - Prima(parole, QStringLiteral("Acconto")).y0 <
            Prima(parole, QStringLiteral("Euro")).y1 - Prima(parole, QStringLiteral("Euro")).y0);
    // Page 2 belongs to Rossi, whose only open document is the very invoice the sheet goes with,
    // so the note gives thanks and lists nothing.
    const QStringList rossi = Linee(parole, 2, 0, XBox);
    QVERIFY2(rossi.contains(QStringLiteral("Le fatture precedenti risultano regolarmente incassate.")),
             qPrintable(rossi.join(QLatin1Char('/'))));
    QVERIFY(rossi.contains(QStringLiteral("Grazie")));
    QVERIFY(!rossi.contains(QStringLiteral("Totale Euro")));
}

// Offsets 0 and 0 put the box from 200 to 290 mm across and from 48 to 78
// mm down and the texts at their places; offsets move everything alike.
void TestIndirizziPostali::spostamenti()
{
    QList<Parola> parole[2];
    QImage pagine[2];
    // First run without offsets, second with 10 in txtRiga and 5 in txtColonna: the first moves
    // the print down, the second across. Empty boxes count as 0.
    const QList<std::pair<QString, QString>> scostamenti{{QString(), QString()},
                                                         {QStringLiteral("10"), QStringLiteral("5")}};
    for (int i = 0; i < 2; ++i) {
        apri(true);
        // From 12 to 12 gives a single sheet, so each file has one page to compare.
        imposta({QStringLiteral("chkNominativi=1"), QStringLiteral("txtDal=12"), QStringLiteral("txtAl=12"),
                 QStringLiteral("txtRiga=") + scostamenti.at(i).first,
                 QStringLiteral("txtColonna=") + scostamenti.at(i).second});
        m_f->ok();
        QCOMPARE(m_a->messaggi.testi(), QStringList());
        const QStringList file = cMotoreStampa::FileProva();
        // The files of both runs stay in the list, the latest at the end. That is why stampate(),
        // which wants a single file, is not used here.
        QCOMPARE(file.size(), i + 1);
        parole[i] = Parole(file.at(i));
        const QString radice = m_pdf->percorso(QStringLiteral("pagina%1").arg(i));
        // With -singlefile the image takes the given name without a page number, and -gray makes
        // it a .pgm, hence the name loaded below. The 100 dots per inch must match the scale used
        // in Scuro().
        Esegui(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-gray"),
                                            QStringLiteral("-singlefile"), file.at(i), radice});
        QVERIFY(pagine[i].load(radice + QStringLiteral(".pgm")));
    }
    // The places at offsets 0 (mm).
    const auto vicino = [](double a, double b) { return qAbs(a - b) < 0.6; };
    QVERIFY(vicino(Prima(parole[0], QStringLiteral("Allegato")).x0, 200));
    QVERIFY(vicino(Prima(parole[0], QStringLiteral("Destinatario/Intestazione")).x0, 203));
    QVERIFY(vicino(Prima(parole[0], QStringLiteral("Bianchi")).x0, 205));
    QVERIFY(vicino(Prima(parole[0], QStringLiteral("Comunicazioni:")).x0, 90));
    QVERIFY(vicino(Prima(parole[0], QStringLiteral("Euro")).x0, 145));
    // The amounts are aligned to the right: "80,00" and the longer "140,00" end at the same x, so
    // the right edge is compared and not the left.
    QVERIFY(vicino(Prima(parole[0], QStringLiteral("80,00")).x1, 167));
    QVERIFY(vicino(Prima(parole[0], QStringLiteral("140,00")).x1, 167));
    // Lines at 35, 51, 57, 62, 67 mm: each text's top just under its line's.
    const double y35 = Prima(parole[0], QStringLiteral("Allegato")).y0;
    // A word's box starts a little below the nominal height of its line, by an amount that depends
    // on the font, so this first height has a wide margin.
    QVERIFY(y35 > 34.5 && y35 < 37.5);
    // The other texts are measured against "Comunicazioni:", whose line is at 35. If its top were
    // found at 35.8, "Bianchi" would be expected near 57.8, within 0.6 mm.
    for (const auto &[testo, y] :
         {std::pair{QStringLiteral("Destinatario/Intestazione"), 51.0}, std::pair{QStringLiteral("Bianchi"), 57.0},
          std::pair{QStringLiteral("Via"), 62.0}, std::pair{QStringLiteral("10100"), 67.0},
          std::pair{QStringLiteral("Situazione"), 55.0}})
        QVERIFY2(vicino(Prima(parole[0], testo).y0 - y, Prima(parole[0], QStringLiteral("Comunicazioni:")).y0 - 35),
                 qPrintable(testo));
    // Every word moved by 5 across and 10 down.
    QCOMPARE(parole[1].size(), parole[0].size());
    // The words are compared one to one, in the order they come out of the two files. The
    // tolerance is tighter than before because both places are measured, so the gap between line
    // and glyph cancels out.
    for (int w = 0; w < parole[0].size(); ++w) {
        QCOMPARE(parole[1].at(w).testo, parole[0].at(w).testo);
        QVERIFY2(qAbs(parole[1].at(w).x0 - parole[0].at(w).x0 - 5) < 0.1, qPrintable(parole[0].at(w).testo));
        QVERIFY2(qAbs(parole[1].at(w).y0 - parole[0].at(w).y0 - 10) < 0.1, qPrintable(parole[0].at(w).testo));
    }
    // The box: its four sides drawn, nothing just outside them.
    for (int i = 0; i < 2; ++i) {
        // The box must follow the same offsets as the words: h is the 5 across, v the 10 down, so
        // the left side of the second page is looked for at 205 mm.
        const double h = i == 0 ? 0 : 5;
        const double v = i == 0 ? 0 : 10;
        // The segments stop short of the corners, so that a missing side cannot borrow darkness
        // from the side that meets it.
        QVERIFY(Scuro(pagine[i], h + 200, v + 60, h + 200, v + 75) > 0.9);
        QVERIFY(Scuro(pagine[i], h + 290, v + 50, h + 290, v + 75) > 0.9);
        QVERIFY(Scuro(pagine[i], h + 210, v + 48, h + 280, v + 48) > 0.9);
        QVERIFY(Scuro(pagine[i], h + 210, v + 78, h + 280, v + 78) > 0.9);
        // These lines run 2 mm outside the box, almost 8 pixels away and well beyond the one pixel
        // Scuro() looks around, so the rule itself cannot darken them. A box out of place would.
        QVERIFY(Scuro(pagine[i], h + 210, v + 46, h + 280, v + 46) < 0.1);
        QVERIFY(Scuro(pagine[i], h + 210, v + 80, h + 280, v + 80) < 0.1);
        QVERIFY(Scuro(pagine[i], h + 292, v + 50, h + 292, v + 75) < 0.1);
    }
}

// A cancel finishes the sheet in hand and closes the job.
void TestIndirizziPostali::annullata()
{
    // The answer to the print is prepared before ok(), because printing starts there.
    m_pdf->Rispondi(DestinazioneStampa::Pdf, 1);
    apri(true);
    m_f->ok();
    const QList<Parola> parole = stampate();
    // Of the year's six sheets only the first in alphabetical order comes out.
    QCOMPARE(Pagine(parole), 1);
    const QStringList linee = Linee(parole, 1, XBox);
    QVERIFY(linee.contains(QStringLiteral("Allegato alla Fattura n° 1 del 10/01/2024")));
    // The town is the lowest text of the sheet, so finding it shows that the sheet was completed
    // and not cut short at the cancel.
    QVERIFY(linee.contains(QStringLiteral("10100 Torino (TO)")));
}

void TestIndirizziPostali::nessunBollettino()
{
    apri(true);
    // Invoice 14 exists, so the range is a valid one, but Verdi has no postal branch and no sheet
    // comes of it.
    imposta({QStringLiteral("chkNominativi=1"), QStringLiteral("txtDal=14"), QStringLiteral("txtAl=14")});
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Nessun bollettino da stampare!")});
    QCOMPARE(m_a->messaggi.ultima().stile, 48);
    QCOMPARE(m_a->messaggi.ultima().titolo, Titolo);
    // No empty PDF is left behind, and the window stays open for another choice, while after a
    // successful print it goes away.
    QVERIFY(cMotoreStampa::FileProva().isEmpty());
    QVERIFY(m_f->finestra() && m_f->finestra()->isVisible());
}

// A query that cannot run (here the note's) shows its cause and prints nothing.
void TestIndirizziPostali::letturaFallita()
{
    apri(true);
    // Renamed only after the window is open, so that it starts on intact tables and the failure
    // comes with ok().
    m_a->connessione()->Esegui(QStringLiteral("ALTER TABLE Incassi RENAME TO IncassiAltrove"));
    m_f->ok();
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    // The message must carry the database's own cause, recognised by the name of the table that
    // cannot be found.
    QVERIFY2(m_a->messaggi.ultima().testo.contains(QLatin1String("Incassi")), qPrintable(m_a->messaggi.ultima().testo));
    QCOMPARE(m_a->messaggi.ultima().titolo, Titolo);
    QVERIFY(cMotoreStampa::FileProva().isEmpty());
    QVERIFY(m_f->finestra() && m_f->finestra()->isVisible());
}

PROVA_MAIN(TestIndirizziPostali)
} // namespace tst_indirizzipostali

#include "tst_indirizzipostali.moc"
