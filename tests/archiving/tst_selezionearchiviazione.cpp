// The documents the consultation folder and the PDF export take (year,
// number range, kind of document), the titles and file names they get.
#include "support/AziendaArchivio.h"

#include "archiving/SelezioneArchiviazione.h"
#include "common/tqGestioneTabelle.h"
#include "database/mDittaInLinea.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_selezionearchiviazione {

namespace sa = SelezioneArchiviazione;
namespace tg = tqGestioneTabelle;

using Spunte = std::array<bool, sa::NumeroFiltri>;

namespace {

// Ticks the boxes named in the list. The order of the list is lost and a repeated entry changes
// nothing, so the filter later chosen from the array can depend only on which positions are set.
Spunte spunte(std::initializer_list<sa::Filtro> filtri)
{
    // The empty braces set every box to false; without them the boxes not in the list would hold
    // indeterminate values.
    Spunte s{};
    for (sa::Filtro f : filtri)
        s[size_t(f)] = true;
    return s;
}

} // namespace

// All slots share one company, and QtTest runs them in the order they are declared here, not in
// the order of their bodies below. That order matters: anniENumeri() expects 2021 to be the latest
// year, while ordineENomiFile() and ultimoFileElettronico() add documents of 2022 and of 2031 to
// 2036. A slot that adds documents has to use a year of its own and stand after anniENumeri().
class TestSelezioneArchiviazione : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void selezione_data();
    void selezione();
    void anniENumeri();
    void ordineENomiFile();
    void ultimoFileElettronico_data();
    void ultimoFileElettronico();
    void nomiPdf_data();
    void nomiPdf();
    void nomiGiaUsati();
    void testi();

private:
    std::unique_ptr<AziendaArchivio> m_a;
    // Each call builds a new reader on the company's shared connection, so no reader is carried
    // over from one query to the next.
    sa::LetturaArchiviazione lettura() const
    {
        return sa::LetturaArchiviazione(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
    }
};

void TestSelezioneArchiviazione::initTestCase()
{
    m_a = std::make_unique<AziendaArchivio>();
    // The only customer written here. Documents added without a codRubrica are expected to read
    // back with this name, as ordineENomiFile() checks.
    m_a->cliente(42, QStringLiteral("Alfa S.r.l."));
    // One document per number of 2020, each of another kind; one of 2019 and one of 2021.
    const struct
    {
        qint64 numero;
        // 1 for an invoice, -1 for a credit note. Number 8 has series 0 like number 1, so only the
        // sign tells them apart.
        int segno;
        // The series that the filters sort by: 0 and 2 are the first numbering, 1 the second, 6
        // and 16 the integrations of the first, 11 and 17 those of the second.
        int sezionale;
    } documenti[] = {{1, 1, 0}, {2, 1, 1}, {3, 1, 2}, {4, 1, 6}, {5, 1, 16}, {6, 1, 11}, {7, 1, 17}, {8, -1, 0}};
    for (const auto &d : documenti)
        m_a->doc({.numero = d.numero, .segno = d.segno, .sezionale = d.sezionale});
    // The last day before 2020 and the first day after it, both with number 1: a year limit wrong
    // by a single day would put a second 1 in the lists that selezione() compares.
    m_a->doc({.numero = 1, .data = QDate(2019, 12, 31)});
    m_a->doc({.numero = 1, .data = QDate(2021, 1, 1)});
}

void TestSelezioneArchiviazione::cleanupTestCase()
{
    m_a.reset();
}

// Each row gives the two ends of the range, the boxes ticked and the numbers expected, in order.
// The numbers refer to the eight documents of 2020 written by initTestCase().
void TestSelezioneArchiviazione::selezione_data()
{
    QTest::addColumn<std::optional<qint64>>("dal");
    QTest::addColumn<std::optional<qint64>>("al");
    QTest::addColumn<Spunte>("scelte");
    QTest::addColumn<QList<qint64>>("numeri");
    using F = sa::Filtro;
    // An empty optional is an end of the range left open, which is different from a limit of 0.
    const std::optional<qint64> no;
    QTest::newRow("tutte") << no << no << spunte({F::Tutti}) << QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8};
    QTest::newRow("nessuna casella: tutte") << no << no << Spunte{} << QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8};
    // Number 8 is of series 0 too, but it is a credit note and must stay out.
    QTest::newRow("prima numerazione (serie 0 e 2)")
        << no << no << spunte({F::PrimaNumerazione}) << QList<qint64>{1, 3};
    QTest::newRow("seconda numerazione") << no << no << spunte({F::SecondaNumerazione}) << QList<qint64>{2};
    QTest::newRow("integrazione prima: serie 6-10 e 16")
        << no << no << spunte({F::Integrazione}) << QList<qint64>{4, 5};
    QTest::newRow("integrazione seconda: serie 11-15 e 17")
        << no << no << spunte({F::Integrazione2}) << QList<qint64>{6, 7};
    QTest::newRow("note di credito") << no << no << spunte({F::NoteCredito}) << QList<qint64>{8};
    // "Last" refers to the position in the array of boxes, since spunte() does not keep the order
    // in which they are listed.
    QTest::newRow("più caselle: vince l'ultima")
        << no << no << spunte({F::Tutti, F::PrimaNumerazione, F::NoteCredito}) << QList<qint64>{8};
    QTest::newRow("tutte e seconda: la seconda")
        << no << no << spunte({F::Tutti, F::SecondaNumerazione}) << QList<qint64>{2};
    QTest::newRow("solo il primo numero") << std::optional<qint64>(6) << no << Spunte{} << QList<qint64>{6, 7, 8};
    QTest::newRow("solo l'ultimo numero") << no << std::optional<qint64>(2) << Spunte{} << QList<qint64>{1, 2};
    // Both ends belong to the range: 2 and 4 are found along with 3.
    QTest::newRow("intervallo") << std::optional<qint64>(2) << std::optional<qint64>(4) << Spunte{}
                                << QList<qint64>{2, 3, 4};
    // A reversed range is no error for the query: the list is empty and the count is 0. Telling
    // the user is left to IntervalloNonValido(), tested in testi().
    QTest::newRow("intervallo rovesciato: nulla")
        << std::optional<qint64>(5) << std::optional<qint64>(2) << Spunte{} << QList<qint64>{};
    // Range and filter both apply. Numbers 2 to 6 have series 1, 2, 6, 16 and 11, and only 6 and
    // 16 pass, which leaves 4 and 5.
    QTest::newRow("intervallo e integrazione")
        << std::optional<qint64>(2) << std::optional<qint64>(6) << spunte({F::Integrazione}) << QList<qint64>{4, 5};
}

void TestSelezioneArchiviazione::selezione()
{
    QFETCH(std::optional<qint64>, dal);
    QFETCH(std::optional<qint64>, al);
    QFETCH(Spunte, scelte);
    QFETCH(QList<qint64>, numeri);
    // FiltroScelto() reduces the ticked boxes to a single filter, so the rows with several boxes
    // test that choice as well as the query.
    const sa::Selezione s{.anno = 2020, .dal = dal, .al = al, .filtro = sa::FiltroScelto(scelte)};
    QList<qint64> trovati;
    for (const sa::DocumentoArchivio &d : lettura().Documenti(s))
        trovati << d.numero;
    QCOMPARE(trovati, numeri);
    // The count is asked for separately and must agree with the list, including for an empty
    // selection.
    QCOMPARE(lettura().Conta(s), int(numeri.size()));
}

void TestSelezioneArchiviazione::ordineENomiFile()
{
    // A year of its own: two documents of one number (by Id), a missing
    // customer, a document with two register rows (the latest counts).
    AziendaArchivio &a = *m_a;
    // Written first but expected second, because number 3 comes before number 7. Its cassa2 amount
    // is what makes ritenute true below.
    const qint32 secondo = a.doc({.numero = 7, .data = QDate(2022, 5, 2), .cassa2 = Currency::daUnita(4)});
    const qint32 primo = a.doc({.numero = 3,
                                .data = QDate(2022, 5, 1),
                                .codRubrica = 999,
                                .fe = AziendaArchivio::fattura(QStringLiteral("3")),
                                .nomeFile = QStringLiteral("A.xml")});
    // A second register row for the same document, after the one with A.xml: the document must
    // still be listed once, with B.xml as its file.
    AziendaFE::Registro r;
    r.IDFatturaEmessa = primo;
    r.NomeFile = QStringLiteral("B.xml");
    a.registro(r);
    // Same number as the first document but an earlier date, 1 April against 2 May. It is still
    // expected last, so the Id and not the date decides between equal numbers.
    const qint32 terzo = a.doc({.numero = 7, .data = QDate(2022, 4, 1)});
    const QList<sa::DocumentoArchivio> d = lettura().Documenti({.anno = 2022});
    // A failed QCOMPARE leaves the slot, so the indexes below are reached only with three
    // documents.
    QCOMPARE(d.size(), 3);
    // The extra parentheses are needed: the preprocessor does not see braces as grouping and would
    // split the macro's arguments at the commas inside them.
    QCOMPARE((QList<qint32>{d[0].id, d[1].id, d[2].id}), (QList<qint32>{primo, secondo, terzo}));
    // Code 999 has no customer: the document is listed all the same, with an empty name.
    QCOMPARE(d[0].ragioneSociale, QString());
    QCOMPARE(d[0].nomeFileFE, QStringLiteral("B.xml"));
    QCOMPARE(d[0].data, QDate(2022, 5, 1));
    QCOMPARE(d[1].ragioneSociale, QStringLiteral("Alfa S.r.l."));
    QCOMPARE(d[1].nomeFileFE, QString());
    QVERIFY(d[1].ritenute);
    QVERIFY(!d[2].ritenute);
}

void TestSelezioneArchiviazione::ultimoFileElettronico_data()
{
    // The register rows of one invoice, in the order they were written:
    // "name@creation date"; a name starting with "-" is a rejected send
    // (the document's Id negated); "" a row whose file was never written.
    QTest::addColumn<int>("anno");
    QTest::addColumn<QStringList>("righe");
    QTest::addColumn<QString>("nomeFile");
    QTest::newRow("sent again the same day: the higher Id")
        << 2031 << QStringList{"IT01_00001.xml@2024-03-15", "IT01_00002.xml@2024-03-15"} << "IT01_00002.xml";
    QTest::newRow("sent again later") << 2032 << QStringList{"IT01_00001.xml@2024-03-15", "IT01_00002.xml@2024-04-02"}
                                      << "IT01_00002.xml";
    // The first row has the lower Id but the later date, 10 May against 2 April, so the date comes
    // before the Id. Its value also carries a time, unlike the other one.
    QTest::newRow("an older row made again later: its date")
        << 2033 << QStringList{"IT01_00003.xml@2024-05-10 09:00:00", "IT01_00002.xml@2024-04-02"} << "IT01_00003.xml";
    QTest::newRow("without dates: the higher Id")
        << 2034 << QStringList{"IT01_00001.xml@", "IT01_00002.xml@"} << "IT01_00002.xml";
    QTest::newRow("the rejected send marked, the new one")
        << 2035 << QStringList{"-IT01_00001.xml@2024-03-15", "IT01_00002.xml@2024-03-16"} << "IT01_00002.xml";
    // The newest row has no file name, so it is passed over and the earlier file remains the
    // answer.
    QTest::newRow("a later row without a file")
        << 2036 << QStringList{"IT01_00001.xml@2024-03-15", "@2024-03-16"} << "IT01_00001.xml";
}

void TestSelezioneArchiviazione::ultimoFileElettronico()
{
    QFETCH(int, anno);
    QFETCH(QStringList, righe);
    QFETCH(QString, nomeFile);
    // Every data row has its own year, so the query by year finds just this document and not those
    // of the rows before.
    const qint32 id = m_a->doc({.numero = 1, .data = QDate(anno, 2, 1)});
    for (const QString &r : righe) {
        // For "-IT01_00001.xml@2024-03-15" the name is "-IT01_00001.xml" and the date
        // "2024-03-15". The minus then moves from the name to the Id, and the register gets
        // IT01_00001.xml under the negated Id.
        const QString nome = r.section(u'@', 0, 0);
        const QString creazione = r.section(u'@', 1);
        AziendaFE::Registro registro;
        registro.IDFatturaEmessa = nome.startsWith(u'-') ? -id : id;
        registro.NomeFile = nome.startsWith(u'-') ? nome.mid(1) : nome;
        // An empty date is written as a null and not as an empty text, which is the case of the
        // row without dates.
        registro.altri = {{QStringLiteral("DataCreazione"), creazione.isEmpty() ? QVariant() : QVariant(creazione)}};
        m_a->registro(registro);
    }
    const QList<sa::DocumentoArchivio> d = lettura().Documenti({.anno = anno});
    QCOMPARE(d.size(), 1);
    QCOMPARE(d.constFirst().nomeFileFE, nomeFile);
}

void TestSelezioneArchiviazione::anniENumeri()
{
    // Holds only while no slot that adds later years has run.
    QCOMPARE(lettura().AnnoRecente(), std::optional<int>(2021));
    QCOMPARE(lettura().NumeriAnno(2020), (std::optional<std::pair<qint64, qint64>>(std::pair<qint64, qint64>(1, 8))));
    // A year without documents gives no pair at all, not a pair of zeros.
    QCOMPARE(lettura().NumeriAnno(2018), (std::optional<std::pair<qint64, qint64>>()));
    QVERIFY(lettura().DocumentiAnno(2019));
    QVERIFY(!lettura().DocumentiAnno(2018));
}

// The two forms differ in more than the "N.": the consultation name has no space before the date
// or the customer, the export name has both. The expected texts keep these spaces exactly.
void TestSelezioneArchiviazione::nomiPdf_data()
{
    QTest::addColumn<int>("segno");
    QTest::addColumn<int>("sezionale");
    QTest::addColumn<QString>("cliente");
    QTest::addColumn<QString>("consultazione");
    QTest::addColumn<QString>("esportazione");
    QTest::newRow("fattura") << 1 << 0 << "ALFA SRL"
                             << "Fattura N.12 del15-03-2020ALFA SRL.pdf"
                             << "Fattura n. 12 del 15-03-2020 ALFA SRL.pdf";
    QTest::newRow("seconda numerazione") << 1 << 1 << "Alfa S.r.l."
                                         << "Seconda N.12 del15-03-2020ALFA SRL.pdf"
                                         << "Seconda n. 12 del 15-03-2020 ALFA SRL.pdf";
    QTest::newRow("nota di credito") << -1 << 0 << "ALFA SRL"
                                     << "Nota di credito N.12 del15-03-2020ALFA SRL.pdf"
                                     << "Nota di credito n. 12 del 15-03-2020 ALFA SRL.pdf";
    // The sign is looked at before the series: series 6 with sign -1 is titled as a credit note,
    // not as an integration.
    QTest::newRow("nota di credito di integrazione") << -1 << 6 << "ALFA SRL"
                                                     << "Nota di credito N.12 del15-03-2020ALFA SRL.pdf"
                                                     << "Nota di credito n. 12 del 15-03-2020 ALFA SRL.pdf";
    QTest::newRow("integrazione") << 1 << 6 << "ALFA SRL"
                                  << "Fattura di Integrazione N.12 del15-03-2020ALFA SRL.pdf"
                                  << "Fattura di Integrazione n. 12 del 15-03-2020 ALFA SRL.pdf";
    QTest::newRow("autofattura seconda numerazione") << 1 << 17 << "ALFA SRL"
                                                     << "Fattura di Integrazione N.12 del15-03-2020ALFA SRL.pdf"
                                                     << "Fattura di Integrazione n. 12 del 15-03-2020 ALFA SRL.pdf";
    // Without a customer the export name keeps the space that would precede it, hence " .pdf".
    QTest::newRow("cliente mancante") << 1 << 0 << ""
                                      << "Fattura N.12 del15-03-2020.pdf"
                                      << "Fattura n. 12 del 15-03-2020 .pdf";
    // The accented letter, the ampersand and the apostrophe are dropped, not replaced. The spaces
    // on both sides of the ampersand remain, which gives the double space.
    QTest::newRow("accenti e punteggiatura") << 1 << 0 << "Città & Figli d'Oro"
                                             << "Fattura N.12 del15-03-2020CITT  FIGLI DORO.pdf"
                                             << "Fattura n. 12 del 15-03-2020 CITT  FIGLI DORO.pdf";
}

void TestSelezioneArchiviazione::nomiPdf()
{
    QFETCH(int, segno);
    QFETCH(int, sezionale);
    QFETCH(QString, cliente);
    QFETCH(QString, consultazione);
    QFETCH(QString, esportazione);
    // These titles are passed in by the caller; the integration title is not among them and comes
    // from TitoloDocumento() itself.
    const sa::Titoli titoli{.fattura = QStringLiteral("Fattura"),
                            .fatturaSezionale = QStringLiteral("Seconda"),
                            .notaCredito = QStringLiteral("Nota di credito")};
    sa::DocumentoArchivio d;
    d.numero = 12;
    d.data = QDate(2020, 3, 15);
    d.segno = qint16(segno);
    d.sezionale = sezionale;
    d.ragioneSociale = cliente;
    const QString titolo = sa::TitoloDocumento(d, titoli);
    QCOMPARE(sa::NomePdfConsultazione(titolo, d), consultazione);
    QCOMPARE(sa::NomePdfEsportazione(titolo, d), esportazione);
}

void TestSelezioneArchiviazione::nomiGiaUsati()
{
    // A name met before in the run gets the document's Id: nothing is written over.
    QSet<QString> usati;
    // The test never fills the set itself: each call has to record the name it gives, so one set
    // must serve the whole run.
    QCOMPARE(sa::NomeNonUsato(QStringLiteral("Fattura n. 1.pdf"), 10, usati), QStringLiteral("Fattura n. 1.pdf"));
    QCOMPARE(sa::NomeNonUsato(QStringLiteral("Fattura n. 2.pdf"), 11, usati), QStringLiteral("Fattura n. 2.pdf"));
    // Names that differ only in case count as the same, since on a file system that ignores case
    // they would be one file. The Id goes before the extension.
    QCOMPARE(sa::NomeNonUsato(QStringLiteral("FATTURA N. 1.pdf"), 12, usati), QStringLiteral("FATTURA N. 1 (12).pdf"));
    QCOMPARE(sa::NomeNonUsato(QStringLiteral("Fattura n. 1.pdf"), 13, usati), QStringLiteral("Fattura n. 1 (13).pdf"));
    // A title that names a folder stays in the folder chosen.
    sa::DocumentoArchivio d;
    d.numero = 1;
    d.data = QDate(2020, 1, 2);
    // The slash is removed, so the title cannot act as a path. The customer is empty here, hence
    // the space before the extension.
    QCOMPARE(sa::NomePdfEsportazione(QStringLiteral("Fattura/Parcella"), d),
             QStringLiteral("FatturaParcella n. 1 del 02-01-2020 .pdf"));
}

void TestSelezioneArchiviazione::testi()
{
    QCOMPARE(sa::TestoConteggio(7), QStringLiteral("Saranno esportati 7 file!"));
    // Only a range with both ends set and the first above the last is invalid; equal ends or an
    // open end are accepted.
    QVERIFY(sa::IntervalloNonValido({.anno = 2020, .dal = 5, .al = 4}));
    QVERIFY(!sa::IntervalloNonValido({.anno = 2020, .dal = 4, .al = 4}));
    QVERIFY(!sa::IntervalloNonValido({.anno = 2020, .dal = 5}));
    QCOMPARE(sa::Numero(QStringLiteral(" 12 ")), std::optional<qint64>(12));
    // An empty field gives no number, which the selection takes as an open end.
    QCOMPARE(sa::Numero(QString()), std::optional<qint64>());
}

PROVA_MAIN(TestSelezioneArchiviazione)
} // namespace tst_selezionearchiviazione

#include "tst_selezionearchiviazione.moc"
