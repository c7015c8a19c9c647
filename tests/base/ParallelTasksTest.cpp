#include "base/ParallelTasks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

TEST(ParallelTasks, EveryTaskRunsOnceInEveryBatch)
{
    for (unsigned threads : {1u, 2u, 5u}) {
        ParallelTasks tasks(threads);
        for (size_t count : {size_t(0), size_t(1), size_t(7), size_t(1000)}) {
            std::vector<std::atomic<int>> runs(count);
            tasks.start(count, [&runs](size_t k) { runs[k].fetch_add(1); });
            tasks.wait();
            for (size_t k = 0; k < count; ++k) EXPECT_EQ(runs[k].load(), 1) << threads << " " << count << " " << k;
        }
    }
}

TEST(ParallelTasks, WaitRethrowsAndTheNextBatchStillRuns)
{
    ParallelTasks tasks(2);
    std::atomic<int> done{0};
    tasks.start(50, [&done](size_t k) {
        if (k == 17) throw std::runtime_error("task 17");
        done.fetch_add(1);
    });
    EXPECT_THROW(tasks.wait(), std::runtime_error);
    EXPECT_EQ(done.load(), 49);
    tasks.start(3, [&done](size_t) { done.fetch_add(1); });
    tasks.wait();
    EXPECT_EQ(done.load(), 52);
}

TEST(ParallelTasks, DestroyedWithABatchPendingSkipsItsRest)
{
    // Run in full, the batch would keep the worker busy for 100 s.
    std::atomic<int> done{0};
    {
        ParallelTasks tasks(2);
        tasks.start(100000, [&done](size_t) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            done.fetch_add(1);
        });
    }
    EXPECT_LT(done.load(), 100000);
}
