/*
 * Drives a client's transfers from the loop, through curl's multi socket interface. curl asks for
 * socket watches and one timer through onSocket and onTimer; when one fires, drive() lets curl
 * work and report() then hands out progress and results. Transfers are found by id in transfers_,
 * and a JSON answer moves on to jsonEndings_, where it waits until it has been read and the
 * earlier ones are delivered. Handlers may abort transfers or destroy the client, so transfers are
 * looked up again by id, and posted tasks hold weak references. Once shutdown() has set closed_,
 * no further handler starts.
 */
#include "platform/net/HttpClientCore.h"

#include <mutex>
#include <vector>

namespace platform::net {

namespace {

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpClientCore::HttpClientCore(Loop& loop) : loop_(loop) {
    initCurlOnce();
    multi_ = curl_multi_init();
    curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &HttpClientCore::onSocket);
    curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &HttpClientCore::onTimer);
    curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
}

HttpClientCore::~HttpClientCore() {
    shutdown();
}

void HttpClientCore::shutdown() {
    if (closed_) {
        return;
    }
    // Set first: curl may call onSocket and onTimer while the handles are removed, and those calls
    // must not add a watch or a timer.
    closed_ = true;
    // Each easy handle leaves the multi handle before transfers_.clear() frees it. A transfer that
    // got no handle in prepare() has none to remove.
    for (auto& [id, transfer] : transfers_) {
        if (transfer->easy() != nullptr) {
            curl_multi_remove_handle(multi_, transfer->easy());
        }
    }
    transfers_.clear();  // their sinks discard the temporary files
    curl_multi_cleanup(multi_);
    multi_ = nullptr;
    for (auto& [fd, watch] : sockets_) {
        loop_.unwatchSocket(watch);
    }
    sockets_.clear();
    timer_.stop();
    ++wakeGeneration_;
    jsonHandlers_.clear();
    jsonEndings_.clear();
}

std::uint64_t HttpClientCore::start(HttpRequest request, BodyTarget target, std::string filePath,
                                    HttpHandlers handlers, BodyPlacer placer) {
    const std::uint64_t id = nextId_++;
    auto transfer = std::make_unique<CurlTransfer>(id, std::move(request), target, std::move(filePath),
                                                   std::move(handlers), std::move(placer));
    HttpFailure failure;
    const bool ready = !closed_ && transfer->prepare(timeouts, trustedCertificates, failure);
    if (closed_) {
        failure = CurlTransfer::curlFailure(CURLE_FAILED_INIT);
    }
    CURL* easy = transfer->easy();
    // Registered even if it is not ready, so that the id counts as active and can be aborted until
    // the task of failEarly() reports it.
    transfers_.emplace(id, std::move(transfer));
    if (!ready) {
        failEarly(id, std::move(failure));
        return id;
    }
    // curl answers this with onTimer, and the transfer moves only when the resulting wake-up
    // reaches drive(), after the caller has its id.
    const CURLMcode added = curl_multi_add_handle(multi_, easy);
    if (added != CURLM_OK) {
        failEarly(id, CurlTransfer::curlFailure(CURLE_FAILED_INIT));
    }
    return id;
}

std::uint64_t HttpClientCore::startJson(HttpRequest request, JsonHandlers handlers) {
    // The id is known only once the transfer exists; its handlers never run before that.
    auto slot = std::make_shared<std::uint64_t>(0);
    // The core owns the transfer and the transfer owns these handlers, so a shared pointer here
    // would keep the core alive through itself.
    std::weak_ptr<HttpClientCore> weak = weak_from_this();
    HttpHandlers inner;
    inner.progress = handlers.progress;
    inner.done = [weak, slot](HttpResponse& response) {
        if (auto self = weak.lock())
            self->jsonFinished(*slot, response);
    };
    inner.failed = [weak, slot](const HttpFailure& failure) {
        if (auto self = weak.lock())
            self->jsonFailed(*slot, failure);
    };
    const std::uint64_t id = start(std::move(request), BodyTarget::Text, {}, std::move(inner));
    *slot = id;
    jsonHandlers_.emplace(id, std::move(handlers));
    return id;
}

// Runs as the inner done handler, when the bytes are complete. The answer takes its place in
// jsonEndings_ now, before it is read, so reading time does not change the order.
void HttpClientCore::jsonFinished(std::uint64_t id, HttpResponse& response) {
    auto handlers = jsonHandlers_.find(id);
    if (handlers == jsonHandlers_.end())
        return;
    JsonEnding ending;
    ending.id = id;
    ending.handlers = std::move(handlers->second);
    jsonHandlers_.erase(handlers);
    auto body = std::make_shared<std::string>(std::move(response.body));
    response.body.clear();
    ending.response = std::move(response);
    const bool empty = body->empty();
    ending.ready = empty;  // nothing to read: it waits only for the answers before it
    jsonEndings_.push_back(std::move(ending));
    if (empty) {
        deliverJson();
        return;
    }
    std::weak_ptr<HttpClientCore> weak = weak_from_this();
    const std::uint64_t loopId = loop_.id();
    // The task holds the text itself and carries only the loop's id, so it can outlast the client.
    // weak is locked back on the loop thread alone, which keeps the core from being destroyed on
    // the worker.
    jsonWorker->submit([weak, loopId, id, body]() mutable {
        JsonBody read = readJsonBody(*body);
        body.reset();
        Loop::postTo(loopId, [weak, id, read]() mutable {
            if (auto self = weak.lock())
                self->jsonRead(id, std::move(read));
        });
    });
}

void HttpClientCore::jsonFailed(std::uint64_t id, const HttpFailure& failure) {
    auto handlers = jsonHandlers_.find(id);
    if (handlers == jsonHandlers_.end())
        return;
    JsonEnding ending;
    ending.id = id;
    ending.handlers = std::move(handlers->second);
    jsonHandlers_.erase(handlers);
    // There is nothing to read, but the failure still queues: if a long answer ended just before
    // it, that one is delivered first.
    ending.ready = true;
    ending.failure = failure;
    jsonEndings_.push_back(std::move(ending));
    deliverJson();
}

void HttpClientCore::jsonRead(std::uint64_t id, JsonBody body) {
    if (closed_)
        return;
    for (JsonEnding& ending : jsonEndings_) {
        if (ending.id == id) {
            ending.body = std::move(body);
            ending.ready = true;
            deliverJson();
            return;
        }
    }
    // Aborted while it was being read.
}

// NOTE: only the front may go: an answer read early waits for every answer that ended
// before it, so services hear them in the order they arrived.
void HttpClientCore::deliverJson() {
    std::shared_ptr<HttpClientCore> keep = shared_from_this();
    // If 4, 5 and 6 ended in that order and 5 is read first, nothing goes out; once 4 is read, 4
    // and 5 follow, and 6 stays until it is ready. closed_ is tested again after each handler,
    // which may have destroyed the client.
    while (!closed_ && !jsonEndings_.empty() && jsonEndings_.front().ready) {
        // Taken off the queue before its handler runs, since the handler may abort or start
        // transfers and so change jsonEndings_.
        JsonEnding ending = std::move(jsonEndings_.front());
        jsonEndings_.pop_front();
        if (ending.failure) {
            if (ending.handlers.failed)
                ending.handlers.failed(*ending.failure);
        } else if (ending.handlers.done) {
            ending.handlers.done(ending.response, ending.body);
        }
    }
}

void HttpClientCore::failEarly(std::uint64_t id, HttpFailure failure) {
    // Reported in a later turn: a caller never sees a handler run inside its own call.
    std::weak_ptr<HttpClientCore> weak = weak_from_this();
    loop_.post([weak, id, failure = std::move(failure)] {
        auto self = weak.lock();
        if (!self || self->closed_) {
            return;
        }
        auto it = self->transfers_.find(id);
        if (it == self->transfers_.end()) {
            return;  // aborted meanwhile
        }
        HttpHandlers handlers = it->second->handlers();
        self->transfers_.erase(it);
        if (handlers.failed) {
            handlers.failed(failure);
        }
    });
}

void HttpClientCore::remove(std::uint64_t id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) {
        return;
    }
    // Held here until the end of the function: curl must let go of the easy handle before the
    // transfer's destructor frees it.
    std::unique_ptr<CurlTransfer> transfer = std::move(it->second);
    transfers_.erase(it);
    if (multi_ != nullptr && transfer->easy() != nullptr) {
        curl_multi_remove_handle(multi_, transfer->easy());
    }
}

void HttpClientCore::abort(std::uint64_t id) {
    if (closed_) {
        return;
    }
    remove(id);
    jsonHandlers_.erase(id);
    for (auto it = jsonEndings_.begin(); it != jsonEndings_.end(); ++it) {
        if (it->id != id) {
            continue;
        }
        // Only the loss of the front can unblock others. If 4 is aborted while 5 is already read,
        // the read that would have triggered the delivery of 5 is past, so a task does it.
        const bool wasFirst = it == jsonEndings_.begin();
        jsonEndings_.erase(it);
        if (wasFirst && !jsonEndings_.empty() && jsonEndings_.front().ready) {
            // The ones it held back go on in a later turn, never inside the caller's abort.
            std::weak_ptr<HttpClientCore> weak = weak_from_this();
            loop_.post([weak] {
                if (auto self = weak.lock()) {
                    self->deliverJson();
                }
            });
        }
        return;
    }
}

bool HttpClientCore::isActive(std::uint64_t id) const {
    if (transfers_.count(id) != 0) {
        return true;
    }
    for (const JsonEnding& ending : jsonEndings_) {
        if (ending.id == id) {
            return true;
        }
    }
    return false;
}

int HttpClientCore::onSocket(CURL*, curl_socket_t fd, int what, void* self, void*) {
    static_cast<HttpClientCore*>(self)->socketRequest(fd, what);
    return 0;
}

int HttpClientCore::onTimer(CURLM*, long timeoutMs, void* self) {
    static_cast<HttpClientCore*>(self)->timerRequest(timeoutMs);
    return 0;
}

void HttpClientCore::socketRequest(curl_socket_t fd, int what) {
    auto it = sockets_.find(fd);
    // Handled before the closed_ test, because curl may give up its sockets while shutdown()
    // cleans up, and their watches must still end.
    if (what == CURL_POLL_REMOVE) {
        if (it != sockets_.end()) {
            loop_.unwatchSocket(it->second);
            sockets_.erase(it);
        }
        return;
    }
    if (closed_) {
        return;
    }
    unsigned events = 0;
    if (what == CURL_POLL_IN || what == CURL_POLL_INOUT) {
        events |= SocketRead;
    }
    if (what == CURL_POLL_OUT || what == CURL_POLL_INOUT) {
        events |= SocketWrite;
    }
    if (it != sockets_.end()) {
        loop_.changeSocketWatch(it->second, events);
        return;
    }
    std::weak_ptr<HttpClientCore> weak = weak_from_this();
    const SocketWatchId watch = loop_.watchSocket(fd, events, [weak, fd](unsigned ready) {
        if (auto core = weak.lock()) {
            int flags = 0;
            if (ready & SocketRead) {
                flags |= CURL_CSELECT_IN;
            }
            if (ready & SocketWrite) {
                flags |= CURL_CSELECT_OUT;
            }
            if (ready & SocketError) {
                flags |= CURL_CSELECT_ERR;
            }
            core->drive(fd, flags);
        }
    });
    sockets_.emplace(fd, watch);
}

void HttpClientCore::timerRequest(long timeoutMs) {
    timer_.stop();
    // curl has one timer, and each request replaces the one before. If a wake-up was posted with 7
    // and curl then asks for 200 ms, the counter is 8 and the posted task does nothing. A negative
    // time-out only cancels.
    const std::uint64_t generation = ++wakeGeneration_;
    if (timeoutMs < 0 || closed_) {
        return;
    }
    std::weak_ptr<HttpClientCore> weak = weak_from_this();
    if (timeoutMs == 0) {
        // "As soon as possible": a posted task, which also runs on a virtual clock that nobody
        // advances.
        loop_.post([weak, generation] {
            auto core = weak.lock();
            if (core && core->wakeGeneration_ == generation) {
                core->drive(CURL_SOCKET_TIMEOUT, 0);
            }
        });
        return;
    }
    timer_.start(
        timeoutMs, TimerRepeat::Once,
        [weak, generation] {
            auto core = weak.lock();
            if (core && core->wakeGeneration_ == generation) {
                core->drive(CURL_SOCKET_TIMEOUT, 0);
            }
        },
        &loop_);
}

void HttpClientCore::drive(curl_socket_t fd, int flags) {
    if (closed_) {
        return;
    }
    // A handler may destroy the client; the core stays alive until this turn is over.
    std::shared_ptr<HttpClientCore> keep = shared_from_this();
    int running = 0;
    // curl works through its callbacks in here: headers, body chunks, file writes, socket and
    // timer requests. The progress, done and failed handlers wait for report(), so they may start
    // or abort transfers without re-entering curl.
    curl_multi_socket_action(multi_, fd, flags, &running);
    report();
}

void HttpClientCore::report() {
    // The messages are drained first and reduced to ids and results, because a curl message does
    // not outlast the removal of its handle, and a handler may remove transfers.
    std::vector<std::pair<std::uint64_t, CURLcode>> finished;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) {
            continue;
        }
        CurlTransfer* transfer = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &transfer);
        if (transfer != nullptr) {
            finished.emplace_back(transfer->id(), msg->data.result);
        }
    }

    // Handlers may insert into or erase from transfers_, so the loop runs over a copy of the ids
    // and looks each one up again; transfers started meanwhile wait for the next report.
    std::vector<std::uint64_t> ids;
    ids.reserve(transfers_.size());
    for (const auto& [id, transfer] : transfers_) {
        ids.push_back(id);
    }
    for (std::uint64_t id : ids) {
        auto it = transfers_.find(id);
        if (it == transfers_.end()) {
            continue;
        }
        std::uint64_t received = 0;
        std::uint64_t total = 0;
        if (it->second->takeProgress(received, total) && it->second->handlers().progress) {
            // A copy: the handler may abort this very transfer.
            auto progress = it->second->handlers().progress;
            progress(received, total);
            if (closed_) {
                return;
            }
        }
    }

    for (const auto& [id, result] : finished) {
        auto it = transfers_.find(id);
        if (it == transfers_.end()) {
            continue;
        }
        std::uint64_t received = 0;
        std::uint64_t total = 0;
        if (result == CURLE_OK && it->second->takeFinalProgress(received, total) &&
            it->second->handlers().progress) {
            auto progress = it->second->handlers().progress;
            progress(received, total);
            if (closed_) {
                return;
            }
            it = transfers_.find(id);
            if (it == transfers_.end()) {
                continue;  // aborted by its last progress report
            }
        }
        // The order matters: the transfer leaves the map and curl, finish() puts the file in
        // place, and the object is gone before the handler runs. On success the handler thus finds
        // the complete file and may fetch to the same path again.
        std::unique_ptr<CurlTransfer> transfer = std::move(it->second);
        transfers_.erase(it);
        curl_multi_remove_handle(multi_, transfer->easy());
        auto outcome = transfer->finish(result);
        HttpHandlers handlers = transfer->handlers();
        transfer.reset();
        if (auto* response = std::get_if<HttpResponse>(&outcome)) {
            if (handlers.done) {
                handlers.done(*response);
            }
        } else if (handlers.failed) {
            handlers.failed(std::get<HttpFailure>(outcome));
        }
        if (closed_) {
            return;
        }
    }
}

}  // namespace platform::net
