#pragma once

#include <string>
#include <string_view>

namespace server::api {

// Absolute addresses handed to the application, built from the public-URL setting so that the same
// database serves behind any host name.
class PublicUrls {
public:
    explicit PublicUrls(std::string base = {});

    const std::string& base() const { return base_; }
    // A file under the media folder by its path there; the empty path gives the empty text.
    std::string media(std::string_view path) const;
    // The folder of a release's installers.
    std::string releaseFolder(std::string_view version) const;

    // Percent-encodes everything of a path but unreserved characters and "/".
    static std::string encodePath(std::string_view path);

private:
    std::string base_;
};

}  // namespace server::api
