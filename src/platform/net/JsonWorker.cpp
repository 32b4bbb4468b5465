/*
 * Runs submitted jobs on a small set of threads that share one queue. submit() appends under the
 * mutex and signals; a free thread takes the oldest job and runs it with the mutex released.
 * Destruction drops queued jobs and waits for running ones.
 */
#include "platform/net/JsonWorker.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/Trace.h"

namespace platform::net {

namespace {

class WorkerPool final : public JsonWorker {
public:
    static constexpr int THREADS = 2;

    ~WorkerPool() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            jobs_.clear();
        }
        wake_.notify_all();
        for (std::thread& thread : threads_) thread.join();
    }

    void submit(Job job) override {
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                return;
            // Threads start with the first job; they block on the mutex held here until that job
            // is queued.
            if (threads_.empty())
                for (int i = 0; i < THREADS; ++i) threads_.emplace_back([this] { work(); });
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

private:
    void work() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                // The predicate covers spurious wake-ups and a notify that came before the wait.
                wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                if (stopping_)
                    return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // An exception leaving the thread's function would call std::terminate; caught here,
            // it ends only its own job.
            try {
                job();
            } catch (const std::exception& e) {
                system::trace(std::string("net: exception while reading an answer: ") + e.what());
            } catch (...) {
                system::trace("net: unknown exception while reading an answer");
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

}  // namespace

JsonWorker& JsonWorker::shared() {
    static WorkerPool pool;
    return pool;
}

}  // namespace platform::net
