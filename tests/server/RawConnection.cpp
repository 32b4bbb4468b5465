/*
 * Drives a raw loopback socket for HTTP tests. Received bytes pile up in one buffer, and the
 * waiting methods loop over receive() until their condition holds, the peer closes or the deadline
 * passes. readAnswer() builds on them to cut one response out of that buffer.
 */
#include "server/RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdlib>

namespace server::testing {

RawConnection::RawConnection(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

RawConnection::~RawConnection() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool RawConnection::send(std::string_view bytes) {
    while (!bytes.empty()) {
        // A send may take only part of the bytes, so the rest is sent in further rounds.
        // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would end the
        // test process.
        ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

bool RawConnection::receive(std::chrono::steady_clock::time_point until) {
    // Rounding up keeps a remaining 0.3 ms as 1 ms; rounding down would give up before the
    // deadline.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
        return false;
    }
    pollfd ready{fd_, POLLIN, 0};
    // A timeout or an interrupted wait returns true, and the next call checks the deadline again.
    if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
        return true;
    }
    char buffer[16384];
    ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
    if (got <= 0) {
        closed_ = true;
        return false;
    }
    received_.append(buffer, static_cast<std::size_t>(got));
    return true;
}

std::string RawConnection::readUntil(std::string_view wanted, std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (received_.find(wanted) == std::string::npos && receive(until)) {
    }
    return received_;
}

const std::string& RawConnection::readCount(std::size_t count, std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (received_.size() < count && receive(until)) {
    }
    return received_;
}

bool RawConnection::closedWithin(std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (!closed_ && receive(until)) {
    }
    return closed_;
}

RawAnswer readAnswer(RawConnection& connection, std::chrono::milliseconds limit) {
    RawAnswer answer;
    std::string text = connection.readUntil("\r\n\r\n", limit);
    std::size_t end = text.find("\r\n\r\n");
    // Returns status 0 and leaves the received bytes in place.
    if (end == std::string::npos || text.substr(0, 9) != "HTTP/1.1 ") {
        return answer;
    }
    answer.status = std::atoi(text.c_str() + 9);
    answer.head = text.substr(0, end + 4);
    std::size_t at = answer.head.find("Content-Length: ");
    // 16 is the length of "Content-Length: ". Without that header the body counts as empty.
    std::size_t length = at == std::string::npos ? 0 : std::strtoul(answer.head.c_str() + at + 16, nullptr, 10);
    const std::string& whole = connection.readCount(end + 4 + length, limit);
    // The body is copied before consume() erases the buffer that whole refers to. Bytes after it
    // stay for the next answer.
    answer.body = whole.substr(end + 4, length);
    connection.consume(std::min(whole.size(), end + 4 + length));
    return answer;
}

}  // namespace server::testing
