#pragma once

#include <cstddef>
#include <cstdint>
#include <semaphore>
#include <string>
#include <string_view>

namespace server::auth {

// Argon2id password hashes in libsodium's self-describing text form.
class PasswordHasher {
public:
    struct Strength {
        std::uint64_t operations;
        std::size_t memoryBytes;
        // libsodium's recommendation for interactive logins (64 MiB, a fraction of a second).
        static Strength interactive();
        // The cheapest Argon2id allows; for tests only.
        static Strength minimal();
    };

    explicit PasswordHasher(Strength strength);

    std::string hash(std::string_view password);
    bool verify(std::string_view hash, std::string_view password);
    // True when the hash was made with other parameters than the current ones.
    bool needsRehash(std::string_view hash) const;

private:
    Strength strength_;
    // Each hash takes its memory at once; a burst of logins must not take the machine's memory.
    std::counting_semaphore<64> running_;
};

}  // namespace server::auth
