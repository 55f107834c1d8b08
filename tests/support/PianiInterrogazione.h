#pragma once

// What the tests of the query plans share: the statements a connection runs,
// caught as it runs them, and the plan SQLite makes for each.

#include "common/Connessione.h"

#include <QString>
#include <QStringList>

#include <sqlite3.h>

// Every statement the connection runs while it lives, once each, in order.
class Istruzioni
{
public:
    explicit Istruzioni(tqGestioneTabelle::Connessione &c) : m_handle(c.Handle())
    {
        sqlite3_trace_v2(m_handle, SQLITE_TRACE_STMT, &Istruzioni::traccia, this);
    }
    ~Istruzioni() { sqlite3_trace_v2(m_handle, 0, nullptr, nullptr); }
    Istruzioni(const Istruzioni &) = delete;
    Istruzioni &operator=(const Istruzioni &) = delete;

    const QStringList &elenco() const { return m_elenco; }

private:
    static int traccia(unsigned, void *contesto, void *istruzione, void *)
    {
        auto *self = static_cast<Istruzioni *>(contesto);
        if (const char *testo = sqlite3_sql(static_cast<sqlite3_stmt *>(istruzione))) {
            const QString sql = QString::fromUtf8(testo).simplified();
            if (!sql.isEmpty() && !self->m_elenco.contains(sql))
                self->m_elenco << sql;
        }
        return 0;
    }

    sqlite3 *m_handle;
    QStringList m_elenco;
};

// The lines of the plan of a statement, as EXPLAIN QUERY PLAN gives them; a
// statement that cannot be planned gives one line "ERRORE <message>".
inline QStringList PianoInterrogazione(tqGestioneTabelle::Connessione &c, const QString &sql)
{
    sqlite3_stmt *st = nullptr;
    const QByteArray testo = QByteArrayLiteral("EXPLAIN QUERY PLAN ") + sql.toUtf8();
    if (sqlite3_prepare_v2(c.Handle(), testo.constData(), int(testo.size()), &st, nullptr) != SQLITE_OK) {
        const QString errore = QString::fromUtf8(sqlite3_errmsg(c.Handle()));
        sqlite3_finalize(st);
        return {QStringLiteral("ERRORE ") + errore};
    }
    QStringList righe;
    while (sqlite3_step(st) == SQLITE_ROW)
        righe << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3)));
    sqlite3_finalize(st);
    return righe;
}
