/*
 * Reads the system clock and cuts it to whole seconds since 1970.
 */
#include "util/SystemClock.h"

#include <chrono>

namespace server::util {

std::int64_t SystemClock::now() const {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace server::util
