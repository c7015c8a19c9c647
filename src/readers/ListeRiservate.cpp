#include "readers/ListeRiservate.h"

#include <algorithm>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {
constexpr int kCollassa = 25;  // MADV_COLLAPSE, missing from older headers
} // namespace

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
    constexpr uintptr_t kGrande = uintptr_t(2) << 20;
    size_t j = 0;
    while (j < blocchi.size()) {
        const uintptr_t primo = blocchi[j].first;
        uintptr_t ultimo = blocchi[j].second;
        while (++j < blocchi.size() && blocchi[j].first >= ultimo && blocchi[j].first - ultimo <= kPagina + 64)
            ultimo = blocchi[j].second;
        const uintptr_t inizio = (primo + kGrande - 1) & ~(kGrande - 1);
        const uintptr_t fine = ultimo & ~(kGrande - 1);
        if (fine > inizio) {
            madvise(reinterpret_cast<void*>(inizio), fine - inizio, MADV_HUGEPAGE);
            madvise(reinterpret_cast<void*>(inizio), fine - inizio, kCollassa);
        }
    }
#endif
}
