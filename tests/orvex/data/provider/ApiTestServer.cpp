/*
 * A real HTTP server on a free local port, answering from tables that the tests fill. Its handler
 * runs on the server's threads while the test calls the other methods, so one mutex guards the
 * tables, the request log and the gate. Every GET or POST is logged first; API paths may then wait
 * at the gate before their reply is looked up, and other paths are served from the files.
 */
#include "orvex/data/provider/ApiTestServer.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace orvex_test {

namespace {

const std::string API = "/api/";

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string pathOf(const std::string& target) {
    // Without a '?' the search gives npos, and substr then returns the whole target.
    return target.substr(0, target.find('?'));
}

}  // namespace

std::string SeenRequest::header(const std::string& lowerName) const {
    auto it = headers.find(lowerName);
    return it == headers.end() ? std::string() : it->second;
}

ApiTestServer::ApiTestServer() : server_(std::make_unique<httplib::Server>()) {
    auto handle = [this](const httplib::Request& request, httplib::Response& response) {
        SeenRequest seen{request.method, request.target, request.body, {}};
        for (const auto& [name, value] : request.headers) {
            seen.headers.emplace(lowered(name), value);
        }
        const std::string path = pathOf(request.target);
        std::unique_lock lock(mutex_);
        // Logged before the gate, so a test can already see a request that is still held.
        seen_.push_back(seen);
        if (path.rfind(API, 0) == 0) {
            const std::string apiPath = path.substr(API.size());
            ++waiting_[apiPath];
            // Waiting gives up the mutex, so release(), reply() and waiting() can run meanwhile.
            // The stopping_ flag frees held requests when the server is destroyed.
            gateChanged_.wait(lock, [&] { return stopping_ || held_.count(apiPath) == 0; });
            --waiting_[apiPath];
            // Looked up after the wait, so a reply set while the request was held is the one sent.
            auto it = replies_.find(apiPath);
            if (it == replies_.end()) {
                response.status = 404;
                return;
            }
            response.status = it->second.status;
            response.set_content(it->second.body, it->second.contentType.c_str());
            return;
        }
        auto file = files_.find(path);
        if (file == files_.end()) {
            response.status = 404;
            return;
        }
        response.set_content(file->second, "application/octet-stream");
    };
    // One request per connection: a server stopped while a client still keeps a connection
    // open would otherwise wait out the keep-alive time.
    server_->set_keep_alive_max_count(1);
    server_->Get(".*", handle);
    server_->Post(".*", handle);
    // Binding comes before the thread starts, so port_ is already known when origin() is first
    // called.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Returns only once the server is running, so that a request or a stop() right after
    // construction finds it listening.
    while (!server_->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The gate opens before the server stops: a handler still held there would keep the listening
// thread from finishing, and join() would never return.
ApiTestServer::~ApiTestServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    gateChanged_.notify_all();
    server_->stop();
    thread_.join();
}

std::string ApiTestServer::origin() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::string ApiTestServer::apiURL() const {
    return origin() + API;
}

// Takes the path without the leading /api/, and a second call for the same path replaces the first
// reply.
void ApiTestServer::reply(const std::string& apiPath, Reply answer) {
    std::lock_guard lock(mutex_);
    replies_[apiPath] = std::move(answer);
}

void ApiTestServer::serveFile(const std::string& path, std::string bytes) {
    std::lock_guard lock(mutex_);
    files_[path] = std::move(bytes);
}

void ApiTestServer::hold(const std::string& apiPath) {
    std::lock_guard lock(mutex_);
    held_.insert(apiPath);
}

void ApiTestServer::release(const std::string& apiPath) {
    {
        std::lock_guard lock(mutex_);
        held_.erase(apiPath);
    }
    gateChanged_.notify_all();
}

// The count rises under the same mutex that the wait releases, so a test that reads 1 knows the
// request has reached the gate.
std::size_t ApiTestServer::waiting(const std::string& apiPath) const {
    std::lock_guard lock(mutex_);
    auto it = waiting_.find(apiPath);
    return it == waiting_.end() ? 0 : it->second;
}

// Returns a copy, which stays valid while further requests arrive.
std::vector<SeenRequest> ApiTestServer::requests() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

// Compares without the query, so a/b?x=1 and a/b?x=2 both count for a/b.
std::size_t ApiTestServer::count(const std::string& apiPath) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(
        seen_.begin(), seen_.end(), [&](const SeenRequest& r) { return pathOf(r.target) == API + apiPath; }));
}

void ApiTestServer::clearRequests() {
    std::lock_guard lock(mutex_);
    seen_.clear();
}

}  // namespace orvex_test
