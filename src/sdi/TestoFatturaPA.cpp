#include "sdi/TestoFatturaPA.h"

#include <QChar>
#include <QHash>
#include <QLatin1StringView>

namespace mFatturaElettronica {

namespace {

// The elements of the schema whose type (String60LatinType ...
// String1000LatinType) admits Latin-1 letters.
constexpr QLatin1StringView ElementiLatino1[] = {
    QLatin1StringView("AlboProfessionale"),
    QLatin1StringView("Beneficiario"),
    QLatin1StringView("Causale"),
    QLatin1StringView("CausaleTrasporto"),
    QLatin1StringView("CodiceCommessaConvenzione"),
    QLatin1StringView("Cognome"),
    QLatin1StringView("CognomeQuietanzante"),
    QLatin1StringView("Comune"),
    QLatin1StringView("Denominazione"),
    QLatin1StringView("Descrizione"),
    QLatin1StringView("DescrizioneAttachment"),
    QLatin1StringView("Indirizzo"),
    QLatin1StringView("IstitutoFinanziario"),
    QLatin1StringView("MezzoTrasporto"),
    QLatin1StringView("Nome"),
    QLatin1StringView("NomeAttachment"),
    QLatin1StringView("NomeQuietanzante"),
    QLatin1StringView("RiferimentoNormativo"),
    QLatin1StringView("RiferimentoTesto"),
};

struct Forma
{
    char32_t carattere;
    const char *latino;
};

// Plain forms that no decomposition gives: Latin-1 signs and letters (for the
// Basic Latin elements), Latin letters with a stroke or joined, punctuation,
// and the letters of the Cyrillic and Greek alphabets.
constexpr Forma FormeFisse[] = {
    // Latin-1
    {0xA1, "!"},
    {0xA2, "c"},
    {0xA3, "GBP"},
    {0xA5, "JPY"},
    {0xA6, "|"},
    {0xA7, "S"},
    {0xA8, "\""},
    {0xA9, "(C)"},
    {0xAB, "\""},
    {0xAC, "-"},
    {0xAE, "(R)"},
    {0xAF, "-"},
    {0xB0, "o"},
    {0xB1, "+/-"},
    {0xB4, "'"},
    {0xB5, "u"},
    {0xB6, "P"},
    {0xB7, "."},
    {0xB8, ","},
    {0xBB, "\""},
    {0xBF, "?"},
    {0xC6, "AE"},
    {0xD0, "D"},
    {0xD7, "x"},
    {0xD8, "O"},
    {0xDE, "TH"},
    {0xDF, "ss"},
    {0xE6, "ae"},
    {0xF0, "d"},
    {0xF7, "/"},
    {0xF8, "o"},
    {0xFE, "th"},
    // Latin letters that do not decompose
    {0x110, "D"},
    {0x111, "d"},
    {0x126, "H"},
    {0x127, "h"},
    {0x131, "i"},
    {0x138, "k"},
    {0x13F, "L"},
    {0x140, "l"},
    {0x141, "L"},
    {0x142, "l"},
    {0x14A, "N"},
    {0x14B, "n"},
    {0x152, "OE"},
    {0x153, "oe"},
    {0x166, "T"},
    {0x167, "t"},
    {0x180, "b"},
    {0x189, "D"},
    {0x192, "f"},
    {0x197, "I"},
    {0x1B5, "Z"},
    {0x1B6, "z"},
    {0x1E9E, "SS"},
    {0x2B9, "'"},
    {0x2BC, "'"},
    {0x2C6, "^"},
    {0x2DC, "~"},
    // Punctuation and signs
    {0x2010, "-"},
    {0x2011, "-"},
    {0x2012, "-"},
    {0x2013, "-"},
    {0x2014, "-"},
    {0x2015, "-"},
    {0x2018, "'"},
    {0x2019, "'"},
    {0x201A, "'"},
    {0x201B, "'"},
    {0x201C, "\""},
    {0x201D, "\""},
    {0x201E, "\""},
    {0x201F, "\""},
    {0x2022, "-"},
    {0x2032, "'"},
    {0x2033, "\""},
    {0x2039, "'"},
    {0x203A, "'"},
    {0x2044, "/"},
    {0x20A4, "L"},
    {0x20AC, "Euro"},
    {0x2212, "-"},
    {0x2260, "<>"},
    {0x2264, "<="},
    {0x2265, ">="},
    // Cyrillic letters outside the Russian alphabet
    {0x404, "Ye"},
    {0x406, "I"},
    {0x408, "J"},
    {0x409, "Lj"},
    {0x40A, "Nj"},
    {0x454, "ye"},
    {0x456, "i"},
    {0x458, "j"},
    {0x459, "lj"},
    {0x45A, "nj"},
    {0x490, "G"},
    {0x491, "g"},
};

// The Russian alphabet from U+0410, upper case (the small letters follow from U+0430).
constexpr const char *Cirillico[32] = {"A",  "B",  "V",  "G",    "D", "E", "Zh", "Z", "I",  "Y", "K",
                                       "L",  "M",  "N",  "O",    "P", "R", "S",  "T", "U",  "F", "Kh",
                                       "Ts", "Ch", "Sh", "Shch", "'", "Y", "'",  "E", "Yu", "Ya"};

// The Greek alphabet from U+0391, upper case (U+03A2 is unused; the small letters follow from U+03B1).
constexpr const char *Greco[25] = {"A", "B", "G", "D", "E", "Z", "I", "Th", "I", "K",  "L",  "M", "N",
                                   "X", "O", "P", "R", "S", "S", "T", "Y",  "F", "Ch", "Ps", "O"};

const QHash<char32_t, QString> &Forme()
{
    static const QHash<char32_t, QString> forme = [] {
        QHash<char32_t, QString> h;
        for (const Forma &f : FormeFisse)
            h.insert(f.carattere, QString::fromLatin1(f.latino));
        for (char32_t i = 0; i < 32; ++i) {
            const QString maiuscola = QString::fromLatin1(Cirillico[i]);
            h.insert(0x410 + i, maiuscola);
            h.insert(0x430 + i, maiuscola.toLower());
        }
        for (char32_t i = 0; i < 25; ++i) {
            const QString maiuscola = QString::fromLatin1(Greco[i]);
            h.insert(0x391 + i, maiuscola);
            h.insert(0x3B1 + i, maiuscola.toLower());
        }
        h.remove(0x3A2); // unassigned
        return h;
    }();
    return forme;
}

bool Segno(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

// What leaves no trace: controls (but CR and LF), invisible format
// characters, marks standing alone.
bool DaTogliere(char32_t c)
{
    if (c == U'\r' || c == U'\n')
        return false;
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
        return true;
    default:
        return Segno(c);
    }
}

bool Spazio(char32_t c)
{
    if (c == U'\t')
        return true;
    switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

bool NelInsieme(char32_t c, CaratteriFE cInsieme)
{
    return c < 0x80 || (cInsieme == CaratteriFE::Latino1 && c >= 0xA0 && c <= 0xFF);
}

// The Italian accented vowels of Latin-1 with the apostrophe, as Basic Latin text writes them.
const char *VocaleAccentata(char32_t c)
{
    switch (c) {
    case 0xE0:
    case 0xE1:
        return "a'";
    case 0xE8:
    case 0xE9:
        return "e'";
    case 0xEC:
    case 0xED:
        return "i'";
    case 0xF2:
    case 0xF3:
        return "o'";
    case 0xF9:
    case 0xFA:
        return "u'";
    case 0xC0:
    case 0xC1:
        return "A'";
    case 0xC8:
    case 0xC9:
        return "E'";
    case 0xCC:
    case 0xCD:
        return "I'";
    case 0xD2:
    case 0xD3:
        return "O'";
    case 0xD9:
    case 0xDA:
        return "U'";
    default:
        return nullptr;
    }
}

// The Latin form of one character that the set has not; "?" when it has none.
QString FormaLatina(char32_t c, CaratteriFE cInsieme)
{
    if (cInsieme == CaratteriFE::Ascii)
        if (const char *v = VocaleAccentata(c))
            return QString::fromLatin1(v);
    const auto &forme = Forme();
    if (const auto f = forme.constFind(c); f != forme.constEnd())
        return *f;
    // The letter without its marks, compatibility forms spelt out ("ź" is
    // "z", "ﬁ" is "fi", "…" is "...").
    QString r;
    const QString scomposto = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
    for (const char32_t d : scomposto.toUcs4()) {
        if (NelInsieme(d, cInsieme) && !DaTogliere(d))
            r += QString::fromUcs4(&d, 1);
        else if (Spazio(d))
            r += QLatin1Char(' ');
        else if (const auto f = forme.constFind(d); f != forme.constEnd())
            r += *f;
    }
    if (r.trimmed().isEmpty())
        return QStringLiteral("?");
    return r;
}

} // namespace

CaratteriFE CaratteriElemento(QStringView cTag)
{
    for (const QLatin1StringView e : ElementiLatino1)
        if (cTag == e)
            return CaratteriFE::Latino1;
    return CaratteriFE::Ascii;
}

QString TestoCaratteriFE(const QString &cTesto, CaratteriFE cInsieme)
{
    // Most texts are plain: given back as they are.
    bool semplice = true;
    for (const QChar c : cTesto) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\r' && u != u'\n') || u >= 0x7F) {
            semplice = false;
            break;
        }
    }
    if (semplice)
        return cTesto;

    QString r;
    r.reserve(cTesto.size());
    const QString composto = cTesto.normalized(QString::NormalizationForm_C);
    for (const char32_t c : composto.toUcs4()) {
        if (Spazio(c))
            r += QLatin1Char(' ');
        else if (DaTogliere(c))
            continue;
        else if (NelInsieme(c, cInsieme))
            r += QChar(char16_t(c));
        else
            r += FormaLatina(c, cInsieme);
    }
    return r;
}

} // namespace mFatturaElettronica
