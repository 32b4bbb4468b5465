/*
 * Gives callers the public side of the HTTP client: each fetch or download picks a body target,
 * starts it in the shared HttpClientCore and wraps the returned id in an HttpTransfer. Settings
 * are plain values in the core that are read when a transfer starts or, for the JSON worker, when
 * an answer arrives. The clients also enter themselves in a list, in order of construction, so
 * that current() can return the newest one still alive.
 */
#include "platform/net/HttpClient.h"

#include <algorithm>
#include <vector>

#include "platform/net/HttpClientCore.h"

namespace platform::net {

namespace {

// Loop-thread only, like the clients themselves.
std::vector<HttpClient*>& liveClients() {
    static std::vector<HttpClient*> clients;
    return clients;
}

}  // namespace

HttpClient::HttpClient(Loop& loop) : core_(std::make_shared<HttpClientCore>(loop)) {
    liveClients().push_back(this);
}

HttpClient::~HttpClient() {
    auto& clients = liveClients();
    clients.erase(std::remove(clients.begin(), clients.end(), this), clients.end());
    // A handler that destroys the client runs inside the core, which holds a reference to itself
    // meanwhile. The core can therefore outlive this object, so its transfers are ended here
    // rather than by its destructor.
    core_->shutdown();
}

HttpClient* HttpClient::current() {
    auto& clients = liveClients();
    return clients.empty() ? nullptr : clients.back();
}

void HttpClient::setTimeouts(const HttpTimeouts& timeouts) {
    core_->timeouts = timeouts;
}

HttpTimeouts HttpClient::timeouts() const {
    return core_->timeouts;
}

void HttpClient::trustCertificates(std::string pem) {
    core_->trustedCertificates = std::move(pem);
}

HttpTransfer HttpClient::fetchText(HttpRequest request, HttpHandlers handlers) {
    return HttpTransfer(core_, core_->start(std::move(request), BodyTarget::Text, {}, std::move(handlers)));
}

HttpTransfer HttpClient::fetchBytes(HttpRequest request, HttpHandlers handlers) {
    return HttpTransfer(core_, core_->start(std::move(request), BodyTarget::Memory, {}, std::move(handlers)));
}

HttpTransfer HttpClient::download(HttpRequest request, std::string filePath, HttpHandlers handlers) {
    return HttpTransfer(
        core_, core_->start(std::move(request), BodyTarget::File, std::move(filePath), std::move(handlers)));
}

HttpTransfer HttpClient::continueDownload(HttpRequest request, std::string filePath, BodyPlacer placer,
                                          HttpHandlers handlers) {
    return HttpTransfer(core_, core_->start(std::move(request), BodyTarget::ContinuedFile,
                                            std::move(filePath), std::move(handlers), std::move(placer)));
}

HttpTransfer HttpClient::fetchJson(HttpRequest request, JsonHandlers handlers) {
    return HttpTransfer(core_, core_->startJson(std::move(request), std::move(handlers)));
}

void HttpClient::setJsonWorker(JsonWorker* worker) {
    // Null goes back to the shared worker, so the core keeps one to submit to.
    core_->jsonWorker = worker != nullptr ? worker : &JsonWorker::shared();
}

std::size_t HttpClient::activeCount() const {
    return core_->activeCount();
}

}  // namespace platform::net
