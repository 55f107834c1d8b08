/*
 * Runs prepared SQLite statements obtained from a connection: one class steps through a query's
 * rows, the other repeats a write with new values. Constructors and destructors both reset and
 * unbind, since a cached statement may carry state from an earlier use. Steps go through the
 * connection's Passo, and failures reach its Solleva together with the SQL text.
 */
#include "common/IstruzioniPreparate.h"

#include "common/Connessione.h"
#include "common/TipiCampo.h"

#include <sqlite3.h>

namespace tqGestioneTabelle {

Cursore::Cursore(Connessione &c, const QString &sql, const QVariantList &valori)
    : m_c(c), m_sql(sql), m_st(c.Prepara(sql))
{
    sqlite3_reset(m_st);
    sqlite3_clear_bindings(m_st);
    // SQLite numbers parameters from 1, so valori[0] goes to parameter 1.
    for (int i = 0; i < valori.size(); ++i)
        ConversioneValori::Lega(m_st, i + 1, valori.at(i));
}

Cursore::~Cursore()
{
    sqlite3_reset(m_st);
    sqlite3_clear_bindings(m_st);
}

bool Cursore::Avanti()
{
    const int rc = m_c.Passo(m_st);
    if (rc == SQLITE_ROW)
        return true;
    // Ends the read at once, at the last row or on an error. The bindings stay, so a further call
    // would run the query again from its first row.
    sqlite3_reset(m_st);
    if (rc != SQLITE_DONE)
        m_c.Solleva(rc, m_sql);
    return false;
}

bool Cursore::Nullo(int i) const
{
    return sqlite3_column_type(m_st, i) == SQLITE_NULL;
}

qint64 Cursore::Intero(int i) const
{
    return sqlite3_column_int64(m_st, i);
}

bool Cursore::Booleano(int i) const
{
    return sqlite3_column_type(m_st, i) == SQLITE_TEXT
               ? ConversioneValori::DaArchivio(m_st, i, TipiCampo::Boolean).toBool()
               : sqlite3_column_int64(m_st, i) != 0;
}

Currency Cursore::Importo(int i) const
{
    // An integer is taken as ten-thousandths: a stored 12500 is 1.25.
    if (sqlite3_column_type(m_st, i) == SQLITE_INTEGER)
        return Currency::daGrezzo(sqlite3_column_int64(m_st, i));
    if (sqlite3_column_type(m_st, i) == SQLITE_NULL)
        return Currency();
    return Currency::daVariant(ConversioneValori::DaArchivio(m_st, i, TipiCampo::Currency));
}

QString Cursore::Testo(int i) const
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_st, i)),
                             sqlite3_column_bytes(m_st, i));
}

QDate Cursore::Data(int i) const
{
    return ConversioneValori::DaArchivio(m_st, i, TipiCampo::Date).toDate();
}

Scrittura::Scrittura(Connessione &c, const QString &sql) : m_c(c), m_sql(sql), m_st(c.Prepara(sql))
{
    sqlite3_reset(m_st);
    sqlite3_clear_bindings(m_st);
}

Scrittura::~Scrittura()
{
    sqlite3_reset(m_st);
    sqlite3_clear_bindings(m_st);
}

Scrittura &Scrittura::operator<<(qint64 n)
{
    return controlla(sqlite3_bind_int64(m_st, ++m_i, n));
}

Scrittura &Scrittura::operator<<(Currency v)
{
    return controlla(sqlite3_bind_int64(m_st, ++m_i, v.grezzo()));
}

Scrittura &Scrittura::operator<<(const QString &t)
{
    const QByteArray b = t.toUtf8();
    // b dies on return, so SQLite must take its own copy; the length counts UTF-8 bytes, not
    // characters.
    return controlla(sqlite3_bind_text(m_st, ++m_i, b.constData(), int(b.size()), SQLITE_TRANSIENT));
}

Scrittura &Scrittura::operator<<(const QDate &d)
{
    if (!d.isValid())
        return controlla(sqlite3_bind_null(m_st, ++m_i));
    ConversioneValori::Lega(m_st, ++m_i, QVariant(d));
    return *this;
}

Scrittura &Scrittura::operator<<(const QDateTime &t)
{
    if (!t.isValid())
        return controlla(sqlite3_bind_null(m_st, ++m_i));
    ConversioneValori::Lega(m_st, ++m_i, QVariant(t));
    return *this;
}

void Scrittura::Esegui()
{
    const int rc = m_c.Passo(m_st);
    sqlite3_reset(m_st);
    sqlite3_clear_bindings(m_st);
    // After three values m_i is 3; without this the next row would start at parameter 4.
    m_i = 0;
    if (rc != SQLITE_DONE)
        m_c.Solleva(rc, m_sql);
}

qint64 Scrittura::UltimoId() const
{
    // The id belongs to the connection, so read it before another insert runs there.
    return sqlite3_last_insert_rowid(m_c.Handle());
}

Scrittura &Scrittura::controlla(int rc)
{
    if (rc != SQLITE_OK) {
        sqlite3_clear_bindings(m_st);
        m_c.Solleva(rc, m_sql);
    }
    return *this;
}

} // namespace tqGestioneTabelle
