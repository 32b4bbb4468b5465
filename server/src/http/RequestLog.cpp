#include "http/RequestLog.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <optional>

namespace server::http {

namespace {

thread_local std::optional<std::chrono::steady_clock::time_point> startedAt;

// Keeps control characters (which a path may carry, percent-decoded) out of the log line.
std::string printable(const std::string& text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        clean.push_back(byte < 0x20 || byte == 0x7F ? '?' : c);
    }
    return clean;
}

}  // namespace

void RequestLog::started() {
    startedAt = std::chrono::steady_clock::now();
}

void RequestLog::finished(const httplib::Request& request, const httplib::Response& response) {
    std::string took = "-";
    if (startedAt) {
        auto micros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                            *startedAt)
                          .count();
        char text[32];
        std::snprintf(text, sizeof text, "%.1fms", static_cast<double>(micros) / 1000.0);
        took = text;
        startedAt.reset();
    }
    std::string bytes = response.get_header_value("Content-Length");
    log_.line(request.remote_addr + " " + request.method + " " + printable(request.path) + " " +
              std::to_string(response.status) + " " + (bytes.empty() ? "0" : bytes) + " " + took);
}

}  // namespace server::http
