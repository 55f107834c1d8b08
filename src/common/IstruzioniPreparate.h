#pragma once

#include "common/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantList>

struct sqlite3_stmt;

namespace tqGestioneTabelle {

class Connessione;

// The fast road of the batch runs (many rows in one transaction), over the
// connection's cached prepared statements: no recordset, values read and
// bound as the columns store them (Currency in ten-thousandths, Boolean 0/1,
// dates as ISO texts). Nothing else may be prepared on the connection while
// one is open; each resets its statement when it goes, so a failure midway
// leaves nothing open.

// A query, its values bound in order, its rows stepped with Avanti.
class Cursore
{
public:
    Cursore(Connessione &c, const QString &sql, const QVariantList &valori = {});
    ~Cursore();
    Cursore(const Cursore &) = delete;
    Cursore &operator=(const Cursore &) = delete;

    // The next row; false at the end. A failure throws Errore.
    bool Avanti();
    bool Nullo(int i) const;
    qint64 Intero(int i) const;
    bool Booleano(int i) const;
    Currency Importo(int i) const; // Null: 0
    QString Testo(int i) const;
    QDate Data(int i) const;

private:
    Connessione &m_c;
    QString m_sql;
    sqlite3_stmt *m_st;
};

// One write, its values bound in order with <<, run by Esegui (which leaves
// the statement ready for the next values).
class Scrittura
{
public:
    Scrittura(Connessione &c, const QString &sql);
    ~Scrittura();
    Scrittura(const Scrittura &) = delete;
    Scrittura &operator=(const Scrittura &) = delete;

    Scrittura &operator<<(qint64 n);
    Scrittura &operator<<(Currency v);
    Scrittura &operator<<(const QString &t);
    // A date or a date and time as the column stores it ("yyyy-mm-dd", and
    // " hh:mm:ss" unless midnight); Null when not valid.
    Scrittura &operator<<(const QDate &d);
    Scrittura &operator<<(const QDateTime &t);
    void Esegui();
    qint64 UltimoId() const;

private:
    Scrittura &controlla(int rc);

    Connessione &m_c;
    QString m_sql;
    sqlite3_stmt *m_st;
    int m_i = 0;
};

} // namespace tqGestioneTabelle
