#include "base/MemoriaAzzerata.h"

#include <cstdint>
#include <cstdlib>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {
// Below this, calloc: its blocks come and go with the heap.
constexpr size_t kGrande = size_t(1) << 20;
constexpr size_t kPaginaGrande = size_t(2) << 20;
constexpr size_t kPagina = 4096;  // a multiple of the small page on every Linux port we build
size_t arrotonda(size_t byte) { return (byte + kPagina - 1) & ~(kPagina - 1); }
}

void* memoria_azzerata::prendi(size_t byte)
{
#ifdef __linux__
    if (byte >= kGrande) {
        // Mapped with a huge page's worth to spare and trimmed to start on a huge page, so that
        // the whole block can be held in huge pages: a few cells written here and there fault
        // one huge page each instead of a small page each.
        const size_t dimensione = arrotonda(byte);
        void* m = mmap(nullptr, dimensione + kPaginaGrande, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED) throw std::bad_alloc();
        const auto base = reinterpret_cast<uintptr_t>(m);
        const auto inizio = (base + kPaginaGrande - 1) & ~(kPaginaGrande - 1);
        if (inizio > base) munmap(m, inizio - base);
        const uintptr_t resto = base + kPaginaGrande - inizio;  // the spare page's rest, past the block
        if (resto > 0) munmap(reinterpret_cast<void*>(inizio + dimensione), resto);
        // Advice only, refused harmlessly.
        madvise(reinterpret_cast<void*>(inizio), dimensione, MADV_HUGEPAGE);
        return reinterpret_cast<void*>(inizio);
    }
#endif
    void* p = std::calloc(byte > 0 ? byte : 1, 1);
    if (!p) throw std::bad_alloc();
    return p;
}

void memoria_azzerata::rendi(void* p, size_t byte) noexcept
{
    if (!p) return;
#ifdef __linux__
    if (byte >= kGrande) {
        munmap(p, arrotonda(byte));
        return;
    }
#endif
    std::free(p);
}
