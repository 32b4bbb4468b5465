#pragma once
// One easy handle with its request, its sink and what has been reported so far. Lives inside
// HttpClientCore; never seen above the platform.

#include <curl/curl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "platform/net/BodyPlacement.h"
#include "platform/net/ContinuedFile.h"
#include "platform/net/FileSink.h"
#include "platform/net/HttpHandlers.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpTimeouts.h"

namespace platform::net {

// File: a temporary file renamed into place when complete; ContinuedFile: the file itself,
// kept as it is after a failure (continueDownload).
enum class BodyTarget { Text, Memory, File, ContinuedFile };

class CurlTransfer {
public:
    CurlTransfer(std::uint64_t id, HttpRequest request, BodyTarget target, std::string filePath,
                 HttpHandlers handlers, BodyPlacer placer = {});
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // Builds the easy handle (and opens the temporary file); trusted holds PEM certificates
    // trusted besides the system's. On false, failure says why and the transfer must not be
    // added to the multi handle.
    bool prepare(const HttpTimeouts& timeouts, const std::string& trusted, HttpFailure& failure);

    std::uint64_t id() const { return id_; }
    CURL* easy() const { return easy_; }
    const HttpHandlers& handlers() const { return handlers_; }

    // True when (received, total) changed since the last call; total is 0 while unknown.
    bool takeProgress(std::uint64_t& received, std::uint64_t& total);
    // The report that closes a successful transfer, if it has not gone out yet: received ==
    // total.
    bool takeFinalProgress(std::uint64_t& received, std::uint64_t& total);

    // Ends the transfer after curl reported its result: commits or discards the sink.
    std::variant<HttpResponse, HttpFailure> finish(CURLcode result);

    static HttpFailure curlFailure(CURLcode code);

private:
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self);
    void headerLine(std::string_view line);
    std::uint64_t announcedTotal() const;
    // A continued file's placement, decided once, when the final answer's body begins.
    bool placeBody();
    HttpFailure fileFailure(int error) const;

    std::uint64_t id_;
    HttpRequest request_;
    BodyTarget target_;
    HttpHandlers handlers_;
    std::unique_ptr<FileSink> sink_;
    std::unique_ptr<ContinuedFile> continued_;
    BodyPlacer placer_;
    bool placed_ = false;
    bool refused_ = false;
    CURL* easy_ = nullptr;
    curl_slist* headerList_ = nullptr;

    // Filled by curl's callbacks as the answer arrives; headers restart at each status line
    // (a redirect chain has several answers).
    int status_ = 0;
    std::string reason_;
    HttpHeaders responseHeaders_;
    std::string body_;
    std::uint64_t received_ = 0;
    bool sinkFailed_ = false;

    std::uint64_t reportedReceived_ = 0;
    std::uint64_t reportedTotal_ = 0;
    bool reportedAny_ = false;
};

}  // namespace platform::net
