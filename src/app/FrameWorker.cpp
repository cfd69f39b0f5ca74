/*
 * Passes jobs to one long-lived thread through state guarded by a mutex and a single condition
 * variable. Start sets busy_, Loop runs the job and clears it, and Wait sleeps until it is clear.
 */
#include "app/FrameWorker.h"

#include <utility>

namespace app {

// thread_ is the last member declared, so everything Loop uses is constructed before the thread
// starts.
FrameWorker::FrameWorker() : thread_([this] { Loop(); }) {}

FrameWorker::~FrameWorker() {
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !busy_; });
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void FrameWorker::Start(std::function<void()> job) {
    // This may throw the previous job's failure, in which case the new job is not started.
    Wait();  // one at a time: a job still running finishes first
    {
        std::lock_guard lock(mutex_);
        job_ = std::move(job);
        busy_ = true;
    }
    changed_.notify_all();
}

void FrameWorker::Wait() {
    std::exception_ptr failure;
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !busy_; });
        // Taking the failure out clears it, so it is thrown only once.
        failure = std::exchange(failure_, nullptr);
    }
    if (failure) std::rethrow_exception(failure);
}

void FrameWorker::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return busy_ || stopping_; });
        if (!busy_) return;  // stopping, nothing left to run
        std::function<void()> job = std::move(job_);
        // The job runs without the mutex, so other threads can still lock it meanwhile.
        lock.unlock();
        std::exception_ptr failure;
        try {
            job();
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        failure_ = failure;
        busy_ = false;
        changed_.notify_all();
    }
}

}  // namespace app
