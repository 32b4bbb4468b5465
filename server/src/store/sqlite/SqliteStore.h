#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "store/sql/SqlStore.h"
#include "store/sqlite/ConnectionPool.h"

namespace server::store::sqlite {

// The embedded default: one SQLite file in WAL mode, a connection per concurrent request.
class SqliteStore final : public sql::SqlStore {
public:
    // Opens (creating if needed) the database file and brings its schema up to date.
    explicit SqliteStore(const std::filesystem::path& file);

    // Writes the WAL into the main file, so that the file alone is the whole database.
    void checkpoint();

    void inTransaction(const std::function<void()>& work) override;

protected:
    int execute(const std::string& sql, const sql::SqlValues& values) override;
    void select(const std::string& sql, const sql::SqlValues& values,
                const std::function<void(const sql::SqlRow&)>& each) override;

private:
    // The connection of the transaction this thread is in, or a free one from the pool.
    class Connection;
    Connection connect();

    ConnectionPool pool_;
};

}  // namespace server::store::sqlite
