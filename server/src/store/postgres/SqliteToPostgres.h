#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace server::store::postgres {

// `orbilo-server migrate`: copies a school's SQLite database, row for row and with the same ids,
// into a PostgreSQL database in one transaction. The target must hold no data yet (a fresh
// database, or one whose tables are empty), so nothing is merged by accident.
class SqliteToPostgres {
public:
    // Rows copied per table.
    using Counts = std::map<std::string, long long>;
    static Counts run(const std::filesystem::path& sqliteFile, const std::string& database);
};

}  // namespace server::store::postgres
