/*
 * Builds HTTP requests from process-wide settings: a base URL and a login's authorization text,
 * kept in one function-local static. Both public request makers end in makeRequest, which picks
 * the method, adds the headers and attaches the authorization only when the target's origin equals
 * that of the base URL. Settings are read at each call, so a change affects only requests made
 * afterwards.
 */
#include "orvex/net/Server.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include "platform/system/System.h"

namespace orvex::net {

namespace {

struct Settings {
    std::string base;
    std::string authorization;  // "type value", "" when none
};

Settings& settings() {
    static Settings current;
    return current;
}

struct Origin {
    std::string scheme;
    std::string host;
    std::string port;
    friend bool operator==(const Origin&, const Origin&) = default;
};

std::string lowered(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// scheme://[userinfo@]host[:port][/?#...]; none for anything that is not absolute.
std::optional<Origin> originOf(const std::string& url) {
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos || schemeEnd == 0) {
        return std::nullopt;
    }
    Origin origin;
    origin.scheme = lowered(url.substr(0, schemeEnd));
    const auto authorityStart = schemeEnd + 3;
    auto authorityEnd = url.find_first_of("/?#", authorityStart);
    if (authorityEnd == std::string::npos) {
        authorityEnd = url.size();
    }
    std::string authority = url.substr(authorityStart, authorityEnd - authorityStart);
    // Searching from the end drops user info that itself contains an "@": "a@b@host" leaves
    // "host".
    if (const auto at = authority.rfind('@'); at != std::string::npos) {
        authority.erase(0, at + 1);
    }
    // A bracketed IPv6 host keeps its colons.
    const auto bracketEnd = authority.rfind(']');
    const auto colon = authority.rfind(':');
    // Only a colon after the closing bracket starts a port. In "[::1]:8080" the bracket is at 4
    // and the last colon at 5, giving port "8080"; in "[::1]" the last colon is at 2, so the whole
    // text is the host.
    if (colon != std::string::npos && (bracketEnd == std::string::npos || colon > bracketEnd)) {
        origin.host = lowered(authority.substr(0, colon));
        origin.port = authority.substr(colon + 1);
    } else {
        origin.host = lowered(authority);
    }
    // Filling in the default makes implied and explicit ports compare equal: under https, "Host"
    // and "host:443" both give "host" and "443". Other schemes keep an empty port.
    if (origin.port.empty()) {
        if (origin.scheme == "http") {
            origin.port = "80";
        } else if (origin.scheme == "https") {
            origin.port = "443";
        }
    }
    if (origin.host.empty()) {
        return std::nullopt;
    }
    return origin;
}

}  // namespace

void Server::URL(const std::string& base) {
    settings().base = base;
}

const std::string& Server::baseURL() {
    return settings().base;
}

// The reference is to the live setting, so its text changes with addToken and removeToken; copy it
// to keep a value.
const std::string& Server::token() {
    return settings().authorization;
}

void Server::addToken(const std::string& type, const std::string& value) {
    settings().authorization = type + " " + value;
}

void Server::removeToken() {
    settings().authorization.clear();
}

platform::net::HttpRequest Server::createURLRequest(const std::string& path, const std::string& method) {
    return makeRequest(settings().base + path, method);
}

platform::net::HttpRequest Server::createLongURLRequest(const std::string& url, const std::string& method) {
    return makeRequest(url, method);
}

const std::string& Server::userAgent() {
    static const std::string agent = describeUserAgent();
    return agent;
}

std::string Server::describeUserAgent() {
    // A missing descriptor leaves the version empty rather than failing every request.
    std::string agent = "vantu (";
    agent.append(platform::system::osDescription())
        .append(") Quor ")
        .append(platform::system::applicationVersion().valueOr(""));
    return agent;
}

bool Server::isAPIOrigin(const std::string& url) {
    const auto api = originOf(settings().base);
    const auto target = originOf(url);
    // False when either address has no origin, so while the base URL is empty no request carries
    // the authorization.
    return api && target && *api == *target;
}

platform::net::HttpRequest Server::makeRequest(std::string url, const std::string& method) {
    platform::net::HttpRequest request;
    request.method = method == "GET" ? platform::net::HttpMethod::Get : platform::net::HttpMethod::Post;
    request.headers.push_back({"User-Agent", userAgent()});
    if (!settings().authorization.empty() && isAPIOrigin(url)) {
        request.headers.push_back({"Authorization", settings().authorization});
    }
    // Moved only now, because the origin check above still reads url.
    request.url = std::move(url);
    return request;
}

}  // namespace orvex::net
