/*
 * Maps a request path to a regular file under root_ and fills a Response with it, whole or by byte
 * range. serve() calls resolve() for the path, opens the result, takes the size from the
 * descriptor and then settles on the whole file, a 416, a single-range 206 or a multipart 206.
 * File contents are not read here: the body pieces only name regions, and they share one OpenFile
 * that lives until the last piece is gone.
 */
#include "http/StaticFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>

#include "http/ByteRanges.h"
#include "http/HttpText.h"

namespace server::http {

namespace {


void notFound(Response& response) {
    response.status = 404;
    response.setText("Not Found", "text/plain");
}

// The process id plus a counter gives each multipart answer of this process its own separator
// until the counter wraps. The counter is atomic so that concurrent calls get different values.
// The text takes 14 + 8 + 8 = 30 characters, which fits the 40-byte buffer with its terminator.
std::string boundary() {
    static std::atomic<unsigned> counter{0};
    char text[40];
    std::snprintf(text, sizeof text, "orbilo-ranges-%08x%08x", static_cast<unsigned>(::getpid()), ++counter);
    return text;
}

}  // namespace

// resolve() compares root_ with canonical paths component by component, so root_ has to be
// canonical too. The weak form accepts a folder that does not exist yet; on an error the path
// stays as given.
StaticFiles::StaticFiles(std::filesystem::path root) : root_(std::move(root)) {
    std::error_code error;
    auto canonical = std::filesystem::weakly_canonical(root_, error);
    if (!error) {
        root_ = canonical;
    }
}

// Checks the path segment by segment before touching the disk, then checks again where the links
// really lead. The returned path is the canonical one, so serve() opens what was compared with
// root_.
std::optional<std::filesystem::path> StaticFiles::resolve(std::string_view relative) const {
    std::filesystem::path path = root_;
    std::size_t start = 0;
    // The bound is inclusive because after a trailing slash start equals size(); substr() then
    // yields an empty segment and the loop ends.
    while (start <= relative.size()) {
        std::size_t slash = relative.find('/', start);
        std::string_view segment =
            relative.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Hidden files (the seed's manifest) and "." / ".." are never served.
        if ((!segment.empty() && segment.front() == '.') || segment.find('\\') != std::string_view::npos ||
            segment.find('\0') != std::string_view::npos) {
            return std::nullopt;
        }
        // Skipping empty segments makes "a//b.png" the same as "a/b.png". It also keeps a leading
        // slash from reaching the path, where appending an absolute path would replace root_.
        if (!segment.empty()) {
            path /= std::filesystem::path(std::string(segment));
        }
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    std::error_code error;
    std::filesystem::path real = std::filesystem::canonical(path, error);
    if (error || !std::filesystem::is_regular_file(real, error)) {
        return std::nullopt;
    }
    // Comparing components rather than characters matters: with the root /srv/files, the path
    // /srv/files2/x shares the text prefix but differs at the component "files2", so it is
    // refused.
    auto [rootEnd, realAt] = std::mismatch(root_.begin(), root_.end(), real.begin(), real.end());
    if (rootEnd != root_.end()) {
        return std::nullopt;
    }
    return real;
}

const char* StaticFiles::mimeType(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    // tolower() is undefined for negative values, hence the unsigned char parameter.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".mp4")
        return "video/mp4";
    if (extension == ".png")
        return "image/png";
    if (extension == ".jpg" || extension == ".jpeg")
        return "image/jpeg";
    if (extension == ".gif")
        return "image/gif";
    if (extension == ".webp")
        return "image/webp";
    if (extension == ".json")
        return "application/json";
    if (extension == ".txt")
        return "text/plain; charset=utf-8";
    if (extension == ".apk")
        return "application/vnd.android.package-archive";
    return "application/octet-stream";
}

void StaticFiles::serve(const Request& request, Response& response, std::string_view relative) const {
    auto file = resolve(relative);
    if (!file) {
        notFound(response);
        return;
    }
    int fd = ::open(file->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        notFound(response);
        return;
    }
    // From here on the descriptor belongs to the OpenFile, so the returns below do not close it
    // themselves.
    auto open = std::make_shared<OpenFile>(fd);
    struct stat status {};
    // Asking the descriptor rather than the path gives the size of the file that was opened, even
    // if the name has since been replaced.
    if (::fstat(fd, &status) != 0) {
        notFound(response);
        return;
    }
    auto size = static_cast<std::int64_t>(status.st_size);
    std::string type = mimeType(*file);
    response.setHeader("Accept-Ranges", "bytes");

    // A Range header that is not a byte-range set, or asks for more than MOST_RANGES, is ignored:
    // the whole file is sent.
    std::optional<ByteRanges::Concrete> ranges;
    if (request.hasHeader("Range")) {
        auto requested = HttpText::parseRanges(request.header("Range"));
        if (requested && requested->size() <= ByteRanges::MOST_RANGES) {
            ranges = ByteRanges::resolve(*requested, size);
            if (!ranges) {
                response.status = 416;
                response.setHeader("Content-Range", "bytes */" + std::to_string(size));
                return;
            }
        }
    }
    // Both ends of a range are inclusive: {0, 499} of a 1000-byte file gives "bytes 0-499/1000",
    // and the length passed to addFile() is 499 - 0 + 1 = 500.
    auto contentRange = [size](std::pair<std::int64_t, std::int64_t> range) {
        return "bytes " + std::to_string(range.first) + "-" + std::to_string(range.second) + "/" +
               std::to_string(size);
    };
    if (!ranges) {
        response.setHeader("Content-Type", type);
        if (size > 0) {
            response.addFile(open, 0, size);
        }
        return;
    }
    response.status = 206;
    if (ranges->size() == 1) {
        auto range = ranges->front();
        response.setHeader("Content-Type", type);
        response.setHeader("Content-Range", contentRange(range));
        response.addFile(open, range.first, range.second - range.first + 1);
        return;
    }
    std::string separator = boundary();
    response.setHeader("Content-Type", "multipart/byteranges; boundary=" + separator);
    // Each part is three pieces: its delimiter with headers, the file region, and the CRLF that
    // must precede the next delimiter. The file's type moves into the parts because the outer
    // Content-Type names the multipart format.
    for (auto range : *ranges) {
        response.body.push_back(Response::Piece{"--" + separator + "\r\nContent-Type: " + type +
                                                    "\r\nContent-Range: " + contentRange(range) + "\r\n\r\n",
                                                nullptr, 0, 0});
        response.addFile(open, range.first, range.second - range.first + 1);
        response.body.push_back(Response::Piece{"\r\n", nullptr, 0, 0});
    }
    response.body.push_back(Response::Piece{"--" + separator + "--\r\n", nullptr, 0, 0});
}

}  // namespace server::http
