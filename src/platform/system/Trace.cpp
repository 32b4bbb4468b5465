/*
 * Writes diagnostic text as single lines to the sink that is set, else to standard error. trace
 * and setTraceSink share one mutex, so lines from different threads don't mix and a sink is not
 * swapped while it runs.
 */
#include "platform/system/Trace.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace platform::system {

namespace {

// Built at first use, so a trace made while other files' statics are still being constructed finds
// it ready.
std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

TraceSink& currentSink() {
    static TraceSink sink;
    return sink;
}

}  // namespace

void trace(std::string_view line) {
    std::string text(line);
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    // Traces may come from worker threads (file reads, decoders).
    std::lock_guard lock(sinkMutex());
    if (currentSink()) {
        // The mutex is held during this call and is not recursive: a sink must not call trace or
        // setTraceSink itself.
        currentSink()(text);
        return;
    }
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

TraceSink setTraceSink(TraceSink sink) {
    std::lock_guard lock(sinkMutex());
    TraceSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

}  // namespace platform::system
