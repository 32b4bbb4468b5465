/*
 * Queues whole-file reads for one worker thread and posts each result back to the loop that asked
 * for it. The handle, the queued job and the posted completion share one State, and cancel()
 * merely sets a flag there. The worker tests the flag before reading and the loop tests it again
 * before calling back. The loop is remembered by id, not by pointer, because it may have ended by
 * the time the read is done.
 */
#include "platform/fs/AsyncRead.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/system/Trace.h"

namespace platform::fs {

struct AsyncRead::State {
    // Atomic because the loop thread sets it while the worker may be testing it.
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
};

namespace {

struct Job {
    Path path;
    std::uint64_t loopId;
    std::shared_ptr<AsyncRead::State> state;
    std::function<void(Result<std::string>)> complete;  // runs on the loop
};

// One reader thread for the process: reads run in request order, so completions do too.
class Reader {
public:
    // Jobs still queued are dropped, since run() returns as soon as it sees stopping_. The lock
    // must be released before join(), or the worker could not wake up to see the flag.
    ~Reader() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wakeUp_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

    void enqueue(Job job) {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        // The first job starts the thread. Testing under the lock keeps two callers from both
        // starting one.
        if (!thread_.joinable())
            thread_ = std::thread([this] { run(); });
        wakeUp_.notify_one();
    }

private:
    void run() {
        for (;;) {
            // Lives outside the locked block, so the read below runs unlocked and enqueue() does
            // not wait for the disk.
            Job job;
            {
                std::unique_lock lock(mutex_);
                wakeUp_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                if (stopping_)
                    return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            if (job.state->cancelled)
                continue;  // nobody waits for it: skip the read
            // Shared, so copying the posted task does not copy the file's contents.
            auto result = std::make_shared<Result<std::string>>(readFile(job.path));
            auto complete = std::move(job.complete);
            auto state = job.state;
            // A loop that ended meanwhile drops the completion.
            Loop::postTo(job.loopId, [state, result, complete] {
                if (state->cancelled)
                    return;
                // Set before the callback, so pending() is already false inside it.
                state->finished = true;
                complete(std::move(*result));
            });
        }
    }

    std::mutex mutex_;
    std::condition_variable wakeUp_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

Reader& reader() {
    static Reader instance;
    return instance;
}

AsyncRead start(const Path& path, std::function<void(Result<std::string>)> complete, Loop* loop) {
    if (!loop)
        loop = Loop::current();
    auto state = std::make_shared<AsyncRead::State>();
    // With no loop to complete on, nothing is read and `complete` is never called; the handle
    // comes back already finished.
    if (!loop) {
        system::trace("files: asynchronous read of " + path.string() + " without a loop");
        state->finished = true;
        return AsyncRead(state);
    }
    reader().enqueue(Job{path, loop->id(), state, std::move(complete)});
    return AsyncRead(state);
}

}  // namespace

void AsyncRead::cancel() {
    if (state_)
        state_->cancelled = true;
}

bool AsyncRead::pending() const {
    return state_ && !state_->cancelled && !state_->finished;
}

AsyncRead readFileAsync(const Path& path, AsyncRead::Completion done, Loop* loop) {
    return start(path, std::move(done), loop);
}

AsyncRead readFileAsync(const Path& path, WeakRef<WeakReferenceable> receiver, AsyncRead::Completion done,
                        Loop* loop) {
    return start(
        path,
        [receiver, done = std::move(done)](Result<std::string> result) {
            // Tested on the loop at completion time, so a receiver that dies during the read is
            // noticed.
            if (receiver)
                done(std::move(result));
        },
        loop);
}

}  // namespace platform::fs
