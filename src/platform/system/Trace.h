#pragma once
// Diagnostic traces: one line each, on standard error unless a sink is set
// (the automation driver and tests capture them).

#include <functional>
#include <string_view>

namespace platform::system {

// Writes one line (a trailing newline is added; embedded newlines become spaces).
void trace(std::string_view line);

// Replaces where traces go; an empty function restores standard error.
// Returns the previous sink.
using TraceSink = std::function<void(std::string_view line)>;
TraceSink setTraceSink(TraceSink sink);

}  // namespace platform::system
