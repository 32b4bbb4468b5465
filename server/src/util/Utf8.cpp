/*
 * Walks UTF-8 text one code point at a time with a strict decoder that all the functions share.
 * They differ on malformed input: length gives nothing, hasBlankOrControl reports true, characters
 * passes the bytes through singly, and codePoint gives U+FFFD.
 */
#include "util/Utf8.h"

#include <cstdint>

namespace server::util {

namespace {

// Decodes the code point at i and moves i past it; nothing for a malformed sequence.
std::optional<char32_t> next(std::string_view text, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    std::uint8_t lead = byte(i);
    std::size_t extra;
    char32_t cp;
    char32_t minimum;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        // The lead byte sets the number of bytes to follow, its own payload bits and the smallest
        // code point that needs this length.
        extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        // A continuation byte without a lead (0x80 to 0xBF), or 0xF8 and above.
        return std::nullopt;
    }
    // The last byte needed is at i + extra, so a sequence cut off by the end is malformed.
    if (i + extra >= text.size()) {
        return std::nullopt;
    }
    for (std::size_t k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return std::nullopt;
        }
        // Each byte adds six bits: E4 B8 AD goes from 4 to 0x138 to 0x4E2D.
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Refuses overlong forms (C0 80 would give 0), surrogates and values beyond Unicode's last
    // code point.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return std::nullopt;
    }
    i += extra + 1;
    return cp;
}

}  // namespace

std::optional<std::size_t> Utf8::length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        if (!next(text, i)) {
            return std::nullopt;
        }
    }
    return count;
}

bool Utf8::hasBlankOrControl(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        auto cp = next(text, i);
        if (!cp) {
            return true;
        }
        // 0x3000 is the ideographic space used in Chinese text.
        if (*cp == 0x20 || *cp == 0x3000 || *cp < 0x20 || *cp == 0x7F) {
            return true;
        }
    }
    return false;
}

std::vector<std::string_view> Utf8::characters(std::string_view text) {
    std::vector<std::string_view> characters;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t start = i;
        if (!next(text, i)) {
            // A failed next leaves i unchanged, so one byte is taken and the loop still advances.
            i = start + 1;
        }
        characters.push_back(text.substr(start, i - start));
    }
    return characters;
}

char32_t Utf8::codePoint(std::string_view character) {
    std::size_t i = 0;
    if (character.empty()) {
        return 0xFFFD;
    }
    // Only the first code point counts; anything after it is ignored.
    return next(character, i).value_or(0xFFFD);
}

}  // namespace server::util
