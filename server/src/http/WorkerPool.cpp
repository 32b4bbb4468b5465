/*
 * Runs posted jobs on threads that share one queue. post() appends under the mutex and wakes one
 * thread, run() takes from the front, and stop() sets the flag, empties the queue and joins. Once
 * stopping_ is set it stays set, and later posts are dropped silently.
 */
#include "http/WorkerPool.h"

namespace server::http {

WorkerPool::WorkerPool(std::size_t threads) {
    threads_.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i) {
        threads_.emplace_back([this] { run(); });
    }
}

WorkerPool::~WorkerPool() {
    stop();
}

void WorkerPool::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            return;
        }
        jobs_.push_back(std::move(job));
    }
    ready_.notify_one();
}

// Calling it again after it has returned is harmless, as joined threads are no longer joinable;
// the destructor relies on this. A job must not call it, since its thread would join itself.
void WorkerPool::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    ready_.notify_all();
    for (auto& thread : threads_) {
        if (thread.joinable()) {
            thread.join();
        }
    }
}

void WorkerPool::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs with the mutex released, so jobs can overlap and may call post(). A job must not
        // throw: an exception leaving the thread function terminates the process.
        job();
    }
}

}  // namespace server::http
