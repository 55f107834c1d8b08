/*
 * Converts between the bytes of XML documents and text, and cleans text on the way in and out. A
 * file's bytes go to DecodificaTestoXml, which tries a byte-order mark, then a "<" on two bytes,
 * then the declared encoding, and falls back to Windows-1252. EsaminaCodificaXml takes the same
 * steps in the same order but reports how the bytes stand instead of decoding them, so a change to
 * one belongs in the other. Element content read from the text is turned into plain text by DaXml,
 * which cleans first and then replaces. Only constant tables outlive a call.
 */
#include "einvoice/tqGestioneStringheXML.h"

#include "common/Codifiche.h"
#include "common/FileCondivisi.h"
#include "common/tqSistema.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <string_view>

namespace tqGestioneStringheXML {

namespace {

// Each pair works on the whole text as the earlier pairs left it, so the order of the list is part
// of the result.
void Sostituisci(QString &t, const QList<std::pair<QString, QString>> &coppie)
{
    for (const auto &[da, a] : coppie)
        t.replace(da, a);
}

// What XML cannot hold goes, a tab becomes a blank; one pass, as PulisciCaratteriXml does.
QString PulisciNonXml(QString t)
{
    // A tab is below 0x20 and so counts here too; the loop must therefore test for it before
    // asking this. Surrogates are not covered, since whether one stays depends on its neighbour.
    const auto togli = [](char16_t u) {
        return (u < 0x20 && u != u'\n' && u != u'\r') || (u >= 0x7F && u <= 0x9F) || u >= 0xFFFE;
    };
    // Any surrogate starts the slow path, even one of a whole pair, because only the loop looks at
    // neighbours.
    const auto cambia = [&togli](char16_t u) { return togli(u) || QChar::isSurrogate(u); };
    const QChar *inizio = t.constData();
    const QChar *primo = std::find_if(inizio, inizio + t.size(), [&cambia](QChar c) { return cambia(c.unicode()); });
    if (primo == inizio + t.size())
        return t;
    // Kept as an index because data() below may detach the string to a new buffer, after which the
    // pointer primo no longer points into it.
    const qsizetype daQui = primo - inizio;
    QChar *d = t.data();
    // The text is compacted in place: scritti never passes i, so no character is overwritten
    // before it is read. "A", U+0001, "B" starts with scritti 1, moves "B" to position 1 and is
    // cut to length 2.
    qsizetype scritti = daQui;
    for (qsizetype i = daQui, n = t.size(); i < n; ++i) {
        const char16_t u = d[i].unicode();
        if (u == u'\t') {
            d[scritti++] = QLatin1Char(' ');
        } else if (QChar::isHighSurrogate(u)) {
            // A pair stays whole; a half alone goes.
            if (i + 1 < n && QChar::isLowSurrogate(d[i + 1].unicode())) {
                d[scritti++] = d[i];
                // Advancing i here consumes the low half; otherwise the next turn would meet it as
                // a half standing alone.
                d[scritti++] = d[++i];
            }
        } else if (!togli(u) && !QChar::isLowSurrogate(u)) {
            d[scritti++] = d[i];
        }
    }
    t.truncate(scritti);
    return t;
}

// The encoding named by the XML declaration at the start of the bytes (small
// letters); "" when there is no declaration or it names none.
QByteArray CodificaDichiarata(const QByteArray &dati)
{
    qsizetype i = 0;
    while (i < dati.size() && (dati[i] == ' ' || dati[i] == '\t' || dati[i] == '\r' || dati[i] == '\n'))
        ++i;
    // The size test must come before dati[i + 5] is read. The "-" test keeps "<?xml-stylesheet"
    // from passing for a declaration.
    if (!dati.mid(i, 6).startsWith("<?xml") || dati.size() < i + 6 || dati[i + 5] == '-')
        return QByteArray();
    const qsizetype fine = dati.indexOf("?>", i);
    // Without a closing "?>" only 200 bytes are searched, so that the word "encoding" far inside
    // the document is not taken for the declaration's.
    const QByteArray dichiarazione = dati.mid(i, fine < 0 ? 200 : fine - i);
    qsizetype p = dichiarazione.indexOf("encoding");
    if (p < 0)
        return QByteArray();
    p = dichiarazione.indexOf('=', p);
    if (p < 0)
        return QByteArray();
    ++p;
    while (p < dichiarazione.size() && dichiarazione[p] == ' ')
        ++p;
    if (p >= dichiarazione.size() || (dichiarazione[p] != '"' && dichiarazione[p] != '\''))
        return QByteArray();
    // The closing quote must be the same sign as the opening one. For encoding = 'UTF-8' the blank
    // after "=" is skipped, the text between the two apostrophes is taken, and the result is
    // "utf-8".
    const qsizetype chiusa = dichiarazione.indexOf(dichiarazione[p], p + 1);
    if (chiusa < 0)
        return QByteArray();
    return dichiarazione.mid(p + 1, chiusa - p - 1).trimmed().toLower();
}

// Declared encodings read as UTF-8 when the bytes are sound UTF-8, else by
// Windows-1252: none at all, UTF-8, and UTF-16 named over bytes of one byte a
// character (read as if it said nothing).
bool comeUtf8(const QByteArray &codifica)
{
    // Both callers have already dealt with byte-order marks and two-byte starts, so a "utf-16"
    // name that gets here stands over bytes that show neither.
    return codifica.isEmpty() || codifica == "utf-8" || codifica == "utf8" || codifica.startsWith("utf-16");
}

// Declared encodings read by Windows-1252 (ISO-8859-1 and ASCII are within it).
bool comeWindows1252(const QByteArray &codifica)
{
    static const QByteArrayList nomi = {"windows-1252", "cp1252", "iso-8859-1", "iso_8859-1", "latin1",
                                        "latin-1",      "l1",     "us-ascii",   "ascii"};
    // An exact comparison, which works because CodificaDichiarata returns the name trimmed and in
    // small letters.
    return nomi.contains(codifica);
}

QString Decodifica(QStringConverter::Encoding codifica, QByteArrayView dati)
{
    // Stateless makes a sequence cut off at the end of the bytes an error instead of a remainder
    // kept for a next call.
    QStringDecoder d(codifica, QStringConverter::Flag::Stateless);
    return d.decode(dati);
}

QString DaXml(QString t)
{
    t = PulisciNonXml(std::move(t));
    // The vowel pairs come before &apos; so that only an apostrophe written as such makes an
    // accent: "e'" gives "è", but "e&apos;" gives "e'". &amp; comes before the other entities and
    // the numeric references, so "&amp;#232;" becomes "&#232;" and then "è".
    Sostituisci(t, {
                       {QStringLiteral("a'"), QStringLiteral("à")},
                       {QStringLiteral("e'"), QStringLiteral("è")},
                       {QStringLiteral("i'"), QStringLiteral("ì")},
                       {QStringLiteral("o'"), QStringLiteral("ò")},
                       {QStringLiteral("u'"), QStringLiteral("ù")},
                       {QStringLiteral("&amp;"), QStringLiteral("&")},
                       {QStringLiteral("&apos;"), QStringLiteral("'")},
                       {QStringLiteral("&quot;"), QStringLiteral("\"")},
                       {QStringLiteral("&gt;"), QStringLiteral(">")},
                       {QStringLiteral("&lt;"), QStringLiteral("<")},
                       {QStringLiteral("&nbsp;"), QStringLiteral(" ")},
                       {QStringLiteral("&egrave;"), QStringLiteral("è")},
                       {QStringLiteral("&eacute;"), QStringLiteral("é")},
                       {QStringLiteral("&agrave;"), QStringLiteral("à")},
                   });
    // One pass per number, in rising order, each on the result of the one
    // before (a reference decoded early can complete a later one).
    for (int n = 32; n <= 254 && t.contains(QLatin1String("&#")); ++n)
        t.replace(QStringLiteral("&#%1;").arg(n), QString(Codifiche::carattereWindows1252(n)));
    return t;
}

} // namespace

// A non-const QString variable selects this overload and is itself changed; a const text or a
// temporary selects the other one and stays as it was.
QString TestoDaXml(QString &cTesto)
{
    cTesto = DaXml(cTesto);
    return cTesto;
}

QString TestoDaXml(const QString &cTesto)
{
    return DaXml(cTesto);
}

bool ContieneCaratteriSpeciali(const QString &cTesto)
{
    // Built once, at the first call, and indexed by character code. The test for 128 in the loop
    // must stay ahead of the lookup, as the table ends there.
    static const std::array<bool, 128> ammessi = [] {
        std::array<bool, 128> v{};
        for (const char c :
             std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890 <>?\"/-\\#+*.:,;='"))
            v[size_t(c)] = true;
        return v;
    }();
    for (QChar c : cTesto)
        if (c.unicode() >= 128 || !ammessi[c.unicode()])
            return true;
    return false;
}

QString PulisciCaratteriNonXml(const QString &cTesto)
{
    return PulisciNonXml(cTesto);
}

bool Utf8Valido(const QByteArray &dati)
{
    QStringDecoder d(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // decode() only returns an object that converts to QString; the conversion does the decoding
    // and sets the error flag, so the unused variable is needed.
    const QString testo = d.decode(dati);
    Q_UNUSED(testo)
    return !d.hasError();
}

QString DecodificaTestoXml(const QByteArray &dati)
{
    // The marks are cut off before decoding: three bytes for UTF-8, two for UTF-16. They outrank
    // whatever the declaration says.
    if (dati.startsWith("\xEF\xBB\xBF"))
        return Decodifica(QStringConverter::Utf8, QByteArrayView(dati).sliced(3));
    if (dati.startsWith("\xFF\xFE"))
        return Decodifica(QStringConverter::Utf16LE, QByteArrayView(dati).sliced(2));
    if (dati.startsWith("\xFE\xFF"))
        return Decodifica(QStringConverter::Utf16BE, QByteArrayView(dati).sliced(2));
    // UTF-16 without its mark: the opening "<" written on two bytes.
    if (dati.startsWith(QByteArrayView("<\0", 2)))
        return Decodifica(QStringConverter::Utf16LE, dati);
    if (dati.startsWith(QByteArrayView("\0<", 2)))
        return Decodifica(QStringConverter::Utf16BE, dati);

    const QByteArray codifica = CodificaDichiarata(dati);
    if (comeUtf8(codifica)) {
        if (Utf8Valido(dati))
            return Decodifica(QStringConverter::Utf8, dati);
        // One unsound sequence sends the whole text here. An "è" stored as the single byte E8
        // before "<" lacks its continuation bytes, so the file is read as Windows-1252 and the
        // letter survives.
        return Codifiche::daWindows1252(dati);
    }
    if (comeWindows1252(codifica))
        return Codifiche::daWindows1252(dati);
    // The name cannot be empty here, as comeUtf8 has taken that case. An unknown name gives a
    // decoder that is not valid; that, or bytes that break a known encoding, ends in the
    // Windows-1252 reading below.
    QStringDecoder altra(codifica.constData(), QStringConverter::Flag::Stateless);
    if (altra.isValid()) {
        const QString testo = altra.decode(dati);
        if (!altra.hasError())
            return testo;
    }
    return Codifiche::daWindows1252(dati);
}

StatoCodifica EsaminaCodificaXml(const QByteArray &dati, QString *cCodifica)
{
    // Cleared first, so that the early return for marks and two-byte starts leaves "" and no value
    // from an earlier call.
    if (cCodifica)
        cCodifica->clear();
    if (dati.startsWith("\xEF\xBB\xBF") || dati.startsWith("\xFF\xFE") || dati.startsWith("\xFE\xFF") ||
        dati.startsWith(QByteArrayView("<\0", 2)) || dati.startsWith(QByteArrayView("\0<", 2)))
        return StatoCodifica::Leggibile;
    const QByteArray codifica = CodificaDichiarata(dati);
    if (cCodifica)
        *cCodifica = QString::fromLatin1(codifica);
    // Unsound UTF-8 also counts as readable, because DecodificaTestoXml has its Windows-1252
    // reading for it.
    if (comeUtf8(codifica) || comeWindows1252(codifica))
        return StatoCodifica::Leggibile;
    QStringDecoder altra(codifica.constData(), QStringConverter::Flag::Stateless);
    if (!altra.isValid())
        return StatoCodifica::Sconosciuta;
    const QString testo = altra.decode(dati);
    Q_UNUSED(testo)
    return altra.hasError() ? StatoCodifica::NonConforme : StatoCodifica::Leggibile;
}

QString RiferimentiCaratteri(const QString &cTesto)
{
    // The controls U+0080 to U+009F are shut out by range, since some of them do have a number in
    // the code page. "&" and "<" pass unchanged, so markup and references already in the text stay
    // as they are.
    const auto diretto = [](char32_t c) { return (c < 0x80 || c > 0x9F) && Codifiche::numeroWindows1252(c) >= 0; };
    if (std::all_of(cTesto.cbegin(), cTesto.cend(), [&diretto](QChar c) { return diretto(c.unicode()); }))
        return cTesto;
    QString r;
    r.reserve(cTesto.size() + 16);
    // toUcs4 joins surrogate pairs, so a character beyond 16 bits gives one reference: U+1F600
    // becomes "&#128512;", not two halves.
    for (const char32_t c : cTesto.toUcs4()) {
        if (diretto(c))
            r += QChar(char16_t(c)); // the code page holds characters of 16 bits only
        else
            r += QStringLiteral("&#%1;").arg(quint32(c));
    }
    return r;
}

QString LeggiFileTesto(const QString &cPercorso)
{
    // A missing file, a refused one and an empty one all give "", so the caller cannot tell them
    // apart by the result.
    if (!tqSistema::EsisteFile(cPercorso))
        return QString();
    QByteArray dati;
    if (!FileCondivisi::Leggi(cPercorso, LimiteFileTesto, dati))
        return QString();
    return DecodificaTestoXml(dati);
}

bool ScriviFileTesto(const QString &cPercorso, const QString &cTesto, bool lAccoda)
{
    QFile f(cPercorso);
    if (!f.open(lAccoda ? (QIODevice::WriteOnly | QIODevice::Append) : (QIODevice::WriteOnly | QIODevice::Truncate)))
        return false;
    const QByteArray dati = Codifiche::aWindows1252(cTesto) + QByteArrayLiteral("\r\n");
    const bool scritto = f.write(dati) == dati.size();
    // Closed before the error is read, because buffered bytes may reach the disk only now and a
    // full disk would show only here.
    f.close();
    return scritto && f.error() == QFileDevice::NoError;
}

// Excluded characters are dropped, not replaced: "a/b:c" gives "abc". Different names can
// therefore become equal, and a name made only of such characters becomes "".
QString NomeFileValido(const QString &cNome)
{
    static const QString esclusi = QStringLiteral("\"\\/:*?<>|^#$£@°");
    QString r;
    r.reserve(cNome.size());
    for (QChar c : cNome)
        if (!esclusi.contains(c))
            r += c;
    return r;
}

} // namespace tqGestioneStringheXML
