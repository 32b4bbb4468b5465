/*
 * Creates, stores and uses signing keys through libsodium. Everything derives from a 32-byte seed:
 * generate() draws one at random, load() decodes one from hex, and both pass it to fromSeed(),
 * which computes the public and secret halves. save() writes only the seed to the secret file,
 * which is enough for load() to rebuild the key.
 */
#include "release/SigningKey.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "util/Hex.h"

namespace server::release {

namespace {

// sodium_init() returns 1 when the library is already initialised, so repeated calls are fine and
// only a negative result is a failure.
void ensureSodium() {
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium cannot be initialised");
    }
}

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

}  // namespace

// The pointer must lead to at least seed_.size() bytes, as no length is passed. generate() and
// load() initialise libsodium before calling it.
SigningKey SigningKey::fromSeed(const unsigned char* seed) {
    SigningKey key;
    std::copy(seed, seed + key.seed_.size(), key.seed_.begin());
    crypto_sign_seed_keypair(key.public_.data(), key.secret_.data(), key.seed_.data());
    return key;
}

SigningKey SigningKey::generate() {
    ensureSodium();
    std::array<unsigned char, 32> seed;
    randombytes_buf(seed.data(), seed.size());
    SigningKey key = fromSeed(seed.data());
    sodium_memzero(seed.data(), seed.size());
    return key;
}

SigningKey SigningKey::load(const std::filesystem::path& secretFile) {
    ensureSodium();
    std::ifstream in(secretFile);
    if (!in) {
        throw std::runtime_error("cannot read the key file " + secretFile.string());
    }
    // save() ends the hex text with a newline, which is taken off before decoding.
    std::string text = trimmed(std::string(std::istreambuf_iterator<char>(in), {}));
    auto seed = util::Hex::decode(text);
    // The size is checked before fromSeed() reads through the bare pointer; 32 bytes correspond to
    // 64 hex digits.
    if (!seed || seed->size() != 32) {
        throw std::runtime_error(secretFile.string() + " does not hold a signing key");
    }
    SigningKey key = fromSeed(seed->data());
    sodium_memzero(seed->data(), seed->size());
    sodium_memzero(text.data(), text.size());
    return key;
}

SigningKey::~SigningKey() {
    sodium_memzero(seed_.data(), seed_.size());
    sodium_memzero(secret_.data(), secret_.size());
}

// Moving an array of bytes copies it, so the source is wiped explicitly. The moved-from key keeps
// its public half but must not be used to sign or save.
SigningKey::SigningKey(SigningKey&& other) noexcept
    : seed_(other.seed_), public_(other.public_), secret_(other.secret_) {
    sodium_memzero(other.seed_.data(), other.seed_.size());
    sodium_memzero(other.secret_.data(), other.secret_.size());
}

void SigningKey::save(const std::filesystem::path& secretFile,
                      const std::filesystem::path& publicFile) const {
    // O_EXCL makes an existing file an error, so a key is not overwritten by a new one. The mode
    // is given at creation, so at no moment can other users read the file through wider
    // permissions.
    int fd = ::open(secretFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw std::runtime_error("cannot create " + secretFile.string() + " (it must not exist yet)");
    }
    std::string text = util::Hex::encode(seed_.data(), seed_.size()) + "\n";
    // A short write counts as a failure. The result is kept in a variable so that the hex text is
    // wiped before anything can throw.
    bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    sodium_memzero(text.data(), text.size());
    // close() stands first in the condition so that it runs even when the write failed.
    if (::close(fd) != 0 || !written) {
        throw std::runtime_error("cannot write " + secretFile.string());
    }
    std::ofstream out(publicFile, std::ios::trunc);
    out << publicKeyHex() << "\n";
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + publicFile.string());
    }
}

std::string SigningKey::publicKeyHex() const {
    return util::Hex::encode(public_.data(), public_.size());
}

std::array<unsigned char, SigningKey::SIGNATURE_BYTES> SigningKey::sign(std::string_view bytes) const {
    std::array<unsigned char, SIGNATURE_BYTES> signature;
    // The length output is null because a detached signature has a fixed size, SIGNATURE_BYTES.
    crypto_sign_detached(signature.data(), nullptr, reinterpret_cast<const unsigned char*>(bytes.data()),
                         bytes.size(), secret_.data());
    return signature;
}

bool SigningKey::verify(std::string_view publicKeyHex, std::string_view bytes, std::string_view signature) {
    ensureSodium();
    auto key = util::Hex::decode(publicKeyHex);
    // libsodium reads a fixed number of bytes through the key and signature pointers, so both
    // sizes must be checked first. Malformed input gives false, just like a signature that does
    // not match.
    if (!key || key->size() != crypto_sign_PUBLICKEYBYTES || signature.size() != SIGNATURE_BYTES) {
        return false;
    }
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                       key->data()) == 0;
}

}  // namespace server::release
