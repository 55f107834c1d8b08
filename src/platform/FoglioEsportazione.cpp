/*
 * Gathers cells in a map ordered by row and then column, and turns them into spreadsheet XML in a
 * single pass. ImpostaCella stores the text and its kind unconverted; the kind is applied only
 * when Xml runs Converti on each cell, so a text that does not parse as its kind ends up as plain
 * text instead of failing the export. Salva builds the whole XML in memory and writes it through
 * QSaveFile, so the target file changes only at commit.
 */
#include "platform/FoglioEsportazione.h"

#include "common/CauseErrori.h"
#include "common/Currency.h"
#include "common/DateItaliane.h"
#include "platform/FileStampa.h"

#include <QSaveFile>
#include <QXmlStreamWriter>

#include <algorithm>

namespace {

// Written twice on the root element: as the default namespace and as the one bound to the "ss"
// prefix.
const QString Ss = QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet");

// Characters XML 1.0 cannot carry (controls other than tab and line feed,
// lone surrogates) are left out; the lines of a text break at a line feed, as
// a spreadsheet breaks them in a cell (CR LF and a lone CR become LF).
QString TestoXml(QString testo)
{
    // Most cells hold none of these: their text is kept as it is, uncopied.
    const auto daVedere = [](QChar c) {
        const char16_t u = c.unicode();
        // A coarse test: it also stops at tabs, line feeds and well-formed surrogate pairs, which
        // the loop below keeps. A hit only means the slower path is taken.
        return u < 0x20 || (u >= 0xD800 && u <= 0xDFFF) || u >= 0xFFFE;
    };
    if (std::none_of(testo.cbegin(), testo.cend(), daVedere))
        return testo;
    // The pair goes first: were the lone CR replaced before it, "a\r\nb" would end up with two
    // line feeds and show an empty line.
    testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    testo.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString r;
    r.reserve(testo.size());
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo.at(i);
        // A complete pair is copied as two units and the index moves past the second. This must
        // come before the next test, which drops any surrogate it meets.
        if (c.isHighSurrogate() && i + 1 < testo.size() && testo.at(i + 1).isLowSurrogate()) {
            r += c;
            r += testo.at(++i);
            continue;
        }
        if (c.isSurrogate() || c == QChar(0xFFFE) || c == QChar(0xFFFF))
            continue;
        if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            continue;
        r += c;
    }
    return r;
}

struct Dato
{
    QString tipo; // Number, DateTime, String
    QString valore;
};

// Picks the cell type and the text of its value; kinds 3 and 4 fall through to the last line when
// their text does not parse.
Dato Converti(const QString &testo, int tipo)
{
    if (tipo == 3) {
        // The blank test keeps an empty cell of kind 3 a text, whatever the parser answers for it.
        if (const auto numero = Currency::daTesto(testo); numero && !testo.trimmed().isEmpty())
            return {QStringLiteral("Number"), numero->testoXml(0)};
    } else if (tipo == 4) {
        // The DateTime type carries a time as well, so midnight is appended to the date.
        if (const QDate data = DateItaliane::LeggiData(testo); data.isValid())
            return {QStringLiteral("DateTime"), DateItaliane::DataIso(data) + QStringLiteral("T00:00:00.000")};
    }
    return {QStringLiteral("String"), TestoXml(testo)};
}

} // namespace

void FoglioEsportazione::ImpostaCella(int riga, int colonna, const QString &testo, int tipo)
{
    // Positions below 1 are dropped silently, since ss:Index counts from 1.
    if (riga < 1 || colonna < 1)
        return;
    // The row is created on its first cell, so no row in the map is ever empty and Vuoto need only
    // look at the outer map.
    m_righe[riga][colonna] = Cella{testo, tipo};
}

bool FoglioEsportazione::Vuoto() const
{
    return m_righe.empty();
}

QByteArray FoglioEsportazione::Xml() const
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeProcessingInstruction(QStringLiteral("mso-application"), QStringLiteral("progid=\"Excel.Sheet\""));
    // The spreadsheet's usual form: elements in the default namespace, attributes with the "ss" prefix.
    w.writeStartElement(QStringLiteral("Workbook"));
    // The namespaces are declared as ordinary attributes and the "ss:" names passed ready
    // prefixed; they must be written before any child element, while the start tag is still open.
    w.writeAttribute(QStringLiteral("xmlns"), Ss);
    w.writeAttribute(QStringLiteral("xmlns:ss"), Ss);

    w.writeStartElement(QStringLiteral("Styles"));
    w.writeStartElement(QStringLiteral("Style"));
    // Date cells refer to this ID through ss:StyleID, so the two strings must stay equal.
    w.writeAttribute(QStringLiteral("ss:ID"), QStringLiteral("Data"));
    // An empty element needs no end call: the attribute below still belongs to it, and the next
    // writeEndElement closes Style.
    w.writeEmptyElement(QStringLiteral("NumberFormat"));
    w.writeAttribute(QStringLiteral("ss:Format"), QStringLiteral("dd/mm/yyyy"));
    w.writeEndElement(); // Style
    w.writeEndElement(); // Styles

    w.writeStartElement(QStringLiteral("Worksheet"));
    w.writeAttribute(QStringLiteral("ss:Name"), QStringLiteral("Foglio1"));
    w.writeStartElement(QStringLiteral("Table"));
    // The row a reader assumes when no index is given. With rows 1, 2 and 5 only row 5 gets
    // ss:Index; the map's ascending order makes this work.
    int rigaAttesa = 1;
    for (const auto &[riga, celle] : m_righe) {
        w.writeStartElement(QStringLiteral("Row"));
        if (riga != rigaAttesa)
            w.writeAttribute(QStringLiteral("ss:Index"), QString::number(riga));
        rigaAttesa = riga + 1;
        int colonnaAttesa = 1;
        for (const auto &[colonna, cella] : celle) {
            const Dato dato = Converti(cella.testo, cella.tipo);
            w.writeStartElement(QStringLiteral("Cell"));
            // Same rule within the row: cells in columns 1, 2 and 4 need an index only on the
            // last.
            if (colonna != colonnaAttesa)
                w.writeAttribute(QStringLiteral("ss:Index"), QString::number(colonna));
            if (dato.tipo == QLatin1String("DateTime"))
                w.writeAttribute(QStringLiteral("ss:StyleID"), QStringLiteral("Data"));
            colonnaAttesa = colonna + 1;
            w.writeStartElement(QStringLiteral("Data"));
            w.writeAttribute(QStringLiteral("ss:Type"), dato.tipo);
            w.writeCharacters(dato.valore);
            w.writeEndElement(); // Data
            w.writeEndElement(); // Cell
        }
        w.writeEndElement(); // Row
    }
    w.writeEndElement(); // Table
    w.writeEndElement(); // Worksheet
    w.writeEndElement(); // Workbook
    w.writeEndDocument();
    return xml;
}

bool FoglioEsportazione::Salva(const QString &percorso, QString *errore) const
{
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly)) {
        if (errore)
            *errore = FileStampa::MessaggioScrittura(percorso, CauseErrori::File(file));
        return false;
    }
    const QByteArray xml = Xml();
    // A short write skips the commit, and QSaveFile then discards its temporary file when it goes
    // out of scope, leaving an earlier file untouched.
    if (file.write(xml) != xml.size() || !file.commit()) {
        if (errore)
            *errore = FileStampa::MessaggioScrittura(percorso, CauseErrori::File(file));
        return false;
    }
    return true;
}
