#pragma once

#include "util/Log.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace server::http {

// One line per request: peer, method, path (without the query), status, bytes sent, time taken.
// Headers and bodies are never written, so no password, token or Authorization value reaches the log.
class RequestLog {
public:
    explicit RequestLog(util::Log& log) : log_(log) {}

    // Called when the request has been read and routing starts.
    static void started();
    void finished(const httplib::Request& request, const httplib::Response& response);

private:
    util::Log& log_;
};

}  // namespace server::http
