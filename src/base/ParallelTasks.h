#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

/// Runs batches of independent tasks on a fixed set of worker threads; the calling thread
/// joins in when it waits. One batch at a time: start, then wait before the next start.
class ParallelTasks {
public:
    /// `threads` counts the calling thread too: 2 starts one worker. At least 1.
    explicit ParallelTasks(unsigned threads);
    /// Skips the tasks of the current batch that have not started and joins the workers.
    ~ParallelTasks();
    ParallelTasks(const ParallelTasks&) = delete;
    ParallelTasks& operator=(const ParallelTasks&) = delete;

    /// Starts `count` tasks; `task(k)` runs once for every k in [0, count), on any thread.
    void start(size_t count, std::function<void(size_t)> task);
    /// Runs the batch's pending tasks on the calling thread and returns when all of them
    /// have finished. Rethrows the first exception a task let escape.
    void wait();

private:
    struct Batch {
        std::function<void(size_t)> Task;
        size_t Count = 0;
        std::atomic<size_t> Next{0};
        std::atomic<bool> Cancelled{false};
        size_t Finished = 0;  // under mMutex
        std::exception_ptr Error;  // under mMutex
    };

    void run(Batch& batch);
    void worker();

    std::mutex mMutex;
    std::condition_variable mWork;
    std::condition_variable mDone;
    std::shared_ptr<Batch> mBatch;
    unsigned long long mGeneration = 0;
    bool mStopping = false;
    std::vector<std::thread> mWorkers;
};
