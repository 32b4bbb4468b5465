/*
 * Runs the server program as a child process, gathers what it writes to stderr and reads figures
 * about it from /proc. The constructor spawns the child, starts a thread that appends the pipe's
 * text to a log under a mutex, and watches that log until the listening line gives the port. The
 * reader thread leaves only when the pipe reports its end, so the child has to be gone before the
 * thread is joined.
 */
#include "server/cli/ServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

extern char** environ;

namespace server::testing {

namespace {

constexpr std::string_view LISTENING = "listening on 127.0.0.1:";

// Takes the first line that begins with the field and scales the number after it: "VmRSS: 2048 kB"
// with unit 1024 gives 2097152, as stoll skips leading blanks and stops at the unit. The result is
// -1 when the file cannot be opened or has no such line.
std::int64_t procField(pid_t pid, const char* file, const std::string& field, std::int64_t unit) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::stoll(line.substr(field.size())) * unit;
        }
    }
    return -1;
}

}  // namespace

std::filesystem::path ServerProcess::program() {
    return std::filesystem::path(ORBILO_BINARY_DIR) / "bin" / "orbilo-server";
}

ServerProcess::ServerProcess(const std::filesystem::path& data, std::vector<std::string> options) {
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        // The object stays at its defaults: port 0, no child and no thread, so the destructor has
        // nothing to undo.
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDERR_FILENO);
    std::vector<std::string> arguments{program().string(), "--port", "0", "--data", data.string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        // Marks that no child exists, so that neither the wait below nor the destructor uses a pid
        // that was not set.
        pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    errors_ = pipe[0];
    // Reading goes on for the child's whole life; otherwise a full pipe would block the child in
    // the middle of a log line.
    reader_ = std::thread([this] {
        char buffer[4096];
        for (;;) {
            // Read without the lock, so that log() does not have to wait for a silent child.
            ssize_t got = ::read(errors_, buffer, sizeof buffer);
            if (got <= 0) {
                return;
            }
            std::lock_guard lock(mutex_);
            log_.append(buffer, static_cast<std::size_t>(got));
        }
    });
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // After ten seconds the port stays 0 and the child may still run; the destructor then kills
    // it.
    while (pid_ > 0 && std::chrono::steady_clock::now() < until) {
        {
            std::lock_guard lock(mutex_);
            std::size_t at = log_.find(LISTENING);
            if (at != std::string::npos && log_.find('\n', at) != std::string::npos) {
                port_ = std::atoi(log_.c_str() + at + LISTENING.size());
                return;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

ServerProcess::~ServerProcess() {
    // Killing comes before joining, since the reader's read returns only once the write end is
    // closed.
    if (pid_ > 0 && !ended_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (reader_.joinable()) {
        reader_.join();
    }
    if (errors_ >= 0) {
        ::close(errors_);
    }
}

std::string ServerProcess::log() {
    std::lock_guard lock(mutex_);
    return log_;
}

std::optional<int> ServerProcess::signalAndWait(int signal, std::chrono::milliseconds limit) {
    if (pid_ <= 0 || ended_) {
        return std::nullopt;
    }
    ::kill(pid_, signal);
    auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            // The pid is reaped and may be given to another process, so this flag keeps later
            // calls from signalling it.
            ended_ = true;
            break;
        }
        if (std::chrono::steady_clock::now() >= until) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            ended_ = true;
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Joining here means that log() holds the child's last lines when the status is returned. On a
    // timeout the join is left to the destructor.
    if (reader_.joinable()) {
        reader_.join();
    }
    return status;
}

std::int64_t ServerProcess::residentBytes() const {
    return procField(pid_, "status", "VmRSS:", 1024);
}

std::int64_t ServerProcess::bytesRead() const {
    return procField(pid_, "io", "rchar:", 1);
}

}  // namespace server::testing
