#pragma once
// Running programs from a test (orbilo-server, orbilo-drive, the test program itself):
// with extra environment settings, their output in files, bounded in time.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace test {

struct ProgramRun {
    int status = -1;  // the exit status; -1 when it had to be killed or could not start
    std::string out;
    std::string err;
};

// Where the build put a program (empty when it is not there).
std::filesystem::path builtProgram(const std::string& name);

ProgramRun runProgram(const std::vector<std::string>& arguments,
                      const std::map<std::string, std::string>& env, const std::filesystem::path& folder,
                      int timeoutSeconds = 60);

// A program that runs until the object goes (then SIGTERM, and SIGKILL if it must).
class BackgroundProgram {
public:
    BackgroundProgram(const std::vector<std::string>& arguments, const std::filesystem::path& log);
    ~BackgroundProgram();
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;

    // Waits (up to the time given) for a line of the log that contains `text`.
    std::string waitForLine(const std::string& text, int timeoutSeconds = 20) const;
    void stop();

private:
    int pid_ = -1;
    std::filesystem::path log_;
};

}  // namespace test
