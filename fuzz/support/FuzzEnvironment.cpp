#include "support/FuzzEnvironment.h"

#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "platform/system/Trace.h"
#include "platform/text/FontLibrary.h"

namespace fuzz::support {

namespace {

constexpr std::string_view SEPARATOR = "\n====\n";

constexpr std::string_view SCRATCH_PREFIX = "orbilo-fuzz-";

// Scratch folders of runs that died without cleaning up ("orbilo-fuzz-<pid>-XXXXXX" of a
// process that no longer exists).
void removeAbandonedScratch() {
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(SCRATCH_PREFIX))
            continue;
        const long pid = std::strtol(name.c_str() + SCRATCH_PREFIX.size(), nullptr, 10);
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            std::filesystem::remove_all(entry.path(), ignored);
        }
    }
}

std::filesystem::path makeScratch() {
    removeAbandonedScratch();
    std::string pattern = (std::filesystem::temp_directory_path() /
                           (std::string(SCRATCH_PREFIX) + std::to_string(::getpid()) + "-XXXXXX"))
                              .string();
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
    // A sanitizer report or a broken expectation ends the process without atexit.
    __sanitizer_set_death_callback(removeScratch);
    ::setenv("ORBILO_STORAGE_DIR", (scratch() / "storage").c_str(), 1);
    ::setenv("ORBILO_APP_DIR", ORBILO_SOURCE_DIR, 1);
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Nothing here may reach a real keyring or session bus.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
    if (!tracing())
        platform::system::setTraceSink([](std::string_view) {});
}

void prepareFonts() {
    const __lsan::ScopedDisabler configurationKeptForTheRun;
    platform::text::FontLibrary::instance();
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

void fail(std::string_view what, std::string_view detail) {
    std::cerr << "\n==== fuzz expectation broken: " << what << "\n";
    if (!detail.empty())
        std::cerr << detail << "\n";
    std::cerr.flush();
    removeScratch();
    std::abort();
}

}  // namespace fuzz::support
