// The orbilo-server program itself: it serves a fresh data folder and ends cleanly on SIGTERM.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

// Declared by hand because posix_spawn takes the environment explicitly; passing it on gives the
// child the same variables as the test.
extern char** environ;

namespace server::cli {
namespace {

constexpr std::string_view LISTENING = "listening on 127.0.0.1:";

// Reads what the child writes to the pipe until a whole line holds the text or time runs out.
std::string readUntil(int fd, std::string_view wanted, std::chrono::milliseconds limit) {
    std::string text;
    auto until = std::chrono::steady_clock::now() + limit;
    auto found = [&] {
        std::size_t at = text.find(wanted);
        return at != std::string::npos && text.find('\n', at) != std::string::npos;
    };
    while (!found() && std::chrono::steady_clock::now() < until) {
        // Each poll waits at most 100 ms, so the deadline is looked at again even while the child
        // writes nothing.
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, 100) > 0) {
            char buffer[512];
            ssize_t got = ::read(fd, buffer, sizeof buffer);
            // Zero means that the write end is closed, normally because the child has ended. The
            // text so far is returned either way, so the caller has to check that it holds what
            // was wanted.
            if (got <= 0) {
                break;
            }
            text.append(buffer, static_cast<std::size_t>(got));
        }
    }
    return text;
}

TEST(ServeProcessTest, ServesAndStopsCleanlyOnSigterm) {
    std::filesystem::path program = std::filesystem::path(ORBILO_BINARY_DIR) / "bin" / "orbilo-server";
    if (!std::filesystem::exists(program)) {
        GTEST_SKIP() << program << " is not built";
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "orbilo-serve-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters in place, so pattern is the real folder
    // from here on.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    std::filesystem::path data = pattern;

    int errors[2];
    // O_CLOEXEC keeps both original pipe ends out of the program that is started. The copy that
    // dup2 puts on stderr does not carry the flag and stays open there.
    ASSERT_EQ(::pipe2(errors, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    std::vector<std::string> arguments{program.string(), "--port", "0", "--data", data.string()};
    std::vector<char*> argv;
    // The pointers lead into the strings of arguments, so that vector must not change before the
    // spawn. The null pointer added after the loop ends the list.
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(errors[1]);

    std::string log = readUntil(errors[0], LISTENING, std::chrono::seconds(10));
    std::size_t at = log.find(LISTENING);
    ASSERT_NE(at, std::string::npos) << log;
    // Port 0 lets the system choose, so the log is the only place to learn the number; atoi stops
    // at the first character that is not a digit.
    int port = std::atoi(log.c_str() + at + LISTENING.size());
    ASSERT_GT(port, 0) << log;
    httplib::Client client("127.0.0.1", port);
    auto result = client.Post("/api/Common/GetAppVersion", "{}", "application/json");
    ASSERT_TRUE(result);
    EXPECT_EQ(nlohmann::json::parse(result->body)["State"], 1);

    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    int status = 0;
    pid_t ended = 0;
    // waitpid with WNOHANG gives 0 while the child still runs, so 100 rounds of 50 ms allow it
    // about five seconds.
    for (int i = 0; i < 100 && ended == 0; ++i) {
        ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    if (ended == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        FAIL() << "the server did not stop on SIGTERM";
    }
    // False when a signal ended the process, so a server that simply dies of SIGTERM fails here;
    // it has to catch the signal and exit with 0.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The first read stopped soon after the listening line, so later log lines still wait in the
    // pipe, where they stay readable after the child has ended.
    log += readUntil(errors[0], "stopped", std::chrono::seconds(2));
    EXPECT_NE(log.find("POST /api/Common/GetAppVersion 200"), std::string::npos) << log;
    EXPECT_NE(log.find("stopped"), std::string::npos) << log;
    ::close(errors[0]);
    EXPECT_TRUE(std::filesystem::exists(data / "orbilo.db"));
    std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace server::cli
