#include "sdi/ScritturaXml.h"

#include "common/Currency.h"
#include "sdi/TestoFatturaPA.h"

#include <QDate>

namespace mFatturaElettronica {

namespace {

Currency Importo(const QVariant &valore)
{
    if (valore.canConvert<Currency>() && valore.metaType() == QMetaType::fromType<Currency>())
        return valore.value<Currency>();
    return Currency::daVariant(valore);
}

QString Data(const QVariant &valore)
{
    if (valore.metaType() == QMetaType::fromType<QDate>() || valore.metaType() == QMetaType::fromType<QDateTime>()) {
        const QDate d = valore.toDate();
        return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    }
    const QString testo = valore.toString().trimmed();
    if (testo.isEmpty())
        return QString();
    const QDate d = QDate::fromString(testo.left(10), QStringLiteral("dd/MM/yyyy"));
    if (d.isValid())
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    // A date already in the XML form, or a text that is no date: as it is
    // (the schema check then names it).
    return testo;
}

QString Escape(const QString &testo)
{
    if (!testo.contains(QLatin1Char('&')) && !testo.contains(QLatin1Char('<')) && !testo.contains(QLatin1Char('>')))
        return testo;
    QString r;
    r.reserve(testo.size() + 8);
    for (const QChar c : testo) {
        if (c == QLatin1Char('&'))
            r += QStringLiteral("&amp;");
        else if (c == QLatin1Char('<'))
            r += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>'))
            r += QStringLiteral("&gt;");
        else
            r += c;
    }
    return r;
}

// The five characters of XML markup as entities, "&" first.
QString EscapeTesto(const QString &testo)
{
    QString r;
    r.reserve(testo.size() + 8);
    for (const QChar c : testo) {
        switch (c.unicode()) {
        case u'&':
            r += QStringLiteral("&amp;");
            break;
        case u'\'':
            r += QStringLiteral("&apos;");
            break;
        case u'"':
            r += QStringLiteral("&quot;");
            break;
        case u'>':
            r += QStringLiteral("&gt;");
            break;
        case u'<':
            r += QStringLiteral("&lt;");
            break;
        default:
            r += c;
        }
    }
    return r;
}

QString TestoNormalizzato(const QString &testo, qint32 nLunghezzaMassima, CaratteriFE cInsieme)
{
    // Characters are counted once each is a single one of the element's set.
    QString r = EscapeTesto(TestoCaratteriFE(testo, cInsieme));
    if (nLunghezzaMassima > 0 && r.size() > nLunghezzaMassima) {
        r.truncate(nLunghezzaMassima);
        // No half entity at the end: an "&" among the last six characters
        // goes, with whatever follows it.
        const qsizetype e = r.lastIndexOf(QLatin1Char('&'));
        if (e >= 0 && e >= r.size() - 6)
            r.truncate(e);
    }
    return r;
}

} // namespace

bool SoloSpazi(const QString &testo)
{
    for (const QChar c : testo)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

QString ValoreElementoXml(const QVariant &valore, quint8 nTipo, qint32 nLunghezzaMassima)
{
    return ValoreElementoXml(valore, nTipo, nLunghezzaMassima, CaratteriFE::Ascii);
}

QString ValoreElementoXml(const QVariant &valore, quint8 nTipo, qint32 nLunghezzaMassima, CaratteriFE cInsieme)
{
    QString testo;
    switch (nTipo) {
    case XmlNumero:
        testo = valore.toString();
        if (testo == QLatin1String("0"))
            testo.clear();
        break;
    case XmlImporto:
        testo = Importo(valore).testoXml(2);
        break;
    case XmlData:
        testo = Data(valore);
        break;
    case XmlImporto2:
        testo = Importo(valore).arrotondato(2).testoXml(2);
        break;
    case XmlNormale:
        testo = TestoNormalizzato(valore.toString(), nLunghezzaMassima, cInsieme);
        break;
    default:
        testo = Escape(valore.toString());
        break;
    }
    return SoloSpazi(testo) ? QString() : testo;
}

void AggiungiElementoXml(QString &cXml, quint8 nModo, const QString &cTag, const QVariant &valore, quint8 nTipo,
                         qint32 nLunghezzaMassima)
{
    // Appended piece by piece: a document is thousands of these lines.
    switch (nModo) {
    case 1:
        cXml += QLatin1Char('<');
        cXml += cTag;
        cXml += QLatin1String(">\r\n");
        break;
    case 2: {
        const QString testo = ValoreElementoXml(valore, nTipo, nLunghezzaMassima, CaratteriElemento(cTag));
        if (testo.isEmpty())
            break;
        cXml += QLatin1Char('<');
        cXml += cTag;
        cXml += QLatin1Char('>');
        cXml += testo;
        cXml += QLatin1String("</");
        cXml += cTag;
        cXml += QLatin1String(">\r\n");
        break;
    }
    case 3:
        cXml += QLatin1String("</");
        cXml += cTag;
        cXml += QLatin1String(">\r\n");
        break;
    default:
        break;
    }
}

QString ScriviElementoXml(quint8 nModo, const QString &cTag, const QVariant &valore, quint8 nTipo,
                          qint32 nLunghezzaMassima)
{
    QString r;
    AggiungiElementoXml(r, nModo, cTag, valore, nTipo, nLunghezzaMassima);
    return r;
}

} // namespace mFatturaElettronica
