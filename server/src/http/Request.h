#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server::http {

// One request as read from a connection: the head parsed, the body whole (already bounded by the
// reader), the path and the query percent-decoded.
struct Request {
    std::string method;
    std::string target;  // as sent: path and query
    std::string path;    // decoded, without the query
    std::vector<std::pair<std::string, std::string>> query;
    std::vector<std::pair<std::string, std::string>> headers;  // names as sent
    std::string body;
    std::string peer;
    bool keepAlive = true;

    // The first header of that name (names compare without case), or "".
    std::string header(std::string_view name) const;
    bool hasHeader(std::string_view name) const;
};

bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace server::http
