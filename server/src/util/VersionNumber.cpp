/*
 * Reads dotted release numbers into a list of numeric parts, compares them and writes them back as
 * text. The User-Agent reader only finds where the number begins and leaves the checking to the
 * parser, so both refuse the same malformed numbers. Comparison ignores trailing zero parts, but
 * the text keeps them: 1.2.0 equals 1.2 and still prints as 1.2.0.
 */
#include "util/VersionNumber.h"

#include <algorithm>
#include <charconv>

namespace server::util {

std::optional<VersionNumber> VersionNumber::parse(std::string_view text) {
    if (text.empty() || text.size() > 64) {
        return std::nullopt;
    }
    VersionNumber version;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = text.find('.', start);
        std::string_view part = text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
        // An empty part refuses "1..2", ".1" and "1.". At most 9 digits means at most 999999999,
        // which fits unsigned long even at 32 bits, so the conversion below cannot overflow.
        if (part.empty() || part.size() > 9 ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt;
        }
        unsigned long value = 0;
        std::from_chars(part.data(), part.data() + part.size(), value);
        version.parts_.push_back(value);
        if (dot == std::string_view::npos) {
            break;
        }
        start = dot + 1;
    }
    return version;
}

std::optional<VersionNumber> VersionNumber::fromUserAgent(std::string_view userAgent) {
    while (!userAgent.empty() && (userAgent.back() == ' ' || userAgent.back() == '\t')) {
        userAgent.remove_suffix(1);
    }
    constexpr std::string_view marker = "Quor ";
    // The last marker counts, and all text after it must be the number: "Quor 1.2 x" gives
    // nothing.
    std::size_t at = userAgent.rfind(marker);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    return parse(userAgent.substr(at + marker.size()));
}

std::strong_ordering VersionNumber::operator<=>(const VersionNumber& other) const {
    std::size_t count = std::max(parts_.size(), other.parts_.size());
    for (std::size_t i = 0; i < count; ++i) {
        unsigned long a = i < parts_.size() ? parts_[i] : 0;
        unsigned long b = i < other.parts_.size() ? other.parts_[i] : 0;
        if (a != b) {
            return a <=> b;
        }
    }
    return std::strong_ordering::equal;
}

std::string VersionNumber::text() const {
    std::string text;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (i > 0) {
            text += '.';
        }
        text += std::to_string(parts_[i]);
    }
    return text;
}

}  // namespace server::util
