#include "sdi/ScritturaXml.h"

#include "common/Currency.h"
#include "common/tqGestioneStringhe.h"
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

// Currency::testoXml, written without the intermediate texts: "-" when
// negative, the units, then "." and the 4 decimals with their trailing
// zeros dropped down to decimaliMinimi.
QString TestoImporto(const Currency &importo, int decimaliMinimi)
{
    const qint64 v = importo.grezzo();
    const bool negativo = v < 0;
    const qint64 assoluto = negativo ? -v : v;
    char buffer[40];
    char *fine = buffer + sizeof buffer;
    char *p = fine;
    qint64 decimali = assoluto % 10000;
    int cifreDecimali = 4;
    while (cifreDecimali > decimaliMinimi && decimali % 10 == 0) {
        decimali /= 10;
        --cifreDecimali;
    }
    for (int i = 0; i < cifreDecimali; ++i) {
        *--p = char('0' + decimali % 10);
        decimali /= 10;
    }
    if (cifreDecimali > 0)
        *--p = '.';
    qint64 unita = assoluto / 10000;
    do {
        *--p = char('0' + unita % 10);
        unita /= 10;
    } while (unita > 0);
    if (negativo)
        *--p = '-';
    return QString::fromLatin1(p, qsizetype(fine - p));
}

// "dd/mm/yyyy" exactly, a real date: yyyy-mm-dd at once; anything else
// goes the long way.
bool DataSemplice(QStringView testo, QString &xml)
{
    if (testo.size() != 10 || testo[2] != u'/' || testo[5] != u'/')
        return false;
    const auto cifre = [&](qsizetype da, qsizetype n, int &valore) {
        valore = tqGestioneStringhe::Cifre(testo, da, n);
        return valore >= 0;
    };
    int giorno = 0, mese = 0, anno = 0;
    if (!cifre(0, 2, giorno) || !cifre(3, 2, mese) || !cifre(6, 4, anno) || anno < 1000 ||
        !QDate::isValid(anno, mese, giorno))
        return false;
    const char16_t t[10] = {testo[6].unicode(),
                            testo[7].unicode(),
                            testo[8].unicode(),
                            testo[9].unicode(),
                            u'-',
                            testo[3].unicode(),
                            testo[4].unicode(),
                            u'-',
                            testo[0].unicode(),
                            testo[1].unicode()};
    xml = QString(reinterpret_cast<const QChar *>(t), 10);
    return true;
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
    QString xml;
    if (DataSemplice(QStringView(testo).left(10), xml))
        return xml;
    const QDate d = QDate::fromString(testo.left(10), QStringLiteral("dd/MM/yyyy"));
    if (d.isValid())
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    // A date already in the XML form, or a text that is no date: as it is
    // (the schema check then names it).
    return testo;
}

// The markup characters of the text as entities, "&" first: "&", "<" and ">"
// always, apostrophes and quotes too when apici is true. A text with none of
// them is returned as it is.
QString Entita(const QString &testo, bool apici)
{
    const auto markup = [apici](char16_t u) {
        return u == u'&' || u == u'<' || u == u'>' || (apici && (u == u'\'' || u == u'"'));
    };
    qsizetype i = 0;
    while (i < testo.size() && !markup(testo.at(i).unicode()))
        ++i;
    if (i == testo.size())
        return testo;
    QString r;
    r.reserve(testo.size() + 8);
    r += QStringView(testo).left(i);
    for (; i < testo.size(); ++i) {
        const QChar c = testo.at(i);
        switch (markup(c.unicode()) ? c.unicode() : 0) {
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
    QString r = Entita(TestoCaratteriFE(testo, cInsieme), true);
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
        testo = TestoImporto(Importo(valore), 2);
        break;
    case XmlData:
        testo = Data(valore);
        break;
    case XmlImporto2:
        testo = TestoImporto(Importo(valore).arrotondato(2), 2);
        break;
    case XmlNormale:
        testo = TestoNormalizzato(valore.toString(), nLunghezzaMassima, cInsieme);
        break;
    default:
        testo = Entita(valore.toString(), false);
        break;
    }
    return SoloSpazi(testo) ? QString() : testo;
}

namespace {

// One line of the document; the tag as the caller holds it (a QString or a
// Latin-1 literal, never copied).
template <typename Tag, typename Insieme>
void Aggiungi(QString &cXml, quint8 nModo, const Tag &cTag, const QVariant &valore, quint8 nTipo,
              qint32 nLunghezzaMassima, Insieme insieme)
{
    // Appended piece by piece: a document is thousands of these lines.
    switch (nModo) {
    case 1:
        cXml += QLatin1Char('<');
        cXml += cTag;
        cXml += QLatin1String(">\r\n");
        break;
    case 2: {
        // The element's own characters matter to normalised texts only.
        const QString testo =
            ValoreElementoXml(valore, nTipo, nLunghezzaMassima, nTipo == XmlNormale ? insieme() : CaratteriFE::Ascii);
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

} // namespace

void AggiungiElementoXml(QString &cXml, quint8 nModo, const QString &cTag, const QVariant &valore, quint8 nTipo,
                         qint32 nLunghezzaMassima)
{
    Aggiungi(cXml, nModo, cTag, valore, nTipo, nLunghezzaMassima, [&] { return CaratteriElemento(cTag); });
}

void AggiungiElementoXml(QString &cXml, quint8 nModo, QLatin1StringView cTag, const QVariant &valore, quint8 nTipo,
                         qint32 nLunghezzaMassima)
{
    Aggiungi(cXml, nModo, cTag, valore, nTipo, nLunghezzaMassima, [&] { return CaratteriElemento(QString(cTag)); });
}

QString ScriviElementoXml(quint8 nModo, const QString &cTag, const QVariant &valore, quint8 nTipo,
                          qint32 nLunghezzaMassima)
{
    QString r;
    AggiungiElementoXml(r, nModo, cTag, valore, nTipo, nLunghezzaMassima);
    return r;
}

} // namespace mFatturaElettronica
