#include "base/SoglieHeap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>

namespace {

// Bytes the main heap holds from the kernel.
size_t heap() { return mallinfo2().arena; }

// Frees, at the top of the heap, 64 MB taken in blocks below every mapping threshold, and
// tells whether the heap kept them.
bool trattiene()
{
    std::vector<void*> blocchi;
    blocchi.reserve(256);  // nothing of its own above the blocks
    for (int n = 0; n < 256; ++n) blocchi.push_back(std::malloc(256 << 10));
    const size_t prima = heap();
    for (auto it = blocchi.rbegin(); it != blocchi.rend(); ++it) std::free(*it);
    return heap() + (size_t(32) << 20) > prima;
}

} // namespace

TEST(SoglieHeap, FreedMemoryStaysWhileHeldAndAfterTheTopIsTrimmed)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator replaces glibc's heaps";
#endif
    impostaSoglieHeap(size_t(1) << 20);
    EXPECT_FALSE(trattiene()) << "a trim threshold of 2 MB hands the freed top back";
    {
        TrattieniHeap esterna;
        EXPECT_TRUE(trattiene());
        {
            TrattieniHeap interna;
            // A load on another thread sets its thresholds during the run: the hold stays.
            impostaSoglieHeap(size_t(1) << 20);
            EXPECT_TRUE(trattiene());
        }
        EXPECT_TRUE(trattiene()) << "the outer hold still lives";
    }
    EXPECT_FALSE(trattiene());
}
#endif
