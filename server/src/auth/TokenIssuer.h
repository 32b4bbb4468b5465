#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "store/Store.h"
#include "util/Clock.h"

namespace server::auth {

struct IssuedToken {
    std::string accessToken;  // 64 hex digits (256 random bits); handed out once, stored only as a hash
    std::int64_t expires = 0;
};

// Bearer tokens: random, stored as BLAKE2b hashes, valid until they expire.
class TokenIssuer {
public:
    static constexpr std::string_view TOKEN_TYPE = "Bearer";

    TokenIssuer(store::Store& store, const util::Clock& clock, std::int64_t lifetimeSeconds);

    IssuedToken issue(std::int64_t userId);
    // A new token not yet stored, with the record to store for it (userId left 0).
    std::pair<IssuedToken, store::TokenRecord> mint() const;
    std::int64_t now() const { return clock_.now(); }
    // The user of an "Authorization: Bearer <token>" header value, if the token is known and current.
    std::optional<std::int64_t> userOf(std::string_view authorization);

    static std::string hashOf(std::string_view accessToken);

private:
    store::Store& store_;
    const util::Clock& clock_;
    std::int64_t lifetime_;
};

}  // namespace server::auth
