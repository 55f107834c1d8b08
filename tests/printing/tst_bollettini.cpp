// The postal payment slips without their window: which invoices get a slip
// and with which address (a real company database), where the picture of
// the blank slip is found, and the printed slips read back from the PDF.
#include "support/AziendaStampa.h"
#include "support/LetturaStampa.h"

#include "common/Connessione.h"
#include "common/tqGestioneTabelle.h"
#include "platform/cMotoreStampa.h"
#include "printing/SelezioneBollettini.h"
#include "printing/StampaBollettini.h"
#include "support/RaccoltaProve.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_bollettini {

namespace tg = tqGestioneTabelle;
using namespace LetturaStampa;

namespace {

using Testata = AziendaStampa::Testata;

// Invoice numbers as one text, in the order given.
QString Numeri(const QList<RigaBollettino> &righe)
{
    // Joining with blanks lets one comparison check both the choice of invoices and their order.
    // An empty list gives an empty text, which is what the row with an unknown group expects.
    QStringList n;
    for (const RigaBollettino &r : righe)
        n << QString::number(r.numero);
    return n.join(QLatin1Char(' '));
}

// A slip with every text filled in, so that a missing or misplaced one shows up in print. The
// position tests look for these very words: a change here must be carried over to posizioni(),
// pagine() and immagine().
RigaBollettino Bollettino()
{
    RigaBollettino r;
    r.id = 1;
    r.numero = 12;
    r.data = QDate(2024, 3, 15);
    // The raw value counts ten-thousandths: 12345000 / 10000 = 1234.5, read back from the page as
    // "1.234,50".
    r.importo = Currency::daGrezzo(12345000);
    r.codiceIncasso = QStringLiteral("AB12");
    r.ragioneSociale = QStringLiteral("ROSSI SRL");
    r.indirizzo = QStringLiteral("Via Roma 1");
    r.cap = QStringLiteral("20100");
    r.comune = QStringLiteral("Milano");
    return r;
}

// A picture of that colour, w x h millimetres at five dots per millimetre (127 dpi).
void Immagine(const QString &percorso, int w, int h, QColor colore)
{
    // An 80 x 40 picture becomes 400 x 200 dots. The resolution set below gives those dots their
    // size in millimetres, on which the colour checks of immagine() rely.
    QImage img(w * 5, h * 5, QImage::Format_RGB32);
    img.fill(colore);
    img.setDotsPerMeterX(5000);
    img.setDotsPerMeterY(5000);
    // A failed QVERIFY in a helper records the failure but returns only from the helper, so the
    // calling test goes on without the picture.
    QVERIFY(img.save(percorso, "JPG", 95));
}

// The colour of page 1 of the PDF at a point in millimetres.
QColor Punto(const QImage &pagina, double xMm, double yMm)
{
    // Right only for a page rendered at 72 dots per inch, as immagine() asks of pdftoppm. At 83
    // mm: 83 / 25.4 * 72 = 235.3, so column 235.
    return pagina.pixelColor(int(xMm / 25.4 * 72), int(yMm / 25.4 * 72));
}

// The words with that text, left to right.
QList<Parola> Trova(const QList<Parola> &parole, const QString &testo)
{
    QList<Parola> trovate = ParolePdf::Cerca(parole, testo);
    // The texts are printed in both parts of the slip. Sorting by left edge makes index 0 the left
    // part and index 1 the right one, which the position checks count on; the height on the page
    // plays no part.
    std::sort(trovate.begin(), trovate.end(), [](const Parola &a, const Parola &b) { return a.x0 < b.x0; });
    return trovate;
}

// JPEG is lossy and the page is rendered again, so the colours can't be compared exactly. A
// tolerance of 40 per channel still keeps apart red, blue and white, which differ by 255 in at
// least one channel.
bool Vicino(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}

} // namespace

// Qt Test runs init() and cleanup() around every data row, so each row starts from a company
// without documents and writes what it needs. The selection tests fill it through documenti(); the
// printing tests hand their rows straight to StampaBollettini::Stampa and read the resulting PDF
// back as words with positions in millimetres.
class TestBollettini : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void selezione_data();
    void selezione();
    void primaSede();
    void ricerche();
    void fileBollettino_data();
    void fileBollettino();

    void posizioni_data();
    void posizioni();
    void riferimento_data();
    void riferimento();
    void pagine_data();
    void pagine();
    void immagine();

private:
    // Year 2024: invoices 1 (Bianchi), 2 (Azzurri), 3 (Bianchi, second series),
    // 6 (Bianchi, no series), 7 (customer 9, missing); credit note 4
    // (Bianchi) and integration document 8 (Azzurri); 2023: invoice 1.
    void documenti();

    // Created in init() and destroyed in cleanup(), so it is valid only while a test function
    // runs.
    std::unique_ptr<AziendaStampa> m_a;
};

void TestBollettini::init()
{
    m_a = std::make_unique<AziendaStampa>();
}

void TestBollettini::cleanup()
{
    // Released here rather than at the next init(), so that no company outlives the row that used
    // it.
    m_a.reset();
}

void TestBollettini::documenti()
{
    AziendaStampa::Cliente bianchi;
    bianchi.codice = 1;
    bianchi.ragioneSociale = QStringLiteral("Bianchi");
    // The apostrophe is there on purpose: a group code put into the SQL text as it stands would
    // end the literal early.
    bianchi.codGruppo = QStringLiteral("G'1");
    // The address of type 3 is written first and that of type 0 after it. A selection that took
    // the first one written would give "Via Tre", and primaSede() would notice.
    bianchi.sede = AziendaStampa::Sede{3, QStringLiteral("Via Tre"), QStringLiteral("30100"), QStringLiteral("Venezia"),
                                       QStringLiteral("VE")};
    const qint32 idBianchi = m_a->cliente(bianchi);
    m_a->sede(idBianchi, AziendaStampa::Sede{0, QStringLiteral("Via Zero"), QStringLiteral("20100"),
                                             QStringLiteral("Milano"), QStringLiteral("MI")});
    AziendaStampa::Cliente azzurri;
    azzurri.codice = 2;
    azzurri.ragioneSociale = QStringLiteral("Azzurri");
    azzurri.codGruppo = QStringLiteral("ALTRI");
    // No address at all: the invoice must still be selected, with empty address texts.
    azzurri.sede.reset();
    m_a->cliente(azzurri);

    // Columns: number, customer code, sign, series, year. Customer 9 is never created, and the
    // empty series of invoice 6 is distinct from series 0.
    const struct
    {
        qint64 numero;
        qint64 cliente;
        int segno;
        std::optional<int> sezionale;
        int anno;
    } documenti[] = {{1, 1, 1, 0, 2024},  {2, 2, 1, 0, 2024}, {3, 1, 1, 1, 2024}, {4, 1, -1, 0, 2024},
                     {6, 1, 1, {}, 2024}, {7, 9, 1, 0, 2024}, {8, 2, 1, 6, 2024}, {1, 1, 1, 0, 2023}};
    for (const auto &d : documenti) {
        Testata t;
        t.numero = d.numero;
        t.codRubrica = d.cliente;
        t.segno = d.segno;
        t.sezionale = d.sezionale;
        // The number doubles as the day of February, so new numbers must stay within 1 to 28, or
        // 29 in 2024, or the date is invalid. Invoice 1 of 2024 falls on 1 February with an amount
        // of 100, as primaSede() expects.
        t.data = QDate(d.anno, 2, int(d.numero));
        t.importo = Currency::daUnita(100 * d.numero);
        m_a->fattura(t);
    }
}

void TestBollettini::selezione_data()
{
    QTest::addColumn<int>("dal"); // 0: blank
    QTest::addColumn<int>("al");
    QTest::addColumn<QString>("gruppo");
    QTest::addColumn<bool>("alfabetico");
    QTest::addColumn<QString>("numeri");

    // Credit note 4 and integration document 8 never get a slip; Bianchi's
    // two addresses give one slip per invoice.
    QTest::newRow("per numero") << 0 << 0 << QString() << false << QStringLiteral("1 2 3 6 7");
    // A missing customer first, then by search key.
    QTest::newRow("alfabetico") << 0 << 0 << QString() << true << QStringLiteral("7 2 1 3 6");
    // With only one end typed, the other stays open. Here 1, 2 and 3 remain, so the final number
    // itself is included.
    QTest::newRow("solo la finale") << 0 << 3 << QString() << false << QStringLiteral("1 2 3");
    QTest::newRow("solo l'iniziale") << 2 << 0 << QString() << false << QStringLiteral("2 3 6 7");
    // Both ends belong to the range: 2 and 6 are kept, 1 and 7 fall out, and 4 is missing because
    // it is a credit note.
    QTest::newRow("entrambe") << 2 << 6 << QString() << false << QStringLiteral("2 3 6");
    QTest::newRow("un numero") << 6 << 6 << QString() << false << QStringLiteral("6");
    // Invoice 7 drops out as well: its customer is missing, so it has no group to match.
    QTest::newRow("gruppo con apostrofo") << 0 << 0 << QStringLiteral("G'1") << false << QStringLiteral("1 3 6");
    // Typed in small letters while the customer has "ALTRI": case must not matter. Of Azzurri's
    // documents 2 and 8 only the invoice gets a slip.
    QTest::newRow("gruppo e intervallo") << 2 << 0 << QStringLiteral("altri") << false << QStringLiteral("2");
    // Pasted into the statement, this text would alter its condition; as a bound value it is
    // merely a group code that no customer has, and the result is empty.
    QTest::newRow("gruppo inesistente") << 0 << 0 << QStringLiteral("X' OR '1'='1") << false << QString();
}

void TestBollettini::selezione()
{
    QFETCH(int, dal);
    QFETCH(int, al);
    QFETCH(QString, gruppo);
    QFETCH(bool, alfabetico);
    QFETCH(QString, numeri);

    documenti();
    ParametriBollettini p;
    p.anno = 2024;
    // Zero in the table stands for a blank field: the optional stays empty, which means no limit,
    // rather than a limit of zero.
    if (dal)
        p.dal = dal;
    if (al)
        p.al = al;
    p.gruppo = gruppo;
    p.alfabetico = alfabetico;
    QCOMPARE(Numeri(ArchivioBollettini(m_a->db()).Seleziona(p)), numeri);

    // Every value of the card is bound, none is part of the statement.
    const QueryBollettini q = SelezioneBollettini::Componi(p);
    // The year is set in each row, so its digits would appear in the text if it had been written
    // into it. For the group both sides are checked: absent from the text, present among the
    // parameters.
    QVERIFY(!q.sql.contains(QStringLiteral("2024")));
    if (!gruppo.isEmpty())
        QVERIFY(!q.sql.contains(gruppo) && q.parametri.contains(gruppo));
}

void TestBollettini::primaSede()
{
    documenti();
    ParametriBollettini p;
    p.anno = 2024;
    // Ordering by number fixes the places used below: 0 is invoice 1, 1 is invoice 2 and 4 is
    // invoice 7.
    p.alfabetico = false;
    const QList<RigaBollettino> righe = ArchivioBollettini(m_a->db()).Seleziona(p);
    // Must come before the at() calls, since at() asserts on an index beyond the list.
    QCOMPARE(righe.size(), 5);
    // The lowest TipoSede, though written after the other address.
    QCOMPARE(righe.at(0).ragioneSociale, QStringLiteral("Bianchi"));
    QCOMPARE(righe.at(0).indirizzo, QStringLiteral("Via Zero"));
    QCOMPARE(righe.at(0).cap, QStringLiteral("20100"));
    QCOMPARE(righe.at(0).comune, QStringLiteral("Milano"));
    QCOMPARE(righe.at(0).importo, Currency::daUnita(100));
    QCOMPARE(righe.at(0).data, QDate(2024, 2, 1));
    // A customer without addresses, and a missing customer: empty texts.
    QCOMPARE(righe.at(1).ragioneSociale, QStringLiteral("Azzurri"));
    // Joining the texts checks them all at once: the sum is empty only if each of them is.
    QCOMPARE(righe.at(1).indirizzo + righe.at(1).cap + righe.at(1).comune, QString());
    QCOMPARE(righe.at(4).ragioneSociale + righe.at(4).indirizzo, QString());
}

void TestBollettini::ricerche()
{
    ArchivioBollettini archivio(m_a->db());
    // Without documents both searches return an empty optional, so callers have to test it before
    // using the year or the range.
    QVERIFY(!archivio.AnnoUltimoDocumento());
    QVERIFY(!archivio.NumeriDellAnno(2024));
    documenti();
    // The newest document counts whatever its kind.
    Testata nota;
    // A credit note alone in 2025: it moves the latest year on from 2024 and is enough for
    // EsistonoDocumenti(2025) to be true.
    nota.numero = 1;
    nota.segno = -1;
    nota.data = QDate(2025, 1, 10);
    m_a->fattura(nota);
    QCOMPARE(archivio.AnnoUltimoDocumento(), std::optional<int>(2025));
    QVERIFY(archivio.EsistonoDocumenti(2025));
    QVERIFY(!archivio.EsistonoDocumenti(2019));
    // Credit notes and every series count in the proposed range.
    QCOMPARE(archivio.NumeriDellAnno(2024), (std::optional<std::pair<qint64, qint64>>(std::make_pair(1, 8))));
}

void TestBollettini::fileBollettino_data()
{
    QTest::addColumn<QString>("azienda"); // the name written in the company's folder ("" none)
    QTest::addColumn<QString>("programma");
    QTest::addColumn<QString>("atteso"); // "azienda", "programma" or ""

    QTest::newRow("nessuna") << QString() << QString() << QString();
    QTest::newRow("programma, altre maiuscole")
        << QString() << QStringLiteral("BOLLETTINO.JPG") << QStringLiteral("programma");
    QTest::newRow("vince l'azienda") << QStringLiteral("bollettino.Jpg") << QStringLiteral("Bollettino.jpg")
                                     << QStringLiteral("azienda");
    // Letter case is free but the extension is not: ".jpeg" isn't accepted in place of ".jpg".
    QTest::newRow("altro nome") << QStringLiteral("Bollettino.jpeg") << QString() << QString();
}

void TestBollettini::fileBollettino()
{
    QFETCH(QString, azienda);
    QFETCH(QString, programma);
    QFETCH(QString, atteso);

    QTemporaryDir dir;
    // The final slash matters, because file names are appended by plain concatenation here and
    // below.
    const QString cAzienda = dir.filePath(QStringLiteral("azienda/"));
    const QString cProgramma = dir.filePath(QStringLiteral("programma/"));
    QDir().mkpath(cAzienda);
    QDir().mkpath(cProgramma);
    if (!azienda.isEmpty())
        Immagine(cAzienda + azienda, 4, 4, Qt::red);
    if (!programma.isEmpty())
        Immagine(cProgramma + programma, 4, 4, Qt::blue);
    const QString trovato = StampaBollettini::FileBollettino(cAzienda, cProgramma);
    // The path returned may spell the name differently from the one written here. Canonical paths
    // compare the file itself, without links or redundant parts.
    if (atteso.isEmpty())
        QCOMPARE(trovato, QString());
    else
        QCOMPARE(QFileInfo(trovato).canonicalFilePath(),
                 QFileInfo((atteso == QLatin1String("azienda") ? cAzienda + azienda : cProgramma + programma))
                     .canonicalFilePath());
}

void TestBollettini::posizioni_data()
{
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("h");

    // 55 is the vertical position the slip window proposes, and 0 leaves the columns where they
    // are.
    QTest::newRow("55, 0") << 55 << 0;
    // A negative horizontal offset moves everything to the left: the right edge of the first
    // amount goes from 128 to 123 mm.
    QTest::newRow("20, -5") << 20 << -5;
}

void TestBollettini::posizioni()
{
    QFETCH(int, v);
    QFETCH(int, h);

    // The empty last argument means no picture, so the offsets v and h apply; immagine() covers
    // the other case.
    QVERIFY(StampaBollettini::Stampa(nullptr, {Bollettino()}, qint16(v), qint16(h), QString()));
    const QList<Parola> parole = AziendaStampa::parole();
    QCOMPARE(Pagine(parole), 1);
    // Landscape.
    const QString info = ParolePdf::Esegui(QStringLiteral("pdfinfo"), {AziendaStampa::ultimoPdf()});
    // 842 x 595 points is A4 on its long side, 297 x 210 mm.
    QVERIFY2(info.contains(QStringLiteral("842 x 595 pts")), qPrintable(info));

    const QList<Parola> importi = Trova(parole, QStringLiteral("1.234,50"));
    QCOMPARE(importi.size(), 2);
    // Amounts are aligned on the right, so the check is on x1, the end of the word, which doesn't
    // depend on how many digits there are. With h = -5 the two ends are at 123 and 285 mm.
    QVERIFY2(qAbs(importi.at(0).x1 - (h + 128)) < 0.3, qPrintable(QString::number(importi.at(0).x1)));
    QVERIFY2(qAbs(importi.at(1).x1 - (h + 290)) < 0.3, qPrintable(QString::number(importi.at(1).x1)));
    QVERIFY(qAbs(importi.at(0).y0 - v) < 1 && qAbs(importi.at(1).y0 - v) < 1);

    const QList<Parola> comuni = Trova(parole, QStringLiteral("Milano"));
    QCOMPARE(comuni.size(), 2);
    // Unlike the amounts, names and addresses start at a fixed column, hence x0. For the row 20,
    // -5 the left "Milano" stands at 30, 75 and the right one at 213, 84: the two parts have
    // heights of their own, 55 and 64 mm below v.
    QVERIFY(qAbs(comuni.at(0).x0 - (h + 35)) < 0.3 && qAbs(comuni.at(0).y0 - (v + 55)) < 1);
    QVERIFY2(qAbs(comuni.at(1).x0 - (h + 218)) < 0.3 && qAbs(comuni.at(1).y0 - (v + 64)) < 1,
             qPrintable(QStringLiteral("%1 %2").arg(comuni.at(1).x0).arg(comuni.at(1).y0)));
    const QList<Parola> nomi = Trova(parole, QStringLiteral("ROSSI"));
    QCOMPARE(nomi.size(), 2);
    QVERIFY(qAbs(nomi.at(0).x0 - (h + 19)) < 0.3 && qAbs(nomi.at(0).y0 - (v + 44)) < 1);
    QVERIFY(qAbs(nomi.at(1).x0 - (h + 191)) < 0.3 && qAbs(nomi.at(1).y0 - (v + 42)) < 1);
    const QList<Parola> vie = Trova(parole, QStringLiteral("Via"));
    QCOMPARE(vie.size(), 2);
    QVERIFY(qAbs(vie.at(0).y0 - (v + 50)) < 1 && qAbs(vie.at(1).y0 - (v + 56)) < 1);

    // "Ft. n°  12 del 15/03/2024": two blanks before the number.
    const QList<Parola> ft = Trova(parole, QStringLiteral("Ft."));
    QCOMPARE(ft.size(), 2);
    QVERIFY(qAbs(ft.at(0).x0 - (h + 20)) < 0.3 && qAbs(ft.at(0).y0 - (v + 29)) < 1);
    QVERIFY(qAbs(ft.at(1).x0 - (h + 145)) < 0.3);
    // Riga() picks up the whole printed line, so both parts of the slip come back as a single
    // sequence of words.
    const QList<Parola> riga = Riga(parole, ft.at(0));
    QCOMPARE(Testo(riga), QStringLiteral("Ft. n° 12 del 15/03/2024 Ft. n° 12 del 15/03/2024"));
    // The text above shows one blank whatever the real gap, so the second blank can be seen only
    // by measuring from the end of "n°" to the start of "12".
    QVERIFY(qAbs(riga.at(2).x0 - riga.at(1).x1 - Spazi(2, 9)) < 0.2);
    // The payment code on the line below, ending where it is told.
    const QList<Parola> rif = Riga(parole, Prima(parole, QStringLiteral("Rif.")));
    QCOMPARE(Testo(rif), QStringLiteral("Rif. AB12 Rif. AB12"));
    // Half a millimetre of overlap is allowed between the boxes of the two lines.
    QVERIFY(rif.at(0).y0 > ft.at(0).y1 - 0.5);
    // Words 1 and 3 are the two codes. They end at h + 127 and h + 289, one millimetre before the
    // right edge of the amounts.
    QVERIFY(qAbs(rif.at(1).x1 - (h + 127)) < 0.3 && qAbs(rif.at(3).x1 - (h + 289)) < 0.3);
}

void TestBollettini::riferimento_data()
{
    QTest::addColumn<QString>("codice"); // "NULL": null
    QTest::addColumn<QString>("riga");   // the words of the line under the invoice's number

    QTest::newRow("nullo") << QStringLiteral("NULL") << QString();
    // Null and empty differ in print: a null code leaves the line out, an empty one still prints
    // "Rif." in both parts.
    QTest::newRow("vuoto") << QString() << QStringLiteral("Rif. Rif.");
    // Only words are compared in this row, so it proves that X9 is printed after "Rif.", not where
    // it ends.
    QTest::newRow("con spazi") << QStringLiteral("  X9  ") << QStringLiteral("Rif. X9 Rif. X9");
}

// The code as the store reads it from the invoice, printed.
void TestBollettini::riferimento()
{
    QFETCH(QString, codice);
    QFETCH(QString, riga);

    m_a->cliente(AziendaStampa::Cliente{});
    Testata t;
    t.numero = 12;
    t.importo = Currency::daGrezzo(12345000);
    t.codiceIncasso = codice;
    // The id is kept for the UPDATE below. In the "NULL" row the invoice is first written with
    // that word as its code, and the column is then set to a real null.
    const qint32 id = m_a->fattura(t);
    if (codice == QLatin1String("NULL"))
        m_a->db()->Esegui(QStringLiteral("UPDATE FattureEmesse SET CodiceIncasso = NULL WHERE ID = ?"), {id});
    ParametriBollettini p;
    p.anno = 2024;
    const QList<RigaBollettino> righe = ArchivioBollettini(m_a->db()).Seleziona(p);
    QCOMPARE(righe.size(), 1);
    // With a horizontal offset of 0 the columns checked below are the plain 127 and 289 mm.
    QVERIFY(StampaBollettini::Stampa(nullptr, righe, 55, 0, QString()));
    const QList<Parola> parole = AziendaStampa::parole();
    const QList<Parola> rif = Trova(parole, QStringLiteral("Rif."));
    if (riga.isEmpty()) {
        QVERIFY(rif.isEmpty());
        return;
    }
    QCOMPARE(Testo(Riga(parole, rif.at(0))), riga);
    // "Rif. " alone: its blank ends where the code would.
    if (codice.isEmpty())
        QVERIFY(qAbs(rif.at(0).x1 + Spazi(1, 9) - 127) < 0.3 && qAbs(rif.at(1).x1 + Spazi(1, 9) - 289) < 0.3);
}

void TestBollettini::pagine_data()
{
    // -1 never cancels; any other value is the step at which the print job is cancelled.
    QTest::addColumn<int>("annullaAlPasso");
    QTest::addColumn<QStringList>("pagine"); // the invoice number read on each page

    QTest::newRow("tutte") << -1 << QStringList{QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14")};
    // Cancelled after the first slip: the job ends with it.
    QTest::newRow("annullata") << 1 << QStringList{QStringLiteral("12")};
}

void TestBollettini::pagine()
{
    QFETCH(int, annullaAlPasso);
    QFETCH(QStringList, pagine);

    // Has to be set before Stampa(), which runs the whole job before it returns.
    m_a->stampaInPdf(annullaAlPasso);
    QList<RigaBollettino> righe;
    // Three slips that differ only in their number, so each page can be told by it.
    for (int n = 12; n <= 14; ++n) {
        RigaBollettino r = Bollettino();
        r.numero = n;
        righe << r;
    }
    // True is expected in both rows: a job cancelled by the user doesn't count as a failure, and
    // the page already printed stays in the PDF.
    QVERIFY(StampaBollettini::Stampa(nullptr, righe, 55, 0, QString()));
    const QList<Parola> parole = AziendaStampa::parole();
    QCOMPARE(Pagine(parole), int(pagine.size()));
    // Searching for "n° 12 del" with the words around it keeps the number from matching digits
    // elsewhere on the page, such as the date or the amount.
    for (int i = 0; i < pagine.size(); ++i)
        QVERIFY2(Pagina(parole, i + 1).contains(QStringLiteral("n° ") + pagine.at(i) + QStringLiteral(" del")),
                 qPrintable(Pagina(parole, i + 1)));
}

// With a picture in both folders the company's is printed at (5, 98), and the
// texts go to their places over it whatever the typed offsets.
void TestBollettini::immagine()
{
    const QString cAzienda = tg::Percorso(tg::PercorsoAzienda);
    const QString cProgramma = tg::Percorso(tg::PercorsoProgramma);
    // The two pictures differ in colour so that the rendered page tells which one was printed: red
    // for the company, blue for the program.
    Immagine(cAzienda + QStringLiteral("BOLLETTINO.JPG"), 80, 40, Qt::red);
    Immagine(cProgramma + QStringLiteral("Bollettino.jpg"), 80, 40, Qt::blue);
    const QString immagine = StampaBollettini::FileBollettino(cAzienda, cProgramma);
    // The offsets 20 and 30 are typed only to prove that they are ignored once there is a picture.
    QVERIFY(StampaBollettini::Stampa(nullptr, {Bollettino()}, 20, 30, immagine));

    const QList<Parola> parole = AziendaStampa::parole();
    const QList<Parola> importi = Trova(parole, QStringLiteral("1.234,50"));
    QCOMPARE(importi.size(), 2);
    // The places are those of posizioni() with v = 109 and h = 2: 2 + 128 = 130 and 2 + 290 = 292
    // for the amounts, 2 + 218 = 220 and 109 + 64 = 173 for the right "Milano". With the typed
    // values the first amount would end at 158.
    QVERIFY(qAbs(importi.at(0).x1 - 130) < 0.3 && qAbs(importi.at(0).y0 - 109) < 1);
    QVERIFY(qAbs(importi.at(1).x1 - 292) < 0.3);
    const QList<Parola> comuni = Trova(parole, QStringLiteral("Milano"));
    QVERIFY(qAbs(comuni.at(1).x0 - 220) < 0.3 && qAbs(comuni.at(1).y0 - 173) < 1);

    QTemporaryDir dir;
    const QString radice = dir.filePath(QStringLiteral("pagina"));
    // The 72 dots per inch must agree with the conversion in Punto(). With -singlefile no page
    // number is added, so the picture is exactly the root name plus ".png".
    ParolePdf::Esegui(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                                   QStringLiteral("-singlefile"), AziendaStampa::ultimoPdf(), radice});
    const QImage pagina(radice + QStringLiteral(".png"));
    // Also catches a pdftoppm that didn't run or wrote nothing, since the image would then be
    // null.
    QVERIFY(!pagina.isNull());
    QVERIFY(pagina.width() > pagina.height());
    // Inside the picture near both its corners, and just outside it.
    QVERIFY(Vicino(Punto(pagina, 7, 100), Qt::red));
    // At 80 x 40 mm from (5, 98) the picture reaches x = 85 and y = 138. So (83, 136) is 2 mm
    // inside its far corner, while x = 3, y = 96 and x = 87 lie 2 mm outside its left, upper and
    // right edges.
    QVERIFY(Vicino(Punto(pagina, 83, 136), Qt::red));
    QVERIFY(Vicino(Punto(pagina, 3, 100), Qt::white));
    QVERIFY(Vicino(Punto(pagina, 7, 96), Qt::white));
    QVERIFY(Vicino(Punto(pagina, 87, 120), Qt::white));
}

PROVA_MAIN(TestBollettini)
} // namespace tst_bollettini

#include "tst_bollettini.moc"
