#pragma once

#include <string>

#include "store/StoreError.h"

namespace server::store::postgres {

// A failure reported by PostgreSQL, with its SQLSTATE ("40001" a serialization failure, "" when
// the connection itself failed).
class PgError : public StoreError {
public:
    PgError(const std::string& what, std::string sqlState)
        : StoreError(what), sqlState_(std::move(sqlState)) {}
    const std::string& sqlState() const { return sqlState_; }
    // Another transaction got in the way: the same work may simply run again.
    bool retryable() const { return sqlState_ == "40001" || sqlState_ == "40P01"; }

private:
    std::string sqlState_;
};

}  // namespace server::store::postgres
