#pragma once

#include <QString>

#include <cstdint>
#include <cstring>

struct sqlite3;

// Functions of the program's SQL that SQLite lacks, registered on every
// connection:
//   UCASE(x), LCASE(x)  upper / lower case of every letter (accented ones too;
//                       SQLite's upper() folds ASCII only)
//   NORMALIZZA(x)       x without accents and in capitals, for comparisons that
//                       must ignore both ("Città" = "CITTA")
// and the collation
//   ALFABETICO          texts in the order of their letters, as an Italian
//                       reader expects: without regard to case or accents
//                       ("Isole Åland" before "Isole Vergini", "città" beside
//                       "CITTA"); texts that differ only in case or accents
//                       follow their characters. Texts of ASCII characters
//                       only compare as NOCASE compares them.
namespace FunzioniSql {

void Registra(sqlite3 *db);

// What NORMALIZZA computes.
QString Normalizza(const QString &testo);

// The name of the collation, as written after COLLATE.
inline constexpr const char *CollazioneAlfabetica = "ALFABETICO";
// The text's letters as ALFABETICO orders them first: without accents
// (decomposed, marks dropped) and case-folded.
QString ChiaveAlfabetica(const QString &testo);
// The first step of ALFABETICO's comparison alone: the ChiaveAlfabetica of
// both texts (below, at or above 0). What a search for the first row at or
// after a text compares in a list that ALFABETICO orders.
// ASCII texts (most names) are compared in place, without building their
// keys: inline, for the searches that compare one text with many rows.
int ConfrontaLettere(const QString &a, const QString &b);
// The keys of both texts built and compared.
int ConfrontaChiavi(const QString &a, const QString &b);

// An ASCII capital letter in lower case, as the ALFABETICO collation folds
// ASCII texts; any other character as it is.
constexpr char16_t MinuscolaAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// Whether the characters are all ASCII: four at a time, then one by one.
inline bool SoloAscii(const QChar *testo, qsizetype n)
{
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        std::uint64_t quattro;
        std::memcpy(&quattro, testo + i, sizeof quattro);
        if (quattro & 0xFF80FF80FF80FF80ULL)
            return false;
    }
    for (; i < n; ++i)
        if (testo[i].unicode() >= 0x80)
            return false;
    return true;
}

inline int ConfrontaLettere(const QString &a, const QString &b)
{
    const qsizetype n = qMin(a.size(), b.size());
    const QChar *x = a.constData();
    const QChar *y = b.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t p = MinuscolaAscii(x[i].unicode()), q = MinuscolaAscii(y[i].unicode());
        if ((p | q) >= 0x80)
            return ConfrontaChiavi(a, b);
        if (p != q)
            return p < q ? -1 : 1;
    }
    // What is left of the longer one (a mark there may join the last letter).
    if (!SoloAscii(x + n, a.size() - n) || !SoloAscii(y + n, b.size() - n))
        return ConfrontaChiavi(a, b);
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}
// ALFABETICO's comparison: below, at or above 0 as a comes before, with or
// after b. Texts whose ChiaveAlfabetica is the same are then told apart by
// their characters, so that the order is the same every time.
int ConfrontaAlfabetico(const QString &a, const QString &b);

} // namespace FunzioniSql
