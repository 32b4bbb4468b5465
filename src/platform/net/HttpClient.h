#pragma once
// HTTP(S) transfers driven by the loop (curl's multi socket interface; no thread of its own).
//
//   fetchText ...... the body as text (a leading UTF-8 byte-order mark is dropped)
//   fetchBytes ..... the body as raw bytes in memory
//   download ....... the body streamed to a file that appears under its final name only once
//                    complete; after a failure or an abort nothing is left behind
//   continueDownload the body written into the file itself, which keeps what arrived after a
//                    failure or an abort; the caller's placer decides, from the final answer's
//                    status and headers, whether the body goes after the bytes the file holds,
//                    replaces them, or is refused (BodyPlacement). The caller sends its own
//                    Range and If-Range; progress counts the bytes of this answer.
//   fetchJson ...... the body as text, read as JSON on a worker (JsonWorker), the value
//                    handed back to the loop; JSON transfers end, answers and failures
//                    alike, in the order their transfers ended. The transfer stays active
//                    (and abortable) until its handler runs.
//
// Every transfer follows redirects (http and https only), verifies TLS against the system's
// certificates (and those the client was told to trust besides), gives up after the connect
// time-out or after receiving nothing for the stall time-out, and reports an HTTP status of
// 400 and above as a failure.
//
// NOTE: all members must be called on the loop thread; handlers run there too.

#include <cstddef>
#include <memory>
#include <string>

#include "platform/loop/Loop.h"
#include "platform/net/BodyPlacement.h"
#include "platform/net/HttpHandlers.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpTimeouts.h"
#include "platform/net/HttpTransfer.h"
#include "platform/net/JsonWorker.h"

namespace platform::net {

class HttpClient {
public:
    explicit HttpClient(Loop& loop);
    // Aborts whatever is still running; no handler is called.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The most recently constructed client still alive, or nullptr.
    static HttpClient* current();

    // Applies to transfers started afterwards.
    void setTimeouts(const HttpTimeouts& timeouts);
    HttpTimeouts timeouts() const;

    // PEM certificates trusted besides the system's, for transfers started afterwards: a
    // server with a certificate of its own making (a test's TLS server on 127.0.0.1).
    // "" trusts the system's alone.
    void trustCertificates(std::string pem);

    [[nodiscard]] HttpTransfer fetchText(HttpRequest request, HttpHandlers handlers);
    [[nodiscard]] HttpTransfer fetchBytes(HttpRequest request, HttpHandlers handlers);
    [[nodiscard]] HttpTransfer download(HttpRequest request, std::string filePath, HttpHandlers handlers);
    [[nodiscard]] HttpTransfer continueDownload(HttpRequest request, std::string filePath, BodyPlacer placer,
                                                HttpHandlers handlers);
    [[nodiscard]] HttpTransfer fetchJson(HttpRequest request, JsonHandlers handlers);

    // Where JSON answers are read (default: JsonWorker::shared()); for answers that arrive
    // afterwards. The worker must outlive the reads handed to it.
    void setJsonWorker(JsonWorker* worker);

    // Transfers started whose bytes are still coming (a JSON answer being read or waiting its
    // turn is no longer counted, though its HttpTransfer stays active until it is handed out).
    std::size_t activeCount() const;

private:
    std::shared_ptr<HttpClientCore> core_;
};

}  // namespace platform::net
