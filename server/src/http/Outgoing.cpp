#include "http/Outgoing.h"

#include <sys/sendfile.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "http/HttpText.h"

namespace server::http {

namespace {

// A file is sent in pieces of this size, so that a read from disk holds the thread only briefly.
constexpr std::int64_t FILE_PIECE = 64 * 1024;
// A body text up to this size is copied behind the head and sent with it in one call; a longer one
// follows it in the same packet (MSG_MORE) without the copy.
constexpr std::size_t JOINED_BODY = 16 * 1024;

}  // namespace

Outgoing::Outgoing(Response response, bool keepAlive, std::chrono::seconds idleTimeout)
    : status_(response.status), bodySize_(response.bodySize()) {
    std::string head =
        "HTTP/1.1 " + std::to_string(response.status) + " " + HttpText::reason(response.status) + "\r\n";
    for (const auto& [name, value] : response.headers) {
        head += name + ": " + value + "\r\n";
    }
    head += "Content-Length: " + std::to_string(bodySize_) + "\r\n";
    if (keepAlive) {
        head += "Connection: keep-alive\r\nKeep-Alive: timeout=" + std::to_string(idleTimeout.count()) +
                "\r\n\r\n";
    } else {
        head += "Connection: close\r\n\r\n";
    }
    if (!response.headOnly && !response.body.empty() && !response.body.front().file &&
        !response.body.front().shared && response.body.front().text.size() <= JOINED_BODY) {
        head += response.body.front().text;
        response.body.erase(response.body.begin());
    }
    pieces_.push_back(Response::Piece{std::move(head), nullptr, 0, 0});
    if (!response.headOnly) {
        for (auto& piece : response.body) {
            pieces_.push_back(std::move(piece));
        }
    }
}

Outgoing::Progress Outgoing::send(int fd, std::int64_t limit, bool& moved) {
    moved = false;
    std::int64_t turn = 0;
    while (piece_ < pieces_.size()) {
        if (turn >= limit) {
            return Progress::WAITING;
        }
        Response::Piece& piece = pieces_[piece_];
        std::int64_t left = piece.size() - pieceSent_;
        ssize_t sent = 0;
        if (left > 0 && piece.file) {
            off_t offset = static_cast<off_t>(piece.offset + pieceSent_);
            sent = ::sendfile(fd, piece.file->fd(), &offset,
                              static_cast<std::size_t>(std::min(left, FILE_PIECE)));
        } else if (left > 0) {
            int more = piece_ + 1 < pieces_.size() ? MSG_MORE : 0;
            sent = ::send(fd, piece.bytes().data() + pieceSent_, static_cast<std::size_t>(left),
                          MSG_NOSIGNAL | more);
        }
        if (sent > 0 || left == 0) {
            pieceSent_ += sent;
            turn += sent;
            moved = moved || sent > 0;
            if (pieceSent_ == piece.size()) {
                ++piece_;
                pieceSent_ = 0;
            }
            continue;
        }
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return Progress::WAITING;
        }
        // The client went away, or the file ended early.
        return Progress::FAILED;
    }
    pieces_.clear();
    return Progress::DONE;
}

}  // namespace server::http
