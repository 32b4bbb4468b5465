#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace server::http {

// A file kept open while its pieces are sent.
class OpenFile {
public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile();
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// An answer: status, headers and a body made of pieces, each a text (its own, or one shared with other
// answers) or a region of an open file.
// Content-Length, Connection and Keep-Alive are added when the head is written.
struct Response {
    struct Piece {
        std::string text;
        std::shared_ptr<OpenFile> file;  // when set, the piece is length bytes of it from offset
        std::int64_t offset = 0;
        std::int64_t length = 0;
        std::shared_ptr<const std::string> shared;  // when set, the piece is this text

        std::int64_t size() const { return file ? length : static_cast<std::int64_t>(bytes().size()); }
        const std::string& bytes() const { return shared ? *shared : text; }
    };

    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<Piece> body;
    bool headOnly = false;  // HEAD: the length of the body, not the body

    void setHeader(std::string name, std::string value);
    std::string header(const std::string& name) const;
    void setText(std::string text, std::string contentType);
    // A text that other answers send too, kept alive while this one is written.
    void setShared(std::shared_ptr<const std::string> text, std::string contentType);
    void addFile(std::shared_ptr<OpenFile> file, std::int64_t offset, std::int64_t length);
    std::int64_t bodySize() const;
};

}  // namespace server::http
