#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "api/Params.h"
#include "auth/Accounts.h"

namespace server::api {

// One call of a server method as its handler sees it.
class ApiCall {
public:
    ApiCall(Params params, std::string authorization, std::string userAgent, auth::Accounts& accounts)
        : params_(std::move(params)),
          authorization_(std::move(authorization)),
          userAgent_(std::move(userAgent)),
          accounts_(accounts) {}

    const Params& params() const { return params_; }
    const std::string& userAgent() const { return userAgent_; }

    // The signed-in pupil, if the call carries a current token. Methods open to guests use it to
    // fill in the pupil's own figures.
    std::optional<std::int64_t> user();
    // The signed-in pupil; refuses the call with "请先登录" otherwise.
    std::int64_t requireUser();

private:
    Params params_;
    std::string authorization_;
    std::string userAgent_;
    auth::Accounts& accounts_;
    bool resolved_ = false;
    std::optional<std::int64_t> user_;
};

}  // namespace server::api
