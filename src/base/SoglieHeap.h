#pragma once

#include <cstddef>

// glibc hands the top of its heaps back to the kernel whenever more than the trim threshold
// lies free there. A run allocates and frees as it goes (lists that grow, per-instant indexes,
// blocks of results), so the heaps shrink and grow again all along; on a virtual machine each
// shrink of a process with two busy threads costs far more than the work it saves. These
// functions keep the allocator's thresholds in one place. Without glibc they do nothing.

/// glibc's ceiling for its own mapping threshold (on 64-bit machines).
constexpr size_t kMappaturaMassimaGlibc = size_t(32) << 20;

/// Sets the mapping threshold to `soglia` bytes and the trim threshold to twice that (as glibc's
/// own adjustment would after freeing such a block), or higher while some TrattieniHeap lives.
void impostaSoglieHeap(size_t soglia);

/// While one lives, freed memory stays in the heaps for the next allocation. When the last one
/// ends, the thresholds are those of impostaSoglieHeap, but never below where glibc's own
/// adjustment would have taken them once blocks as large as its ceiling had been freed; the
/// next free then hands the top of a heap back as usual.
class TrattieniHeap {
public:
    TrattieniHeap();
    ~TrattieniHeap();
    TrattieniHeap(const TrattieniHeap&) = delete;
    TrattieniHeap& operator=(const TrattieniHeap&) = delete;
};
