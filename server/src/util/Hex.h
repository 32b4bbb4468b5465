#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server::util {

class Hex {
public:
    static std::string encode(const unsigned char* bytes, std::size_t size);
    static std::string encode(const std::vector<unsigned char>& bytes) {
        return encode(bytes.data(), bytes.size());
    }
    // Nothing when the text has an odd length or a character other than 0-9, a-f, A-F.
    static std::optional<std::vector<unsigned char>> decode(std::string_view text);
};

}  // namespace server::util
