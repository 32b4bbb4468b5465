#pragma once
// A real HTTP server on 127.0.0.1 (a free port) for the shell's tests: canned
// answers and files by path, and the requests it was sent.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace shell_test {

class ShellServer {
public:
    ShellServer();
    ~ShellServer();
    ShellServer(const ShellServer&) = delete;
    ShellServer& operator=(const ShellServer&) = delete;

    std::string origin() const;  // "http://127.0.0.1:PORT"
    std::string apiURL() const;  // origin() + "/api/"

    // Any method; unknown paths get 404.
    void serve(const std::string& path, std::string body, std::string contentType = "application/json");
    // "POST /api/Common/GetAppVersion {}" for each request, in order.
    std::vector<std::string> requests() const;
    // The User-Agent header of each request, in the same order.
    std::vector<std::string> userAgents() const;
    void stop();

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, std::pair<std::string, std::string>> files_;
    std::vector<std::string> requests_;
    std::vector<std::string> userAgents_;
};

}  // namespace shell_test
