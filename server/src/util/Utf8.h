#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace server::util {

class Utf8 {
public:
    // Number of code points, or nothing when the text is not well-formed UTF-8.
    static std::optional<std::size_t> length(std::string_view text);
    // True when the text holds U+0020, U+3000 or a control character.
    static bool hasBlankOrControl(std::string_view text);
    // The text cut into its characters, each the bytes of one code point; a malformed byte becomes a
    // character of its own.
    static std::vector<std::string_view> characters(std::string_view text);
    // The code point of one character as cut by characters(); U+FFFD for a malformed one.
    static char32_t codePoint(std::string_view character);
};

}  // namespace server::util
