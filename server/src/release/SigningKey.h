#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace server::release {

// An Ed25519 key pair for signing installers. On disk the secret key is the 32-byte seed as 64 hex
// digits (a file readable by its owner only, kept outside the repository); the public key, which
// the application carries, is the raw 32-byte key as 64 hex digits.
class SigningKey {
public:
    static constexpr std::size_t SIGNATURE_BYTES = 64;

    static SigningKey generate();
    // Throws when the file is missing or does not hold a key.
    static SigningKey load(const std::filesystem::path& secretFile);

    ~SigningKey();
    SigningKey(const SigningKey&) = delete;
    SigningKey& operator=(const SigningKey&) = delete;
    SigningKey(SigningKey&& other) noexcept;
    SigningKey& operator=(SigningKey&&) = delete;

    // Writes both files; refuses to replace an existing secret key file.
    void save(const std::filesystem::path& secretFile, const std::filesystem::path& publicFile) const;

    std::string publicKeyHex() const;
    // A detached signature of the bytes (pure Ed25519, not pre-hashed).
    std::array<unsigned char, SIGNATURE_BYTES> sign(std::string_view bytes) const;
    static bool verify(std::string_view publicKeyHex, std::string_view bytes, std::string_view signature);

private:
    SigningKey() = default;
    static SigningKey fromSeed(const unsigned char* seed);

    std::array<unsigned char, 32> seed_{};
    std::array<unsigned char, 32> public_{};
    std::array<unsigned char, 64> secret_{};
};

}  // namespace server::release
