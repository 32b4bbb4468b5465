#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "http/Response.h"

namespace server::http {

// An answer on its way to a client: its head and body pieces and how far they went. The request
// thread that made it sends what the socket takes at once; the event loop sends the rest as the
// socket drains.
class Outgoing {
public:
    enum class Progress { DONE, WAITING, FAILED };

    Outgoing() = default;
    // The head says whether the connection stays open afterwards, and for how long when idle.
    Outgoing(Response response, bool keepAlive, std::chrono::seconds idleTimeout);

    // Sends what the non-blocking socket takes now, at most about limit bytes (then WAITING, so that
    // other connections get their turn). moved tells whether any byte went.
    Progress send(int fd, std::int64_t limit, bool& moved);

    int status() const { return status_; }
    std::int64_t bodySize() const { return bodySize_; }

private:
    std::vector<Response::Piece> pieces_;
    std::size_t piece_ = 0;
    std::int64_t pieceSent_ = 0;
    int status_ = 0;
    std::int64_t bodySize_ = 0;
};

}  // namespace server::http
