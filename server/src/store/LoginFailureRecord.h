#pragma once

#include <cstdint>
#include <string>

namespace server::store {

// Consecutive failed logins for one user name (existing or not).
struct LoginFailureRecord {
    std::string name;
    int count = 0;
    std::int64_t last = 0;          // time of the latest failure
    std::int64_t blockedUntil = 0;  // no login for this name is checked before this time
};

}  // namespace server::store
