/*
 * Converts bytes to lowercase hex and back, high digit first, accepting either case when reading.
 */
#include "util/Hex.h"

namespace server::util {

std::string Hex::encode(const unsigned char* bytes, std::size_t size) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        // 0xAF splits into 10 and 15, hence "af".
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0F]);
    }
    return text;
}

std::optional<std::vector<unsigned char>> Hex::decode(std::string_view text) {
    // Empty text has an even length and decodes to an empty vector, not to nothing.
    if (text.size() % 2 != 0) {
        return std::nullopt;
    }
    auto value = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::vector<unsigned char> bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int high = value(text[i]);
        int low = value(text[i + 1]);
        // Checked before combining, because a -1 would otherwise be folded into an
        // ordinary-looking byte.
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // "4f" gives 4 * 16 + 15 = 79.
        bytes.push_back(static_cast<unsigned char>(high * 16 + low));
    }
    return bytes;
}

}  // namespace server::util
