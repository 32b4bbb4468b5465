/*
 * Converts between UTF-8 and code points, turning malformed input into U+FFFD. next() is the one
 * decoder, and decode(), sanitize(), isValid() and length() step through the text with it, so they
 * agree on where a broken sequence ends. append() is the matching encoder behind both encode()
 * forms. sanitize() and isValid() jump over ASCII stretches first and decode only what lies
 * between them.
 */
#include "platform/text/Utf8.h"

#include <cstdint>
#include <cstring>

namespace platform::text {

namespace {

// Where the run of ASCII bytes starting at `pos` ends, looked at eight bytes at a time.
std::size_t asciiRunEnd(std::string_view text, std::size_t pos) {
    while (pos + 8 <= text.size()) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + pos, 8);
        // Tests the top bit of eight bytes at once, whatever the byte order. The byte loop below
        // then finds the exact end in at most seven steps.
        if (word & 0x8080808080808080ull)
            break;
        pos += 8;
    }
    while (pos < text.size() && static_cast<unsigned char>(text[pos]) < 0x80) ++pos;
    return pos;
}

}  // namespace

// Needs pos < text.size(), as the lead byte is read unchecked. It advances by at least one byte,
// so loops over it end.
char32_t Utf8::next(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    // The allowed range of the second byte excludes overlong forms, surrogates
    // and values past U+10FFFF, so only well-formed sequences decode.
    int extra;
    char32_t c;
    unsigned char low = 0x80, high = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        c = lead & 0x0F;
        // E0 9F BF would be 0x7FF, which fits in two bytes; ED A0 80 would be the surrogate D800.
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        c = lead & 0x07;
        // F0 8F BF BF would be 0xFFFF, which fits in three bytes; F4 90 80 80 would be 0x110000.
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        ++pos;
        return REPLACEMENT;
    }
    for (int i = 1; i <= extra; ++i) {
        const bool inRange = pos + i < text.size() && byte(pos + i) >= (i == 1 ? low : 0x80) &&
                             byte(pos + i) <= (i == 1 ? high : 0xBF);
        // In E2 82 41 the check fails at i = 2: E2 82 become one replacement and 41 is left to
        // decode as "A".
        if (!inRange) {
            // One replacement for the longest start of a valid sequence.
            pos += i;
            return REPLACEMENT;
        }
        // E2 82 AC: c goes from 2 to 0x82 to 0x20AC.
        c = (c << 6) | (byte(pos + i) & 0x3F);
    }
    pos += extra + 1;
    return c;
}

std::vector<char32_t> Utf8::decode(std::string_view text) {
    std::vector<char32_t> out;
    // A character takes at least one byte, so the byte count is enough room.
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        out.push_back(next(text, pos));
    }
    return out;
}

void Utf8::append(std::string& out, char32_t c) {
    // Surrogates and values past the Unicode range have no valid encoding, so the output stays
    // well-formed for any input.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        c = REPLACEMENT;
    }
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        // U+00E9 becomes C3 A9.
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string Utf8::encode(const std::vector<char32_t>& chars) {
    std::string out;
    out.reserve(chars.size());
    for (char32_t c : chars) {
        append(out, c);
    }
    return out;
}

std::string Utf8::encode(char32_t c) {
    std::string out;
    append(out, c);
    return out;
}

std::string Utf8::sanitize(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t before = pos;
        pos = asciiRunEnd(text, pos);
        out.append(text, before, pos - before);
        // Text ending in ASCII stops here, since next() must not be called at the end.
        if (pos == text.size())
            break;
        const std::size_t start = pos;
        // A real U+FFFD and a broken sequence both come out as EF BF BD.
        if (next(text, pos) == REPLACEMENT)
            append(out, REPLACEMENT);
        else
            out.append(text, start, pos - start);
    }
    return out;
}

bool Utf8::isValid(std::string_view text) {
    std::size_t pos = 0;
    while ((pos = asciiRunEnd(text, pos)) < text.size()) {
        const std::size_t before = pos;
        // The length alone cannot tell a real U+FFFD from a broken sequence: a truncated F0 9F 98
        // also consumes three bytes.
        const char32_t c = next(text, pos);
        // A real U+FFFD in the text is three bytes long: EF BF BD.
        if (c == REPLACEMENT && (pos - before != 3 || text.compare(before, 3, "\xEF\xBF\xBD") != 0)) {
            return false;
        }
    }
    return true;
}

std::size_t Utf8::length(std::string_view text) {
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        next(text, pos);
        ++count;
    }
    return count;
}

}  // namespace platform::text
