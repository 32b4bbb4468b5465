#pragma once
// Settings every server request shares: the API base URL, the login's Authorization
// header and the User-Agent. Static only; lives for the whole process.
//
//   URL ................ set once at start-up; method paths are appended as they stand
//   token .............. "type value" of the Authorization header, "" while logged out;
//                        first part of every response-cache key
//   createURLRequest ... base URL + path
//   createLongURLRequest an absolute address (file downloads)
//
// Both requests carry User-Agent first, then Authorization, but Authorization only when
// the address has the API base URL's own origin: a login's token never leaves for
// another host.
// NOTE: token() is a credential; it is never written to a trace.

#include <string>

#include "platform/net/HttpRequest.h"

namespace orvex::net {

class Server {
public:
    Server() = delete;

    static void URL(const std::string& base);
    static const std::string& baseURL();

    static const std::string& token();
    static void addToken(const std::string& type, const std::string& value);
    static void removeToken();

    // method is "GET" or anything else for POST (the only two this system uses).
    static platform::net::HttpRequest createURLRequest(const std::string& path,
                                                       const std::string& method = "GET");
    static platform::net::HttpRequest createLongURLRequest(const std::string& url,
                                                           const std::string& method = "GET");

    // "vantu (<operating system>) Quor <versionNumber>", built on first use and kept.
    static const std::string& userAgent();
    // The same text made afresh from what the platform reports now.
    static std::string describeUserAgent();

    // Same scheme, host and port (default ports filled in) as the API base URL.
    static bool isAPIOrigin(const std::string& url);

private:
    static platform::net::HttpRequest makeRequest(std::string url, const std::string& method);
};

}  // namespace orvex::net
