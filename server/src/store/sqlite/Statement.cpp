/*
 * Wraps one SQLite prepared statement and turns its error codes into StoreError. A use binds
 * values, steps through the rows while reading columns, and then resets. SQLite refuses new
 * bindings while a statement is part-way through its rows, and columns may be read only after step
 * has returned true.
 */
#include "store/sqlite/Statement.h"

#include <sqlite3.h>

#include "store/StoreError.h"

namespace server::store::sqlite {

namespace {

[[noreturn]] void fail(sqlite3* db, std::string_view what) {
    throw StoreError(std::string(what) + ": " + sqlite3_errmsg(db));
}

}  // namespace

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
    // The length is passed, so the view needs no terminating zero. PERSISTENT tells SQLite that
    // the statement will be kept for long.
    if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement_, nullptr) != SQLITE_OK) {
        fail(db, "prepare");
    }
}

Statement::~Statement() {
    sqlite3_finalize(statement_);
}

Statement& Statement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) {
        fail(db_, "bind");
    }
    return *this;
}

Statement& Statement::bind(int index, double value) {
    if (sqlite3_bind_double(statement_, index, value) != SQLITE_OK) {
        fail(db_, "bind");
    }
    return *this;
}

Statement& Statement::bind(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go away before the
    // statement runs.
    if (sqlite3_bind_text64(statement_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8) !=
        SQLITE_OK) {
        fail(db_, "bind");
    }
    return *this;
}

Statement& Statement::bind(int index, std::optional<std::int64_t> value) {
    if (value) {
        return bind(index, *value);
    }
    if (sqlite3_bind_null(statement_, index) != SQLITE_OK) {
        fail(db_, "bind");
    }
    return *this;
}

bool Statement::step() {
    int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    // Errors such as SQLITE_BUSY end here; fail never returns, so no value is needed.
    fail(db_, "step");
}

void Statement::run() {
    while (step()) {
    }
}

std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double Statement::real(int column) const {
    return sqlite3_column_double(statement_, column);
}

std::string Statement::text(int column) const {
    // The size is asked for after the text, because fetching the text may convert the value. NULL
    // becomes an empty string; isNull tells the two apart.
    const unsigned char* text = sqlite3_column_text(statement_, column);
    if (text == nullptr) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::optional<std::int64_t> Statement::optionalInteger(int column) const {
    // Without this check NULL would read as 0.
    if (isNull(column)) {
        return std::nullopt;
    }
    return integer(column);
}

void Statement::reset() {
    // The return code only repeats an error of the last step, which step has already thrown.
    // Resetting keeps the bindings, so they are cleared separately and no old value reaches the
    // next use.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

}  // namespace server::store::sqlite
