#pragma once
// What the journeys against the reference server share: orbilo-drive as a child process with
// its output in files, lesson clips made by the ffmpeg command, and reading what came out.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace download_journey {

namespace fs = std::filesystem;

inline std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A clip of that many seconds, small and without sound, as the lessons' files.
inline bool makeClip(const fs::path& file, int seconds) {
    fs::create_directories(file.parent_path());
    const std::string command =
        "ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i testsrc2=size=160x90:rate=10 -t " +
        std::to_string(seconds) +
        " -g 10 -c:v libx264 -preset ultrafast -pix_fmt yuv420p -movflags +faststart '" + file.string() + "'";
    return std::system(command.c_str()) == 0;
}

// orbilo-drive (or another program: orbilo-server) as a child, its output in files.
class Drive {
public:
    Drive(const std::vector<std::string>& arguments, const fs::path& work)
        : out_(work / "out"), err_(work / "err") {
        std::vector<char*> argv;
        for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        std::vector<std::string> settings;
        for (char** entry = environ; *entry; ++entry) settings.emplace_back(*entry);
        settings.emplace_back("SDL_VIDEODRIVER=offscreen");
        settings.emplace_back("SDL_AUDIODRIVER=dummy");
        std::vector<char*> env;
        for (auto& setting : settings) env.push_back(setting.data());
        env.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), env.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Drive() {
        if (pid_ > 0 && status_ < 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Drive(const Drive&) = delete;
    Drive& operator=(const Drive&) = delete;

    // Waits for the end, at most `limit`; whether it ended (its exit status then in status()).
    bool wait(std::chrono::seconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (pid_ > 0 && status_ < 0 && std::chrono::steady_clock::now() < until) {
            if (::waitpid(pid_, &status, WNOHANG) == pid_)
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return status_ >= 0;
    }
    // Ends it with `signal` and waits for it; whether it was still running.
    bool kill(int signal) {
        if (pid_ <= 0 || status_ >= 0)
            return false;
        ::kill(pid_, signal);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
    }
    int status() const { return status_; }
    std::string out() const { return readText(out_); }
    std::string err() const { return readText(err_); }

private:
    fs::path out_;
    fs::path err_;
    pid_t pid_ = -1;
    int status_ = -1;
};

// The lines of `text` that hold each of `wanted`, in that order; the first one missing, or "".
inline std::string missingInOrder(const std::string& text, const std::vector<std::string>& wanted) {
    std::size_t at = 0;
    for (const auto& line : wanted) {
        at = text.find(line, at);
        if (at == std::string::npos)
            return line;
        at += line.size();
    }
    return {};
}

}  // namespace download_journey
