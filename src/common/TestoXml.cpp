/*
 * Turns a text into one that can stand as the content of an XML element. Cleaning drops characters
 * through a table indexed by Windows-1252 number; normalising puts that cleaning between two lists
 * of replacements, one run before it and one after. The public functions come in pairs over the
 * same two helpers: one form also writes the result back into its argument.
 */
#include "common/TestoXml.h"

#include "common/Codifiche.h"

#include <QList>

#include <algorithm>
#include <array>
#include <utility>

namespace tqGestioneStringheXML {

namespace {

// A pair goes over the whole text before the next one starts, so later pairs also see what earlier
// ones put in.
void Sostituisci(QString &t, const QList<std::pair<QString, QString>> &coppie)
{
    for (const auto &[da, a] : coppie)
        t.replace(da, a);
}

// Removes the control characters and the letters that the exchange system
// refuses (by their Windows-1252 numbers), a tab becoming a blank; one pass,
// since whole invoices go through it.
QString Pulisci(QString t)
{
    static const std::array<bool, 256> togli = [] {
        std::array<bool, 256> v{};
        const int intervalli[][2] = {{0, 8},     {11, 12},   {14, 31},   {127, 223}, {226, 231},
                                     {234, 235}, {238, 241}, {244, 248}, {251, 255}};
        for (const auto &[da, a] : intervalli)
            for (int i = da; i <= a; ++i)
                v[size_t(i)] = true;
        return v;
    }();
    // The Windows-1252 number of the character, -1 when the code page has not it.
    const auto numero = [](char16_t u) { return u < 0x80 ? int(u) : Codifiche::numeroWindows1252(u); };
    // The tab is tested by itself because its number, 9, lies outside the removed ranges. A number
    // of -1 must be stopped before it indexes the table; such a character stays.
    const auto cambia = [&numero](char16_t u) {
        if (u == u'\t')
            return true;
        const int n = numero(u);
        return n >= 0 && togli[size_t(n)];
    };
    // Most texts have nothing to take away: they are given back as they are.
    const QChar *inizio = t.constData();
    const QChar *primo = std::find_if(inizio, inizio + t.size(), [&cambia](QChar c) { return cambia(c.unicode()); });
    if (primo == inizio + t.size())
        return t;
    // Kept as an offset because data() may detach the string and move its characters, leaving
    // inizio and primo pointing at the old ones.
    const qsizetype daQui = primo - inizio;
    QChar *d = t.data();
    // scritti cannot pass i, so writing in place overwrites only characters already read. With
    // "a", tab, "b", character 1, "c" it starts at 1 and ends at 4, leaving "a bc".
    qsizetype scritti = daQui;
    for (qsizetype i = daQui, n = t.size(); i < n; ++i) {
        const char16_t u = d[i].unicode();
        if (u == u'\t') {
            d[scritti++] = QLatin1Char(' ');
            continue;
        }
        const int c = numero(u);
        if (c >= 0 && togli[size_t(c)])
            continue;
        d[scritti++] = d[i];
    }
    t.truncate(scritti);
    return t;
}

QString Normalizza(QString t)
{
    // Must run before Pulisci, which would delete "€" (128) and the typographic quotes (146 to
    // 148) instead of letting them be rewritten.
    Sostituisci(t, {
                       {QStringLiteral("à"), QStringLiteral("a'")},
                       {QStringLiteral("è"), QStringLiteral("e'")},
                       {QStringLiteral("ì"), QStringLiteral("i'")},
                       {QStringLiteral("ò"), QStringLiteral("o'")},
                       {QStringLiteral("ù"), QStringLiteral("u'")},
                       {QStringLiteral("á"), QStringLiteral("a'")},
                       {QStringLiteral("é"), QStringLiteral("e'")},
                       {QStringLiteral("í"), QStringLiteral("i'")},
                       {QStringLiteral("ó"), QStringLiteral("o'")},
                       {QStringLiteral("ú"), QStringLiteral("u'")},
                       {QStringLiteral("€"), QStringLiteral("Euro")},
                       {QStringLiteral("’"), QStringLiteral("'")},
                       {QStringLiteral("“"), QStringLiteral("\"")},
                       {QStringLiteral("”"), QStringLiteral("\"")},
                   });
    t = Pulisci(std::move(t));
    // The ampersand goes first, or those of the other escapes would be escaped too: "<" would end
    // as "&amp;lt;".
    Sostituisci(t, {
                       {QStringLiteral("&"), QStringLiteral("&amp;")},
                       {QStringLiteral("'"), QStringLiteral("&apos;")},
                       {QStringLiteral("\""), QStringLiteral("&quot;")},
                       {QStringLiteral(">"), QStringLiteral("&gt;")},
                       {QStringLiteral("<"), QStringLiteral("&lt;")},
                   });
    return t;
}

} // namespace

// A second call on the same variable escapes it again: "&" becomes "&amp;", then "&amp;amp;".
QString NormalizzaTestoXml(QString &cTesto)
{
    cTesto = Normalizza(cTesto);
    return cTesto;
}

QString NormalizzaTestoXml(const QString &cTesto)
{
    return Normalizza(cTesto);
}

QString PulisciCaratteriXml(QString &cTesto)
{
    cTesto = Pulisci(cTesto);
    return cTesto;
}

QString PulisciCaratteriXml(const QString &cTesto)
{
    return Pulisci(cTesto);
}

} // namespace tqGestioneStringheXML
