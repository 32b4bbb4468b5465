#pragma once

#include <cstdint>
#include <string_view>

#include "util/Log.h"

namespace server::http {

// One line per request: peer, method, path (without the query), status, bytes sent, time taken.
// Headers and bodies are never written, so no password, token or Authorization value reaches the log.
class RequestLog {
public:
    explicit RequestLog(util::Log& log) : log_(log) {}

    // micros < 0: the time is not known ("-").
    void finished(std::string_view peer, std::string_view method, std::string_view path, int status,
                  std::int64_t bytes, std::int64_t micros);

private:
    util::Log& log_;
};

}  // namespace server::http
