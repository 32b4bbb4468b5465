#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "api/ApiDispatcher.h"
#include "http/KeptBodies.h"
#include "http/Request.h"
#include "http/RequestLog.h"
#include "http/Response.h"
#include "http/StaticFiles.h"

namespace server::http {

struct HttpServerOptions {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0: any free port
    // Threads that run requests and send their answers as far as the socket takes them at once. A
    // connection holds none while its request arrives or the rest of its answer leaves: those wait
    // in one event loop, each under a deadline.
    std::size_t threads = 32;
    std::size_t largestBody = 64 * 1024;
    std::size_t largestHead = 16 * 1024;
    // Connections beyond this are closed as soon as they are accepted.
    std::size_t mostConnections = 4096;
    // A connection (new, or kept alive after an answer) that sends nothing for this long is closed.
    std::chrono::milliseconds idleTimeout{5000};
    // The request line and headers must be complete this long after their first byte (else 408).
    std::chrono::milliseconds headTimeout{5000};
    // A body must be complete within bodyTimeout plus one second per slowestBodyRate bytes it may
    // hold (a declared length, or largestBody when chunked): 13 s for 64 KiB.
    std::chrono::milliseconds bodyTimeout{5000};
    std::size_t slowestBodyRate = 8 * 1024;
    // An answer that makes no progress for this long is abandoned.
    std::chrono::milliseconds sendTimeout{10000};
    // After a refusal the connection is half-closed, and what the client still sends is read and
    // dropped for at most this long and this much, so that the answer arrives before the close.
    std::chrono::milliseconds lingerTimeout{1000};
    std::size_t lingerBytes = 256 * 1024;
    // On stop(), answers under way get this long to finish.
    std::chrono::milliseconds stopGrace{2000};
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

    // The answer to one complete request (runs on a request thread).
    Response handle(const Request& request) const;
    std::chrono::seconds keepAliveTimeout() const {
        return std::chrono::duration_cast<std::chrono::seconds>(options_.idleTimeout);
    }

private:
    class Loop;

    const api::ApiDispatcher& api_;
    const StaticFiles& media_;
    const StaticFiles& releases_;
    RequestLog requestLog_;
    mutable KeptBodies keptBodies_;
    HttpServerOptions options_;
    int listener_ = -1;
    int wake_ = -1;
    std::atomic<bool> stopping_{false};
};

}  // namespace server::http
