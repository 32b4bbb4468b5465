/*
 * Checks that malformed UTF-8 is replaced in the same way by sanitize() and length(), that
 * sanitized text is valid, and that encoding and decoding undo each other.
 */
#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

namespace platform::text {
namespace {

TEST(Utf8, InvalidSequencesBecomeReplacementCharacters) {
    struct Case {
        const char* input;
        const char* sanitized;
        // Counts characters after replacement, not bytes.
        std::size_t length;
    };
    // A cut-off but valid beginning such as e4 b8 yields one replacement. In ed a0 80 the second
    // byte may not follow the first, so each byte is replaced on its own.
    const Case cases[] = {
        {"plain", "plain", 5},
        {"中文", "中文", 2},
        {"\xe4\xb8", "\uFFFD", 1},  // cut-off character: one replacement
        {"a\xff"
         "b",
         "a\uFFFD"
         "b",
         3},                                                  // a byte that never starts a character
        {"\xc0\xaf", "\uFFFD\uFFFD", 2},                      // overlong '/'
        {"\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD", 3},            // a UTF-16 surrogate
        {"\xf4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD", 4},  // past U+10FFFF
        {"\xf0\x9f\x98\x80", "\U0001F600", 1},
        {"\uFFFD", "\uFFFD", 1},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8::sanitize(c.input), c.sanitized) << c.input;
        EXPECT_EQ(Utf8::length(c.input), c.length) << c.input;
        EXPECT_TRUE(Utf8::isValid(Utf8::sanitize(c.input)));
    }
    EXPECT_FALSE(Utf8::isValid("\xe4\xb8"));
}

TEST(Utf8, EncodeDecodeRoundTrip) {
    const std::u32string chars = U"aé中\U0001F600";
    const std::vector<char32_t> decoded =
        Utf8::decode(Utf8::encode(std::vector<char32_t>(chars.begin(), chars.end())));
    EXPECT_EQ(std::u32string(decoded.begin(), decoded.end()), chars);
    // Surrogates are not characters, so encoding one yields the replacement character.
    EXPECT_EQ(Utf8::encode(char32_t(0xD800)), "\uFFFD");
}

}  // namespace
}  // namespace platform::text
