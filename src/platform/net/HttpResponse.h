#pragma once
// A completed transfer: the final answer after redirects.

#include <cstdint>
#include <string>

#include "platform/net/HttpRequest.h"

namespace platform::net {

struct HttpResponse {
    int status = 0;        // HTTP status of the final answer (2xx or 3xx without a location)
    std::string reason;    // its reason phrase as the server sent it (may be empty)
    HttpHeaders headers;   // the final answer's headers, in the order received
    std::string body;      // text or bytes; empty for a download to a file
    std::string filePath;  // a download to a file: the final path, complete
    std::uint64_t bytesReceived = 0;
    std::string finalUrl;  // the address that answered, after redirects

    // First header of that name (case-insensitive), or "" when absent.
    std::string header(const std::string& name) const;
};

}  // namespace platform::net
