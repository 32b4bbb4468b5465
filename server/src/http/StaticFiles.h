#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "http/Request.h"
#include "http/Response.h"

namespace server::http {

// Files of one folder, streamed with byte ranges (the video player seeks with them). Paths that leave
// the folder, by ".." or by a link pointing elsewhere, and hidden files are not found.
class StaticFiles {
public:
    explicit StaticFiles(std::filesystem::path root);

    // The file for a path below the folder, if it is a regular file inside it.
    std::optional<std::filesystem::path> resolve(std::string_view relative) const;
    void serve(const Request& request, Response& response, std::string_view relative) const;

    static const char* mimeType(const std::filesystem::path& file);

private:
    std::filesystem::path root_;
};

}  // namespace server::http
