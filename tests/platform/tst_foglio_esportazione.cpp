/*
 * Checks that a sheet filled cell by cell with a text and a type code comes out as the XML
 * spreadsheet format that Excel reads. Leggi parses the output back into a map from row and column
 * to type, value and style, so the tests compare what a reader would see and not the raw markup.
 * In the rows here, code 3 asks for a number and 4 for a date, with unreadable values falling back
 * to text, while 0 and 5 give text. The last tests write to disk, covering replacement of an
 * existing file and the message given when saving fails.
 */
#include "platform/FoglioEsportazione.h"
#include "support/RaccoltaProve.h"

#include <QProcess>
#include <QtTest>

#include <map>

namespace tst_foglio_esportazione {

namespace {

// Elements and attributes are matched on this URI and not on their prefix, so the prefix used by
// the writer does not matter.
const QString Ss = QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet");

// The defaulted comparison lets a whole map of cells be checked with a single ==.
struct Letta
{
    QString tipo;
    QString valore;
    QString stile;
    bool operator==(const Letta &) const = default;
};

// The worksheet as a spreadsheet program reads it: every cell at the row and
// column its place and its ss:Index give.
struct Foglio
{
    // Holds the first processing instruction, as target and data joined by a space.
    QString istruzione;
    int fogli = 0;
    // Sparse: a position is present only if its cell had a Data element, so gaps in the sheet are
    // missing keys and not empty entries.
    std::map<std::pair<int, int>, Letta> celle;
    QString errore;
};

// Walks the XML once, keeping the current row and column as running counters. An element from
// another namespace stops the reading with errore set, so callers must check errore before
// trusting celle.
Foglio Leggi(const QByteArray &xml)
{
    Foglio f;
    QXmlStreamReader r(xml);
    int riga = 0;
    int colonna = 0;
    Letta cella;
    while (!r.atEnd()) {
        r.readNext();
        // The XML declaration is reported as the start of the document and not as a processing
        // instruction, so it is not picked up here.
        if (r.isProcessingInstruction() && f.istruzione.isEmpty())
            f.istruzione = r.processingInstructionTarget().toString() + QLatin1Char(' ') +
                           r.processingInstructionData().toString();
        if (!r.isStartElement())
            continue;
        if (r.namespaceUri() != Ss) {
            f.errore = QStringLiteral("elemento fuori dal namespace: ") + r.name().toString();
            break;
        }
        // An explicit Index wins, otherwise the place after the previous one is taken. In a row
        // whose cells carry Index 2 and 7, colonna goes from 0 to 2 and then to 7; a cell after
        // that without an Index would be at 8.
        const auto indice = [&](int seguente) {
            const auto a = r.attributes().value(Ss, QStringLiteral("Index"));
            return a.isEmpty() ? seguente : a.toInt();
        };
        if (r.name() == QLatin1String("Worksheet")) {
            ++f.fogli;
        } else if (r.name() == QLatin1String("Row")) {
            riga = indice(riga + 1);
            // Columns count afresh in each row. Without the reset, a first cell with no Index
            // would continue from the previous row.
            colonna = 0;
        } else if (r.name() == QLatin1String("Cell")) {
            colonna = indice(colonna + 1);
            // Cleared for each cell, so a style or value cannot carry over from the one before.
            cella = Letta{};
            cella.stile = r.attributes().value(Ss, QStringLiteral("StyleID")).toString();
        } else if (r.name() == QLatin1String("Data")) {
            cella.tipo = r.attributes().value(Ss, QStringLiteral("Type")).toString();
            // Reads up to the closing tag with entities already resolved, so the tests compare
            // plain text such as & and <.
            cella.valore = r.readElementText();
            f.celle[{riga, colonna}] = cella;
        }
    }
    // A parsing error replaces an earlier message, and also covers a document cut off before its
    // end.
    if (r.hasError())
        f.errore = r.errorString();
    return f;
}

} // namespace

class TestFoglioEsportazione : public QObject
{
    Q_OBJECT

private slots:
    void tipi_data();
    void tipi();
    void celleComeScritte();
    void salva();
    void salvataggioImpossibile_data();
    void salvataggioImpossibile();
};

void TestFoglioEsportazione::tipi_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("tipoLetto");
    QTest::addColumn<QString>("valoreLetto");

    const QString n = QStringLiteral("Number");
    const QString d = QStringLiteral("DateTime");
    const QString s = QStringLiteral("String");
    // Dots group the thousands and the comma marks the decimals, so "1.234,50" is written as
    // 1234.5, with the trailing zero gone.
    QTest::newRow("importo con migliaia") << "1.234,50" << 3 << n << "1234.5";
    QTest::newRow("importo negativo") << "-12,00" << 3 << n << "-12";
    QTest::newRow("importo con spazi") << "   7,25 " << 3 << n << "7.25";
    QTest::newRow("milioni") << "1.234.567,891" << 3 << n << "1234567.891";
    QTest::newRow("numero illeggibile resta testo") << "1,2,3" << 3 << s << "1,2,3";
    // The dot is accepted only as a thousands separator, and a single digit after it is not a
    // group, so the text is kept instead of being read as 125.
    QTest::newRow("punto decimale non è italiano") << "12.5" << 3 << s << "12.5";
    QTest::newRow("numero vuoto") << "" << 3 << s << "";
    QTest::newRow("data") << "05/03/2024" << 4 << d << "2024-03-05T00:00:00.000";
    // The shape is right but the day does not exist, and the text must not be shifted to a day in
    // March.
    QTest::newRow("data inesistente resta testo") << "31/02/2024" << 4 << s << "31/02/2024";
    QTest::newRow("codice con zeri") << "00100" << 5 << s << "00100";
    // The type code decides, not the look of the text: the same string gives a number under code
    // 3.
    QTest::newRow("tipo 0 è testo") << "1.234,50" << 0 << s << "1.234,50";
    QTest::newRow("data come testo") << "05/03/2024" << 5 << s << "05/03/2024";
    QTest::newRow("caratteri di markup") << "Rossi & <Figli> \"srl\" 'x'" << 5 << s << "Rossi & <Figli> \"srl\" 'x'";
    QTest::newRow("accenti ed euro") << "Città € 5" << 0 << s << "Città € 5";
    // A spreadsheet breaks the lines of a cell at a line feed.
    QTest::newRow("a capo") << "riga1\r\nriga2\rriga3" << 0 << s << "riga1\nriga2\nriga3";
    // The literal is split because a hex escape takes every hex digit that follows: "\x01b" in one
    // piece would be the single character 0x1b.
    QTest::newRow("controlli tolti") << QStringLiteral("a\x01"
                                                       "b\x1f"
                                                       "c")
                                     << 0 << s << "abc";
    // A text with nothing to leave out is written as it is; tabs and line
    // feeds stay, lone surrogates and the two non-characters go.
    QTest::newRow("tab e a capo restano") << "a\tb\nc" << 0 << s << "a\tb\nc";
    QTest::newRow("spazio e tilde") << " ~x " << 5 << s << " ~x ";
    // This character takes two QChar units, so a filter that judged units one at a time would
    // destroy it.
    QTest::newRow("coppia di surrogati resta")
        << QStringLiteral("nota \U0001F600") << 0 << s << QStringLiteral("nota \U0001F600");
    QTest::newRow("surrogato solo tolto")
        << QString(QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b")) << 0 << s << "ab";
    // 0xFFFD is the highest value below the two dropped ones and must stay, which pins the edge of
    // the filter.
    QTest::newRow("non caratteri tolti") << QString(QChar(0xFFFE) + QStringLiteral("x") + QChar(0xFFFF) + QChar(0xFFFD))
                                         << 0 << s << QString(QStringLiteral("x") + QChar(0xFFFD));
}

void TestFoglioEsportazione::tipi()
{
    QFETCH(QString, testo);
    QFETCH(int, tipo);
    QFETCH(QString, tipoLetto);
    QFETCH(QString, valoreLetto);

    FoglioEsportazione foglio;
    foglio.ImpostaCella(1, 1, testo, tipo);
    const Foglio letto = Leggi(foglio.Xml());
    QCOMPARE(letto.errore, QString());
    // Checked before at() below, which throws if the cell is missing.
    QCOMPARE(letto.celle.size(), size_t(1));
    const Letta cella = letto.celle.at({1, 1});
    QCOMPARE(cella.tipo, tipoLetto);
    QCOMPARE(cella.valore, valoreLetto);
    // A date shows as a date, not as a serial number.
    QCOMPARE(cella.stile, tipoLetto == QLatin1String("DateTime") ? QStringLiteral("Data") : QString());
}

void TestFoglioEsportazione::celleComeScritte()
{
    // Written out of order, with gaps, one cell written twice.
    FoglioEsportazione foglio;
    QVERIFY(foglio.Vuoto());
    foglio.ImpostaCella(4, 2, QStringLiteral("quarta"), 5);
    foglio.ImpostaCella(1, 3, QStringLiteral("10,00"), 3);
    foglio.ImpostaCella(1, 1, QStringLiteral("prima"), 5);
    foglio.ImpostaCella(2, 1, QStringLiteral("vecchio"), 5);
    foglio.ImpostaCella(2, 1, QStringLiteral("nuovo"), 5);
    foglio.ImpostaCella(2, 2, QStringLiteral("accanto"), 0);
    foglio.ImpostaCella(4, 7, QStringLiteral("01/01/2025"), 4);
    QVERIFY(!foglio.Vuoto());

    const Foglio letto = Leggi(foglio.Xml());
    QCOMPARE(letto.errore, QString());
    QCOMPARE(letto.istruzione, QStringLiteral("mso-application progid=\"Excel.Sheet\""));
    QCOMPARE(letto.fogli, 1);
    // Row 3 and several columns have no entry, so the writer must have marked the jumps for the
    // reader to land on these places. At (2, 1) the later text wins.
    const std::map<std::pair<int, int>, Letta> attese{
        {{1, 1}, {QStringLiteral("String"), QStringLiteral("prima"), {}}},
        {{1, 3}, {QStringLiteral("Number"), QStringLiteral("10"), {}}},
        {{2, 1}, {QStringLiteral("String"), QStringLiteral("nuovo"), {}}},
        {{2, 2}, {QStringLiteral("String"), QStringLiteral("accanto"), {}}},
        {{4, 2}, {QStringLiteral("String"), QStringLiteral("quarta"), {}}},
        {{4, 7}, {QStringLiteral("DateTime"), QStringLiteral("2025-01-01T00:00:00.000"), QStringLiteral("Data")}},
    };
    // Map equality also fails on an extra cell, so the gaps are verified to be really empty.
    QVERIFY(letto.celle == attese);
}

void TestFoglioEsportazione::salva()
{
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    const QString percorso = cartella.filePath(QStringLiteral("elenco.xls"));
    QFile vecchio(percorso);
    // The destination already exists, so Salva has to replace its content completely; anything
    // left of it would break the byte comparison below.
    QVERIFY(vecchio.open(QIODevice::WriteOnly));
    vecchio.write("contenuto precedente, più lungo del foglio nuovo che lo sostituisce.............");
    vecchio.close();

    FoglioEsportazione foglio;
    foglio.ImpostaCella(1, 1, QStringLiteral("Codice"), 5);
    foglio.ImpostaCella(2, 1, QStringLiteral("00100"), 5);
    foglio.ImpostaCella(2, 2, QStringLiteral("1.234,50"), 3);
    QString errore;
    QVERIFY(foglio.Salva(percorso, &errore));
    QCOMPARE(errore, QString());

    QFile scritto(percorso);
    QVERIFY(scritto.open(QIODevice::ReadOnly));
    const QByteArray xml = scritto.readAll();
    QCOMPARE(xml, foglio.Xml());
    const Foglio letto = Leggi(xml);
    QCOMPARE(letto.celle.at({2, 1}).valore, QStringLiteral("00100"));
    QCOMPARE(letto.celle.at({2, 2}).valore, QStringLiteral("1234.5"));
    // No other file may remain beside the saved one, such as a temporary file used while writing.
    QCOMPARE(QDir(cartella.path()).entryList(QDir::Files), QStringList{QStringLiteral("elenco.xls")});

    // Well-formed for an outside reader as well.
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), percorso});
    // Waits with no time limit, and returns false if the program could not be started, so the test
    // needs xmllint installed.
    QVERIFY(xmllint.waitForFinished(-1));
    QCOMPARE(xmllint.readAllStandardError(), QByteArray());
    QCOMPARE(xmllint.exitCode(), 0);
}

void TestFoglioEsportazione::salvataggioImpossibile_data()
{
    QTest::addColumn<QString>("relativo");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("cartella mancante") << "manca/elenco.xls"
                                       << "non esiste";
    QTest::newRow("cartella al posto del file") << "occupato"
                                                << "esiste una cartella con lo stesso nome";
    // The system's cause, in Italian.
    QTest::newRow("nome troppo lungo") << QString(300, QLatin1Char('n')) + QStringLiteral(".xls")
                                       << "nome del file troppo lungo.";
}

void TestFoglioEsportazione::salvataggioImpossibile()
{
    QFETCH(QString, relativo);
    QFETCH(QString, motivo);
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    // Created for each row, though only the second one uses it as its destination. The final
    // listing asks for files, so this folder does not count there.
    QVERIFY(QDir(cartella.path()).mkdir(QStringLiteral("occupato")));
    const QString percorso = cartella.filePath(relativo);

    FoglioEsportazione foglio;
    foglio.ImpostaCella(1, 1, QStringLiteral("x"), 5);
    QString errore;
    QVERIFY(!foglio.Salva(percorso, &errore));
    // The message must open with the full path in quotes; the reason is looked for separately,
    // anywhere in the text.
    QVERIFY2(errore.startsWith(QStringLiteral("Impossibile scrivere il file \"%1\"").arg(percorso)),
             qPrintable(errore));
    QVERIFY2(errore.contains(motivo), qPrintable(errore));
    // Hidden files are listed too, so that a temporary file with a leading dot left by the failed
    // save would be noticed.
    QCOMPARE(QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

PROVA_GUILESS_MAIN(TestFoglioEsportazione)
} // namespace tst_foglio_esportazione

#include "tst_foglio_esportazione.moc"
