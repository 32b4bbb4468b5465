#include "store/postgres/PgPool.h"

namespace server::store::postgres {

PgPool::Lease::~Lease() {
    if (connection_ && pool_ != nullptr) {
        pool_->release(std::move(connection_));
    }
}

PgPool::Lease PgPool::acquire() {
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            auto connection = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(connection));
        }
    }
    return Lease(*this, std::make_unique<PgConnection>(url_));
}

void PgPool::release(std::unique_ptr<PgConnection> connection) {
    if (!connection->healthy()) {
        return;
    }
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(connection));
}

}  // namespace server::store::postgres
