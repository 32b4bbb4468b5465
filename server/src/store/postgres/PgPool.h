#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "store/postgres/PgConnection.h"

namespace server::store::postgres {

// Connections opened on demand and lent to one thread at a time; a connection that broke is
// closed instead of being lent again.
class PgPool {
public:
    explicit PgPool(std::string url) : url_(std::move(url)) {}

    class Lease {
    public:
        Lease(PgPool& pool, std::unique_ptr<PgConnection> connection)
            : pool_(&pool), connection_(std::move(connection)) {}
        ~Lease();
        Lease(Lease&& other) noexcept = default;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        PgConnection& operator*() const { return *connection_; }
        PgConnection* operator->() const { return connection_.get(); }

    private:
        PgPool* pool_;
        std::unique_ptr<PgConnection> connection_;
    };

    Lease acquire();
    const std::string& url() const { return url_; }

private:
    void release(std::unique_ptr<PgConnection> connection);

    std::string url_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<PgConnection>> idle_;
};

}  // namespace server::store::postgres
