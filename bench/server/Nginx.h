#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace bench {

// Debian's nginx serving one file on a free loopback port, started as an unprivileged process (as
// "nobody" when the benchmark runs as root) with a configuration of its own in a temporary folder:
// the yardstick a server's answers are measured against. Stopped and removed on destruction.
class Nginx {
public:
    Nginx(const std::string& fileName, const std::string& bytes);
    ~Nginx();
    Nginx(const Nginx&) = delete;
    Nginx& operator=(const Nginx&) = delete;

    std::string url(const std::string& path) const;

private:
    bool start(int port);
    void stopProcess();

    std::filesystem::path folder_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace bench
