#pragma once

#include <cstdint>
#include <string>

namespace server::store {

struct UserRecord {
    std::int64_t id = 0;
    std::string name;
    std::string passwordHash;  // Argon2id, libsodium's encoded form
    int sex = 0;
    std::int64_t schoolId = 0;
    std::int64_t gradeId = 0;
    std::string photo;  // media path, may be empty
    bool disabled = false;
    std::int64_t created = 0;
};

}  // namespace server::store
