#pragma once

#include <atomic>

#include "util/Clock.h"

namespace server::util {

// A clock that only moves when told to; request threads may read it while a test advances it.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::int64_t start) : now_(start) {}

    std::int64_t now() const override { return now_.load(); }
    void set(std::int64_t seconds) { now_.store(seconds); }
    void advance(std::int64_t seconds) { now_.fetch_add(seconds); }
    void advanceDays(int days) { advance(std::int64_t{days} * 86400); }

private:
    std::atomic<std::int64_t> now_;
};

}  // namespace server::util
