/*
 * Hashes and checks passwords with libsodium while a semaphore bounds how many of these
 * memory-heavy computations run at once. hash() and verify() block until a slot is free and hold
 * it to their end, also when an exception leaves hash(); needsRehash() takes none because it
 * computes no hash.
 */
#include "auth/PasswordHasher.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <thread>

namespace server::auth {

namespace {

std::ptrdiff_t parallelHashes() {
    // The count is 0 when it cannot be determined. The upper bound of 64 is the semaphore's
    // maximum, which its initial count must not exceed.
    unsigned cores = std::thread::hardware_concurrency();
    return std::clamp<std::ptrdiff_t>(cores == 0 ? 2 : cores, 1, 64);
}

class Slot {
public:
    explicit Slot(std::counting_semaphore<64>& semaphore) : semaphore_(semaphore) { semaphore_.acquire(); }
    ~Slot() { semaphore_.release(); }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

private:
    std::counting_semaphore<64>& semaphore_;
};

}  // namespace

PasswordHasher::Strength PasswordHasher::Strength::interactive() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordHasher::Strength PasswordHasher::Strength::minimal() {
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

PasswordHasher::PasswordHasher(Strength strength) : strength_(strength), running_(parallelHashes()) {
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium cannot be initialised");
    }
}

std::string PasswordHasher::hash(std::string_view password) {
    char out[crypto_pwhash_STRBYTES];
    Slot slot(running_);
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), strength_.operations,
                              strength_.memoryBytes, crypto_pwhash_ALG_ARGON2ID13) != 0) {
        throw std::runtime_error("out of memory while hashing a password");
    }
    return out;
}

bool PasswordHasher::verify(std::string_view hash, std::string_view password) {
    // libsodium expects a zero-terminated string, which a string_view does not guarantee.
    std::string stored(hash);
    Slot slot(running_);
    return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
}

bool PasswordHasher::needsRehash(std::string_view hash) const {
    std::string stored(hash);
    // A text libsodium cannot parse gives -1, so it counts as needing a new hash too.
    return crypto_pwhash_str_needs_rehash(stored.c_str(), strength_.operations, strength_.memoryBytes) != 0;
}

}  // namespace server::auth
