#pragma once
// A real API server on 127.0.0.1 (a free port) for the data service tests: canned answers
// per path under /api/, a record of every request, and gates that hold a path's answers
// until the test releases them (to control which of two calls in flight ends first).

#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace orvex_test {

struct SeenRequest {
    std::string method;  // "GET", "POST"
    std::string target;  // as sent: path and query, undecoded
    std::string body;
    std::multimap<std::string, std::string> headers;  // lower-cased names

    std::string header(const std::string& lowerName) const;
    bool hasHeader(const std::string& lowerName) const { return headers.count(lowerName) != 0; }
};

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

class ApiTestServer {
public:
    ApiTestServer();
    ~ApiTestServer();
    ApiTestServer(const ApiTestServer&) = delete;
    ApiTestServer& operator=(const ApiTestServer&) = delete;

    int port() const { return port_; }
    std::string origin() const;  // "http://127.0.0.1:PORT"
    std::string apiURL() const;  // origin() + "/api/"

    // Answers for the path below /api/ (GET or POST, any query). Unknown paths get 404.
    void reply(const std::string& apiPath, Reply reply);
    void reply(const std::string& apiPath, const std::string& jsonBody) {
        reply(apiPath, Reply{200, jsonBody});
    }
    // A file outside /api/, e.g. "/files/setup.exe".
    void serveFile(const std::string& path, std::string bytes);

    // Requests for the path wait, inside the server, until released.
    void hold(const std::string& apiPath);
    void release(const std::string& apiPath);
    // Number of requests for the path that are waiting at its gate.
    std::size_t waiting(const std::string& apiPath) const;

    std::vector<SeenRequest> requests() const;
    // Requests for /api/ + apiPath, whatever their query.
    std::size_t count(const std::string& apiPath) const;
    void clearRequests();

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable gateChanged_;
    std::map<std::string, Reply> replies_;
    std::map<std::string, std::string> files_;
    std::set<std::string> held_;
    std::map<std::string, std::size_t> waiting_;
    std::vector<SeenRequest> seen_;
    bool stopping_ = false;
};

}  // namespace orvex_test
