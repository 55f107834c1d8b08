/*
 * Prepares a fixed set of customers, documents and collections for the list tests, and turns the
 * printed or exported result into lines that can be compared. On the PDF side, words with their
 * positions are grouped into lines page by page, with blank lines recovered from the spacing. On
 * the sheet side, the XML is read into one text per row. Pdf and FoglioScritto find the files to
 * read among those recorded by the print engine.
 */
#include "support/ElenchiIncassiDiProva.h"

#include "common/Connessione.h"
#include "platform/cMotoreStampa.h"

#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>

using ParolePdf::Parola;

// The total is derived, not passed: taxable amount plus VAT plus other charges minus withholding,
// so 80, 0, 10 and 10 give 80. Amounts are whole units and stay positive for a credit note, whose
// sign is in segno.
qint32 AziendaElenchi::documentoCompleto(qint64 codice, qint32 numero, const QDate &data, int imponibile, int iva,
                                         int altri, int ritenuta, int segno, bool chiusa, int sezionale) const
{
    // Takes whole numbers and hides, inside this method, the inherited euro that reads text.
    const auto euro = [](int n) { return Currency::daUnita(n).comeVariant(); };
    return InserisciRiga(QStringLiteral("FattureEmesse"),
                         {{QStringLiteral("codRubrica"), codice},
                          {QStringLiteral("NumeroDocumento"), numero},
                          {QStringLiteral("DataDocumento"), data},
                          {QStringLiteral("Imponibile"), euro(imponibile)},
                          {QStringLiteral("Iva"), euro(iva)},
                          {QStringLiteral("TotaleAltriAddebiti"), euro(altri)},
                          {QStringLiteral("RitenutaAcconto"), euro(ritenuta)},
                          {QStringLiteral("Importo"), euro(imponibile + iva + altri - ritenuta)},
                          {QStringLiteral("SegnoMovimento"), segno},
                          {QStringLiteral("PartitaChiusa"), chiusa},
                          {QStringLiteral("Sezionale"), sezionale}});
}

// Meant for one call on a new company: apart from DatiStudio nothing is emptied, and a second call
// would add the same rows again. Expected lists depend on these exact figures, so changing a row
// changes the totals of every list that includes it.
void AziendaElenchi::elenchi() const
{
    auto c = connessione();
    // Existing rows are removed so that the one with A, B and NC is the only one.
    c->Esegui(QStringLiteral("DELETE FROM DatiStudio"));
    InserisciRiga(QStringLiteral("DatiStudio"), {{QStringLiteral("Coda"), QStringLiteral("A")},
                                                 {QStringLiteral("Coda2"), QStringLiteral("B")},
                                                 {QStringLiteral("Coda3"), QStringLiteral("NC")}});
    const qint32 alfa = cliente(7, QStringLiteral("Alfa srl"));
    const qint32 beta = cliente(12, QStringLiteral("Beta snc"));
    const qint32 gamma = cliente(20, QStringLiteral("Gamma spa"));
    // Two customers share a name and differ only by code, so a list that groups by name alone
    // would merge their documents.
    cliente(30, QStringLiteral("Delta srl"));
    cliente(31, QStringLiteral("Delta srl"));
    // Type 1 is written before type 0, so insertion order and type order give different branches
    // for Alfa. Gamma has a branch without telephone and Beta has none at all.
    InserisciRiga(QStringLiteral("RubricaSedi"), {{QStringLiteral("IDRubrica"), alfa},
                                                  {QStringLiteral("TipoSede"), 1},
                                                  {QStringLiteral("Comune"), QStringLiteral("Milano")},
                                                  {QStringLiteral("Telefono"), QStringLiteral("02999")}});
    InserisciRiga(QStringLiteral("RubricaSedi"), {{QStringLiteral("IDRubrica"), alfa},
                                                  {QStringLiteral("TipoSede"), 0},
                                                  {QStringLiteral("Comune"), QStringLiteral("Roma")},
                                                  {QStringLiteral("Telefono"), QStringLiteral("06123")}});
    InserisciRiga(QStringLiteral("RubricaSedi"), {{QStringLiteral("IDRubrica"), gamma},
                                                  {QStringLiteral("TipoSede"), 0},
                                                  {QStringLiteral("Comune"), QStringLiteral("Napoli")}});
    blocco(alfa, QStringLiteral("Insoluti"));
    // A row with a note but no block, so that the presence of a row cannot be taken for a block.
    InserisciRiga(QStringLiteral("RubricaVarie"), {{QStringLiteral("IDRubrica"), beta},
                                                   {QStringLiteral("BloccaFatturazione"), false},
                                                   {QStringLiteral("Note"), QStringLiteral("Solo una nota")}});

    const auto d = [](int mese, int giorno) { return QDate(2024, mese, giorno); };
    // Total 122, settled by 50 + 30 + 42. The first two fall on the same day and the third in
    // March, so at the end of January 42 is still open.
    const qint32 f1 = documentoCompleto(7, 1, d(1, 5), 100, 22, 0, 0, 1, true);
    incasso(f1, d(1, 22), QStringLiteral("50,00"), 4, QString(), QStringLiteral("BANCA1"));
    incasso(f1, d(1, 22), QStringLiteral("30,00"), 1);
    incasso(f1, d(3, 15), QStringLiteral("42,00"), 2);
    // Total 244 with 100 collected, which leaves 144 open.
    const qint32 f2 = documentoCompleto(7, 2, d(1, 10), 200, 44, 0, 0);
    incasso(f2, d(1, 22), QStringLiteral("100,00"), 3, QString(), QStringLiteral("CCP"));
    const qint32 f4 = documentoCompleto(12, 3, d(1, 15), 80, 0, 10, 10);
    incasso(f4, d(1, 22), QStringLiteral("30,00"), 0);
    // A credit note with the same number as f1, told apart by date and sign. Its amount is stored
    // as 61 with sign -1, while its collection carries the minus itself.
    const qint32 f3 = documentoCompleto(7, 1, d(2, 20), 50, 11, 0, 0, -1, true);
    incasso(f3, d(2, 20), QStringLiteral("-61,00"), 5);
    const qint32 f11 = documentoCompleto(12, 7, d(3, 1), 20, 0, 0, 0, 1, true);
    incasso(f11, d(3, 10), QStringLiteral("20,00"), 0);
    // Number 1 once more, but in another sezionale, and with no collection.
    documentoCompleto(20, 1, d(4, 1), 300, 0, 0, 0, 1, false, 1);
    // With f7 this puts two collections on the same day and account for the two customers named
    // Delta srl: one settles its 100, the other leaves 60 open.
    const qint32 f6 = documentoCompleto(30, 4, d(4, 2), 100, 0, 0, 0, 1, true);
    incasso(f6, d(4, 5), QStringLiteral("100,00"), 4, QString(), QStringLiteral("BANCA1"));
    const qint32 f7 = documentoCompleto(31, 5, d(4, 3), 100, 0, 0, 0);
    incasso(f7, d(4, 5), QStringLiteral("40,00"), 4, QString(), QStringLiteral("BANCA1"));
    // No customer with code 99 is written here, so this document tests a list whose customer
    // lookup finds nothing.
    const qint32 f8 = documentoCompleto(99, 6, d(4, 4), 50, 0, 0, 0);
    incasso(f8, d(4, 5), QStringLiteral("20,00"), 1);
    const qint32 f9 = documentoCompleto(7, 1, d(6, 30), 10, 0, 0, 0, 1, true, 6);
    incasso(f9, d(6, 30), QStringLiteral("10,00"), 4, QString(), QStringLiteral("BANCA1"));
}

namespace ElenchiDiProva {

namespace {

struct Linea
{
    double y = 0;
    QString testo;
};

// Words of the page are sorted by y1 and x0 before grouping, because the loop compares each word
// only with the last line opened.
std::vector<Linea> LineeY(const QList<Parola> &parole, int pagina)
{
    QList<Parola> della;
    for (const Parola &w : parole)
        if (w.pagina == pagina)
            della << w;
    std::sort(della.begin(), della.end(), [](const Parola &a, const Parola &b) {
        if (qAbs(a.y1 - b.y1) > 0.8)
            return a.y1 < b.y1;
        return a.x0 < b.x0;
    });
    std::vector<Linea> linee;
    for (const Parola &w : della) {
        // The line keeps the y1 of its first word and later words are measured against that: with
        // a first word at 100.0, one at 100.5 joins it and one at 101.0 opens a new line.
        if (linee.empty() || qAbs(w.y1 - linee.back().y) > 0.8)
            linee.push_back({w.y1, w.testo});
        else
            linee.back().testo += QLatin1Char(' ') + w.testo;
    }
    return linee;
}

} // namespace

// With vuote set, a gap of about two line steps yields an empty text. The step is the smallest gap
// on the page; on a page with fewer than two lines it keeps its start value and is never used.
QStringList Linee(const QList<Parola> &parole, int pagina, bool vuote)
{
    const std::vector<Linea> linee = LineeY(parole, pagina);
    double passo = 1e9;
    for (size_t i = 1; i < linee.size(); ++i)
        passo = std::min(passo, linee[i].y - linee[i - 1].y);
    QStringList testi;
    for (size_t i = 0; i < linee.size(); ++i) {
        // The page's first lines (date and title) stand apart by design.
        if (vuote && i > 2) {
            // For lines at 100, 112, 124 and 148 the step is 12 and the last gap gives 24 / 12 =
            // 2, so one empty text goes before the fourth line. A gap of three steps adds none.
            const double salto = (linee[i].y - linee[i - 1].y) / passo;
            if (salto > 1.7 && salto < 2.3)
                testi << QString();
        }
        testi << linee[i].testo;
    }
    return testi;
}

// Takes the highest page number among the words, so a final page without words is not counted and
// an empty list gives 0.
int Pagine(const QList<Parola> &parole)
{
    int pagine = 0;
    for (const Parola &w : parole)
        pagine = std::max(pagine, w.pagina);
    return pagine;
}

// Each cell adds "type:value|" to its row, for example "String:Alfa srl|Number:122|". Cells
// without a Data element leave no trace, so positions in the text are not column numbers.
QStringList Foglio(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("(foglio mancante)")};
    QXmlStreamReader xml(&f);
    QStringList righe;
    // atEnd is also true after an XML error, so a damaged file ends the loop and returns the rows
    // read so far.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("Row")) {
            // Opens the row's text even if no cell follows; the Data branch needs it, since last()
            // must not be called on an empty list.
            righe.append(QString());
        } else if (xml.name() == QLatin1String("Data")) {
            QString tipo;
            // name() leaves out the namespace prefix, so an attribute written ss:Type matches. The
            // type is taken before readElementText, which moves the reader on to the end of the
            // element.
            for (const QXmlStreamAttribute &a : xml.attributes())
                if (a.name() == QLatin1String("Type"))
                    tipo = a.value().toString();
            righe.last() += tipo + QLatin1Char(':') + xml.readElementText() + QLatin1Char('|');
        }
    }
    return righe;
}

// Returns the first match, or a null text when no PDF was recorded.
QString Pdf()
{
    for (const QString &f : cMotoreStampa::FileProva())
        if (f.endsWith(QLatin1String(".pdf")))
            return f;
    return QString();
}

// Without a sheet the result is a null text; passed to Foglio it cannot be opened and gives
// "(foglio mancante)".
QString FoglioScritto()
{
    for (const QString &f : cMotoreStampa::FileProva())
        if (f.endsWith(QLatin1String(".xls")))
            return f;
    return QString();
}

} // namespace ElenchiDiProva
