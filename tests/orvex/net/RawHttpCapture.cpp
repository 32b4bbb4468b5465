#include "orvex/net/RawHttpCapture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace orvex_test {

RawHttpCapture::RawHttpCapture(std::string answerBody) : answer_(std::move(answerBody)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 16);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

RawHttpCapture::~RawHttpCapture() {
    stopping_ = true;
    thread_.join();
    ::close(listener_);
}

std::vector<RawRequest> RawHttpCapture::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void RawHttpCapture::serve() {
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        if (::poll(&waiting, 1, 20) <= 0) {
            continue;
        }
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection >= 0) {
            handle(connection);
            ::close(connection);
        }
    }
}

void RawHttpCapture::handle(int connection) {
    std::string data;
    char buffer[4096];
    std::size_t headerEnd = std::string::npos;
    std::size_t contentLength = 0;
    for (;;) {
        pollfd readable{connection, POLLIN, 0};
        if (::poll(&readable, 1, 2000) <= 0) {
            return;
        }
        const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0) {
            return;
        }
        data.append(buffer, static_cast<std::size_t>(got));
        if (headerEnd == std::string::npos) {
            headerEnd = data.find("\r\n\r\n");
            if (headerEnd == std::string::npos) {
                continue;
            }
        }
        RawRequest request;
        std::size_t lineStart = 0;
        std::size_t lineEnd = data.find("\r\n");
        request.requestLine = data.substr(0, lineEnd);
        lineStart = lineEnd + 2;
        while (lineStart < headerEnd) {
            lineEnd = data.find("\r\n", lineStart);
            const std::string line = data.substr(lineStart, lineEnd - lineStart);
            const auto colon = line.find(':');
            std::string name = line.substr(0, colon);
            std::string value = colon == std::string::npos ? "" : line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(' '));
            std::string lower = name;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (lower == "content-length") {
                contentLength = std::strtoul(value.c_str(), nullptr, 10);
            }
            request.headers.emplace_back(name, value);
            lineStart = lineEnd + 2;
        }
        if (data.size() < headerEnd + 4 + contentLength) {
            continue;
        }
        request.body = data.substr(headerEnd + 4, contentLength);
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(std::move(request));
        }
        const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                  std::to_string(answer_.size()) + "\r\nConnection: close\r\n\r\n" + answer_;
        ::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
        return;
    }
}

}  // namespace orvex_test
