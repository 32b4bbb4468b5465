#pragma once

#include <mutex>
#include <ostream>
#include <string_view>

namespace server::util {

// Whole lines to one stream, from any thread; every line starts with the local time. Callers never
// pass secrets (passwords, tokens, Authorization headers, bodies of account requests).
class Log {
public:
    // nullptr: lines are dropped.
    explicit Log(std::ostream* out) : out_(out) {}

    void line(std::string_view text);

private:
    std::ostream* out_;
    std::mutex mutex_;
};

}  // namespace server::util
