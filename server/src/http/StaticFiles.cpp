#include "http/StaticFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <httplib.h>

#include <algorithm>
#include <array>
#include <memory>

#include "http/ByteRanges.h"

namespace server::http {

namespace {

class OpenFile {
public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile() { ::close(fd_); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

void notFound(httplib::Response& response) {
    response.status = 404;
    response.set_content("Not Found", "text/plain");
}

}  // namespace

StaticFiles::StaticFiles(std::filesystem::path root) : root_(std::move(root)) {
    std::error_code error;
    auto canonical = std::filesystem::weakly_canonical(root_, error);
    if (!error) {
        root_ = canonical;
    }
}

std::optional<std::filesystem::path> StaticFiles::resolve(std::string_view relative) const {
    std::filesystem::path path = root_;
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t slash = relative.find('/', start);
        std::string_view segment =
            relative.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Hidden files (the seed's manifest) and "." / ".." are never served.
        if ((!segment.empty() && segment.front() == '.') || segment.find('\\') != std::string_view::npos ||
            segment.find('\0') != std::string_view::npos) {
            return std::nullopt;
        }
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
    auto [rootEnd, realAt] = std::mismatch(root_.begin(), root_.end(), real.begin(), real.end());
    if (rootEnd != root_.end()) {
        return std::nullopt;
    }
    return real;
}

const char* StaticFiles::mimeType(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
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

void StaticFiles::serve(const httplib::Request& request, httplib::Response& response,
                        std::string_view relative) const {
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
    auto open = std::make_shared<OpenFile>(fd);
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        notFound(response);
        return;
    }
    auto size = static_cast<std::int64_t>(status.st_size);
    const char* type = mimeType(*file);
    response.set_header("Accept-Ranges", "bytes");

    // NOTE: cpp-httplib applies the parsed ranges itself but does not hold them to the content's
    // length (a range past the end would read past the file). We hand it ranges already clamped, or
    // none at all, by replacing what it parsed; the request object is the library's own, not const.
    auto& ranges = const_cast<httplib::Request&>(request).ranges;
    if (!ranges.empty()) {
        ByteRanges::Requested requested;
        for (auto [first, last] : ranges) {
            requested.emplace_back(first, last);
        }
        ranges.clear();
        if (requested.size() <= ByteRanges::MOST_RANGES) {
            auto concrete = ByteRanges::resolve(requested, size);
            if (!concrete) {
                response.status = 416;
                response.set_header("Content-Range", "bytes */" + std::to_string(size));
                return;
            }
            for (auto [start, end] : *concrete) {
                ranges.emplace_back(static_cast<ssize_t>(start), static_cast<ssize_t>(end));
            }
        }
    }
    if (size == 0) {
        response.set_content("", type);
        return;
    }
    response.set_content_provider(static_cast<std::size_t>(size), type,
                                  [open](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                      std::array<char, 64 * 1024> buffer;
                                      std::size_t want = std::min(length, buffer.size());
                                      ssize_t got = ::pread(open->fd(), buffer.data(), want,
                                                            static_cast<off_t>(offset));
                                      if (got <= 0) {
                                          return false;
                                      }
                                      return sink.write(buffer.data(), static_cast<std::size_t>(got));
                                  });
}

}  // namespace server::http
