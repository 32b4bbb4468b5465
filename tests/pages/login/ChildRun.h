#pragma once
// Runs one test of this binary again as a child process whose session bus address leads
// nowhere, so that the credential store is unavailable in it. The child test skips
// itself unless CHILD_MODE is set; CHILD_MODE names a file it writes when it passed
// (so a filter that matches no test cannot pass for one that did).

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace accounts_test {

inline constexpr const char* CHILD_MODE = "ORBILO_ACCOUNTS_CHILD";

// Whether the child run of `filter` exited with 0 and reported that it passed.
inline bool runWithoutCredentialStore(const std::string& filter) {
    namespace stdfs = std::filesystem;
    const stdfs::path root = stdfs::temp_directory_path() / ("orbilo-accounts-" + std::to_string(getpid()));
    stdfs::create_directories(root / "home");
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const auto name = entry.substr(0, entry.find('='));
        if (name == "DBUS_SESSION_BUS_ADDRESS" || name == "HOME" || name == "GNOME_KEYRING_CONTROL" ||
            name == CHILD_MODE)
            continue;
        env.push_back(entry);
    }
    env.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + (root / "no-bus-here").string());
    env.push_back("HOME=" + (root / "home").string());
    const stdfs::path marker = root / "passed";
    env.push_back(std::string(CHILD_MODE) + "=" + marker.string());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    std::string self = stdfs::read_symlink("/proc/self/exe").string();
    std::string argument = "--gtest_filter=" + filter;
    char* argv[] = {self.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int result = -1;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) == 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                status = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        result = status == -1 ? -2 : (WIFEXITED(status) ? WEXITSTATUS(status) : -3);
    }
    const bool passed = result == 0 && stdfs::exists(marker);
    stdfs::remove_all(root);
    return passed;
}

// In the child: records that it passed.
inline void reportChildPassed() {
    if (const char* marker = std::getenv(CHILD_MODE))
        std::ofstream(marker) << "passed\n";
}

}  // namespace accounts_test
