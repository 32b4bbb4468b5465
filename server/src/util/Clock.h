#pragma once

#include <cstdint>

namespace server::util {

// Wall-clock seconds since 1970-01-01 UTC. Everything that depends on "now" (token expiry, login
// back-off, the notebook schedule) asks a Clock, so tests can move time by hand.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t now() const = 0;
};

}  // namespace server::util
