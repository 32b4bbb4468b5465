/*
 * Stateless helpers that turn pieces of HTTP text into values. parseQuery() splits a query and
 * hands both halves of a pair to decodePercent(), while parseRanges() cuts a Range header at its
 * commas and relies on blanksTrimmed() and number() for the ends. Malformed escapes and odd query
 * parts are tolerated, whereas one bad range makes the whole header count as absent.
 */
#include "http/HttpText.h"

#include <charconv>

namespace server::http {

namespace {

// Returns -1 for a character that is not a hex digit, which decodePercent() tests before it
// combines two digits.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string_view blanksTrimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<std::int64_t> number(std::string_view text) {
    // Eighteen digits stay below 10^18, so the value cannot overflow an int64.
    if (text.empty() || text.size() > 18) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it cannot use, so "12x" is caught only by
    // checking that the end was reached.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

// Decodes in a single pass: "%2F" gives 2 * 16 + 15 = 47, a slash, and "%2541" gives "%41", which
// is not decoded again. The result may hold control characters or a zero byte.
std::string HttpText::decodePercent(std::string_view text, bool plusIsBlank) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%' && i + 2 < text.size()) {
            int high = hexValue(text[i + 1]);
            int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                decoded.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        decoded.push_back(plusIsBlank && c == '+' ? ' ' : c);
    }
    return decoded;
}

// Splits before decoding, so an escaped separator stays inside its value: "a=1%262" gives a =
// "1&2". Only the first '=' divides a part, a part without one gets an empty value, and a part
// with an empty key is dropped. Repeated keys are all kept, in order.
void HttpText::parseQuery(std::string_view text, std::vector<std::pair<std::string, std::string>>& pairs) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t amp = text.find('&', start);
        std::string_view part = text.substr(start, amp == std::string_view::npos ? std::string_view::npos : amp - start);
        if (!part.empty()) {
            std::size_t equals = part.find('=');
            std::string_view key = part.substr(0, equals);
            std::string_view value = equals == std::string_view::npos ? std::string_view() : part.substr(equals + 1);
            if (!key.empty()) {
                pairs.emplace_back(decodePercent(key, true), decodePercent(value, true));
            }
        }
        if (amp == std::string_view::npos) {
            break;
        }
        start = amp + 1;
    }
}

const char* HttpText::reason(int status) {
    switch (status) {
        case 100: return "Continue";
        case 200: return "OK";
        case 206: return "Partial Content";
        case 400: return "Bad Request";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 413: return "Payload Too Large";
        case 416: return "Range Not Satisfiable";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 503: return "Service Unavailable";
        case 505: return "HTTP Version Not Supported";
        default: return "Unknown";
    }
}

std::optional<ByteRanges::Requested> HttpText::parseRanges(std::string_view header) {
    header = blanksTrimmed(header);
    constexpr std::string_view UNIT = "bytes=";
    if (header.substr(0, UNIT.size()) != UNIT) {
        return std::nullopt;
    }
    header.remove_prefix(UNIT.size());
    ByteRanges::Requested ranges;
    std::size_t start = 0;
    // With <= a trailing comma still yields one last, empty part, which has no dash and so rejects
    // the header.
    while (start <= header.size()) {
        std::size_t comma = header.find(',', start);
        std::string_view part =
            blanksTrimmed(header.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        std::size_t dash = part.find('-');
        if (dash == std::string_view::npos) {
            return std::nullopt;
        }
        std::string_view first = blanksTrimmed(part.substr(0, dash));
        std::string_view last = blanksTrimmed(part.substr(dash + 1));
        if (first.empty() && last.empty()) {
            return std::nullopt;
        }
        // -1 marks an end that was left out: "0-99,200-,-50" becomes (0, 99), (200, -1), (-1, 50).
        // The file size is not known here, so open ends are passed on as they are.
        auto from = first.empty() ? std::optional<std::int64_t>(-1) : number(first);
        auto to = last.empty() ? std::optional<std::int64_t>(-1) : number(last);
        // The order is compared only when both ends are given: "9-5" is refused, while "-50", with
        // from = -1, passes.
        if (!from || !to || (*from >= 0 && *to >= 0 && *to < *from)) {
            return std::nullopt;
        }
        ranges.emplace_back(*from, *to);
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    return ranges;
}

}  // namespace server::http
