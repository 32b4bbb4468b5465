/*
 * Finds out who is calling on first demand and remembers the answer for the rest of the call.
 */
#include "api/ApiCall.h"

#include "util/Refusal.h"

namespace server::api {

std::optional<std::int64_t> ApiCall::user() {
    // The separate flag also remembers a guest: an empty user_ alone would repeat the lookup each
    // time.
    if (!resolved_) {
        user_ = accounts_.userOf(authorization_);
        resolved_ = true;
    }
    return user_;
}

std::int64_t ApiCall::requireUser() {
    auto id = user();
    if (!id) {
        throw util::Refusal("请先登录");
    }
    return *id;
}

}  // namespace server::api
