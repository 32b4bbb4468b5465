/*
 * Swaps in a trace sink that stores each line as a string, and puts the earlier sink back at the
 * end.
 */
#pragma once
// Collects the traces written while it lives.

#include <string>
#include <string_view>
#include <vector>

#include "platform/system/Trace.h"

namespace platform::testsupport {

class TraceCapture {
public:
    TraceCapture() {
        // The sink holds this object's address, hence no copying. Nested captures must end in
        // reverse order to restore the right sink.
        previous_ = system::setTraceSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~TraceCapture() { system::setTraceSink(std::move(previous_)); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    bool contains(std::string_view part) const {
        for (const auto& line : lines)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    std::vector<std::string> lines;

private:
    system::TraceSink previous_;
};

}  // namespace platform::testsupport
