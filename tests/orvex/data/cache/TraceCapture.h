/*
 * Swaps in a trace sink that copies each line, and puts the former sink back on destruction.
 * Captures that overlap must end in the reverse order of their creation, as scopes do.
 */
#pragma once
// Collects the diagnostic traces written while it exists.

#include <string>
#include <string_view>
#include <vector>

#include "platform/system/Trace.h"

namespace tests {

class TraceCapture {
public:
    TraceCapture() {
        previous_ =
            platform::system::setTraceSink([this](std::string_view line) { lines_.emplace_back(line); });
    }
    ~TraceCapture() { platform::system::setTraceSink(previous_); }
    // The installed sink holds this object's address, so a copy would restore the sink twice while
    // the lines kept going to the original.
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    platform::system::TraceSink previous_;
};

}  // namespace tests
