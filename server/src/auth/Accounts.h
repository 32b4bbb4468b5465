#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "auth/LoginThrottle.h"
#include "auth/PasswordHasher.h"
#include "auth/Session.h"
#include "auth/TokenIssuer.h"
#include "store/Store.h"
#include "util/Clock.h"

namespace server::auth {

// Registration, login and the token check. Refusals are thrown as util::Refusal with the text the
// pupil sees.
class Accounts {
public:
    Accounts(store::Store& store, const util::Clock& clock, PasswordHasher& hasher, TokenIssuer& tokens);

    Session registerUser(std::string_view name, std::string_view password);
    Session login(std::string_view name, std::string_view password);
    // The signed-in user of an Authorization header value, or nothing (absent, unknown or expired).
    std::optional<std::int64_t> userOf(std::string_view authorization);

    // Creates a user without a token (the seed's demo pupil); replaces the password of an existing one.
    std::int64_t ensureUser(std::string_view name, std::string_view password);

private:
    store::Store& store_;
    const util::Clock& clock_;
    PasswordHasher& hasher_;
    TokenIssuer& tokens_;
    LoginThrottle throttle_;
};

}  // namespace server::auth
