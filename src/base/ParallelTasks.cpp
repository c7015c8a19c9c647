#include "base/ParallelTasks.h"

#include <algorithm>

ParallelTasks::ParallelTasks(unsigned threads)
{
    for (unsigned k = 1; k < threads; ++k) mWorkers.emplace_back([this] { worker(); });
}

ParallelTasks::~ParallelTasks()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mBatch) mBatch->Cancelled = true;
        mStopping = true;
    }
    mWork.notify_all();
    for (std::thread& t : mWorkers) t.join();
}

void ParallelTasks::start(size_t count, std::function<void(size_t)> task)
{
    auto batch = std::make_shared<Batch>();
    batch->Task = std::move(task);
    batch->Count = count;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mBatch = batch;
        ++mGeneration;
    }
    mWork.notify_all();
}

void ParallelTasks::wait()
{
    std::shared_ptr<Batch> batch;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        batch = mBatch;
    }
    if (!batch) return;
    run(*batch);
    std::unique_lock<std::mutex> lock(mMutex);
    mDone.wait(lock, [&] { return batch->Finished == batch->Count; });
    if (batch->Error) std::rethrow_exception(batch->Error);
}

// Claims indices until none is left; a cancelled batch only counts the rest as finished.
void ParallelTasks::run(Batch& batch)
{
    size_t done = 0;
    std::exception_ptr error;
    // Indices are claimed a few at a time: neighbouring tasks write neighbouring results, and
    // one claim per task made the threads fight over the counter and those cache lines.
    const size_t passo = std::clamp<size_t>(batch.Count / (64 * (mWorkers.size() + 1)), 1, 16);
    for (;;) {
        const size_t inizio = batch.Next.fetch_add(passo);
        if (inizio >= batch.Count) break;
        const size_t fine = std::min(inizio + passo, batch.Count);
        for (size_t k = inizio; k < fine; ++k) {
            if (!batch.Cancelled) {
                try {
                    batch.Task(k);
                } catch (...) {
                    if (!error) error = std::current_exception();
                }
            }
            ++done;
        }
    }
    if (done == 0) return;
    std::lock_guard<std::mutex> lock(mMutex);
    if (error && !batch.Error) batch.Error = error;
    batch.Finished += done;
    if (batch.Finished == batch.Count) mDone.notify_all();
}

void ParallelTasks::worker()
{
    unsigned long long seen = 0;
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;) {
        mWork.wait(lock, [&] { return mStopping || mGeneration != seen; });
        if (mStopping) return;
        seen = mGeneration;
        std::shared_ptr<Batch> batch = mBatch;
        lock.unlock();
        run(*batch);
        lock.lock();
    }
}
