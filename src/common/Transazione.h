#pragma once

#include "common/Connessione.h"

#include <QString>

#include <memory>

namespace tqGestioneTabelle {

// A transaction on a connection that rolls back in its destructor unless
// commit() ran. Every multi-table save uses it:
//
//     Transazione t(QStringLiteral("dbDolvenstra"));
//     ... write the tables ...
//     t.commit();
//
// Transactions nest (inner ones are savepoints) and end in reverse order.
class Transazione
{
public:
    // Begins on the named connection (empty: DatabaseCorrente). Throws Errore.
    explicit Transazione(const QString &nomeConnessione = QString());
    explicit Transazione(std::shared_ptr<Connessione> connessione);
    ~Transazione();
    Transazione(const Transazione &) = delete;
    Transazione &operator=(const Transazione &) = delete;

    void commit();
    void rollback();
    bool attiva() const { return m_attiva; }

private:
    void verificaLivello() const;
    std::shared_ptr<Connessione> m_connessione;
    int m_livello = 0;
    bool m_attiva = false;
};

// A run that writes many rows in one transaction (a batch of invoices, a
// month's charges, a send package) keeps the pages it changes in the
// connection's page cache until the commit. With SQLite's default of 2 MB a
// large run overflows it: the pages go to the file in the middle of the
// transaction, the journal is synced before each such write, and the pages
// are read back and written again, so that the run's time per row grows
// with its size (and much more on a shared folder).
//
// Made with the run's transaction (before it, so that it goes after the
// commit or the rollback) for the items the run is about to write (a
// document with its rows, a charge, an e-invoice of a package), it raises
// the cache of the connection to the run's share, KiBPerRiga an item, for as
// long as it lives, never lowering it, and puts the size it found back when
// it goes.
// The pages are allocated only as the run uses them, and given back when
// the size is put back; a small run changes nothing.
class CacheScritture
{
public:
    static constexpr int KiBPerRiga = 2;
    static constexpr int KiBMassimo = 256 * 1024;

    CacheScritture(std::shared_ptr<Connessione> connessione, qint64 righe);
    ~CacheScritture();
    CacheScritture(const CacheScritture &) = delete;
    CacheScritture &operator=(const CacheScritture &) = delete;

    // The size for a run of righe rows on a connection whose cache is
    // attuale KiB, on a machine of memoria bytes (0: not known): the run's
    // share, at most KiBMassimo and an eighth of the memory; never less than
    // attuale.
    static int Dimensione(qint64 righe, int attuale, qint64 memoria);

private:
    std::shared_ptr<Connessione> m_connessione;
    int m_precedente = 0; // the size found, 0 when it was left so
};

} // namespace tqGestioneTabelle
