#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "store/postgres/PgParameters.h"
#include "store/postgres/PgResult.h"

struct pg_conn;

namespace server::store::postgres {

// One connection to the database, used by one thread at a time, with the statements it prepared.
class PgConnection {
public:
    // url: a libpq connection string or URI ("postgresql://user@host:port/db").
    explicit PgConnection(const std::string& url);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // SQL without parameters, possibly several statements (schema, transaction control).
    void execute(std::string_view sql);
    // One statement with bound parameters; prepared once per connection and SQL text.
    PgResult query(const std::string& sql, const PgParameters& parameters);
    // Whether the connection still works (a broken one is not handed out again).
    bool healthy() const;

private:
    PgResult checked(pg_result* result, std::string_view sql);

    pg_conn* conn_ = nullptr;
    std::unordered_map<std::string, std::string> prepared_;  // SQL -> statement name
};

}  // namespace server::store::postgres
