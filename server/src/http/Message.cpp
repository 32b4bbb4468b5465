/*
 * Finds headers by name without regard to case and builds an answer's body as a list of pieces.
 * setText and setShared drop the pieces gathered so far while addFile appends, so a text that
 * precedes file parts must be set first.
 */
#include <unistd.h>

#include "http/Request.h"
#include "http/Response.h"

namespace server::http {

// Folds only ASCII letters, whatever the locale: 'T' becomes 't', and other bytes must match
// exactly.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y) {
            return false;
        }
    }
    return true;
}

// The first match wins. A missing header and an empty one both give ""; hasHeader tells them
// apart.
std::string Request::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (equalsIgnoringCase(key, name)) {
            return value;
        }
    }
    return "";
}

bool Request::hasHeader(std::string_view name) const {
    for (const auto& header : headers) {
        if (equalsIgnoringCase(header.first, name)) {
            return true;
        }
    }
    return false;
}

// Runs when the last shared_ptr to the file goes, so a body piece holding one keeps the descriptor
// open.
OpenFile::~OpenFile() {
    ::close(fd_);
}

// Overwrites the first match's value but keeps its spelling of the name, so setting a header twice
// leaves one entry.
void Response::setHeader(std::string name, std::string value) {
    for (auto& header : headers) {
        if (equalsIgnoringCase(header.first, name)) {
            header.second = std::move(value);
            return;
        }
    }
    headers.emplace_back(std::move(name), std::move(value));
}

std::string Response::header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (equalsIgnoringCase(key, name)) {
            return value;
        }
    }
    return "";
}

void Response::setText(std::string text, std::string contentType) {
    body.clear();
    body.push_back(Piece{std::move(text), nullptr, 0, 0});
    setHeader("Content-Type", std::move(contentType));
}

void Response::setShared(std::shared_ptr<const std::string> text, std::string contentType) {
    body.clear();
    body.push_back(Piece{"", nullptr, 0, 0, std::move(text)});
    setHeader("Content-Type", std::move(contentType));
}

void Response::addFile(std::shared_ptr<OpenFile> file, std::int64_t offset, std::int64_t length) {
    body.push_back(Piece{"", std::move(file), offset, length});
}

std::int64_t Response::bodySize() const {
    std::int64_t size = 0;
    for (const auto& piece : body) {
        size += piece.size();
    }
    return size;
}

}  // namespace server::http
