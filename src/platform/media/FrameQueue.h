#pragma once
// A fixed ring of decoded frames between one producer (a decoder thread) and one consumer
// (the audio callback or the loop's frame callback).
//
// The producer fills the slot that writable() returns and publishes it with commit(); the
// consumer reads the slot that readable() returns and gives it back with pop(), which clears
// it (Slot::clear()) for reuse. Only the counter is shared, so each side touches slot
// contents without holding the lock, the way ffplay's frame queue works.
//
// NOTE: the producer blocks while the ring is full; abort() releases it for good.

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

namespace platform::media {

template <class Slot>
class FrameQueue {
public:
    explicit FrameQueue(std::size_t capacity) : slots_(capacity) {}
    FrameQueue(const FrameQueue&) = delete;
    FrameQueue& operator=(const FrameQueue&) = delete;

    // Producer: the next free slot, waiting for one; nullptr once aborted.
    Slot* writable() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return aborted_ || size_ < slots_.size(); });
        return aborted_ ? nullptr : &slots_[write_];
    }
    void commit() {
        write_ = (write_ + 1) % slots_.size();
        std::lock_guard lock(mutex_);
        ++size_;
        changed_.notify_all();
    }

    // Consumer: the oldest published slot (or the one after it), nullptr when there is none.
    Slot* readable() { return peek(0); }
    Slot* next() { return peek(1); }
    void pop() {
        slots_[read_].clear();
        read_ = (read_ + 1) % slots_.size();
        std::lock_guard lock(mutex_);
        --size_;
        changed_.notify_all();
    }

    // Clears every slot; only once no producer or consumer runs any more.
    void clearAll() {
        for (Slot& slot : slots_) {
            slot.clear();
        }
        std::lock_guard lock(mutex_);
        read_ = write_ = size_ = 0;
    }

    std::size_t size() const {
        std::lock_guard lock(mutex_);
        return size_;
    }
    void abort() {
        std::lock_guard lock(mutex_);
        aborted_ = true;
        changed_.notify_all();
    }

private:
    Slot* peek(std::size_t ahead) {
        std::lock_guard lock(mutex_);
        return size_ > ahead ? &slots_[(read_ + ahead) % slots_.size()] : nullptr;
    }

    std::vector<Slot> slots_;
    std::size_t read_ = 0;   // consumer only
    std::size_t write_ = 0;  // producer only
    std::size_t size_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool aborted_ = false;
};

}  // namespace platform::media
