/*
 * Runs one HTTP request on a curl easy handle, from its options to the response or failure it ends
 * with. prepare() must succeed before the handle is driven; curl then calls onHeader and onBody,
 * which collect the status, the headers and the body in memory, in a FileSink or in a
 * ContinuedFile. finish() is called after curl's result and turns it, with the flags refused_ and
 * sinkFailed_, into the outcome. A callback can only make curl stop with a write error, so those
 * flags carry the real cause. Progress is polled from outside by comparing counters with the last
 * report.
 */
#include "platform/net/CurlTransfer.h"

#include <charconv>
#include <string_view>

#include "platform/net/ReasonPhrase.h"

namespace platform::net {

namespace {

// Large reads keep the loop's share of a fast download small.
constexpr long RECEIVE_BUFFER_BYTES = 512 * 1024;
constexpr long MAX_REDIRECTS = 20;

// Header lines reach onHeader with their line ending, so CR and LF are stripped at the back along
// with blanks. A line of nothing but these becomes empty.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
        s.remove_suffix(1);
    }
    return s;
}

}  // namespace

CurlTransfer::CurlTransfer(std::uint64_t id, HttpRequest request, BodyTarget target, std::string filePath,
                           HttpHandlers handlers, BodyPlacer placer)
    : id_(id),
      request_(std::move(request)),
      target_(target),
      handlers_(std::move(handlers)),
      placer_(std::move(placer)) {
    // At most one of sink_ and continued_ is set; with neither, onBody collects in body_. No file
    // is opened before prepare().
    if (target_ == BodyTarget::File) {
        sink_ = std::make_unique<FileSink>(std::move(filePath));
    } else if (target_ == BodyTarget::ContinuedFile) {
        continued_ = std::make_unique<ContinuedFile>(std::move(filePath));
    }
}

CurlTransfer::~CurlTransfer() {
    // The easy handle goes first because it still refers to headerList_, which curl does not copy.
    if (easy_ != nullptr) {
        curl_easy_cleanup(easy_);
    }
    curl_slist_free_all(headerList_);
}

HttpFailure CurlTransfer::curlFailure(CURLcode code) {
    return HttpFailure{HttpFailure::Kind::Transport, static_cast<int>(code), curl_easy_strerror(code)};
}

HttpFailure CurlTransfer::fileFailure(int error) const {
    HttpFailure failure = curlFailure(CURLE_WRITE_ERROR);
    failure.fileError = error;
    return failure;
}

bool CurlTransfer::placeBody() {
    if (placed_) {
        return !refused_;
    }
    // Set before the placer runs, so that later body chunks, and finish() after them, do not ask
    // again: a second Restart would empty the file under the bytes just written.
    placed_ = true;
    HttpResponse head;
    head.status = status_;
    head.reason = reason_;
    head.headers = responseHeaders_;
    const BodyPlacement placement = placer_ ? placer_(head) : BodyPlacement::Restart;
    if (placement == BodyPlacement::Refuse) {
        refused_ = true;
        return false;
    }
    if (!continued_->place(placement)) {
        sinkFailed_ = true;
        return false;
    }
    return true;
}

bool CurlTransfer::prepare(const HttpTimeouts& timeouts, const std::string& trusted, HttpFailure& failure) {
    easy_ = curl_easy_init();
    if (easy_ == nullptr) {
        failure = curlFailure(CURLE_FAILED_INIT);
        return false;
    }
    if (sink_ && !sink_->open()) {
        failure = fileFailure(sink_->error());
        return false;
    }
    if (continued_ && !continued_->open()) {
        failure = fileFailure(continued_->error());
        return false;
    }
    for (const HttpHeader& h : request_.headers) {
        // "Name;" is curl's way to send a header with an empty value.
        const std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
        headerList_ = curl_slist_append(headerList_, line.c_str());
    }
    // No "Expect: 100-continue" round trip before larger bodies.
    headerList_ = curl_slist_append(headerList_, "Expect:");

    // HttpClientCore::report() gets this pointer back from a finished handle, and the callbacks
    // below receive it too, so the object must stay at one address while the handle lives.
    curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy_, CURLOPT_URL, request_.url.c_str());
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headerList_);
    if (request_.method == HttpMethod::Post) {
        curl_easy_setopt(easy_, CURLOPT_POST, 1L);
        // curl keeps this pointer instead of copying the body; request_ is a member so that the
        // bytes last as long as the transfer. The explicit size lets a body hold zero bytes.
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, request_.body.data());
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
    } else {
        curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
    }
    // Addresses come from the server: only web protocols, also across redirects.
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!trusted.empty()) {
        // Added to the system's certificates, which curl still reads from their file.
        curl_blob blob{const_cast<char*>(trusted.data()), trusted.size(), CURL_BLOB_COPY};
        curl_easy_setopt(easy_, CURLOPT_CAINFO_BLOB, &blob);
    }
    // A status of 400 or more ends the transfer with CURLE_HTTP_RETURNED_ERROR, so that an error
    // page is not stored as if it were the wanted body.
    curl_easy_setopt(easy_, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, timeouts.connectMs);
    curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, timeouts.stallSeconds);
    curl_easy_setopt(easy_, CURLOPT_BUFFERSIZE, RECEIVE_BUFFER_BYTES);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::onBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlTransfer::onHeader);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    return true;
}

std::size_t CurlTransfer::onBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto* t = static_cast<CurlTransfer*>(self);
    const std::size_t bytes = size * count;
    if (t->sink_) {
        if (!t->sink_->write(data, bytes)) {
            t->sinkFailed_ = true;
            return CURL_WRITEFUNC_ERROR;
        }
    } else if (t->continued_) {
        if (!t->placeBody()) {
            return CURL_WRITEFUNC_ERROR;
        }
        if (!t->continued_->write(data, bytes)) {
            t->sinkFailed_ = true;
            return CURL_WRITEFUNC_ERROR;
        }
    } else {
        t->body_.append(data, bytes);
    }
    t->received_ += bytes;
    return bytes;
}

std::size_t CurlTransfer::onHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto* t = static_cast<CurlTransfer*>(self);
    t->headerLine(std::string_view(data, size * count));
    return size * count;
}

void CurlTransfer::headerLine(std::string_view line) {
    line = trim(line);
    if (line.empty()) {
        return;
    }
    if (line.starts_with("HTTP/")) {
        // "HTTP/1.1 404 Not Found": a new answer of the redirect chain begins.
        responseHeaders_.clear();
        reason_.clear();
        status_ = 0;
        // For "HTTP/1.1 404 Not Found" rest is "404 Not Found": from_chars stops at the blank with
        // 404, and the reason is what follows it. "HTTP/2 200" has no second blank, so the reason
        // stays empty.
        const std::size_t codeStart = line.find(' ');
        if (codeStart != std::string_view::npos) {
            std::string_view rest = line.substr(codeStart + 1);
            std::from_chars(rest.data(), rest.data() + rest.size(), status_);
            const std::size_t reasonStart = rest.find(' ');
            if (reasonStart != std::string_view::npos) {
                reason_ = std::string(trim(rest.substr(reasonStart + 1)));
            }
        }
        return;
    }
    // Only the first colon splits: "X-Time: 10:30" gives the value "10:30".
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
        return;
    }
    responseHeaders_.push_back(
        HttpHeader{std::string(trim(line.substr(0, colon))), std::string(trim(line.substr(colon + 1)))});
}

std::uint64_t CurlTransfer::announcedTotal() const {
    // curl gives -1 when no length was announced; that becomes 0, the same as an announced length
    // of 0.
    curl_off_t length = -1;
    if (curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length < 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(length);
}

bool CurlTransfer::takeProgress(std::uint64_t& received, std::uint64_t& total) {
    received = received_;
    total = announcedTotal();
    if (reportedAny_ && received == reportedReceived_ && total == reportedTotal_) {
        return false;
    }
    if (!reportedAny_ && received == 0 && total == 0) {
        return false;  // nothing known yet
    }
    reportedAny_ = true;
    reportedReceived_ = received;
    reportedTotal_ = total;
    return true;
}

bool CurlTransfer::takeFinalProgress(std::uint64_t& received, std::uint64_t& total) {
    received = received_;
    // The count received stands in for the total. If 1000 bytes of unknown length were last
    // reported as (1000, 0), then (1000, 1000) still goes out; with an announced 1000 that report
    // was already sent. An empty body gives (0, 0) once.
    total = received_;
    if (reportedAny_ && reportedReceived_ == received && reportedTotal_ == total) {
        return false;
    }
    reportedAny_ = true;
    reportedReceived_ = received;
    reportedTotal_ = total;
    return true;
}

std::variant<HttpResponse, HttpFailure> CurlTransfer::finish(CURLcode result) {
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    // An HTTP error comes before the other causes. A temporary file is discarded here, while a
    // continued file is left as it is.
    if (result == CURLE_HTTP_RETURNED_ERROR || (result == CURLE_OK && status >= 400)) {
        if (sink_) {
            sink_->discard();
        }
        // The reason text is used only if it belongs to this code; HTTP/2 sends none, so a
        // standard phrase fills in.
        const int code = static_cast<int>(status);
        return HttpFailure{HttpFailure::Kind::HttpStatus, code,
                           reason_.empty() || status_ != code ? standardReasonPhrase(code) : reason_};
    }
    // Tested before the curl result, because a refusal in onBody makes curl report a write error,
    // which would look like a transport failure.
    if (refused_) {
        return HttpFailure{HttpFailure::Kind::Refused, static_cast<int>(status), "the answer was refused"};
    }
    if (result != CURLE_OK) {
        if (sink_) {
            const int error = sink_->error();
            sink_->discard();
            if (sinkFailed_) {
                return fileFailure(error);
            }
        }
        if (continued_) {
            continued_->close();
            if (sinkFailed_) {
                return fileFailure(continued_->error());
            }
        }
        return curlFailure(result);
    }
    if (continued_ && !placeBody()) {
        // An empty body: it is placed (or refused) at its end.
        continued_->close();
        if (refused_) {
            return HttpFailure{HttpFailure::Kind::Refused, static_cast<int>(status),
                               "the answer was refused"};
        }
        return fileFailure(continued_->error());
    }
    HttpResponse response;
    response.status = static_cast<int>(status);
    response.reason = reason_;
    response.headers = std::move(responseHeaders_);
    response.bytesReceived = received_;
    char* finalUrl = nullptr;
    if (curl_easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &finalUrl) == CURLE_OK && finalUrl != nullptr) {
        response.finalUrl = finalUrl;
    }
    // The response is returned only once the file is closed and, for a sink, renamed, so a late
    // disk error still becomes a failure.
    if (sink_) {
        if (!sink_->commit()) {
            return fileFailure(sink_->error());
        }
        response.filePath = sink_->finalPath();
    } else if (continued_) {
        if (!continued_->close()) {
            return fileFailure(continued_->error());
        }
        response.filePath = continued_->path();
    } else {
        // JSON fetches use Text as well, so their reader gets no byte-order mark; Memory keeps the
        // bytes as they came.
        if (target_ == BodyTarget::Text && body_.starts_with("\xEF\xBB\xBF")) {
            body_.erase(0, 3);
        }
        response.body = std::move(body_);
    }
    return response;
}

}  // namespace platform::net
