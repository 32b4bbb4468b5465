#include "support/FuzzEnvironment.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "platform/system/Trace.h"

namespace fuzz::support {

namespace {

constexpr std::string_view SEPARATOR = "\n====\n";

std::filesystem::path makeScratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orbilo-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a scratch directory");
    return pattern;
}

std::filesystem::path& scratch() {
    static std::filesystem::path path;
    return path;
}

void removeScratch() {
    std::error_code ignored;
    if (!scratch().empty())
        std::filesystem::remove_all(scratch(), ignored);
}

}  // namespace

void prepareProcess() {
    static bool done = false;
    if (done)
        return;
    done = true;
    scratch() = makeScratch();
    std::atexit(removeScratch);
    ::setenv("ORBILO_STORAGE_DIR", (scratch() / "storage").c_str(), 1);
    ::setenv("ORBILO_APP_DIR", ORBILO_SOURCE_DIR, 1);
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Nothing here may reach a real keyring or session bus.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
    if (!tracing())
        platform::system::setTraceSink([](std::string_view) {});
}

const std::filesystem::path& scratchDirectory() {
    return scratch();
}

std::vector<std::string_view> splitParts(std::string_view input, std::size_t most) {
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < most) {
        const std::size_t at = input.find(SEPARATOR);
        if (at == std::string_view::npos)
            break;
        parts.push_back(input.substr(0, at));
        input.remove_prefix(at + SEPARATOR.size());
    }
    parts.push_back(input);
    return parts;
}

bool tracing() {
    static const bool on = [] {
        const char* value = std::getenv("ORBILO_FUZZ_TRACES");
        return value != nullptr && std::string_view(value) == "1";
    }();
    return on;
}

bool skipKnownFaults() {
    static const bool skip = [] {
        const char* value = std::getenv("ORBILO_FUZZ_SKIP_KNOWN");
        return value != nullptr && std::string_view(value) == "1";
    }();
    return skip;
}

std::size_t jsonNestingDepth(std::string_view text) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

void fail(std::string_view what, std::string_view detail) {
    std::cerr << "\n==== fuzz expectation broken: " << what << "\n";
    if (!detail.empty())
        std::cerr << detail << "\n";
    std::cerr.flush();
    std::abort();
}

}  // namespace fuzz::support
