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
}

void* memoria_azzerata::prendi(size_t byte)
{
#ifdef __linux__
    if (byte >= kGrande) {
        void* p = mmap(nullptr, byte, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        // Whole huge pages inside the block; advice only, refused harmlessly.
        const auto inizio = (reinterpret_cast<uintptr_t>(p) + kPaginaGrande - 1) & ~(kPaginaGrande - 1);
        const auto fine = (reinterpret_cast<uintptr_t>(p) + byte) & ~(kPaginaGrande - 1);
        if (fine > inizio) madvise(reinterpret_cast<void*>(inizio), fine - inizio, MADV_HUGEPAGE);
        return p;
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
        munmap(p, byte);
        return;
    }
#endif
    std::free(p);
}
