#pragma once
// The handle of one running transfer. Whoever owns the handlers owns the handle: destroying it
// aborts the transfer, so a receiver that has gone away is never called.

#include <cstdint>
#include <memory>

namespace platform::net {

class HttpClientCore;

class HttpTransfer {
public:
    HttpTransfer() = default;
    ~HttpTransfer();
    HttpTransfer(HttpTransfer&& other) noexcept;
    HttpTransfer& operator=(HttpTransfer&& other) noexcept;
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // Ends the transfer at once; no handler runs afterwards and a partial download leaves no
    // file. Safe from inside any handler and on a transfer that has already ended.
    void abort();
    // Started and not yet done, failed or aborted.
    bool active() const;

private:
    friend class HttpClient;
    HttpTransfer(std::weak_ptr<HttpClientCore> core, std::uint64_t id);

    std::weak_ptr<HttpClientCore> core_;
    std::uint64_t id_ = 0;
};

}  // namespace platform::net
