#pragma once
// A bare TCP server on 127.0.0.1 that records each request byte for byte (request line,
// header lines in their order, body) and answers "200 OK" with a short text. It exists
// because cpp-httplib keeps request headers sorted by name, so their order is lost there.

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

class RawCaptureServer {
public:
    explicit RawCaptureServer(std::string answerBody);
    ~RawCaptureServer();
    RawCaptureServer(const RawCaptureServer&) = delete;
    RawCaptureServer& operator=(const RawCaptureServer&) = delete;

    std::string url(const std::string& path) const;
    // Every request received so far, complete.
    std::vector<std::string> requests() const;

private:
    void serve();
    void handle(int connection);

    std::string answerBody_;
    int listener_ = -1;
    int port_ = 0;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
};

}  // namespace nettest
