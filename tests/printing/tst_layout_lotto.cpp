// The batch layouts on a real company, read back from the PDF: one job for
// the whole selection, each document's heading in the body (again after a
// page change), the company footer on every page and the figures on each
// document's last page, titles by kind and series, copies, progress and
// cancel, and a failing batch.
#include "support/AziendaStampa.h"
#include "support/LetturaStampa.h"

#include "common/Connessione.h"
#include "platform/cMotoreStampa.h"
#include "printing/StampaFatture.h"
#include "support/RaccoltaProve.h"

#include <QImage>
#include <QtTest>

namespace tst_layout_lotto {

using namespace LetturaStampa;
using ParolePdf::Parola;

namespace {

// The result of daTesto is dereferenced without a check, so a literal passed here has to be an
// amount that it can parse.
Currency eu(const char *testo)
{
    return *Currency::daTesto(QString::fromLatin1(testo));
}

constexpr double Piede = 198; // the plain batch layout's footer band

// The title line of a page: the words left of x 110 on the line of "n°".
QString Titolo(const QList<Parola> &parole, int pagina)
{
    QList<Parola> t;
    // Words are kept by their right edge, so one that starts before x 110 but runs past it is
    // dropped. This keeps whatever is printed in the right half of the same line out of the title.
    for (const Parola &w : Riga(parole, Prima(parole, QStringLiteral("n°"), pagina)))
        if (w.x1 < 110)
            t.append(w);
    return Testo(t);
}

// Runs pdfinfo on the file and captures the rest of its Title line. When the pattern is not found,
// captured(1) is empty, so the function returns an empty string and a comparison with an expected
// title fails.
QString TitoloPdf(const QString &pdf)
{
    const QString info = ParolePdf::Esegui(QStringLiteral("pdfinfo"), {pdf});
    static const QRegularExpression re(QStringLiteral("Title:\\s+([^\\n]*)"));
    return re.match(info).captured(1).trimmed();
}

// The darkest grey (0 black, 255 white) around a point of a page, in mm.
int Scuro(const QString &pdf, int pagina, double x, double y)
{
    // The directory and the rendered page are deleted when the function returns; the image has
    // been read into memory by then.
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("p"));
    // -singlefile stops pdftoppm from adding a page number to the name and -gray makes it write a
    // PGM, which is why the result is read from base plus ".pgm".
    ParolePdf::Esegui(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-f"), QString::number(pagina),
                       QStringLiteral("-l"), QString::number(pagina), QStringLiteral("-singlefile"),
                       QStringLiteral("-gray"), pdf, base});
    const QImage img(base + QStringLiteral(".pgm"));
    // -1 lies outside the grey range 0 to 255 and marks a page that could not be rendered or
    // loaded.
    if (img.isNull())
        return -1;
    // Converts millimetres to pixels at the 200 dpi passed to pdftoppm: about 7.87 pixels per mm,
    // so x 15 becomes pixel 118. The two resolutions have to change together.
    const double px = 200 / 25.4;
    int minimo = 255;
    // Takes the minimum over 7 by 3 pixels, about 0.9 by 0.4 mm, so that a thin vertical rule is
    // found even when it is rendered a pixel or two away from the computed point.
    for (int dx = -3; dx <= 3; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            const QPoint p(int(x * px) + dx, int(y * px) + dy);
            // Pixels off the page are skipped; if the whole window is outside, the result stays
            // 255, as for blank paper.
            if (img.rect().contains(p))
                minimo = std::min(minimo, qGray(img.pixel(p)));
        }
    }
    return minimo;
}

} // namespace

// Qt Test calls init() before and cleanup() after each data row, so every row starts from a new
// company, while the window lives as long as the test object. Since the class has Q_OBJECT and is
// defined in a .cpp, the .moc include at the end of the file is required.
class TestLayoutLotto : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void unLavoro();
    void intestazioneSuOgniPagina_data();
    void intestazioneSuOgniPagina();
    void titoli_data();
    void titoli();
    void proForma_data();
    void proForma();
    void professionale();
    void noteETotali_data();
    void noteETotali();
    void copie();
    void annulla_data();
    void annulla();
    void lottoFallito();

private:
    // Stores a header with one line and returns its id, which is what lotto() takes. Customer 1
    // has notes, customer 2 has neither notes nor address, and another code stands for a missing
    // customer.
    qint32 documento(qint64 numero, qint64 cliente = 1, const char *importo = "122", bool emesso = true);
    StampaFatture::Lotto lotto(std::vector<qint32> documenti, bool emesso = true) const;

    std::unique_ptr<AziendaStampa> m_a;
    // The owner window of each batch. As a QWidget held by value it needs the application object
    // to exist before the test object is constructed.
    QWidget m_finestra;
};

void TestLayoutLotto::init()
{
    m_a = std::make_unique<AziendaStampa>();
    AziendaStampa::DatiStudio s;
    s.piede1 = QStringLiteral("Studio Prova");
    s.piede2 = QStringLiteral("Via Verdi 2");
    s.piede4 = QStringLiteral("Torino");
    s.intestazioneColonna1 = QStringLiteral("Descrizione");
    s.primaRigaInFattura = QStringLiteral("Prestazioni professionali");
    // The three suffixes differ so that a title shows which one was chosen: titoli() expects /A
    // for series 0, /B for series 1 and /NC for credit notes.
    s.coda = QStringLiteral("/A");
    s.coda2 = QStringLiteral("/B");
    s.coda3 = QStringLiteral("/NC");
    m_a->datiStudio(s);
    AziendaStampa::Cliente rossi;
    // Only this customer gets notes. Tests that need the last line to end the document use
    // customer 2, because notes could add a page.
    rossi.inserisciNote = true;
    rossi.note = QStringLiteral("Pagamento a vista");
    m_a->cliente(rossi);
    AziendaStampa::Cliente bianchi;
    bianchi.codice = 2;
    bianchi.ragioneSociale = QStringLiteral("Bianchi Anna");
    // Leaves this customer without an address row, the case unLavoro() checks on its second page.
    bianchi.sede.reset();
    m_a->cliente(bianchi);
    // lottoFallito() expects this same text as the title of the error message.
    m_finestra.setWindowTitle(QStringLiteral("Stampa Fatture"));
}

void TestLayoutLotto::cleanup()
{
    // Destroys the company before the next init() builds another. The assignment there constructs
    // the new object first and only then releases the old one, so without this reset two would
    // exist at once.
    m_a.reset();
}

// Amount, taxable amount and the single line all carry the same value and the VAT is zero, so a
// test can predict every figure from one number: "200" gives a net total of 200,00 and VAT totals
// of 200,00 and 0,00.
qint32 TestLayoutLotto::documento(qint64 numero, qint64 cliente, const char *importo, bool emesso)
{
    AziendaStampa::Testata t;
    t.emesso = emesso;
    t.numero = numero;
    t.codRubrica = cliente;
    t.importo = eu(importo);
    t.imponibile = eu(importo);
    const qint32 id = m_a->fattura(t);
    AziendaStampa::Riga r;
    r.importo = eu(importo);
    m_a->riga(id, emesso, r);
    // Pro-formas get no VAT row, in keeping with the missing VAT box that proForma() checks.
    if (emesso)
        m_a->rigaIva(id, QStringLiteral("22"), eu(importo), Currency());
    return id;
}

StampaFatture::Lotto TestLayoutLotto::lotto(std::vector<qint32> documenti, bool emesso) const
{
    StampaFatture::Lotto l;
    // In a const method m_finestra is const, but the batch takes a plain QWidget pointer. The
    // pointer refers to this object's member, so the batch must not outlive the test object.
    l.proprietario = const_cast<QWidget *>(&m_finestra);
    l.lEmessa = emesso;
    l.documenti = std::move(documenti);
    return l;
}

// One job: each document on its own page with its heading, the company
// footer and its own figures; a missing customer prints without it.
void TestLayoutLotto::unLavoro()
{
    // Numbers 5, 6, 7 and amounts 100, 200, 300 follow the page order, so page p must show number
    // p + 4 and amount p * 100. Page 2, for instance, has n° 6 and 200,00. A swapped or repeated
    // page would break the match.
    const qint32 a = documento(5, 1, "100");
    const qint32 b = documento(6, 2, "200");
    const qint32 c = documento(7, 99, "300");
    StampaFatture::StampaLotto(lotto({a, b, c}));
    QCOMPARE(AziendaStampa::pdf().size(), 1);
    QCOMPARE(TitoloPdf(AziendaStampa::ultimoPdf()), QStringLiteral("Fattura"));
    const QList<Parola> parole = AziendaStampa::parole();
    QCOMPARE(Pagine(parole), 3);
    // The empty third name stands for customer 99, who has no record: the name check is skipped on
    // that page and the customer code is expected to be 99 instead of p.
    const QStringList nomi{QStringLiteral("Rossi"), QStringLiteral("Bianchi"), QString()};
    for (int p = 1; p <= 3; ++p) {
        QCOMPARE(Titolo(parole, p), QStringLiteral("Fattura n° %1 /A del 15/03/2024").arg(p + 4));
        QCOMPARE(DopoEtichetta(parole, QStringLiteral("Totale Netto"), p), QStringLiteral("%1,00").arg(p * 100));
        QCOMPARE(DopoEtichetta(parole, QStringLiteral("Totali"), p), QStringLiteral("%1,00 0,00").arg(p * 100));
        const Parola studio = Prima(parole, QStringLiteral("Studio"), p);
        // Positions are in millimetres from the top left of the page; the footer text is expected
        // at x 20 and y 198 + 50 = 248.
        QVERIFY(qAbs(studio.x0 - 20) < 0.3 && qAbs(studio.y0 - (Piede + 50)) < 1);
        QCOMPARE(Testo(Riga(parole, Prima(parole, QStringLiteral("Torino"), p))), QStringLiteral("Torino"));
        // The caption above the customer block is required on page 3 as well, where no customer is
        // found.
        QVERIFY(!Prima(parole, QStringLiteral("Destinatario/Intestazione"), p).testo.isEmpty());
        if (!nomi.at(p - 1).isEmpty()) {
            const Parola nome = Prima(parole, nomi.at(p - 1), p);
            QVERIFY(qAbs(nome.x0 - 110) < 0.3 && qAbs(nome.y0 - 57) < 1);
        }
        QVERIFY(Prima(parole, QStringLiteral("professionali"), p).y0 > 97);
        QCOMPARE(Testo(Riga(parole, Prima(parole, QStringLiteral("Cod."), p)))
                     .contains(QStringLiteral("Cod. cliente: %1 - P. Iva:").arg(nomi.at(p - 1).isEmpty() ? 99 : p)),
                 true);
    }
    // The first customer's notes under the rule; the customer without an address row gets no address lines.
    QVERIFY(!Prima(parole, QString(43, QLatin1Char('_')), 1).testo.isEmpty());
    QCOMPARE(Testo(Riga(parole, Prima(parole, QStringLiteral("Pagamento"), 1))), QStringLiteral("Pagamento a vista"));
    // Customer 2 has no address row, so the town must be missing here. The next check finds it on
    // page 1, which proves that the town is printed at all and that this absence means something.
    QVERIFY(Prima(parole, QStringLiteral("Roma"), 2).testo.isEmpty());
    QVERIFY(!Prima(parole, QStringLiteral("Roma"), 1).testo.isEmpty());
}

void TestLayoutLotto::intestazioneSuOgniPagina_data()
{
    QTest::addColumn<bool>("professionale");
    QTest::newRow("semplice") << false;
    QTest::newRow("professionale") << true;
}

// A document over several pages: its heading on each, then the lines below
// the body's top; an empty line before each line; the figures on the last page.
void TestLayoutLotto::intestazioneSuOgniPagina()
{
    QFETCH(bool, professionale);
    AziendaStampa::Testata t;
    t.numero = 9;
    t.codRubrica = 2; // no notes: the last line's page is the document's last
    // The header agrees with the lines: 40 lines of 10 make 400, and 88 of VAT brings the amount
    // to 488.
    t.imponibile = eu("400");
    t.importo = eu("488");
    t.iva = eu("88");
    const qint32 id = m_a->fattura(t);
    for (int i = 1; i <= 40; ++i) {
        AziendaStampa::Riga r;
        // Each line has its own text, so that its page and height can be looked up later and a
        // line lost or printed twice across a page change is noticed.
        r.testo = QStringLiteral("Voce%1").arg(i);
        r.importo = eu("10");
        r.ordine = i;
        m_a->riga(id, true, r);
    }
    // A second, short document shows that the job goes on correctly after a long one: it must
    // start on the page after the last line, with its own heading and figures.
    const qint32 altro = documento(10, 1, "50");
    StampaFatture::Lotto l = lotto({id, altro});
    l.lProfessionale = professionale;
    StampaFatture::StampaLotto(l);
    const QList<Parola> parole = AziendaStampa::parole();
    const int ultima = Prima(parole, QStringLiteral("Voce40")).pagina;
    // At least three pages are needed to have a middle page, one that is neither the first nor the
    // last of the document.
    QVERIFY(ultima >= 3);
    QCOMPARE(Pagine(parole), ultima + 1);
    const QString totale = professionale ? QStringLiteral("IMPORTO DA PAGARE") : QStringLiteral("Totale Netto");
    for (int p = 1; p <= ultima; ++p) {
        QCOMPARE(Titolo(parole, p), QStringLiteral("Fattura n° 9 /A del 15/03/2024"));
        QVERIFY(!Prima(parole, QStringLiteral("Bianchi"), p).testo.isEmpty());
        QVERIFY(!Prima(parole, QStringLiteral("Studio"), p).testo.isEmpty());
        // On pages before the last the label must yield an empty string, so totals repeated on
        // every page would fail here.
        QCOMPARE(DopoEtichetta(parole, totale, p), p == ultima ? QStringLiteral("488,00") : QString());
    }
    QCOMPARE(Titolo(parole, ultima + 1), QStringLiteral("Fattura n° 10 /A del 15/03/2024"));
    QCOMPARE(DopoEtichetta(parole, totale, ultima + 1), QStringLiteral("50,00"));
    // Each line once, below the body's top, one empty line apart.
    double sopra = 0;
    // Page 0 matches no real page, so the first line is not compared with a previous one. The same
    // test skips the distance after each page change, where the height starts again from the top.
    int pagina = 0;
    for (int i = 1; i <= 40; ++i) {
        const QList<Parola> voce = ParolePdf::Cerca(parole, QStringLiteral("Voce%1").arg(i));
        // Relies on a whole-word search: Voce1 is also the beginning of Voce10 to Voce19, and a
        // prefix match would count more than one.
        QCOMPARE(voce.size(), 1);
        const Parola &w = voce.first();
        QVERIFY2(w.y0 > 99, qPrintable(QStringLiteral("Voce%1 a %2").arg(i).arg(w.y0)));
        // Two neighbouring lines on one page have to be more than 7.5 mm apart, which leaves room
        // for the empty line between them.
        if (w.pagina == pagina)
            QVERIFY2(w.y0 - sopra > 7.5, qPrintable(QStringLiteral("Voce%1").arg(i)));
        pagina = w.pagina;
        sopra = w.y0;
    }
}

void TestLayoutLotto::titoli_data()
{
    QTest::addColumn<bool>("emesso");
    QTest::addColumn<bool>("nc");
    QTest::addColumn<int>("sezionale");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<QString>("lavoro");
    QTest::newRow("fattura") << true << false << 0 << "Fattura n° 5 /A del 15/03/2024"
                             << "Fattura";
    QTest::newRow("seconda numerazione") << true << false << 1 << "Fattura n° 5 /B del 15/03/2024"
                                         << "Fattura";
    // Series 6 has its own wording and joins number, suffix and TD16 with slashes, without the
    // space used in the other titles.
    QTest::newRow("integrazione") << true << false << 6 << "Fattura di Integrazione n° 5/A/TD16 del 15/03/2024"
                                  << "Fattura";
    QTest::newRow("nota di credito") << true << true << 0 << "Nota di credito n° 5 /NC del 15/03/2024"
                                     << "Nota di credito";
    // The heading depends on the series too: in series 1 it begins with "Fattura" but keeps the
    // /NC suffix, while the job's title follows the kind alone.
    QTest::newRow("nota di credito, seconda numerazione") << true << true << 1 << "Fattura n° 5 /NC del 15/03/2024"
                                                          << "Nota di credito";
    QTest::newRow("pro-forma") << false << false << 0 << "Fattura pro-forma n° 5 /A del 15/03/2024"
                               << "Fattura pro-forma";
}

// Titles from the company by kind and series; the job's title by kind.
void TestLayoutLotto::titoli()
{
    QFETCH(bool, emesso);
    QFETCH(bool, nc);
    QFETCH(int, sezionale);
    QFETCH(QString, titolo);
    QFETCH(QString, lavoro);
    AziendaStampa::Testata t;
    t.emesso = emesso;
    t.numero = 5;
    // The kind is given twice, as the sign stored in the header and as lNC on the batch below; the
    // two are kept in agreement.
    t.segno = nc ? -1 : 1;
    t.sezionale = sezionale;
    const qint32 id = m_a->fattura(t);
    StampaFatture::Lotto l = lotto({id}, emesso);
    l.lNC = nc;
    StampaFatture::StampaLotto(l);
    const QList<Parola> parole = AziendaStampa::parole();
    QCOMPARE(Titolo(parole, 1), titolo);
    QCOMPARE(TitoloPdf(AziendaStampa::ultimoPdf()), lavoro);
    // A document without lines: its first line and its figures.
    QVERIFY(!Prima(parole, QStringLiteral("professionali")).testo.isEmpty());
    QCOMPARE(DopoEtichetta(parole, QStringLiteral("Totale Netto")), QStringLiteral("0,00"));
}

void TestLayoutLotto::proForma_data()
{
    QTest::addColumn<bool>("professionale");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("yPiede"); // page y of the company footer and of the notice
    QTest::addColumn<double>("yAvviso");
    // The plain layout puts the company footer at 198 + 38 = 236 and the notice at 198 + 65 = 263;
    // the professional one has them at 246 and 269.
    QTest::newRow("semplice") << false << 20. << Piede + 38 << Piede + 65;
    QTest::newRow("professionale") << true << 15. << 196. + 50 << 196. + 73;
}

// Pro-formas: no VAT box, the company footer and the notice (bold, centred) through their placeholders.
void TestLayoutLotto::proForma()
{
    QFETCH(bool, professionale);
    QFETCH(double, x);
    QFETCH(double, yPiede);
    QFETCH(double, yAvviso);
    const qint32 a = documento(3, 1, "100", false);
    const qint32 b = documento(4, 2, "100", false);
    // The batch flag has to match the false stored with the documents, since lines are saved under
    // the issued flag as well as the id.
    StampaFatture::Lotto l = lotto({a, b}, false);
    l.lProfessionale = professionale;
    StampaFatture::StampaLotto(l);
    const QList<Parola> parole = AziendaStampa::parole();
    QCOMPARE(Pagine(parole), 2);
    for (int p = 1; p <= 2; ++p) {
        QVERIFY(Prima(parole, QStringLiteral("Sigla"), p).testo.isEmpty());
        const Parola studio = Prima(parole, QStringLiteral("Studio"), p);
        QVERIFY2(qAbs(studio.x0 - x) < 0.3 && qAbs(studio.y0 - yPiede) < 1, qPrintable(QString::number(studio.y0)));
        QVERIFY(!Prima(parole, QStringLiteral("Verdi"), p).testo.isEmpty());
        const QList<Parola> avviso = Riga(parole, Prima(parole, QStringLiteral("presente"), p));
        QCOMPARE(Testo(avviso), QStringLiteral("Il presente documento non costituisce fattura"));
        QVERIFY(qAbs(avviso.first().y0 - yAvviso) < 1);
        // 105 is the middle of a page 210 mm wide; the notice is centred when the midpoint between
        // its first and last word falls there.
        QVERIFY(qAbs((avviso.first().x0 + avviso.last().x1) / 2 - 105) < 0.5);
        const double larghezza = avviso.last().x1 - avviso.first().x0;
        const QString testo = QStringLiteral("Il presente documento non costituisce fattura");
        // The extracted words carry no weight here, so bold is inferred from the width: the
        // printed notice must be closer to the width of the text in bold at size 8 than to its
        // regular width.
        QVERIFY(qAbs(larghezza - Larghezza(testo, 8, true)) < qAbs(larghezza - Larghezza(testo, 8, false)));
        QCOMPARE(Testo(Riga(parole, Prima(parole, QStringLiteral("emessa"), p))),
                 QStringLiteral("che sarà emessa al momento del pagamento."));
    }
}

// The professional batch: its captions, the body frame down to 204, the
// notes after the totals.
void TestLayoutLotto::professionale()
{
    const qint32 id = documento(5, 1, "100");
    StampaFatture::Lotto l = lotto({id});
    l.lProfessionale = true;
    StampaFatture::StampaLotto(l);
    const QList<Parola> parole = AziendaStampa::parole();
    QCOMPARE(Testo(Riga(parole, Prima(parole, QStringLiteral("Descrizione")))),
             QStringLiteral("Descrizione Altri addebiti Onorario Aliq."));
    QVERIFY(qAbs(Prima(parole, QStringLiteral("Onorario")).x0 - 160) < 0.3);
    QCOMPARE(DopoEtichetta(parole, QStringLiteral("Totale Documento")), QStringLiteral("100,00"));
    QCOMPARE(DopoEtichetta(parole, QStringLiteral("IMPORTO DA PAGARE")), QStringLiteral("100,00"));
    QCOMPARE(Testo(Riga(parole, Prima(parole, QStringLiteral("Pagamento")))), QStringLiteral("Pagamento a vista"));
    const Parola nome = Prima(parole, QStringLiteral("Rossi"));
    // The customer's name starts at x 108 here, against 110 in the plain layout.
    QVERIFY(qAbs(nome.x0 - 108) < 0.3 && qAbs(nome.y0 - 57) < 1);
    QVERIFY(qAbs(Prima(parole, QStringLiteral("n°")).y0 - 82) < 1);
    const QString pdf = AziendaStampa::ultimoPdf();
    // Samples the left and right sides of the frame at x 15 and 195 just above its end at 204. The
    // third sample, at 207, must be light, so a frame running further down would fail.
    QVERIFY(Scuro(pdf, 1, 15, 202) < 128);
    QVERIFY(Scuro(pdf, 1, 195, 202) < 128);
    QVERIFY(Scuro(pdf, 1, 15, 207) > 200);
}

void TestLayoutLotto::noteETotali_data()
{
    QTest::addColumn<bool>("professionale");
    QTest::addColumn<QString>("etichetta");
    QTest::newRow("semplice") << false << "Totale Netto";
    QTest::newRow("professionale") << true << "IMPORTO DA PAGARE";
}

// Notes that begin a new page: the plain batch gives the totals after the
// notes (on their page only), the professional one before them (also on the
// page of the last line).
void TestLayoutLotto::noteETotali()
{
    QFETCH(bool, professionale);
    QFETCH(QString, etichetta);
    QStringList righe;
    for (int i = 1; i <= 10; ++i)
        righe << QStringLiteral("Nota%1").arg(i);
    // Without a WHERE clause every stored note is replaced, but init() asks for notes on customer
    // 1 only. The ten lines are separated by CR LF.
    m_a->db()->Esegui(QStringLiteral("UPDATE RubricaNote SET Note = ?"), {righe.join(QStringLiteral("\r\n"))});
    const qint32 id = documento(5, 1, "100");
    // documento() has already stored one line, so seven more make the eight.
    for (int i = 0; i < 7; ++i)
        m_a->riga(id, true, {}); // eight lines in all: the notes do not fit under them
    StampaFatture::Lotto l = lotto({id});
    l.lProfessionale = professionale;
    StampaFatture::StampaLotto(l);
    const QList<Parola> parole = AziendaStampa::parole();
    QCOMPARE(Pagine(parole), 2);
    QCOMPARE(ParolePdf::Cerca(parole, QStringLiteral("Consulenza")).last().pagina, 1);
    // Together with the check above, the first and last occurrence being on page 1 proves that all
    // the lines fit there and that the notes alone cause the second page.
    QCOMPARE(Prima(parole, QStringLiteral("Consulenza")).pagina, 1);
    QCOMPARE(Prima(parole, QStringLiteral("Nota1")).pagina, 2);
    QCOMPARE(DopoEtichetta(parole, etichetta, 1), professionale ? QStringLiteral("100,00") : QString());
    QCOMPARE(DopoEtichetta(parole, etichetta, 2), QStringLiteral("100,00"));
}

// The copies: each document's pages as many times, one job.
void TestLayoutLotto::copie()
{
    const qint32 a = documento(5, 1, "100");
    const qint32 b = documento(6, 2, "200");
    StampaFatture::Lotto l = lotto({a, b});
    l.nCopie = 2;
    StampaFatture::StampaLotto(l);
    QCOMPARE(AziendaStampa::pdf().size(), 1);
    const QList<Parola> parole = AziendaStampa::parole();
    QCOMPARE(Pagine(parole), 4);
    // Copies of one document come one after the other: the pages run 5, 5, 6, 6 and not 5, 6, 5,
    // 6.
    QCOMPARE(Titolo(parole, 1), Titolo(parole, 2));
    QCOMPARE(Titolo(parole, 3), Titolo(parole, 4));
    QCOMPARE(Titolo(parole, 3), QStringLiteral("Fattura n° 6 /A del 15/03/2024"));
}

void TestLayoutLotto::annulla_data()
{
    QTest::addColumn<int>("passo");
    QTest::addColumn<int>("documenti");
    // passo is the progress step at which the job is cancelled and documenti the number of pages
    // still expected; -1 matches no step, so all three are printed.
    QTest::newRow("al primo documento") << 1 << 1;
    QTest::newRow("al secondo documento") << 2 << 2;
    QTest::newRow("mai") << -1 << 3;
}

// The progress counts the documents; a cancel finishes the document in hand
// and closes the job with what was laid out.
void TestLayoutLotto::annulla()
{
    QFETCH(int, passo);
    QFETCH(int, documenti);
    const qint32 a = documento(5, 1, "100");
    const qint32 b = documento(6, 2, "200");
    const qint32 c = documento(7, 1, "300");
    // The cancel step has to be set before the batch starts, because StampaLotto runs the whole
    // job before it returns.
    m_a->stampaInPdf(passo);
    StampaFatture::StampaLotto(lotto({a, b, c}));
    QCOMPARE(AziendaStampa::pdf().size(), 1);
    const QList<Parola> parole = AziendaStampa::parole();
    QCOMPARE(Pagine(parole), documenti);
    // The last page must belong to the document in hand at the cancel, complete with its total:
    // for step 2 that is n° 6 with 200,00.
    QCOMPARE(Titolo(parole, documenti), QStringLiteral("Fattura n° %1 /A del 15/03/2024").arg(documenti + 4));
    QCOMPARE(DopoEtichetta(parole, QStringLiteral("Totale Netto"), documenti),
             QStringLiteral("%1,00").arg(documenti * 100));
}

// A batch that fails shows the cause and writes nothing; the next one prints.
void TestLayoutLotto::lottoFallito()
{
    const qint32 a = documento(5, 1, "100");
    // Renaming the table of the lines makes the batch fail on its query, and the missing name can
    // then be looked for in the message. The rows survive, so the same document can be printed
    // once the name is restored.
    m_a->db()->Esegui(QStringLiteral("ALTER TABLE ImportiDaFatturare RENAME TO Altrove"));
    StampaFatture::StampaLotto(lotto({a}));
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QVERIFY2(m_a->messaggi.ultima().testo.startsWith(QStringLiteral("Impossibile stampare i documenti.\r\n")) &&
                 m_a->messaggi.ultima().testo.contains(QStringLiteral("ImportiDaFatturare")),
             qPrintable(m_a->messaggi.ultima().testo));
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Stampa Fatture"));
    QVERIFY(AziendaStampa::pdf().isEmpty());
    m_a->db()->Esegui(QStringLiteral("ALTER TABLE Altrove RENAME TO ImportiDaFatturare"));
    // Repeats the identical batch in the same company, so anything left open or half done by the
    // failure would show up here.
    StampaFatture::StampaLotto(lotto({a}));
    QCOMPARE(Titolo(AziendaStampa::parole(), 1), QStringLiteral("Fattura n° 5 /A del 15/03/2024"));
}

PROVA_MAIN(TestLayoutLotto)
} // namespace tst_layout_lotto

#include "tst_layout_lotto.moc"
