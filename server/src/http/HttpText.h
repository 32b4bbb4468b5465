#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "http/ByteRanges.h"

namespace server::http {

// The small texts of HTTP: percent-decoding, queries, status phrases, Range headers.
class HttpText {
public:
    // %XX sequences decoded (a malformed one stays as it is); plusIsBlank for queries and forms.
    static std::string decodePercent(std::string_view text, bool plusIsBlank);
    // "a=1&b=2" appended to pairs, keys and values decoded.
    static void parseQuery(std::string_view text, std::vector<std::pair<std::string, std::string>>& pairs);
    static const char* reason(int status);
    // "bytes=0-99,200-,-50"; nothing when the header is not a byte-range set.
    static std::optional<ByteRanges::Requested> parseRanges(std::string_view header);
};

}  // namespace server::http
