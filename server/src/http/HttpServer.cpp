#include "http/HttpServer.h"

#include <httplib.h>

#include <stdexcept>
#include <thread>

namespace server::http {

namespace {

constexpr const char* JSON = "application/json; charset=utf-8";

api::ApiDispatcher::Query queryOf(const httplib::Request& request) {
    api::ApiDispatcher::Query query;
    for (const auto& [key, value] : request.params) {
        query.emplace_back(key, value);
    }
    return query;
}

}  // namespace

HttpServer::HttpServer(const api::ApiDispatcher& api, const StaticFiles& media, const StaticFiles& releases,
                       util::Log& log, HttpServerOptions options)
    : api_(api),
      media_(media),
      releases_(releases),
      requestLog_(log),
      options_(std::move(options)),
      server_(std::make_unique<httplib::Server>()) {
    route();
}

HttpServer::~HttpServer() = default;

void HttpServer::route() {
    httplib::Server& server = *server_;
    std::size_t threads = options_.threads;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server.set_payload_max_length(options_.largestBody);
    // The application and the video player keep their connections; don't close them every 5 requests.
    // An idle kept connection holds a request thread, so it is let go after a few seconds.
    server.set_keep_alive_max_count(10000);
    server.set_keep_alive_timeout(5);
    // The library sends the head and the body of an answer in separate writes; with Nagle's algorithm
    // the body then waits for the client's delayed acknowledgement of the head, about 40 ms for every
    // answer on a kept connection.
    server.set_tcp_nodelay(true);
    server.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        RequestLog::started();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        requestLog_.finished(request, response);
    });
    server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            response.status = 500;
            response.set_content("Internal Server Error", "text/plain");
        });

    auto api = [this](const httplib::Request& request, httplib::Response& response) {
        api::ApiAnswer answer =
            api_.dispatch(request.matches[1].str(), request.body, queryOf(request),
                          request.get_header_value("Authorization"), request.get_header_value("User-Agent"));
        response.status = answer.status;
        response.set_content(answer.body, JSON);
    };
    server.Get(R"(/api/(.+))", api);
    server.Post(R"(/api/(.+))", api);
    server.Get(R"(/media/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
        media_.serve(request, response, request.matches[1].str());
    });
    server.Get(R"(/releases/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
        releases_.serve(request, response, request.matches[1].str());
    });
}

int HttpServer::bind() {
    int port = options_.port == 0
                   ? server_->bind_to_any_port(options_.host)
                   : (server_->bind_to_port(options_.host, options_.port) ? options_.port : -1);
    if (port < 0) {
        throw std::runtime_error("cannot listen on " + options_.host + ":" + std::to_string(options_.port));
    }
    return port;
}

void HttpServer::serve() {
    serving_ = true;
    if (!stopping_) {
        server_->listen_after_bind();
    }
    serving_ = false;
}

void HttpServer::stop() {
    stopping_ = true;
    // The library ignores a stop before its listening loop runs; wait for the loop (or for serve()
    // to see the flag and return).
    while (serving_ && !server_->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    server_->stop();
}

}  // namespace server::http
