/*
 * Starts the desktop's opener on a file without waiting for it, and reports later how it ended.
 * start gives a process id, which the caller hands to exitStatus, asking again until a value comes
 * back.
 */
#include "platform/system/FileOpener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace platform::system {

std::string FileOpener::program() {
    const char* set = std::getenv(SETTING);
    return set && *set ? std::string(set) : std::string(DEFAULT_OPENER);
}

Result<int> FileOpener::start(const std::filesystem::path& file) {
    const std::string opener = program();
    const std::string path = file.string();
    // Argument zero is the program's own name by convention, so the file is the first real
    // argument; the null ends the list.
    std::vector<char*> arguments{const_cast<char*>(opener.c_str()), const_cast<char*>(path.c_str()), nullptr};
    posix_spawnattr_t attributes;
    if (int failed = posix_spawnattr_init(&attributes); failed != 0)
        return Error{failed, "Can't start " + opener + ": " + std::strerror(failed)};
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    // posix_spawnp looks a bare name up in PATH, as a shell would, but runs no shell.
    const int failed = posix_spawnp(&pid, opener.c_str(), nullptr, &attributes, arguments.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0)
        return Error{failed, "Can't start " + opener + ": " + std::strerror(failed)};
    return int(pid);
}

std::optional<int> FileOpener::exitStatus(int pid) {
    int status = 0;
    // WNOHANG makes waitpid return at once: 0 while the opener runs, its id once it has ended,
    // negative when there is no such child. The call that reports the end also reaps the process,
    // so a later call with the same id gives -1.
    const pid_t done = ::waitpid(pid_t(pid), &status, WNOHANG);
    if (done == 0)
        return std::nullopt;
    if (done < 0 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

}  // namespace platform::system
