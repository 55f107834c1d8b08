#include "common/Codifiche.h"

#include <algorithm>

namespace Codifiche {

namespace {

// Characters of the bytes 0x80 to 0x9F; the unused ones keep their own code.
constexpr char16_t Tabella80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

} // namespace

int numeroWindows1252(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (int i = 0; i < 32; ++i)
        if (Tabella80[i] == c)
            return 0x80 + i;
    return -1;
}

QChar carattereWindows1252(int n)
{
    return (n >= 0x80 && n <= 0x9F) ? QChar(Tabella80[n - 0x80]) : QChar(char16_t(n));
}

QByteArray aWindows1252(const QString &testo, char sostituto)
{
    QByteArray r;
    r.reserve(testo.size());
    for (char32_t c : testo.toUcs4()) {
        const int b = numeroWindows1252(c);
        r += b < 0 ? sostituto : char(b);
    }
    return r;
}

QString daWindows1252(const QByteArray &dati)
{
    // Latin-1 is Windows-1252 but for the bytes 0x80 to 0x9F, mended after.
    QString r = QString::fromLatin1(dati);
    const auto daCorreggere = [](char b) { return uchar(b) >= 0x80 && uchar(b) <= 0x9F; };
    auto b = std::find_if(dati.cbegin(), dati.cend(), daCorreggere);
    if (b == dati.cend())
        return r;
    QChar *d = r.data();
    for (; b != dati.cend(); ++b)
        if (daCorreggere(*b))
            d[b - dati.cbegin()] = carattereWindows1252(uchar(*b));
    return r;
}

} // namespace Codifiche
