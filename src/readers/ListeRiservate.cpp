#include "readers/ListeRiservate.h"

#include "base/SoglieHeap.h"

#include <algorithm>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif
#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#define LP_HEAP_GLIBC 1
#endif

namespace {
constexpr int kCollassa = 25;  // MADV_COLLAPSE, missing from older headers
constexpr uintptr_t kGrande = uintptr_t(2) << 20;

#ifdef __linux__
// Huge pages for the whole 2 MiB pages inside [da, a).
void consigliaGrandi(uintptr_t da, uintptr_t a, bool collassa)
{
    const uintptr_t inizio = (da + kGrande - 1) & ~(kGrande - 1);
    const uintptr_t fine = a & ~(kGrande - 1);
    if (fine <= inizio) return;
    madvise(reinterpret_cast<void*>(inizio), fine - inizio, MADV_HUGEPAGE);
    if (collassa) madvise(reinterpret_cast<void*>(inizio), fine - inizio, kCollassa);
}
#endif
} // namespace

void preparaAllocazione(const std::vector<uint32_t>& conteggi)
{
#ifdef LP_HEAP_GLIBC
    // Lists above the mapping threshold would each be mapped on their own, in small pages that
    // must then be collapsed: a write-locked pass over the address space, one thread at a time,
    // while the readers wait. Raised above the longest list (at most glibc's own ceiling), they
    // come from the advised heaps instead and are faulted in huge pages by the threads that
    // allocate them, side by side. The trim threshold follows as glibc's own adjustment would
    // set it after freeing such a block.
    size_t massimo = 0;
    for (uint32_t n : conteggi) massimo = std::max(massimo, size_t(n) * sizeof(Voce) + 64);
    const size_t soglia = std::min(std::max(massimo + 4096, size_t(1) << 20), kMappaturaMassimaGlibc);
    impostaSoglieHeap(soglia);
    // The heap grows by what is asked plus this padding: with the padding as large as all the
    // lists it grows once, and allocaIstanti advises the new memory before the allocator writes
    // its headers there, so each of those writes is one fault per huge page instead of one per
    // list. Set here, once, since the allocating threads share it.
    size_t totale = 0;
    for (uint32_t n : conteggi) totale += size_t(n) * sizeof(Voce) + 64;
    constexpr size_t kPadMassimo = size_t(1) << 30;
    mallopt(M_TOP_PAD, int(std::min(totale, kPadMassimo)));
#else
    (void)conteggi;
#endif
}

void concludiAllocazione()
{
#ifdef LP_HEAP_GLIBC
    constexpr int kPadPredefinito = 128 * 1024;  // glibc's own
    mallopt(M_TOP_PAD, kPadPredefinito);
#endif
}

void allocaIstanti(ListeIstanti& istanti, const std::vector<uint32_t>& conteggi)
{
    preparaAllocazione(conteggi);
    allocaIstanti(istanti, conteggi, 0, conteggi.size());
    concludiAllocazione();
}

void allocaIstanti(ListeIstanti& istanti, const std::vector<uint32_t>& conteggi, size_t da, size_t a)
{
#ifdef LP_HEAP_GLIBC
    // The heap's growth (after preparaAllocazione, one step for all the lists) is advised for
    // huge pages as soon as it appears.
    auto limite = reinterpret_cast<uintptr_t>(sbrk(0));
    // Another thread's lists come from an arena of its own: heaps that glibc reserves 64 MiB at
    // a time, aligned to their size, and makes usable as they grow. Advising a heap's whole
    // reservation when its first list appears has the same effect for the lists after it. A
    // list above the main heap and smaller than the mapping threshold is in such a heap.
    constexpr uintptr_t kHeapArena = uintptr_t(64) << 20;
    uintptr_t ultimaArena = 0;
#endif
    for (size_t k = da; k < a; ++k) {
        if (conteggi[k] == 0) continue;
        istanti[k].Voci.reserve(conteggi[k]);
#ifdef LP_HEAP_GLIBC
        const auto fine = reinterpret_cast<uintptr_t>(sbrk(0));
        const auto dati = reinterpret_cast<uintptr_t>(istanti[k].Voci.data());
        if (fine > limite) {
            consigliaGrandi(limite, fine, false);
        } else if (dati > fine && conteggi[k] * sizeof(Voce) < kHeapArena / 2) {
            const uintptr_t arena = dati & ~(kHeapArena - 1);
            if (arena != ultimaArena) {
                ultimaArena = arena;
                madvise(reinterpret_cast<void*>(arena), kHeapArena, MADV_HUGEPAGE);
            }
        }
        limite = fine;
#endif
    }
}

void riservaIstanti(ListeIstanti& istanti, const std::vector<uint32_t>& conteggi, size_t da, size_t a)
{
    std::vector<std::pair<uintptr_t, uintptr_t>> blocchi;
    for (size_t k = da; k < a; ++k) {
        if (conteggi[k] == 0) continue;
        auto& voci = istanti[k].Voci;
        voci.reserve(conteggi[k]);
        const auto inizio = reinterpret_cast<uintptr_t>(voci.data());
        blocchi.emplace_back(inizio, inizio + voci.capacity() * sizeof(Voce));
    }
#ifdef __linux__
    // Lists allocated one after another mostly lie end to end: a run of them, apart by at most
    // the allocator's own bookkeeping (a header, or the rest of a page for a list mapped on its
    // own), holds whole huge pages. The allocator has already written its headers there, so
    // those pages are collapsed now rather than left to a fault that would no longer come.
    std::sort(blocchi.begin(), blocchi.end());
    constexpr uintptr_t kPagina = 4096;
    size_t j = 0;
    while (j < blocchi.size()) {
        const uintptr_t primo = blocchi[j].first;
        uintptr_t ultimo = blocchi[j].second;
        while (++j < blocchi.size() && blocchi[j].first >= ultimo && blocchi[j].first - ultimo <= kPagina + 64)
            ultimo = blocchi[j].second;
        consigliaGrandi(primo, ultimo, true);
    }
#endif
}
