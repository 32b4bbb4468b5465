/*
 * Runs a small HTTP server on the loopback address that records complete requests byte for byte
 * and answers them with one fixed body. The constructor opens the listener and starts a thread,
 * which serves one connection at a time until the destructor wakes it through a pipe and joins it.
 * The recorded requests are shared between that thread and the callers under a mutex.
 */
#include "platform/net/RawCaptureServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace nettest {

RawCaptureServer::RawCaptureServer(std::string answerBody) : answerBody_(std::move(answerBody)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 8);
    // The port was left at zero, so the system picks a free one; it is read back here for url().
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    int pipeFds[2];
    if (::pipe(pipeFds) == 0) {
        wakeRead_ = pipeFds[0];
        wakeWrite_ = pipeFds[1];
    }
    // Started last, because serve() reads the descriptors set above without a lock.
    thread_ = std::thread([this] { serve(); });
}

RawCaptureServer::~RawCaptureServer() {
    const char stop = 1;
    if (::write(wakeWrite_, &stop, 1) < 0) {
        ::shutdown(listener_, SHUT_RDWR);
    }
    // The descriptors are closed after the join, as the thread may still be using them.
    thread_.join();
    ::close(listener_);
    ::close(wakeRead_);
    ::close(wakeWrite_);
}

std::string RawCaptureServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> RawCaptureServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void RawCaptureServer::serve() {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        // A stop byte wins over a waiting connection. Five seconds without a connection end the
        // thread as well, so requests must follow each other faster than that.
        if (::poll(fds, 2, 5000) <= 0 || (fds[1].revents & POLLIN) != 0) {
            return;
        }
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0) {
            return;
        }
        handle(connection);
        ::close(connection);
    }
}

void RawCaptureServer::handle(int connection) {
    // One request per connection: read the head, then as many body bytes as it announces.
    std::string data;
    char buffer[4096];
    std::size_t headEnd = std::string::npos;
    std::size_t bodyLength = 0;
    for (;;) {
        pollfd fd{connection, POLLIN, 0};
        if (::poll(&fd, 1, 2000) <= 0) {
            return;
        }
        const ssize_t got = ::read(connection, buffer, sizeof buffer);
        if (got <= 0) {
            return;
        }
        data.append(buffer, static_cast<std::size_t>(got));
        // Searches all the data so far, so a blank line split between two reads is still found.
        if (headEnd == std::string::npos) {
            headEnd = data.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                const std::string head = data.substr(0, headEnd);
                std::size_t at = 0;
                // The first line break found ends the request line, so the comparison starts with
                // the first header. Header names ignore case, and strtoul skips the space after
                // the colon. Without the header the length stays 0.
                while ((at = head.find("\r\n", at)) != std::string::npos) {
                    at += 2;
                    if (::strncasecmp(head.c_str() + at, "Content-Length:", 15) == 0) {
                        bodyLength = std::strtoul(head.c_str() + at + 15, nullptr, 10);
                    }
                }
            }
        }
        // The 4 is the blank line's "\r\n\r\n": a head of 60 bytes with a length of 5 is complete
        // at 69.
        if (headEnd != std::string::npos && data.size() >= headEnd + 4 + bodyLength) {
            break;
        }
    }
    {
        // Stored before the answer is written, so a client that has its answer will find its
        // request in requests().
        std::lock_guard lock(mutex_);
        requests_.push_back(data);
    }
    const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                               std::to_string(answerBody_.size()) + "\r\nConnection: close\r\n\r\n" +
                               answerBody_;
    if (::write(connection, answer.data(), answer.size()) < 0) {
        return;
    }
}

}  // namespace nettest
