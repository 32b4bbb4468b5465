#pragma once
// UTF-8 helpers for text that comes from outside (templates, the server, the
// keyboard). Invalid sequences never reach the font engine: they become U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::text {

class Utf8 {
public:
    static constexpr char32_t REPLACEMENT = 0xFFFD;

    // Decodes one character at `pos`, advancing `pos`; an invalid or truncated
    // sequence yields REPLACEMENT and advances by one byte.
    static char32_t next(std::string_view text, std::size_t& pos);

    static std::vector<char32_t> decode(std::string_view text);
    static void append(std::string& out, char32_t c);
    static std::string encode(const std::vector<char32_t>& chars);
    static std::string encode(char32_t c);

    // The same text with every invalid sequence replaced.
    static std::string sanitize(std::string_view text);
    static bool isValid(std::string_view text);

    // Number of characters (code points) after sanitizing.
    static std::size_t length(std::string_view text);
};

}  // namespace platform::text
