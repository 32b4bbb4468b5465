#pragma once
// Ed25519 detached signatures (libsodium's crypto_sign_verify_detached): pure
// Ed25519 over the whole message, 64 raw signature bytes, 32-byte public keys
// written as 64 hexadecimal digits.

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/Result.h"

namespace platform::signature {

class DetachedSignature {
public:
    static constexpr std::size_t SIGNATURE_BYTES = 64;
    static constexpr std::size_t PUBLIC_KEY_BYTES = 32;
    using PublicKey = std::array<unsigned char, PUBLIC_KEY_BYTES>;

    // Exactly 64 hexadecimal digits (either case; blanks and a newline around them
    // are ignored).
    static Result<PublicKey> publicKeyFromHex(std::string_view hex);

    // True only for a signature of exactly 64 bytes that verifies.
    static bool verify(std::string_view message, std::string_view signature, const PublicKey& key);
};

}  // namespace platform::signature
