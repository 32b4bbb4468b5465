/*
 * Reads Ed25519 public keys from hexadecimal text and checks detached signatures with libsodium.
 * The array publicKeyFromHex returns is the key verify takes, and both turn away input of the
 * wrong length.
 */
#include "platform/signature/DetachedSignature.h"

#include <sodium.h>

#include <string>

namespace platform::signature {

namespace {

// The static runs sodium_init once, even when several threads arrive together. It gives 1 when the
// library was already set up, so anything from 0 up counts as ready.
bool initialised() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

Result<DetachedSignature::PublicKey> DetachedSignature::publicKeyFromHex(std::string_view hex) {
    hex = trimmed(hex);
    PublicKey key{};
    std::size_t written = 0;
    // With no end pointer, sodium_hex2bin fails at the first character that is not a digit, so 63
    // digits and 64 characters with a "g" among them give the same error.
    if (hex.size() != PUBLIC_KEY_BYTES * 2 ||
        sodium_hex2bin(key.data(), key.size(), hex.data(), hex.size(), nullptr, &written, nullptr) != 0 ||
        written != PUBLIC_KEY_BYTES)
        return Error{0, "a public key is 64 hexadecimal digits"};
    return key;
}

bool DetachedSignature::verify(std::string_view message, std::string_view signature, const PublicKey& key) {
    // libsodium is told no signature length and reads 64 bytes from the pointer, so the size must
    // be checked before the call.
    if (!initialised() || signature.size() != SIGNATURE_BYTES)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                       reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                                       key.data()) == 0;
}

}  // namespace platform::signature
