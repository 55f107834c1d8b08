#include "common/FunzioniSql.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstring>

namespace FunzioniSql {

namespace {

// The text decomposed, without its accents and other marks.
QString senzaSegni(const QString &testo)
{
    const QString scomposto = testo.normalized(QString::NormalizationForm_D);
    QString risultato;
    risultato.reserve(scomposto.size());
    for (const QChar c : scomposto) {
        const auto categoria = c.category();
        if (categoria == QChar::Mark_NonSpacing || categoria == QChar::Mark_SpacingCombining ||
            categoria == QChar::Mark_Enclosing)
            continue;
        risultato.append(c);
    }
    return risultato;
}

} // namespace

QString Normalizza(const QString &testo)
{
    return senzaSegni(testo).toUpper();
}

QString ChiaveAlfabetica(const QString &testo)
{
    return senzaSegni(testo).toCaseFolded();
}

int ConfrontaChiavi(const QString &a, const QString &b)
{
    const int c = ChiaveAlfabetica(a).compare(ChiaveAlfabetica(b));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int ConfrontaAlfabetico(const QString &a, const QString &b)
{
    if (const int c = ConfrontaLettere(a, b); c != 0)
        return c;
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

namespace {

char minuscolaAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

// The collation on SQLite's UTF-8 texts. Texts of ASCII characters (most
// names) are compared in place, ASCII letters folded as NOCASE folds them, in
// one pass over each text: the common part compared and checked at once, then
// only what is left of the longer one looked at. A text with other
// characters is compared whole through ConfrontaAlfabetico, unless an ASCII
// difference comes first: there both orders agree (the letters' keys keep the
// ASCII part before it as it is, folded).
int collazioneAlfabetica(void *, int n1, const void *v1, int n2, const void *v2)
{
    const auto *a = static_cast<const unsigned char *>(v1);
    const auto *b = static_cast<const unsigned char *>(v2);
    const auto intero = [&] {
        return ConfrontaAlfabetico(QString::fromUtf8(static_cast<const char *>(v1), n1),
                                   QString::fromUtf8(static_cast<const char *>(v2), n2));
    };
    const int n = n1 < n2 ? n1 : n2;
    int esatto = 0; // the first difference of the characters themselves
    // A common ASCII beginning is passed eight bytes at a time.
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y || (x & 0x8080808080808080ULL) != 0)
            break;
    }
    for (; i < n; ++i) {
        const unsigned char p = a[i], q = b[i];
        if ((p | q) >= 0x80)
            return intero();
        if (p == q)
            continue;
        const char x = minuscolaAscii(char(p)), y = minuscolaAscii(char(q));
        if (x != y)
            return x < y ? -1 : 1;
        if (esatto == 0)
            esatto = p < q ? -1 : 1;
    }
    const unsigned char *resto = n1 > n ? a + n : b + n;
    const int restanti = (n1 > n ? n1 : n2) - n;
    for (int k = 0; k < restanti; ++k)
        if (resto[k] >= 0x80)
            return intero();
    if (n1 != n2)
        return n1 < n2 ? -1 : 1;
    return esatto;
}

QString testoArgomento(sqlite3_value *v)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return QString::fromUtf8(p, sqlite3_value_bytes(v));
}

void restituisci(sqlite3_context *ctx, const QString &s)
{
    const QByteArray b = s.toUtf8();
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

template <QString (*F)(const QString &)> void funzioneTesto(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    restituisci(ctx, F(testoArgomento(argv[0])));
}

QString maiuscolo(const QString &s)
{
    return s.toUpper();
}
QString minuscolo(const QString &s)
{
    return s.toLower();
}

} // namespace

void Registra(sqlite3 *db)
{
    const int flag = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function_v2(db, "UCASE", 1, flag, nullptr, &funzioneTesto<&maiuscolo>, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "LCASE", 1, flag, nullptr, &funzioneTesto<&minuscolo>, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "NORMALIZZA", 1, flag, nullptr, &funzioneTesto<&Normalizza>, nullptr, nullptr,
                               nullptr);
    sqlite3_create_collation_v2(db, CollazioneAlfabetica, SQLITE_UTF8, nullptr, &collazioneAlfabetica, nullptr);
}

} // namespace FunzioniSql
