/*
 * Lends connections from a locked idle list and takes them back when their leases end.
 */
#include "store/sqlite/ConnectionPool.h"

namespace server::store::sqlite {

ConnectionPool::Lease::~Lease() {
    // Null after a move, so a connection goes back to the pool once.
    if (db_) {
        pool_->release(std::move(db_));
    }
}

ConnectionPool::Lease ConnectionPool::acquire() {
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            std::unique_ptr<Database> db = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(db));
        }
    }
    // Opened outside the lock, so a slow open holds up no other thread.
    return Lease(*this, std::make_unique<Database>(file_));
}

void ConnectionPool::release(std::unique_ptr<Database> db) {
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(db));
}

}  // namespace server::store::sqlite
