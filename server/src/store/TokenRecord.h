#pragma once

#include <cstdint>
#include <string>

namespace server::store {

// An access token as the database knows it: only its hash, never the token itself.
struct TokenRecord {
    std::string hash;
    std::int64_t userId = 0;
    std::int64_t expires = 0;
};

}  // namespace server::store
