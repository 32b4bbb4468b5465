#include "platform/text/LineBreaker.h"

#include <algorithm>
#include <array>

namespace platform::text {

namespace {

// Punctuation that must not start a line.
constexpr std::array<char32_t, 40> CLOSING = {
    U'，', U'。', U'、', U'；', U'：', U'？', U'！', U'）', U'》', U'」', U'』', U'】', U'〕', U'〉',
    U'”',  U'’',  U'・', U'…',  U'～', U'％', U'．', U'〙', U'〗', U'］', U'｝', U'ー', U'ぁ', U'ぃ',
    U'ぅ', U'ぇ', U'ぉ', U'っ', U'ゃ', U'ゅ', U'ょ', U',',  U'.',  U';',  U':',  U'?'};
constexpr std::array<char32_t, 6> CLOSING_ASCII = {U'!', U')', U']', U'}', U'%', U'"'};
// Punctuation that must not end a line.
constexpr std::array<char32_t, 15> OPENING = {U'（', U'《', U'「', U'『', U'【', U'〔', U'〈', U'“',
                                              U'‘',  U'〘', U'〖', U'［', U'｛', U'(',  U'['};

template <std::size_t N>
constexpr std::array<char32_t, N> sorted(std::array<char32_t, N> set) {
    std::sort(set.begin(), set.end());
    return set;
}

constexpr auto CLOSING_SORTED = sorted(CLOSING);
constexpr auto CLOSING_ASCII_SORTED = sorted(CLOSING_ASCII);
constexpr auto OPENING_SORTED = sorted(OPENING);

template <std::size_t N>
bool among(const std::array<char32_t, N>& set, char32_t c) {
    return std::binary_search(set.begin(), set.end(), c);
}

bool noBreakBefore(char32_t c) {
    return among(CLOSING_SORTED, c) || among(CLOSING_ASCII_SORTED, c);
}
bool noBreakAfter(char32_t c) {
    return among(OPENING_SORTED, c) || c == U'{';
}

}  // namespace

bool LineBreaker::isCjk(char32_t c) {
    if (c < 0x2E80)
        return false;  // Latin and the rest of the alphabets: one comparison
    return (c >= 0x2E80 && c <= 0x2FDF)        // radicals
           || (c >= 0x3000 && c <= 0x303F)     // CJK symbols and punctuation
           || (c >= 0x3040 && c <= 0x30FF)     // kana
           || (c >= 0x3100 && c <= 0x312F)     // bopomofo
           || (c >= 0x31F0 && c <= 0x31FF)     // kana extensions
           || (c >= 0x3400 && c <= 0x4DBF)     // extension A
           || (c >= 0x4E00 && c <= 0x9FFF)     // unified ideographs
           || (c >= 0xAC00 && c <= 0xD7AF)     // hangul syllables
           || (c >= 0xF900 && c <= 0xFAFF)     // compatibility ideographs
           || (c >= 0xFE30 && c <= 0xFE4F)     // compatibility forms
           || (c >= 0xFF00 && c <= 0xFF60)     // fullwidth forms
           || (c >= 0xFFE0 && c <= 0xFFE6)     // fullwidth signs
           || (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographs
}

bool LineBreaker::isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

Script LineBreaker::scriptOf(char32_t c) {
    return isCjk(c) ? Script::Han : Script::Latin;
}

std::vector<bool> LineBreaker::opportunities(const std::vector<char32_t>& chars) {
    std::vector<bool> result(chars.size(), false);
    for (std::size_t i = 1; i < chars.size(); ++i) {
        const char32_t before = chars[i - 1];
        const char32_t c = chars[i];
        if (before == U'\n') {
            result[i] = true;
        } else if (isSpace(c) || c == U'\n') {
            result[i] = false;  // spaces stay at the end of the line they follow
        } else if (isSpace(before)) {
            result[i] = true;
        } else if (isCjk(before) || isCjk(c)) {
            result[i] = !noBreakBefore(c) && !noBreakAfter(before);
        }
    }
    return result;
}

}  // namespace platform::text
