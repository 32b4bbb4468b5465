/*
 * Keeps a failure record per user name in the store and derives from it how long the name stays
 * closed.
 */
#include "auth/LoginThrottle.h"

#include <algorithm>

namespace server::auth {

std::int64_t LoginThrottle::waitFor(std::string_view name) {
    auto failure = store_.loginFailure(name);
    if (!failure) {
        return 0;
    }
    return std::max<std::int64_t>(0, failure->blockedUntil - clock_.now());
}

void LoginThrottle::failed(std::string_view name) {
    std::int64_t now = clock_.now();
    // Reading, counting and writing form one transaction, so that simultaneous failures are not
    // lost.
    store_.inTransaction([&] {
        store_.removeLoginFailuresBefore(now - MEMORY);
        store::LoginFailureRecord failure = store_.loginFailure(name).value_or(store::LoginFailureRecord{});
        failure.name = std::string(name);
        failure.count += 1;
        failure.last = now;
        if (failure.count >= FREE_FAILURES) {
            // The third failure gives 1 doubling and 2 s, the tenth 256 s, and from the eleventh
            // the 300 s limit holds. Capping at 16 keeps the shift in range however high the count
            // climbs.
            int doublings = std::min(failure.count - FREE_FAILURES + 1, 16);
            failure.blockedUntil = now + std::min<std::int64_t>(std::int64_t{1} << doublings, LONGEST_WAIT);
        }
        store_.putLoginFailure(failure);
    });
}

void LoginThrottle::succeeded(std::string_view name) {
    store_.clearLoginFailure(name);
}

}  // namespace server::auth
