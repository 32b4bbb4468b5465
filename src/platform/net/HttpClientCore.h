#pragma once
// The multi handle and its bond to the loop: curl tells which sockets to watch and when to
// wake it (CURLMOPT_SOCKETFUNCTION, CURLMOPT_TIMERFUNCTION); the loop calls back here, and
// after every turn of curl the finished transfers and the progress are reported.
//
// NOTE: handlers are never called from inside a curl call, so they may abort any transfer,
// start new ones or destroy the client.

#include <curl/curl.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/loop/Loop.h"
#include "platform/loop/Timer.h"
#include "platform/net/CurlTransfer.h"
#include "platform/net/HttpTimeouts.h"
#include "platform/net/JsonWorker.h"

namespace platform::net {

class HttpClientCore : public std::enable_shared_from_this<HttpClientCore> {
public:
    explicit HttpClientCore(Loop& loop);
    ~HttpClientCore();
    HttpClientCore(const HttpClientCore&) = delete;
    HttpClientCore& operator=(const HttpClientCore&) = delete;

    std::uint64_t start(HttpRequest request, BodyTarget target, std::string filePath, HttpHandlers handlers,
                        BodyPlacer placer = {});
    // A text transfer whose body is read as JSON on jsonWorker; its end is handed out in
    // the order JSON transfers ended.
    std::uint64_t startJson(HttpRequest request, JsonHandlers handlers);
    void abort(std::uint64_t id);
    bool isActive(std::uint64_t id) const;
    std::size_t activeCount() const { return transfers_.size(); }
    // Ends every transfer without a handler call; the core is unusable afterwards.
    void shutdown();

    HttpTimeouts timeouts;
    std::string trustedCertificates;  // PEM, besides the system's
    JsonWorker* jsonWorker = &JsonWorker::shared();

private:
    static int onSocket(CURL* easy, curl_socket_t fd, int what, void* self, void* socketData);
    static int onTimer(CURLM* multi, long timeoutMs, void* self);
    void socketRequest(curl_socket_t fd, int what);
    void timerRequest(long timeoutMs);
    void drive(curl_socket_t fd, int flags);
    void report();
    void failEarly(std::uint64_t id, HttpFailure failure);
    void remove(std::uint64_t id);

    // A JSON transfer that has ended, waiting for its reading (or for the ones before it).
    struct JsonEnding {
        std::uint64_t id = 0;
        JsonHandlers handlers;
        bool ready = false;
        HttpResponse response;
        JsonBody body;
        std::optional<HttpFailure> failure;
    };
    void jsonFinished(std::uint64_t id, HttpResponse& response);
    void jsonFailed(std::uint64_t id, const HttpFailure& failure);
    void jsonRead(std::uint64_t id, JsonBody body);
    void deliverJson();

    Loop& loop_;
    CURLM* multi_ = nullptr;
    std::uint64_t nextId_ = 1;
    std::map<std::uint64_t, std::unique_ptr<CurlTransfer>> transfers_;
    std::unordered_map<curl_socket_t, SocketWatchId> sockets_;
    Timer timer_;
    // Handlers of running JSON transfers, then their endings in the order they ended.
    std::unordered_map<std::uint64_t, JsonHandlers> jsonHandlers_;
    std::deque<JsonEnding> jsonEndings_;
    // Invalidates a posted "wake now" once curl has asked for another time-out.
    std::uint64_t wakeGeneration_ = 0;
    bool closed_ = false;
};

}  // namespace platform::net
