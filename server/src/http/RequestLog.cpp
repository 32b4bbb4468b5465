/*
 * Formats one finished request as a single line and passes it to the log. Method and path go
 * through printable(), since they can carry what a client sent.
 */
#include "http/RequestLog.h"

#include <cstdio>
#include <string>

namespace server::http {

namespace {

// Keeps control characters (which a path may carry, percent-decoded) out of the log line.
std::string printable(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters; the cast keeps UTF-8 intact.
        auto byte = static_cast<unsigned char>(c);
        clean.push_back(byte < 0x20 || byte == 0x7F ? '?' : c);
    }
    return clean;
}

}  // namespace

void RequestLog::finished(std::string_view peer, std::string_view method, std::string_view path, int status,
                          std::int64_t bytes, std::int64_t micros) {
    std::string took = "-";
    // 1234 microseconds are written as "1.2ms".
    if (micros >= 0) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1fms", static_cast<double>(micros) / 1000.0);
        took = text;
    }
    log_.line(std::string(peer) + " " + printable(method.empty() ? "-" : method) + " " +
              printable(path.empty() ? "-" : path) + " " + std::to_string(status) + " " + std::to_string(bytes) +
              " " + took);
}

}  // namespace server::http
