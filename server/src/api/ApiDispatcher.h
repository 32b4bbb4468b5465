#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "api/MethodTable.h"
#include "auth/Accounts.h"
#include "util/Log.h"

namespace server::api {

struct ApiAnswer {
    int status = 200;  // HTTP status
    std::string body;  // the envelope
    // Instead of body: an envelope kept for many answers, shared rather than copied.
    std::shared_ptr<const std::string> kept;
};

// Turns one HTTP request under /api/ into one envelope: finds the method, reads its parameters,
// runs it and wraps what comes back or what it refuses.
class ApiDispatcher {
public:
    using Query = std::vector<std::pair<std::string, std::string>>;

    ApiDispatcher(const MethodTable& methods, auth::Accounts& accounts, util::Log& log)
        : methods_(methods), accounts_(accounts), log_(log) {}

    ApiAnswer dispatch(std::string_view method, std::string_view body, const Query& query,
                       std::string authorization, std::string userAgent) const;

private:
    const MethodTable& methods_;
    auth::Accounts& accounts_;
    util::Log& log_;
};

}  // namespace server::api
