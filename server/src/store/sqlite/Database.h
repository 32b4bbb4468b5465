#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "store/sqlite/Statement.h"

struct sqlite3;

namespace server::store::sqlite {

// One connection to the database file, used by one thread at a time, with its prepared statements.
class Database {
public:
    explicit Database(const std::filesystem::path& file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs SQL without parameters (schema, pragmas, transaction control).
    void execute(std::string_view sql);
    // Runs the work between BEGIN IMMEDIATE and COMMIT, and rolls back when the work or the commit
    // throws. IMMEDIATE takes the write lock at once, so a read-then-write inside cannot be overtaken.
    void transaction(const std::function<void()>& work);
    std::int64_t lastInsertId() const;
    int changes() const;

    // A cached statement, reset when the returned handle goes away.
    class Query {
    public:
        explicit Query(Statement& statement) : statement_(&statement) {}
        ~Query() { statement_->reset(); }
        Query(const Query&) = delete;
        Query& operator=(const Query&) = delete;
        Statement* operator->() const { return statement_; }
        Statement& operator*() const { return *statement_; }

    private:
        Statement* statement_;
    };
    Query query(const std::string& sql);

private:
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, std::unique_ptr<Statement>> statements_;
};

}  // namespace server::store::sqlite
