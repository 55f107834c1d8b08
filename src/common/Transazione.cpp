/*
 * Ties a transaction and a larger page cache to the lifetime of C++ objects, so that leaving a
 * scope early undoes both. A transaction remembers the nesting level it opened on its shared
 * connection and compares it with the current one before ending. The cache object works out a size
 * from the number of rows and the machine's memory, and remembers the old size only if it changed
 * it.
 */
#include "common/Transazione.h"

#include "common/Errore.h"
#include "common/tqGestioneTabelle.h"

#include <unistd.h>

#include <algorithm>

namespace tqGestioneTabelle {

Transazione::Transazione(const QString &nomeConnessione) : Transazione(ConnessioneCondivisa(nomeConnessione)) {}

Transazione::Transazione(std::shared_ptr<Connessione> connessione) : m_connessione(std::move(connessione))
{
    m_connessione->IniziaTransazione();
    // Read after the start, so the level counts this transaction itself.
    m_livello = m_connessione->LivelloTransazione();
    m_attiva = true;
}

Transazione::~Transazione()
{
    if (!m_attiva)
        return;
    // An exception leaving a destructor would end the program, so a failed rollback is swallowed
    // here.
    try {
        if (m_connessione->Aperta() && m_connessione->LivelloTransazione() >= m_livello) {
            // Inner transactions left open end with this one.
            while (m_connessione->LivelloTransazione() >= m_livello)
                m_connessione->AnnullaTransazione();
        }
    } catch (...) {
    }
}

void Transazione::verificaLivello() const
{
    if (!m_attiva)
        throw Errore(ErroriDati::NessunaTransazione, QStringLiteral("La transazione è già terminata."),
                     QStringLiteral("Transazione"));
    if (m_connessione->LivelloTransazione() != m_livello)
        throw Errore(ErroriDati::NessunaTransazione, QStringLiteral("Una transazione interna è ancora aperta."),
                     QStringLiteral("Transazione"));
}

void Transazione::commit()
{
    verificaLivello();
    // m_attiva is cleared only once the commit has succeeded: if it throws, the destructor still
    // rolls back.
    m_connessione->ConfermaTransazione();
    m_attiva = false;
}

void Transazione::rollback()
{
    verificaLivello();
    // Cleared first, so that a rollback that throws is not tried again by the destructor.
    m_attiva = false;
    m_connessione->AnnullaTransazione();
}

namespace {

// The machine's memory in bytes, 0 when it cannot be read.
qint64 MemoriaFisica()
{
    const long pagine = ::sysconf(_SC_PHYS_PAGES);
    const long pagina = ::sysconf(_SC_PAGESIZE);
    return pagine > 0 && pagina > 0 ? qint64(pagine) * qint64(pagina) : 0;
}

} // namespace

int CacheScritture::Dimensione(qint64 righe, int attuale, qint64 memoria)
{
    qint64 massimo = KiBMassimo;
    if (memoria > 0)
        massimo = std::min(massimo, memoria / 8 / 1024);
    // For 10000 rows, a cache of 2000 KiB and 128 MiB of memory, the share is 20000 KiB, the limit
    // 16384, and the result 16384. A negative count is taken as 0, and a current size above the
    // limit is kept.
    const qint64 voluta = std::min(std::max<qint64>(righe, 0) * KiBPerRiga, massimo);
    return int(std::max<qint64>(voluta, attuale));
}

CacheScritture::CacheScritture(std::shared_ptr<Connessione> connessione, qint64 righe)
    : m_connessione(std::move(connessione))
{
    const int attuale = m_connessione->DimensioneCache();
    const int voluta = Dimensione(righe, attuale, MemoriaFisica());
    if (voluta == attuale)
        return;
    m_connessione->ImpostaDimensioneCache(voluta);
    // Set only after the change went through; while it is 0 the destructor leaves the cache alone.
    m_precedente = attuale;
}

CacheScritture::~CacheScritture()
{
    if (m_precedente <= 0)
        return;
    try {
        if (m_connessione->Aperta())
            m_connessione->ImpostaDimensioneCache(m_precedente);
    } catch (...) {
    }
}

} // namespace tqGestioneTabelle
