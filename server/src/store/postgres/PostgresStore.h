#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "store/postgres/PgPool.h"
#include "store/sql/SqlStore.h"

namespace server::store::postgres {

// The store for a district: PostgreSQL, shared by any number of server processes. Every piece of
// state lives in the database, so any process answers any pupil. Transactions are SERIALIZABLE and
// run again when another transaction got in their way, so concurrent writes give the result of
// running them one after the other.
class PostgresStore final : public sql::SqlStore {
public:
    // url: "postgresql://…" (or a libpq connection string). Brings the schema up to date.
    explicit PostgresStore(std::string url);

    // Empties every table (ids start again at 1), in the caller's transaction if there is one.
    void clear();

    void inTransaction(const std::function<void()>& work) override;

    // How often a transaction may meet a conflicting one before the failure reaches the caller.
    static constexpr int TRANSACTION_ATTEMPTS = 20;

protected:
    int execute(const std::string& sql, const sql::SqlValues& values) override;
    void select(const std::string& sql, const sql::SqlValues& values,
                const std::function<void(const sql::SqlRow&)>& each) override;

private:
    class Connection;
    Connection connect();

    PgPool pool_;
};

}  // namespace server::store::postgres
