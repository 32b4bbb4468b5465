/*
 * Opens and configures one SQLite connection, then runs SQL over it in two ways. Parameterless
 * text, transaction control included, goes through sqlite3_exec, while queries use prepared
 * statements cached by their SQL text. Failures reported by SQLite are thrown as StoreError.
 */
#include "store/sqlite/Database.h"

#include <sqlite3.h>

#include "store/StoreError.h"

namespace server::store::sqlite {

Database::Database(const std::filesystem::path& file) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle holding the message, which must be read
        // before the close frees it.
        std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw StoreError("cannot open " + file.string() + ": " + message);
    }
    sqlite3_extended_result_codes(db_, 1);
    // Several request threads write now and then; let a writer wait for another instead of failing.
    sqlite3_busy_timeout(db_, 5000);
    // SQLite keeps this setting per connection, and the cascades of the schema depend on it.
    execute("PRAGMA foreign_keys = ON");
    execute("PRAGMA synchronous = NORMAL");
}

Database::~Database() {
    // Statements must be finalized first, or sqlite3_close refuses with SQLITE_BUSY and leaves the
    // connection open.
    statements_.clear();
    sqlite3_close(db_);
}

void Database::execute(std::string_view sql) {
    std::string text(sql);
    char* error = nullptr;
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error != nullptr ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw StoreError("execute: " + message);
    }
}

void Database::transaction(const std::function<void()>& work) {
    // Outside the try block: if BEGIN fails, there is nothing to roll back.
    execute("BEGIN IMMEDIATE");
    try {
        work();
        execute("COMMIT");
    } catch (...) {
        try {
            execute("ROLLBACK");
        } catch (const StoreError&) {
            // Only when no transaction is left: SQLite ends it itself after I/O and memory errors.
        }
        throw;
    }
}

std::int64_t Database::lastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

int Database::changes() const {
    return sqlite3_changes(db_);
}

Database::Query Database::query(const std::string& sql) {
    auto found = statements_.find(sql);
    if (found == statements_.end()) {
        // A failed prepare throws before anything is cached. Handles for the same text share one
        // statement, so one must end before the next begins.
        found = statements_.emplace(sql, std::make_unique<Statement>(db_, sql)).first;
    }
    return Query(*found->second);
}

}  // namespace server::store::sqlite
