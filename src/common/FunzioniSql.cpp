#include "common/FunzioniSql.h"

#include <sqlite3.h>

namespace FunzioniSql {

QString Normalizza(const QString &testo)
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
    return risultato.toUpper();
}

namespace {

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
}

} // namespace FunzioniSql
