#pragma once
// Protected credential storage: secrets kept by the platform's credential
// service, encrypted with a key it holds and readable only by this user.
// On Linux the Secret Service over D-Bus (libsecret), items of the schema
// "com.orbilo.learning.Credential" with the attribute "key".
//
// Where no service answers, every call says Unavailable and nothing is
// written anywhere else: there is no fallback file. Calls block for at most
// the timeout (a missing or hung service must not freeze the screen).
// Secrets are never traced; messages name the key and the failure only.
//
// NOTE: loop thread only.

#include <chrono>
#include <string>
#include <string_view>

#include "platform/secrets/SecretStatus.h"

namespace platform::secrets {

struct SecretResult {
    SecretStatus status = SecretStatus::Failed;
    std::string value;    // the secret, when status is Ok
    std::string message;  // why not, for traces; never holds the secret

    bool ok() const { return status == SecretStatus::Ok; }
};

class CredentialStore {
public:
    static constexpr const char* SCHEMA = "com.orbilo.learning.Credential";
    static constexpr const char* KEY_ATTRIBUTE = "key";
    static constexpr std::chrono::milliseconds DEFAULT_TIMEOUT{2000};

    explicit CredentialStore(std::chrono::milliseconds timeout = DEFAULT_TIMEOUT);

    // Replaces what was stored under the key.
    SecretResult put(std::string_view key, std::string_view secret);
    SecretResult get(std::string_view key);
    // NotFound when nothing was stored under the key.
    SecretResult remove(std::string_view key);

    std::chrono::milliseconds timeout() const { return timeout_; }

private:
    std::chrono::milliseconds timeout_;
};

}  // namespace platform::secrets
