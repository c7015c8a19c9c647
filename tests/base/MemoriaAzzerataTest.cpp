#include "base/MemoriaAzzerata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

// Small arrays come from calloc, large ones from the kernel, trimmed to a huge page: both start
// as zeros without being cleared, and a grown or fresh array is zeros again where it is new.
TEST(MemoriaAzzerata, NewElementsAreZeroAtEverySize)
{
    for (size_t n : {size_t(0), size_t(1), size_t(1000), size_t(3) << 20}) {
        VettoreAzzerato<double> v;
        v.resize(n);
        EXPECT_TRUE(std::all_of(v.begin(), v.end(), [](double x) { return x == 0; })) << n;
        for (size_t k = 0; k < n; k += 4099) v[k] = 1.5;
        // Grown: the old values move, the new ones are zero.
        v.resize(n + 5000);
        for (size_t k = 0; k < n + 5000; ++k) ASSERT_EQ(v[k], (k < n && k % 4099 == 0) ? 1.5 : 0.0) << n << " " << k;
        // A fresh array in its place, as the area grid takes for every run.
        VettoreAzzerato<int32_t> interi;
        interi.resize(n);
        VettoreAzzerato<int32_t> altri(n, 7);
        EXPECT_TRUE(std::all_of(altri.begin(), altri.end(), [](int32_t x) { return x == 7; })) << n;
        altri.swap(interi);
        EXPECT_TRUE(std::all_of(altri.begin(), altri.end(), [](int32_t x) { return x == 0; })) << n;
    }
}
