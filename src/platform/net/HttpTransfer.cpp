/*
 * Ties a transfer's life to its handle through a weak reference and an id, where 0 means no
 * transfer; the handle may outlive the core.
 */
#include "platform/net/HttpTransfer.h"

#include "platform/net/HttpClientCore.h"

namespace platform::net {

HttpTransfer::HttpTransfer(std::weak_ptr<HttpClientCore> core, std::uint64_t id)
    : core_(std::move(core)), id_(id) {}

HttpTransfer::~HttpTransfer() {
    abort();
}

HttpTransfer::HttpTransfer(HttpTransfer&& other) noexcept : core_(std::move(other.core_)), id_(other.id_) {
    // With id 0 the moved-from handle's destructor does nothing, so the transfer survives the
    // move.
    other.id_ = 0;
}

HttpTransfer& HttpTransfer::operator=(HttpTransfer&& other) noexcept {
    if (this != &other) {
        abort();
        core_ = std::move(other.core_);
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

void HttpTransfer::abort() {
    if (id_ == 0) {
        return;
    }
    if (auto core = core_.lock()) {
        core->abort(id_);
    }
    core_.reset();
    id_ = 0;
}

bool HttpTransfer::active() const {
    auto core = core_.lock();
    return core && id_ != 0 && core->isActive(id_);
}

}  // namespace platform::net
