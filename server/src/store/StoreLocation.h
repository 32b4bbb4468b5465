#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "store/Store.h"

namespace server::store {

// Where the server keeps its state: nothing said means the SQLite file of the data folder; an
// address "postgresql://…" (or "postgres://…") a PostgreSQL database that several servers may share.
class StoreLocation {
public:
    // database: the --database option (or ORBILO_DATABASE); sqliteFile: the data folder's file.
    StoreLocation(std::string database, std::filesystem::path sqliteFile);

    static bool isPostgres(const std::string& database);
    bool postgres() const { return isPostgres(database_); }
    const std::string& database() const { return database_; }
    const std::filesystem::path& sqliteFile() const { return sqliteFile_; }
    // What the log may show: the address without its password.
    std::string description() const;

    std::unique_ptr<Store> open() const;

private:
    std::string database_;
    std::filesystem::path sqliteFile_;
};

}  // namespace server::store
