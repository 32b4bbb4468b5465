#pragma once

#include <cstdint>
#include <string_view>

#include "store/Store.h"
#include "util/Clock.h"

namespace server::auth {

// Slows down password guessing per user name: after a few failures in a row each further failure
// closes the name for a doubling while (2 s, 4 s, ... at most 5 minutes). Only that name waits; the
// server goes on answering everybody else. A success opens the name again.
class LoginThrottle {
public:
    static constexpr int FREE_FAILURES = 3;
    static constexpr std::int64_t LONGEST_WAIT = 300;
    // Failures older than this are forgotten.
    static constexpr std::int64_t MEMORY = 24 * 3600;

    LoginThrottle(store::Store& store, const util::Clock& clock) : store_(store), clock_(clock) {}

    // Seconds until the name may be tried again; 0 when it may be tried now.
    std::int64_t waitFor(std::string_view name);
    void failed(std::string_view name);
    void succeeded(std::string_view name);

private:
    store::Store& store_;
    const util::Clock& clock_;
};

}  // namespace server::auth
