#include "json/JsonWriter.h"

#include <array>
#include <charconv>
#include <cstring>

namespace server::json {

namespace {

constexpr std::string_view REPLACEMENT_CHARACTER = "\xEF\xBF\xBD";

// What a byte of a string asks for: nothing (copied with its neighbours), an escape, or a look at
// the UTF-8 sequence it starts.
enum ByteKind : unsigned char { PLAIN_BYTE, ESCAPED_BYTE, SEQUENCE_BYTE };

constexpr std::array<unsigned char, 256> byteKinds() {
    std::array<unsigned char, 256> table{};
    for (std::size_t byte = 0; byte < table.size(); ++byte) {
        table[byte] = byte < 0x20 || byte == '"' || byte == '\\' ? ESCAPED_BYTE
                      : byte >= 0x80                             ? SEQUENCE_BYTE
                                                                 : PLAIN_BYTE;
    }
    return table;
}
constexpr std::array<unsigned char, 256> BYTE_KINDS = byteKinds();

// Whether any of eight bytes may need more than a copy: one below 0x20, '"', '\\' or one from 0x80
// up. It may say yes for a plain byte next to such a one, never no for one of them.
bool mayNeedLook(std::uint64_t bytes) {
    constexpr std::uint64_t ONES = 0x0101010101010101;
    constexpr std::uint64_t HIGH = 0x8080808080808080;
    auto hasZero = [](std::uint64_t x) { return (x - ONES) & ~x & HIGH; };
    return ((bytes | (bytes - ONES * 0x20)) & HIGH) != 0 || hasZero(bytes ^ (ONES * '"')) != 0 ||
           hasZero(bytes ^ (ONES * '\\')) != 0;
}

void appendEscaped(std::string& out, unsigned char byte) {
    static constexpr char HEX[] = "0123456789abcdef";
    switch (byte) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\b':
            out += "\\b";
            return;
        case '\t':
            out += "\\t";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\f':
            out += "\\f";
            return;
        case '\r':
            out += "\\r";
            return;
        default:
            out += "\\u00";
            out += HEX[byte >> 4];
            out += HEX[byte & 0x0F];
    }
}

// The length of the well-formed UTF-8 sequence that starts at `at` (a byte from 0x80 up), or 0 when
// it is ill-formed; then `taken` is the length of its maximal ill-formed part: the lead byte and the
// continuation bytes that still fitted, so that the first byte that did not fit starts afresh.
std::size_t wellFormedLength(std::string_view text, std::size_t at, std::size_t& taken) {
    auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    unsigned char low = 0x80;  // the range of the second byte, narrower after some lead bytes
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : low;    // no overlong forms
        high = lead == 0xED ? 0x9F : high;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : low;    // no overlong forms
        high = lead == 0xF4 ? 0x8F : high;  // nothing past U+10FFFF
    } else {
        taken = 1;
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (at + i >= text.size()) {
            taken = i;
            return 0;
        }
        auto byte = static_cast<unsigned char>(text[at + i]);
        if (i == 1 ? byte < low || byte > high : byte < 0x80 || byte > 0xBF) {
            taken = i;
            return 0;
        }
    }
    return length;
}

}  // namespace

void JsonWriter::appendString(std::string& out, std::string_view text) {
    out.push_back('"');
    std::size_t copied = 0;  // text before this offset is written
    std::size_t at = 0;
    while (at < text.size()) {
        if (at + 8 <= text.size()) {
            std::uint64_t eight = 0;
            std::memcpy(&eight, text.data() + at, 8);
            if (!mayNeedLook(eight)) {
                at += 8;
                continue;
            }
        }
        auto byte = static_cast<unsigned char>(text[at]);
        unsigned char kind = BYTE_KINDS[byte];
        if (kind == PLAIN_BYTE) {
            ++at;
            continue;
        }
        if (kind == SEQUENCE_BYTE) {
            std::size_t taken = 0;
            if (std::size_t length = wellFormedLength(text, at, taken); length > 0) {
                at += length;
                continue;
            }
            out.append(text.data() + copied, at - copied);
            out += REPLACEMENT_CHARACTER;
            at += taken;
        } else {
            out.append(text.data() + copied, at - copied);
            appendEscaped(out, byte);
            ++at;
        }
        copied = at;
    }
    out.append(text.data() + copied, text.size() - copied);
    out.push_back('"');
}

void JsonWriter::appendInteger(std::string& out, std::int64_t number) {
    char digits[24];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
    out.append(digits, static_cast<std::size_t>(end - digits));
}

void JsonWriter::separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!filled_.empty()) {
        if (filled_.back()) {
            out_.push_back(',');
        }
        filled_.back() = true;
    }
}

void JsonWriter::open(char bracket) {
    separate();
    out_.push_back(bracket);
    filled_.push_back(false);
}

void JsonWriter::close(char bracket) {
    out_.push_back(bracket);
    filled_.pop_back();
}

JsonWriter& JsonWriter::beginObject() {
    open('{');
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    close('}');
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    open('[');
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    close(']');
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    separate();
    appendString(out_, name);
    out_.push_back(':');
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
    separate();
    appendString(out_, text);
    return *this;
}

JsonWriter& JsonWriter::value(bool flag) {
    separate();
    out_ += flag ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::raw(std::string_view json) {
    separate();
    out_.append(json);
    return *this;
}

}  // namespace server::json
