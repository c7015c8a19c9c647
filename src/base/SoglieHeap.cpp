#include "base/SoglieHeap.h"

#include <mutex>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#define LP_HEAP_GLIBC 1
#endif

namespace {

std::mutex gMutex;
int gTrattenute = 0;
#ifdef LP_HEAP_GLIBC
constexpr size_t kSogliaGlibc = 128 * 1024;  // glibc's own trim threshold at start
// Far above what a run frees at once, within mallopt's int.
constexpr size_t kRilascioTrattenuto = size_t(1) << 30;
// Setting any threshold ends glibc's adjustment, which would otherwise raise the mapping
// threshold to the largest block freed so far, up to its ceiling. Below it, the run's large
// blocks (a few MB of results per block of instants) would be mapped and unmapped, and faulted
// anew, every time.
constexpr size_t kMappaturaTrattenuta = kMappaturaMassimaGlibc;
size_t gRilascio = kSogliaGlibc;
size_t gMappatura = 0;  // 0 until impostaSoglieHeap sets it

void applica()
{
    const bool trattenuta = gTrattenute > 0;
    size_t mappatura = gMappatura;
    if (trattenuta && mappatura < kMappaturaTrattenuta) mappatura = kMappaturaTrattenuta;
    if (mappatura > 0) mallopt(M_MMAP_THRESHOLD, int(mappatura));
    mallopt(M_TRIM_THRESHOLD, int(trattenuta ? kRilascioTrattenuto : gRilascio));
}
#endif

} // namespace

void impostaSoglieHeap(size_t soglia)
{
#ifdef LP_HEAP_GLIBC
    std::lock_guard<std::mutex> lock(gMutex);
    gMappatura = soglia;
    gRilascio = 2 * soglia;
    applica();
#else
    (void)soglia;
#endif
}

TrattieniHeap::TrattieniHeap()
{
#ifdef LP_HEAP_GLIBC
    std::lock_guard<std::mutex> lock(gMutex);
    if (gTrattenute++ == 0) {
        // After the hold the thresholds stay where glibc's adjustment would have taken them
        // once blocks that large had been freed: trimming at glibc's first threshold would
        // hand back, after every run, the memory the next one takes again.
        if (gMappatura < kMappaturaTrattenuta) gMappatura = kMappaturaTrattenuta;
        if (gRilascio < 2 * gMappatura) gRilascio = 2 * gMappatura;
        applica();
    }
#endif
}

TrattieniHeap::~TrattieniHeap()
{
#ifdef LP_HEAP_GLIBC
    std::lock_guard<std::mutex> lock(gMutex);
    if (--gTrattenute == 0) applica();
#endif
}
