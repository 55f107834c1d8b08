#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

// Where the cells of a large snapshot live. A list of a hundred thousand
// customers holds tens of megabytes of cells: taken from the C library, each
// 4 KB page costs a fault on its first touch, and the scattered reads of a
// filter a walk of the page tables. The deposit takes memory in chunks of a
// few megabytes that the system may back with huge pages (2 MB each), and
// carves the blocks of rows out of them one after the other. A block is
// never given back on its own: the chunks go with the deposit, when the last
// block made from it goes.
class DepositoCelle
{
public:
    DepositoCelle() = default;
    ~DepositoCelle();
    DepositoCelle(const DepositoCelle &) = delete;
    DepositoCelle &operator=(const DepositoCelle &) = delete;

    // Memory for byte bytes, aligned to a cache line; std::bad_alloc when the
    // system has none.
    void *Prendi(std::size_t byte);
    // Bytes taken from the system so far.
    std::size_t Riservati() const { return m_riservati; }

private:
    struct Pezzo
    {
        void *inizio;
        std::size_t byte;
    };
    std::vector<Pezzo> m_pezzi;
    char *m_libero = nullptr;
    std::size_t m_restanti = 0;
    std::size_t m_riservati = 0;
};

// The allocator of a block of cells: blocks of at least SogliaDeposito bytes
// come from the deposit it was made with; smaller ones, and every block of an
// allocator without a deposit, from the C library.
constexpr std::size_t SogliaDeposito = 64 * 1024;

template <typename T> struct AllocatoreCelle
{
    using value_type = T;
    using propagate_on_container_copy_assignment = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using is_always_equal = std::false_type;

    AllocatoreCelle() noexcept = default;
    explicit AllocatoreCelle(std::shared_ptr<DepositoCelle> d) noexcept : deposito(std::move(d)) {}
    template <typename U> AllocatoreCelle(const AllocatoreCelle<U> &altro) noexcept : deposito(altro.deposito) {}

    T *allocate(std::size_t n)
    {
        if (daDeposito(n))
            return static_cast<T *>(deposito->Prendi(n * sizeof(T)));
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T *p, std::size_t n) noexcept
    {
        if (!daDeposito(n))
            std::allocator<T>().deallocate(p, n);
    }

    template <typename U> friend bool operator==(const AllocatoreCelle &a, const AllocatoreCelle<U> &b) noexcept
    {
        return a.deposito == b.deposito;
    }

    std::shared_ptr<DepositoCelle> deposito;

private:
    bool daDeposito(std::size_t n) const noexcept { return deposito && n * sizeof(T) >= SogliaDeposito; }
};
