#include "store/StoreLocation.h"

#include "store/postgres/PostgresStore.h"
#include "store/sqlite/SqliteStore.h"

namespace server::store {

StoreLocation::StoreLocation(std::string database, std::filesystem::path sqliteFile)
    : database_(std::move(database)), sqliteFile_(std::move(sqliteFile)) {}

bool StoreLocation::isPostgres(const std::string& database) {
    return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

std::string StoreLocation::description() const {
    if (!postgres()) {
        return sqliteFile_.string();
    }
    // postgresql://user:secret@host/db -> postgresql://user:***@host/db
    std::string text = database_;
    auto scheme = text.find("://") + 3;
    auto at = text.find('@', scheme);
    auto colon = text.find(':', scheme);
    if (at != std::string::npos && colon != std::string::npos && colon < at) {
        text.replace(colon + 1, at - colon - 1, "***");
    }
    auto query = text.find("password=");
    if (query != std::string::npos) {
        auto end = text.find('&', query);
        text.replace(query + 9, (end == std::string::npos ? text.size() : end) - query - 9, "***");
    }
    return text;
}

std::unique_ptr<Store> StoreLocation::open() const {
    if (postgres()) {
        return std::make_unique<postgres::PostgresStore>(database_);
    }
    return std::make_unique<sqlite::SqliteStore>(sqliteFile_);
}

}  // namespace server::store
