#pragma once
// One HTTP request as the caller describes it. Headers are sent in the order given,
// after the few that the transport adds itself (Host, Accept, Content-Length).

#include <string>
#include <vector>

namespace platform::net {

enum class HttpMethod { Get, Post };

struct HttpHeader {
    std::string name;
    std::string value;
    friend bool operator==(const HttpHeader&, const HttpHeader&) = default;
};

using HttpHeaders = std::vector<HttpHeader>;

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;      // absolute http:// or https:// address
    HttpHeaders headers;  // sent in this order
    std::string body;     // POST only; a GET never sends a body
};

}  // namespace platform::net
