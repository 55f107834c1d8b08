/*
 * Finds elements in a document by plain text search and returns copies, with no state kept between
 * calls. The three value readers search a copy cleaned by Preparato; BloccoXml and the document
 * tests search the text as given, so CDATA markers stay in a block until a value is read from it.
 */
#include "einvoice/LetturaXml.h"

#include "common/DateItaliane.h"
#include "einvoice/tqGestioneStringheXML.h"

namespace LetturaXml {

namespace {

// The text that every reader searches: without CDATA markers and without the
// empty default-namespace declarations.
QString Preparato(const QString &cXml)
{
    QString w = cXml;
    // A CDATA marker left in place would end the value at its own "<", so the value would read as
    // empty. A closing marker with no opening one in the text stays.
    if (w.contains(QLatin1String("<![CDATA[")) || w.contains(QLatin1String("&lt;![CDATA[")))
        w = RimuoviCDataXml(w);
    // With this declaration still in the start tag, the searches for a name followed directly by
    // ">" would miss it.
    static const QString vuoto = QStringLiteral(" xmlns=\"\"");
    if (w.contains(vuoto))
        w.remove(vuoto);
    return w;
}

// Steps shared by LeggiTagXml and LeggiImportoXml: the text between the first
// cTag + ">" and the next "<". False when either is missing.
bool Valore(const QString &cXml, const QString &cTag, QString &v)
{
    const QString w = Preparato(cXml);
    const qsizetype p = w.indexOf(cTag + QLatin1Char('>'));
    if (p < 0)
        return false;
    const qsizetype q = w.indexOf(QLatin1Char('<'), p);
    if (q < 0)
        return false;
    // Only a cTag that itself holds "<" can put q before inizio; the value is then empty.
    const qsizetype inizio = p + cTag.size() + 1;
    v = inizio <= q ? w.mid(inizio, q - inizio) : QString();
    return true;
}

} // namespace

QString BloccoXml(const QString &cXml, const QString &cTag, int nOccorrenza)
{
    const QString apertura = QLatin1Char('<') + cTag;
    const QString chiusura = QLatin1String("</") + cTag + QLatin1Char('>');
    QString blocco;
    qsizetype s = 0;
    for (int i = 0; i < nOccorrenza; ++i) {
        const qsizetype a = cXml.indexOf(apertura, s);
        if (a < 0)
            return QString();
        const qsizetype b = cXml.indexOf(chiusura, s);
        if (b < 0)
            return QString();
        // An end tag before its start tag: a malformed text, nothing to give.
        if (b < a)
            return QString();
        // The 3 counts "</" and ">": for "<A>x</A>", a = 0 and b = 4 give 1 + 4 - 0 + 3 = 8
        // characters.
        blocco = cXml.mid(a, cTag.size() + b - a + 3);
        // Past the "</" just used, so the next round cannot find the same end tag again.
        s = b + 3;
    }
    return blocco;
}

QString LeggiTagXml(const QString &cXml, const QString &cTag)
{
    QString v;
    if (!Valore(cXml, cTag, v))
        return QString();
    if (cTag.contains(QLatin1String("Data")) && DateItaliane::LeggiData(v.left(10)).isValid())
        v = v.left(10);
    // A value whose only references are "&lt;" or "&gt;" comes back undecoded.
    if (v.contains(QLatin1String("&amp;")) || v.contains(QLatin1String("&#")) || v.contains(QLatin1String("&apos;")) ||
        v.contains(QLatin1String("&quot;")))
        v = tqGestioneStringheXML::TestoDaXml(std::as_const(v));
    return v;
}

QString LeggiElementoXml(const QString &cXml, const QString &cTag)
{
    const QString w = Preparato(cXml);
    // The leading "<" rules out prefixed names and end tags, which LeggiTagXml accepts.
    const QString apertura = QLatin1Char('<') + cTag + QLatin1Char('>');
    const qsizetype p = w.indexOf(apertura);
    if (p < 0)
        return QString();
    const qsizetype inizio = p + apertura.size();
    const qsizetype q = w.indexOf(QLatin1Char('<'), inizio);
    if (q < 0)
        return QString();
    return w.mid(inizio, q - inizio);
}

QString LeggiImportoXml(const QString &cXml, const QString &cTag)
{
    QString v;
    if (!Valore(cXml, cTag, v))
        return QStringLiteral("0");
    // Replaced before the filter, every point becomes a comma: "-1234.50 EUR" gives "-1234,50".
    v.replace(QLatin1Char('.'), QLatin1Char(','));
    return FiltraCaratteri(v, false);
}

QString RimuoviCDataXml(const QString &cXml)
{
    QString r = cXml;
    r.remove(QStringLiteral("<![CDATA["));
    r.remove(QStringLiteral("&lt;![CDATA["));
    r.remove(QStringLiteral("]]>"));
    r.remove(QStringLiteral("]]&gt;"));
    return r;
}

QString FiltraCaratteri(const QString &cTesto, bool lSoloCifre)
{
    const QString ammessi = lSoloCifre ? QStringLiteral("1234567890") : QStringLiteral("1234567890.,-");
    QString r;
    r.reserve(cTesto.size());
    for (QChar c : cTesto)
        if (ammessi.contains(c))
            r += c;
    return r;
}

bool DocumentoCorrispettivi(const QString &cXml)
{
    return cXml.contains(QLatin1String("<Formato>COR10")) || DatiCorrispettivi(cXml);
}

bool DatiCorrispettivi(const QString &cXml)
{
    return cXml.contains(QLatin1String("<DatiDC>")) && cXml.contains(QLatin1String("COR10"));
}

bool IntestazioneFatturaXml(const QString &cXml)
{
    // No closing ">" in the search, so a start tag with attributes counts too.
    return cXml.contains(QLatin1String("<FatturaElettronicaHeader"));
}

} // namespace LetturaXml
