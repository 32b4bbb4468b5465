/*
 * Starts child processes with their output sent to files, and reads those files back for the
 * caller. Both ways of running share spawn(): runProgram polls until the child ends or its time is
 * up, then collects status and output, while BackgroundProgram keeps the process id, searches the
 * growing log and ends the child in stop(). Each child is reaped with waitpid, so none stays
 * behind as a zombie.
 */
#include "support/Programs.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace test {

namespace {

// Gives "" for a file that cannot be opened.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Returns the process id, or -1 when the start fails. arguments must not be empty, and its first
// entry must be a path, since posix_spawn does not search PATH.
int spawn(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& env,
          const std::filesystem::path& out, const std::filesystem::path& err) {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        // An inherited "HOME=/root" is dropped when env has HOME, so the child sees one value for
        // the name.
        if (!env.count(entry.substr(0, entry.find('='))))
            environment.push_back(entry);
    }
    for (const auto& [name, value] : env) environment.push_back(name + "=" + value);
    std::vector<char*> envp;
    // The pointers are taken once the vector is complete; growing it later could move the strings
    // and leave them dangling.
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = arguments;
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Two separate opens of one file would each keep their own offset and overwrite each other;
    // the duplicate shares one offset.
    if (err == out)
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? int(pid) : -1;
}

}  // namespace

std::filesystem::path builtProgram(const std::string& name) {
    const auto path = std::filesystem::path(ORBILO_BINARY_DIR) / "bin" / name;
    return std::filesystem::exists(path) ? path : std::filesystem::path();
}

ProgramRun runProgram(const std::vector<std::string>& arguments,
                      const std::map<std::string, std::string>& env, const std::filesystem::path& folder,
                      int timeoutSeconds) {
    ProgramRun run;
    const auto out = folder / "stdout.txt";
    const auto err = folder / "stderr.txt";
    const int pid = spawn(arguments, env, out, err);
    if (pid < 0)
        return run;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    // With WNOHANG, 0 means that the child is still running.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Waits without WNOHANG to reap the killed child; run.status keeps its -1.
            waitpid(pid, &status, 0);
            run.out = readAll(out);
            run.err = readAll(err) + "\n(killed after " + std::to_string(timeoutSeconds) + " s)";
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A child ended by a signal has no exit status and gives -1 too.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readAll(out);
    run.err = readAll(err);
    return run;
}

BackgroundProgram::BackgroundProgram(const std::vector<std::string>& arguments,
                                     const std::filesystem::path& log)
    : log_(log) {
    pid_ = spawn(arguments, {}, log, log);
}

BackgroundProgram::~BackgroundProgram() {
    stop();
}

std::string BackgroundProgram::waitForLine(const std::string& text, int timeoutSeconds) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    // Each round reads the whole log again, and a program that did not start gives "" at once.
    while (std::chrono::steady_clock::now() < deadline && pid_ > 0) {
        std::istringstream lines(readAll(log_));
        for (std::string line; std::getline(lines, line);)
            if (line.find(text) != std::string::npos)
                return line;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
}

// Allows about 5 s (500 rounds of 10 ms) after SIGTERM before SIGKILL. Setting pid_ to -1 makes a
// second call, such as the destructor's, do nothing.
void BackgroundProgram::stop() {
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    for (int i = 0; i < 500; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

}  // namespace test
