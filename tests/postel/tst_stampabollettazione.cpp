// The slip mailing's printed documents through the real print engine: the
// data form written as the batch's PDF file (read back with pdftotext), the
// list's landscape page header, and its export written as the batch's data
// file (the worksheet read back cell by cell), in both layouts.
#include "support/ParolePdf.h"

#include "common/Orologio.h"
#include "platform/cMotoreStampa.h"
#include "postel/InvioBollettini.h"
#include "postel/StampaBollettazione.h"
#include "support/RaccoltaProve.h"
#include "support/StampaDiProva.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace tst_stampabollettazione {

using namespace FileDatiPostel;
using FileDatiPostel::RigaFattura;

namespace {

// Builds an invoice whose customer, date and amounts are the same on each call; just the id, the
// number and the count of lines vary. The tests rely on these constants, for example 1234.5 in the
// amount column and "Fattura nr. 80 del 03/01/2024" in the last row.
FatturaDati fattura(qint64 numero, int righe)
{
    FatturaDati f;
    f.id = int(numero);
    f.numero = numero;
    f.data = QDate(2024, 1, 3);
    f.codRubrica = 12;
    f.ragioneSociale = QStringLiteral("Rossi Srl");
    f.indirizzo = QStringLiteral("Via Roma 1");
    f.cap = QStringLiteral("20100");
    f.comune = QStringLiteral("Milano");
    f.provincia = QStringLiteral("MI");
    f.importo = *Currency::daTestoPunto(QStringLiteral("1234.5"));
    f.imponibile = f.importo;
    f.iva = f.importo;
    // Fixed text that does not follow 'numero', so invoices built here share it.
    f.codiceIncasso = QStringLiteral("202401030005001292");
    // Lines are named "Riga 1", "Riga 2" and so on; 0 would leave the list empty, and
    // celleSuUnaRiga() needs at least one because it writes to righe.first().
    for (int i = 1; i <= righe; ++i)
        f.righe << RigaFattura{.testo = QStringLiteral("Riga %1").arg(i)};
    return f;
}

// The worksheet's rows, each its cells' texts in column order (empty cells kept).
QList<QStringList> foglio(const QString &percorso)
{
    // A file that cannot be opened gives the same empty list as a sheet without rows, so a caller
    // that must tell them apart has to check the row count it expects.
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader x(&f);
    QList<QStringList> righe;
    int colonna = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("Row")) {
            righe << QStringList();
            colonna = 0;
        } else if (x.isStartElement() && x.name() == QLatin1String("Cell")) {
            // ss:Index is the cell's column counted from 1 and is present when columns were
            // skipped; without it the cell follows the previous one.
            const QString indice = x.attributes().value(QStringLiteral("ss:Index")).toString();
            const int nuova = indice.isEmpty() ? colonna + 1 : indice.toInt();
            // Pads the columns that had no text, so list positions match sheet columns. After
            // column 1, a cell with index 4 adds two empty texts and its own text lands at
            // position 3. Padding happens just when a later cell arrives, so empty cells at the
            // end of a row are not in the list.
            while (righe.last().size() < nuova - 1)
                righe.last() << QString();
            colonna = nuova;
        } else if (x.isStartElement() && x.name() == QLatin1String("Data")) {
            // Needs a Row already open, since it appends to the last one; it also moves the reader
            // past the closing Data tag.
            righe.last() << x.readElementText();
        }
    }
    return righe;
}

} // namespace

// Qt Test runs init() and cleanup() around each data row, so each row gets its own empty folder
// and the same fixed time. A file found by a check was therefore written by that row and not left
// by an earlier one.
class TestStampaBollettazione : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void modulo_data();
    void modulo();
    void elenco_data();
    void elenco();
    void annullato();
    void celleSuUnaRiga_data();
    void celleSuUnaRiga();

private:
    // 'cartella' must end with a slash, because the file name is appended to it directly.
    StampaBollettazione::Lotto lotto(const QString &cartella) const;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestStampaBollettazione::init()
{
    // The list's page header prints this day, which elenco() expects as "15/03/2024 Pag. 1".
    Orologio::Imposta([] { return QDateTime(QDate(2024, 3, 15), QTime(10, 0)); });
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestStampaBollettazione::cleanup()
{
    // Destroying the QTemporaryDir deletes the folder with the printed files in it.
    m_dir.reset();
    Orologio::Imposta({});
}

StampaBollettazione::Lotto TestStampaBollettazione::lotto(const QString &cartella) const
{
    StampaBollettazione::Lotto l;
    l.anno = QStringLiteral("2024");
    l.da = QStringLiteral("15");
    l.a = QStringLiteral("80");
    l.scadenzaTestuale = QStringLiteral("31/03/2024");
    l.scadenza = QDate(2024, 3, 31);
    l.contoCorrente = QStringLiteral("12345678");
    l.denominazione = QStringLiteral("Studio Dolvenstra Srl");
    // Invoices 15 to 80 inclusive are 80 - 15 + 1 = 66, the count the data form prints as expected
    // addresses and the number elenco() builds.
    l.fatture = 66;
    // The order matters: modulo() expects the letter, the worksheet and the PDF on consecutive
    // lines of the form.
    for (int tipo : {0, 1, 2})
        l.allegati << InvioBollettini::NomeFilePostel(tipo, QStringLiteral("01"), l.da, l.a, l.anno);
    // Both documents take this one name: the data form comes out in 'cartella' as
    // 01_Fatture15_80_2024.pdf and the list as 01_Fatture15_80_2024.xls, without the prefix.
    l.nomeStampa = QStringLiteral("__POSTEL__") + cartella +
                   InvioBollettini::NomeFilePostel(InvioBollettini::Base, QStringLiteral("01"), l.da, l.a, l.anno);
    return l;
}

void TestStampaBollettazione::modulo_data()
{
    // 'righe' is the number of rows the form must have in that layout, and 'presenti' holds lines
    // expected in that layout's PDF besides those common to both.
    QTest::addColumn<bool>("zov");
    QTest::addColumn<int>("righe");
    QTest::addColumn<QStringList>("presenti");
    QTest::newRow("standard") << false << 17
                              << QStringList{QStringLiteral("Tipologia servizio Norvel"),
                                             QStringLiteral("Tipologia di spedizione Posta massiva")};
    QTest::newRow("ZOV") << true << 20
                         << QStringList{QStringLiteral("Tipologia convenzione Bene Comune"),
                                        QStringLiteral("Tributo Servizi Cimiteriali"),
                                        QStringLiteral("Tipologia di spedizione Prioritaria"),
                                        QStringLiteral("Archiviazione N")};
}

void TestStampaBollettazione::modulo()
{
    QFETCH(bool, zov);
    const Tracciato t = zov ? Tracciato::Zov : Tracciato::Standard;
    const StampaBollettazione::Lotto l = lotto(m_dir->path() + QLatin1Char('/'));
    // Counts the rows before printing, so a row added to or dropped from a layout fails here even
    // if no text check below names it.
    QTEST(int(StampaBollettazione::RigheModulo(t, l).size()), "righe");
    QVERIFY(StampaBollettazione::StampaModuloDati(nullptr, t, l, true));
    const QString pdf = m_dir->filePath(QStringLiteral("01_Fatture15_80_2024.pdf"));
    QVERIFY(QFile::exists(pdf));
    const QStringList righe = ParolePdf::Righe(pdf);
    // contains() on a string list matches a whole line, so label and value must come out on the
    // same line with nothing else beside them.
    QVERIFY2(righe.contains(QStringLiteral("Modulo dati per bollettazione")), qPrintable(righe.join('\n')));
    QVERIFY(righe.contains(QStringLiteral("Numero indirizzi previsti 66")));
    QVERIFY(righe.contains(QStringLiteral("Numero CC 12345678")));
    QVERIFY(righe.contains(QStringLiteral("Data/e scadenza/e del pagamento 31/03/2024")));
    QFETCH(QStringList, presenti);
    for (const QString &r : presenti)
        QVERIFY2(righe.contains(r), qPrintable(r));
    // The three names under "File allegati", the first on its line.
    const qsizetype allegati = righe.indexOf(QStringLiteral("File allegati 01_Lettera.doc"));
    // Must come before the next check: with -1 for not found, mid(0, 2) would compare the first
    // two lines of the page instead.
    QVERIFY2(allegati >= 0, qPrintable(righe.join('\n')));
    QCOMPARE(righe.mid(allegati + 1, 2),
             (QStringList{QStringLiteral("01_Fatture15_80_2024.xls"), QStringLiteral("01_Fatture15_80_2024.pdf")}));
}

void TestStampaBollettazione::elenco_data()
{
    QTest::addColumn<bool>("zov");
    QTest::addColumn<int>("colonne");
    // The counts are the width of the heading row, for invoices of which the longest has two
    // lines.
    QTest::newRow("standard") << false << 27;
    QTest::newRow("ZOV, P = 2") << true << 22;
}

void TestStampaBollettazione::elenco()
{
    QFETCH(bool, zov);
    const Tracciato t = zov ? Tracciato::Zov : Tracciato::Standard;
    const StampaBollettazione::Lotto l = lotto(m_dir->path() + QLatin1Char('/'));
    QList<FatturaDati> fatture;
    // Invoice 20 alone has two lines. It sets the ZOV width, whose headings are those for 2, while
    // the standard headings are those for 6 with the same invoices.
    for (int n = 15; n <= 80; ++n)
        fatture << fattura(n, n == 20 ? 2 : 1);
    QVERIFY(StampaBollettazione::StampaElencoPostel(nullptr, t, l, fatture, true));
    const QList<QStringList> righe = foglio(m_dir->filePath(QStringLiteral("01_Fatture15_80_2024.xls")));
    // One heading row plus 66 invoices: the second line of invoice 20 takes more columns, not
    // another row.
    QCOMPARE(righe.size(), 67);
    QTEST(int(righe.first().size()), "colonne");
    QCOMPARE(righe.first(), Intestazioni(t, zov ? 2 : 6));
    // The standard layout leaves its first column empty, which foglio() returns as an empty text
    // because later cells follow.
    QCOMPARE(righe.at(1).first(), zov ? QStringLiteral("Rossi Srl") : QString());
    // The amount columns hold numbers.
    QCOMPARE(righe.at(1).at(zov ? 13 : 7), QStringLiteral("1234.5"));
    // The last row must be invoice 80, so the rows keep the order of the list passed in.
    QCOMPARE(righe.last().at(zov ? 9 : 13), QStringLiteral("Fattura nr. 80 del 03/01/2024"));

    // The list for viewing: a landscape A4 page with the date, the page number
    // ending at 285 mm and the batch centred, in bold 15.
    const StampaDiProva stampa(DestinazioneStampa::Anteprima);
    // With false as the last argument the list goes to the preview, which 'stampa' answers, so
    // that object has to stay alive during the call.
    QVERIFY(StampaBollettazione::StampaElencoPostel(nullptr, t, l, fatture, false));
    const QStringList pdfs = cMotoreStampa::FileProva().filter(QStringLiteral(".pdf"));
    QCOMPARE(pdfs.size(), 1);
    const QString pdf = pdfs.constFirst();
    const QString info = ParolePdf::Esegui(QStringLiteral("pdfinfo"), {pdf});
    // A4 is 210 x 297 mm, or 595 x 842 points; the width given first shows that the page is
    // landscape.
    QVERIFY2(info.contains(QLatin1String("842 x 595 pts (A4)")), qPrintable(info));
    const QList<ParolePdf::Parola> parole = ParolePdf::Parole(pdf);
    const QStringList linee = ParolePdf::LineeDellaPagina(parole, 1);
    QVERIFY2(linee.contains(QStringLiteral("Lotto 2024 dal 15 al 80")), qPrintable(linee.join('\n')));
    QVERIFY2(linee.contains(QStringLiteral("15/03/2024 Pag. 1")), qPrintable(linee.join('\n')));
    const QList<ParolePdf::Parola> pagina = ParolePdf::Cerca(parole, QStringLiteral("1"));
    QVERIFY(!pagina.isEmpty());
    // The first word "1" found is taken as the page number, and its right edge must be within 1 mm
    // of 285.
    QVERIFY2(qAbs(pagina.first().x1 - 285) < 1, qPrintable(QString::number(pagina.first().x1)));
    const QList<ParolePdf::Parola> lotto = ParolePdf::Cerca(parole, QStringLiteral("Lotto"));
    const QList<ParolePdf::Parola> fine = ParolePdf::Cerca(parole, QStringLiteral("80"));
    QVERIFY(!lotto.isEmpty() && !fine.isEmpty());
    // The middle of the title is half the sum of the left edge of "Lotto" and the right edge of
    // "80"; it must fall within 2 mm of 148.5, half the 297 mm page width.
    QVERIFY2(qAbs((lotto.first().x0 + fine.first().x1) / 2 - 297.0 / 2) < 2, "centred");
}

void TestStampaBollettazione::annullato()
{
    // A cancel before the first invoice: no row at all, not even the headings.
    StampaDiProva stampa(DestinazioneStampa::Anteprima, 0);
    const StampaBollettazione::Lotto l = lotto(m_dir->path() + QLatin1Char('/'));
    (void)StampaBollettazione::StampaElencoPostel(nullptr, Tracciato::Zov, l, {fattura(15, 2), fattura(16, 1)}, true);
    // foglio() is empty both for a file without rows and for no file, so either outcome passes;
    // the call's result is dropped for this case.
    QVERIFY(foglio(m_dir->filePath(QStringLiteral("01_Fatture15_80_2024.xls"))).isEmpty());
    // A cancel after the first invoice keeps the headings and that row.
    stampa.Rispondi(DestinazioneStampa::Anteprima, 1);
    // The same two invoices are printed again to the same path, and here the call must report
    // success although the second invoice is not written.
    QVERIFY(
        StampaBollettazione::StampaElencoPostel(nullptr, Tracciato::Zov, l, {fattura(15, 2), fattura(16, 1)}, true));
    const QList<QStringList> righe = foglio(m_dir->filePath(QStringLiteral("01_Fatture15_80_2024.xls")));
    // The headings and invoice 15. That invoice has two lines, hence the headings for 2 below.
    QCOMPARE(righe.size(), 2);
    QCOMPARE(righe.first(), Intestazioni(Tracciato::Zov, 2));
}

void TestStampaBollettazione::celleSuUnaRiga_data()
{
    // A stored value with a line break or a tab, and the value as typed on one line.
    QTest::addColumn<bool>("zov");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("spezzato");
    QTest::addColumn<QString>("pulito");
    // Five cases for each layout, ten rows in all. A CR LF pair must become one space, not two, so
    // "Rossi\r\nSrl" goes from 10 characters to 9; a single LF, CR or tab keeps the length, as in
    // the name of 40 + 1 + 3 = 44.
    for (const bool zov : {false, true}) {
        const char *tracciato = zov ? "ZOV" : "standard";
        QTest::addRow("%s, name, CR LF", tracciato) << zov << "ragioneSociale"
                                                    << "Rossi\r\nSrl"
                                                    << "Rossi Srl";
        QTest::addRow("%s, name of 44 with LF", tracciato)
            << zov << "ragioneSociale" << QString(40, QLatin1Char('R')) + "\nSrl"
            << QString(40, QLatin1Char('R')) + " Srl";
        QTest::addRow("%s, address, CR", tracciato) << zov << "indirizzo"
                                                    << "Via Roma 1\rScala B"
                                                    << "Via Roma 1 Scala B";
        QTest::addRow("%s, municipality, tab", tracciato) << zov << "comune"
                                                          << "Milano\tcentro"
                                                          << "Milano centro";
        QTest::addRow("%s, line text, CR LF", tracciato) << zov << "riga"
                                                         << "Canone\r\nannuo"
                                                         << "Canone annuo";
    }
}

void TestStampaBollettazione::celleSuUnaRiga()
{
    QFETCH(bool, zov);
    QFETCH(QString, campo);
    QFETCH(QString, spezzato);
    QFETCH(QString, pulito);
    const Tracciato t = zov ? Tracciato::Zov : Tracciato::Standard;
    // Prints two invoices with 'valore' put in the field under test of the first, then reads the
    // sheet back. The second invoice is left plain, so a break that spilled into the following row
    // would show. A 'campo' not named in the tests below goes to the line text.
    const auto scrivi = [&](const QString &valore, const QString &nome) {
        FatturaDati f = fattura(15, 1);
        if (campo == u"ragioneSociale")
            f.ragioneSociale = valore;
        else if (campo == u"indirizzo")
            f.indirizzo = valore;
        else if (campo == u"comune")
            f.comune = valore;
        else
            f.righe.first().testo = valore;
        // Each run has its own subfolder, because the file name depends on the batch and would be
        // the same for both.
        QDir().mkpath(m_dir->filePath(nome));
        const StampaBollettazione::Lotto l = lotto(m_dir->filePath(nome) + QLatin1Char('/'));
        if (!StampaBollettazione::StampaElencoPostel(nullptr, t, l, {f, fattura(16, 1)}, true))
            return QList<QStringList>();
        return foglio(m_dir->filePath(nome + QStringLiteral("/01_Fatture15_80_2024.xls")));
    };
    // The worksheets read back: the value with its line breaks fills the cells of the value on one line.
    const QList<QStringList> atteso = scrivi(pulito, QStringLiteral("pulito"));
    const QList<QStringList> scritto = scrivi(spezzato, QStringLiteral("spezzato"));
    // Headings plus two invoices. Checked before the comparison because scrivi() returns an empty
    // list on failure, and two failed runs would compare equal.
    QCOMPARE(scritto.size(), 3);
    QCOMPARE(scritto, atteso);
    // Goes over the headings and the untouched cells too, not just the field under test.
    for (const QStringList &riga : scritto)
        for (const QString &cella : riga)
            QVERIFY2(!cella.contains(u'\n') && !cella.contains(u'\r') && !cella.contains(u'\t'), qPrintable(cella));
}

PROVA_MAIN(TestStampaBollettazione)
} // namespace tst_stampabollettazione

#include "tst_stampabollettazione.moc"
