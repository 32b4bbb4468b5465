#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

#include "api/ApiDispatcher.h"
#include "http/RequestLog.h"
#include "http/StaticFiles.h"

namespace httplib {
class Server;
}

namespace server::http {

struct HttpServerOptions {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0: any free port
    std::size_t threads = 32;
    std::size_t largestBody = 64 * 1024;
};

// The HTTP side: /api/<method> to the dispatcher, /media/ and /releases/ to their folders.
class HttpServer {
public:
    HttpServer(const api::ApiDispatcher& api, const StaticFiles& media, const StaticFiles& releases,
               util::Log& log, HttpServerOptions options);
    ~HttpServer();

    // Takes the port; returns its number. Throws when the port cannot be had.
    int bind();
    // Answers requests until stop() is called (from any thread, also before serve() has begun).
    void serve();
    void stop();

private:
    void route();

    const api::ApiDispatcher& api_;
    const StaticFiles& media_;
    const StaticFiles& releases_;
    RequestLog requestLog_;
    HttpServerOptions options_;
    std::unique_ptr<httplib::Server> server_;
    std::atomic<bool> serving_{false};
    std::atomic<bool> stopping_{false};
};

}  // namespace server::http
