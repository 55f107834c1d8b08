/*
 * Does exact money arithmetic on a whole number of ten-thousandths, and converts amounts to and
 * from text, doubles and variants. Text is split by a pattern, then assembled digit by digit
 * without passing through double. Products and quotients are widened to 128 bits and go through
 * one rounding division, half away from zero. Formatting rounds the amount first, then writes its
 * digits from the integer value.
 */
#include "common/Currency.h"

#include "common/Varianti.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// num / den rounded half away from zero; den > 0.
qint64 dividiArrotondando(__int128 num, __int128 den)
{
    // The division works on the magnitude because integer division truncates towards zero;
    // restoring the sign at the end rounds both signs alike. -25 / 10 gives q = 2, r = 5, so 3,
    // returned as -3.
    const bool negativo = num < 0;
    if (negativo)
        num = -num;
    __int128 q = num / den;
    const __int128 r = num % den;
    if (r * 2 >= den)
        ++q;
    return static_cast<qint64>(negativo ? -q : q);
}

constexpr qint64 potenza10(int n)
{
    qint64 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// Reads sign, whole digits and decimal digits already split; rounds the
// decimals beyond the fourth half away from zero.
std::optional<Currency> componi(bool negativo, const QString &interi, const QString &decimali)
{
    // The patterns of both callers make every part optional, so "", "+" and a lone separator get
    // this far and are refused here; ",5" still reads as 0,5.
    if (interi.isEmpty() && decimali.isEmpty())
        return std::nullopt;
    // Fourteen digits times Scala stay below 10^18, within a qint64; a fifteenth could overflow
    // it. Leading zeros count too.
    if (interi.size() > 14)
        return std::nullopt;
    qint64 valore = 0;
    for (QChar c : interi)
        valore = valore * 10 + (c.unicode() - '0');
    valore *= Currency::Scala;
    qint64 frazione = 0;
    // Missing decimals count as zeros: "5" becomes 5000, "05" becomes 500.
    for (int i = 0; i < 4; ++i) {
        frazione *= 10;
        if (i < decimali.size())
            frazione += decimali.at(i).unicode() - '0';
    }
    // The fifth digit alone decides the rounding. The carry may reach the whole part: 0,99995
    // gives 9999 + 1 = 10000, which is 1.
    if (decimali.size() > 4 && decimali.at(4).unicode() >= '5')
        ++frazione;
    valore += frazione;
    return Currency::daGrezzo(negativo ? -valore : valore);
}

} // namespace

Currency Currency::daDouble(double valore)
{
    // NaN and the infinities have no integer value to cast to, so they become 0.
    if (!std::isfinite(valore))
        return Currency();
    // Scaled value rounded half away from zero; the tiny bias keeps values such
    // as 0.125 (stored as 0.12499999…) on the side the user typed.
    const long double scalato = static_cast<long double>(valore) * Scala;
    // The bias takes the sign of the value, so both signs round alike: 1.00005 scales to about
    // 10000.5 and gives 10001, even if its binary form lies slightly below the half.
    const long double arrotondato = std::round(scalato + (scalato >= 0 ? 1e-7L : -1e-7L));
    return daGrezzo(static_cast<qint64>(arrotondato));
}

std::optional<Currency> Currency::daTesto(const QString &testo)
{
    // Points are accepted only before groups of exactly three digits: "1.234" is 1234, while
    // "12.34" does not match at all.
    static const QRegularExpression forma(QStringLiteral("^([+-]?)\\s*(\\d{1,3}(?:\\.\\d{3})+|\\d*)(?:,(\\d*))?$"));
    const QString t = testo.trimmed();
    const auto m = forma.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    QString interi = m.captured(2);
    interi.remove(QLatin1Char('.'));
    return componi(m.captured(1) == QLatin1String("-"), interi, m.captured(3));
}

std::optional<Currency> Currency::daTestoPunto(const QString &testo)
{
    static const QRegularExpression forma(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    const auto m = forma.match(testo.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    return componi(m.captured(1) == QLatin1String("-"), m.captured(2), m.captured(3));
}

Currency Currency::daVariant(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return Currency();
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>();
    // Whole numbers and booleans count units, not ten-thousandths: 3 is stored as 30000.
    if (Varianti::EIntero(v) || Varianti::EByte(v) || v.metaType().id() == QMetaType::Bool)
        return daUnita(v.toLongLong());
    if (Varianti::EVirgolaMobile(v))
        return daDouble(v.toDouble());
    switch (v.metaType().id()) {
    case QMetaType::QString: {
        // The Italian form is tried first and wins where both fit: "1.234" gives 1234. "1234.50"
        // fails it and is read by the point form as 1234,5.
        const QString s = v.toString();
        if (auto c = daTesto(s))
            return *c;
        if (auto c = daTestoPunto(s))
            return *c;
        return Currency();
    }
    default:
        return Currency();
    }
}

Currency Currency::arrotondato(int decimali) const
{
    if (decimali >= 4)
        return *this;
    if (decimali < 0)
        decimali = 0;
    // The step is the weight of the last decimal kept. For two decimals it is 100: 1,2350 is
    // 12350, divided to 123 remainder 50, rounded to 124 and multiplied back to 12400.
    const qint64 passo = potenza10(4 - decimali);
    return daGrezzo(dividiArrotondando(m_v, passo) * passo);
}

Currency Currency::per(Currency o) const
{
    // Both factors carry Scala, so the product carries it twice and one is divided out: 1,5 × 2,5
    // is 15000 × 25000 / 10000 = 37500. Two amounts of 304.000 would already overflow 64 bits
    // before the division.
    return daGrezzo(dividiArrotondando(static_cast<__int128>(m_v) * o.m_v, Scala));
}

Currency Currency::per(double fattore) const
{
    // The factor is taken to ten decimals, enough for any quantity the program keeps.
    const Currency f = daDouble(fattore);
    // What the factor holds beyond four decimals, in ten-thousandths. 2.5 leaves nothing and takes
    // the exact integer product; 1/3 leaves about 0.33 and is computed in floating point below. An
    // infinite or NaN factor also goes there and ends as 0.
    const long double resto = static_cast<long double>(fattore) * Scala - f.m_v;
    if (std::fabs(static_cast<double>(resto)) < 1e-6)
        return per(f);
    return daDouble(static_cast<double>(static_cast<long double>(m_v) * fattore / Scala));
}

Currency Currency::percentuale(Currency aliquota) const
{
    // Scala removes the doubled scale and 100 the per cent, in one division so that rounding
    // happens once: 100 at 22 is 1000000 × 220000 / 1000000 = 220000, or 22.
    return daGrezzo(dividiArrotondando(static_cast<__int128>(m_v) * aliquota.m_v, Scala * 100));
}

Currency Currency::diviso(Currency o) const
{
    if (o.m_v == 0)
        return Currency();
    // Dividing two scaled values cancels the scale, so it is put back beforehand to keep four
    // decimals: 10 / 3 is 100000 × 10000 / 30000 = 33333, or 3,3333.
    __int128 num = static_cast<__int128>(m_v) * Scala;
    __int128 den = o.m_v;
    // The sign moves to the numerator because dividiArrotondando needs a positive divisor.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    return daGrezzo(dividiArrotondando(num, den));
}

Currency Currency::diviso(qint64 n) const
{
    if (n == 0)
        return Currency();
    // The divisor is a plain number, so no scale is lost and none is added.
    __int128 num = m_v;
    __int128 den = n;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    return daGrezzo(dividiArrotondando(num, den));
}

QString Currency::formatta(const QString &formato) const
{
    // One pass over the pattern: the digits part ("#0.,"), then a suffix
    // (" %"). Lists and grids format a cell at a time: the text is built in
    // place, without strings of its own along the way.
    const auto cifraDiModello = [](QChar c) {
        return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char('.') || c == QLatin1Char(',');
    };
    // Everything after the last pattern character is the suffix, copied as it stands: in "##0.00
    // %" fine is 6 and the suffix " %".
    qsizetype fine = formato.size();
    while (fine > 0 && !cifraDiModello(formato.at(fine - 1)))
        --fine;
    bool migliaia = false;
    bool decimale = false;
    bool percento = false;
    // Only signs after the point are counted: "#,##0.00##" gives two required and two optional
    // decimals. Those before it do not pad the whole part.
    int obbligatori = 0;
    int facoltativi = 0;
    for (qsizetype i = 0; i < formato.size(); ++i) {
        const QChar c = formato.at(i);
        if (c == QLatin1Char('%'))
            percento = true;
        if (i >= fine)
            continue;
        if (c == QLatin1Char(','))
            migliaia = true;
        else if (c == QLatin1Char('.') && !decimale)
            decimale = true;
        else if (decimale && c == QLatin1Char('0'))
            ++obbligatori;
        else if (decimale && c == QLatin1Char('#'))
            ++facoltativi;
    }
    const int massimi = qMin(4, obbligatori + facoltativi);
    // A per-cent sign in the pattern shows the value times 100 (0,1234 is "12,34 %").
    const Currency valore = percento ? *this * 100 : *this;
    // Rounding comes before the sign is read, so -0,001 at two decimals shows "0,00" without a
    // minus.
    const Currency r = valore.arrotondato(massimi);
    const bool negativo = r.m_v < 0;
    const quint64 assoluto = negativo ? 0 - quint64(r.m_v) : quint64(r.m_v);

    // Integer digits (with their thousands marks), backwards.
    char interi[32];
    int n = 0;
    quint64 parte = assoluto / quint64(Scala);
    int gruppo = 0;
    // The body runs at least once, so an amount below 1 still shows its "0". The mark is written
    // just before a fourth digit, so none can lead the number.
    do {
        if (migliaia && gruppo == 3) {
            interi[n++] = '.';
            gruppo = 0;
        }
        interi[n++] = char('0' + parte % 10);
        parte /= 10;
        ++gruppo;
    } while (parte > 0);
    // Decimals: the first massimi of four, trailing zeros past the required ones dropped.
    char decimali[4];
    quint64 resto = assoluto % quint64(Scala);
    for (int k = 3; k >= 0; --k, resto /= 10)
        decimali[k] = char('0' + resto % 10);
    int quanti = massimi;
    // 1,5 with "#,##0.00##" starts from "5000" and stops at the two required digits: "1,50".
    while (quanti > obbligatori && decimali[quanti - 1] == '0')
        --quanti;

    QString risultato;
    risultato.reserve(n + quanti + 2 + (formato.size() - fine));
    if (negativo)
        risultato += QLatin1Char('-');
    while (n > 0)
        risultato += QLatin1Char(interi[--n]);
    // When no decimal is left the comma goes too: 5 with "0.##" shows "5".
    if (quanti > 0) {
        risultato += QLatin1Char(',');
        risultato += QLatin1String(decimali, quanti);
    }
    if (fine < formato.size())
        risultato += QStringView(formato).mid(fine);
    return risultato;
}

QString Currency::testoXml(int decimaliMinimi) const
{
    // The sign is kept apart because the whole part of -0,5 is 0 and would lose it; the result is
    // "-0.50".
    const bool negativo = m_v < 0;
    const qint64 assoluto = negativo ? -m_v : m_v;
    QString decimali = QStringLiteral("%1").arg(assoluto % Scala, 4, 10, QLatin1Char('0'));
    while (decimali.size() > decimaliMinimi && decimali.endsWith(QLatin1Char('0')))
        decimali.chop(1);
    QString r = QString::number(assoluto / Scala);
    if (!decimali.isEmpty())
        r += QLatin1Char('.') + decimali;
    return negativo ? QLatin1Char('-') + r : r;
}
