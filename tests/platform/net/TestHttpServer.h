#pragma once
// A cpp-httplib server on 127.0.0.1 and a free port, listening on its own thread from
// start() to destruction. Register handlers before start(). Handlers that dawdle watch
// stopping() so that the destructor never waits long for them.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace nettest {

class TestHttpServer {
public:
    explicit TestHttpServer(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
        : server_(std::move(server)) {}
    ~TestHttpServer() { stop(); }
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    httplib::Server& server() { return *server_; }

    // Returns once the server answers (its worker threads then exist, so thread counts taken
    // afterwards are stable). A TLS server is only waited for.
    void start(bool tls = false) {
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!tls) {
            httplib::Client probe("127.0.0.1", port_);
            probe.Get("/.ready");
        }
    }
    void stop() {
        stopping_ = true;
        if (thread_.joinable()) {
            server_->stop();
            thread_.join();
        }
    }

    bool stopping() const { return stopping_.load(); }
    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    int port_ = 0;
};

// A port on 127.0.0.1 where nothing listens (bound once, then released).
int closedPort();

}  // namespace nettest
