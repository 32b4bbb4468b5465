#pragma once
// A loopback HTTP endpoint that keeps each request exactly as it arrived on the socket
// (request line and headers in their order, body), for checks that a parsed view hides.
// Every request gets the same answer and the connection is closed.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orvex_test {

struct RawRequest {
    std::string requestLine;                                   // "POST /api/X HTTP/1.1"
    std::vector<std::pair<std::string, std::string>> headers;  // in arrival order
    std::string body;
};

class RawHttpCapture {
public:
    explicit RawHttpCapture(std::string answerBody = R"({"State":1})");
    ~RawHttpCapture();
    RawHttpCapture(const RawHttpCapture&) = delete;
    RawHttpCapture& operator=(const RawHttpCapture&) = delete;

    int port() const { return port_; }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<RawRequest> requests() const;

private:
    void serve();
    void handle(int connection);

    std::string answer_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<RawRequest> requests_;
};

}  // namespace orvex_test
