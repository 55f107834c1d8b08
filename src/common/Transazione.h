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

} // namespace tqGestioneTabelle
