/*
 * Serves canned answers over real HTTP from a thread of its own and notes what it was asked. Tests
 * fill the answers by path and read the notes back while the server runs, so one mutex guards all
 * three containers.
 */
#include "app/shell/ShellServer.h"

#include <httplib.h>

namespace shell_test {

ShellServer::ShellServer() : server_(std::make_unique<httplib::Server>()) {
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(mutex_);
        requests_.push_back(request.method + " " + request.path +
                            (request.body.empty() ? "" : " " + request.body));
        // Noted before the lookup, so 404 requests count too and both lists stay aligned; an
        // absent header adds an empty text.
        userAgents_.push_back(request.get_header_value("User-Agent"));
        auto it = files_.find(request.path);
        if (it == files_.end()) {
            response.status = 404;
            return;
        }
        response.set_content(it->second.first, it->second.second);
    };
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    // Binding comes before the thread starts, so the port is fixed by the time anyone can ask for
    // it.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::yield();
}

ShellServer::~ShellServer() {
    stop();
}

void ShellServer::stop() {
    // After the join the thread is no longer joinable, so the destructor may follow an explicit
    // stop.
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
}

std::string ShellServer::origin() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::string ShellServer::apiURL() const {
    return origin() + "/api/";
}

void ShellServer::serve(const std::string& path, std::string body, std::string contentType) {
    std::lock_guard lock(mutex_);
    files_[path] = {std::move(body), std::move(contentType)};
}

std::vector<std::string> ShellServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<std::string> ShellServer::userAgents() const {
    std::lock_guard lock(mutex_);
    return userAgents_;
}

}  // namespace shell_test
