#include "common/DepositoCelle.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <new>

namespace {

constexpr std::size_t PaginaGrande = std::size_t(2) << 20;
constexpr std::size_t PezzoMinimo = std::size_t(8) << 20;
constexpr std::size_t Allineamento = 64;

std::size_t arrotonda(std::size_t n, std::size_t passo)
{
    return (n + passo - 1) / passo * passo;
}

// A chunk of byte bytes (a multiple of 2 MB) on a 2 MB boundary, so that
// every 2 MB of it can be one huge page: a mapping of one huge page more,
// trimmed at both ends.
void *mappa(std::size_t byte)
{
    const std::size_t mappati = byte + PaginaGrande;
    void *p = ::mmap(nullptr, mappati, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    char *base = static_cast<char *>(p);
    char *inizio = reinterpret_cast<char *>(arrotonda(reinterpret_cast<std::uintptr_t>(base), PaginaGrande));
    if (inizio > base)
        ::munmap(base, std::size_t(inizio - base));
    if (const std::size_t coda = mappati - std::size_t(inizio - base) - byte; coda > 0)
        ::munmap(inizio + byte, coda);
#ifdef MADV_HUGEPAGE
    // Only advice: where the system gives no huge pages the chunk is as any memory.
    ::madvise(inizio, byte, MADV_HUGEPAGE);
#endif
    return inizio;
}

} // namespace

DepositoCelle::~DepositoCelle()
{
    for (const Pezzo &p : m_pezzi)
        ::munmap(p.inizio, p.byte);
}

void *DepositoCelle::Prendi(std::size_t byte)
{
    byte = arrotonda(byte, Allineamento);
    if (byte > m_restanti) {
        // A chunk holds four blocks of this size at least, so that what is
        // left unused at its end is a small share of it.
        const std::size_t dimensione = arrotonda(std::max(PezzoMinimo, 4 * byte), PaginaGrande);
        m_pezzi.reserve(m_pezzi.size() + 1);
        void *p = mappa(dimensione);
        m_pezzi.push_back({p, dimensione});
        m_riservati += dimensione;
        m_libero = static_cast<char *>(p);
        m_restanti = dimensione;
    }
    void *p = m_libero;
    m_libero += byte;
    m_restanti -= byte;
    return p;
}
