/*
 * Copies a SQLite database into PostgreSQL, driven by one list of tables and columns. For each
 * table in that list, run checks that the target is empty, builds a SELECT and a matching INSERT
 * from the same column list, and passes the rows through readRow, which turns SQLite values into
 * text parameters. Both schemas are applied before the copy's transaction begins, so a failed copy
 * takes back the rows but not the schema changes. A new column or table is copied once it is added
 * to the list, with parents placed before their children.
 */
#include "store/postgres/SqliteToPostgres.h"

#include <charconv>
#include <optional>
#include <vector>

#include "store/StoreError.h"
#include "store/postgres/PgConnection.h"
#include "store/postgres/PgError.h"
#include "store/postgres/PgSchema.h"
#include "store/sqlite/Database.h"
#include "store/sqlite/Schema.h"

namespace server::store::postgres {

namespace {

// How a column is read and whether its NULL survives. The plain kinds turn a NULL into a value of
// their type, so a column in which NULL has a meaning of its own needs one of the Nullable kinds.
enum class Kind { Integer, Real, Text, NullableInteger, NullableText };

// The name goes unquoted into both the SELECT and the INSERT, so it has to be the same in the two
// databases and valid there without quotes.
struct Column {
    const char* name;
    Kind kind;
};

// The two names differ in quoting: run adds quotes around the SQLite name itself, while the
// PostgreSQL name is pasted in as it stands and so carries its own where the word is reserved, as
// "user" is.
struct Table {
    const char* sqliteName;
    const char* postgresName;
    std::vector<Column> columns;
    bool identity;  // has an id column whose sequence must continue after the copied ids
};

// Parents before children, so every reference finds its row.
const std::vector<Table>& tables() {
    using K = Kind;
    // Built on the first call and shared by later ones. The order of the columns is free, because
    // both statements and readRow follow it, but each kind must fit its column in both databases.
    static const std::vector<Table> all = {
        {"setting", "setting", {{"key", K::Text}, {"value", K::Text}}, false},
        {"user",
         "\"user\"",
         {{"id", K::Integer},
          {"name", K::Text},
          {"password_hash", K::Text},
          {"sex", K::Integer},
          {"school_id", K::Integer},
          {"grade_id", K::Integer},
          {"photo", K::Text},
          {"disabled", K::Integer},
          {"created", K::Integer}},
         true},
        {"token", "token", {{"hash", K::Text}, {"user_id", K::Integer}, {"expires", K::Integer}}, false},
        {"login_failure",
         "login_failure",
         {{"name", K::Text}, {"count", K::Integer}, {"last", K::Integer}, {"blocked_until", K::Integer}},
         false},
        {"course",
         "course",
         {{"id", K::Integer},
          {"name", K::Text},
          {"picture", K::Text},
          {"version", K::Text},
          {"grade", K::Integer},
          {"grade_name", K::Text},
          {"subject", K::Integer},
          {"subject_name", K::Text},
          {"teacher", K::Text},
          {"semester", K::Integer},
          {"plan_time", K::Integer},
          {"star", K::Integer},
          {"position", K::Integer},
          {"total_time", K::Real},
          {"topic_count", K::Integer}},
         true},
        {"topic",
         "topic",
         {{"id", K::Integer},
          {"course_id", K::Integer},
          {"name", K::Text},
          {"position", K::Integer},
          {"total_time", K::Real}},
         true},
        {"video",
         "video",
         {{"id", K::Integer},
          {"topic_id", K::Integer},
          {"name", K::Text},
          {"duration", K::Real},
          {"low", K::Text},
          {"medium", K::Text},
          {"high", K::Text},
          {"position", K::Integer}},
         true},
        {"exercise",
         "exercise",
         {{"id", K::Integer},
          {"course_id", K::Integer},
          {"topic_id", K::Integer},
          {"role", K::Integer},
          {"type_text", K::Text},
          {"level_text", K::Text},
          {"content", K::Text},
          {"result", K::Text},
          {"analysis", K::Text},
          {"image_count", K::Integer},
          {"position", K::Integer}},
         true},
        {"exercise_option",
         "exercise_option",
         {{"exercise_id", K::Integer},
          {"position", K::Integer},
          {"content", K::Text},
          {"is_answer", K::Integer}},
         false},
        {"example",
         "example",
         {{"id", K::Integer},
          {"video_id", K::Integer},
          {"exercise_id", K::Integer},
          {"time_ms", K::Integer},
          {"before_video", K::Integer},
          {"position", K::Integer}},
         true},
        {"study",
         "study",
         {{"user_id", K::Integer}, {"topic_id", K::Integer}, {"seconds", K::Integer}, {"visits", K::Integer}},
         false},
        {"notebook",
         "notebook",
         {{"id", K::Integer},
          {"user_id", K::Integer},
          {"exercise_id", K::Integer},
          {"created", K::Integer},
          {"stage", K::Integer},
          {"due_day", K::Integer},
          {"practice_count", K::Integer},
          {"last_practice", K::NullableInteger},
          {"last_practice_day", K::NullableInteger},
          {"stability", K::Real},
          {"difficulty", K::Real},
          {"last_review_day", K::Integer}},
         true},
        {"notebook_review",
         "notebook_review",
         {{"id", K::Integer},
          {"entry_id", K::Integer},
          {"user_id", K::Integer},
          {"time", K::Integer},
          {"kind", K::Text},
          {"result", K::NullableInteger},
          {"upload_id", K::NullableText},
          {"from_day", K::NullableInteger},
          {"to_day", K::NullableInteger}},
         true},
        {"study_record",
         "study_record",
         {{"user_id", K::Integer},
          {"record_id", K::Text},
          {"course_id", K::Integer},
          {"topic_id", K::Integer},
          {"video_id", K::Integer},
          {"played_ms", K::Integer},
          {"position_ms", K::Integer},
          {"span_start", K::Integer},
          {"span_end", K::Integer},
          {"received", K::Integer}},
         false},
        {"study_video",
         "study_video",
         {{"user_id", K::Integer},
          {"video_id", K::Integer},
          {"played_ms", K::Integer},
          {"covered_ms", K::Integer},
          {"position_ms", K::Integer},
          {"seen_at", K::Integer}},
         false},
        {"study_range",
         "study_range",
         {{"user_id", K::Integer},
          {"video_id", K::Integer},
          {"start_ms", K::Integer},
          {"end_ms", K::Integer}},
         false},
        {"study_day",
         "study_day",
         {{"user_id", K::Integer}, {"course_id", K::Integer}, {"day", K::Integer}, {"played_ms", K::Integer}},
         false},
        {"last_viewing",
         "last_viewing",
         {{"user_id", K::Integer},
          {"course_id", K::Integer},
          {"topic_id", K::Integer},
          {"video_id", K::Integer},
          {"position_ms", K::Integer},
          {"seen_at", K::Integer}},
         false},
    };
    return all;
}

std::string realText(double value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, error == std::errc{} ? end : buffer);
}

// The values of one row as PostgreSQL's text parameters.
std::vector<std::optional<std::string>> readRow(const sqlite::Statement& row, const Table& table) {
    // The values come out in the order of table.columns, which is also the order of the SELECT
    // list and of the placeholders; index 0 here is $1 in the INSERT.
    std::vector<std::optional<std::string>> values;
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        int column = static_cast<int>(i);
        switch (table.columns[i].kind) {
            case Kind::Integer:
                values.emplace_back(std::to_string(row.integer(column)));
                break;
            case Kind::NullableInteger:
                // Asked before reading, because the number alone would not tell a missing
                // last_practice from one of 0.
                if (row.isNull(column)) {
                    values.emplace_back(std::nullopt);
                } else {
                    values.emplace_back(std::to_string(row.integer(column)));
                }
                break;
            case Kind::Real:
                values.emplace_back(realText(row.real(column)));
                break;
            case Kind::Text:
                values.emplace_back(row.text(column));
                break;
            case Kind::NullableText:
                // An upload_id that is NULL has to stay NULL: as empty texts, several reviews of
                // one user would share the same upload id.
                if (row.isNull(column)) {
                    values.emplace_back(std::nullopt);
                } else {
                    values.emplace_back(row.text(column));
                }
                break;
        }
    }
    return values;
}

}  // namespace

// Rows are sent as prepared INSERTs inside one transaction: a failure anywhere leaves the target as
// it was.
SqliteToPostgres::Counts SqliteToPostgres::run(const std::filesystem::path& sqliteFile,
                                               const std::string& database) {
    // Checked before anything is opened, so a wrong path is reported by name and the target is
    // left alone.
    if (!std::filesystem::exists(sqliteFile)) {
        throw StoreError("no database at " + sqliteFile.string());
    }
    sqlite::Database source(sqliteFile);
    // Applied to the source as well, so the SELECTs below meet its tables in the state
    // Schema::apply leaves them. This works on the source file itself, not on a copy.
    sqlite::Schema::apply(source);
    PgConnection target(database);
    PgSchema::apply(target);

    Counts counts;
    // The emptiness checks and the inserts share this transaction. Unlike PostgresStore's
    // transactions it is not tried again: a conflict with another writer ends the run with an
    // exception.
    target.execute("BEGIN ISOLATION LEVEL SERIALIZABLE");
    try {
        for (const Table& table : tables()) {
            std::string name = table.postgresName;
            // Checked table by table just before its copy. A later table that holds data therefore
            // stops the run after earlier ones were filled, and the rollback empties those again.
            auto present = target.query("SELECT COUNT(*) FROM " + name, PgParameters{});
            if (present.integer(0, 0) != 0) {
                throw StoreError("the PostgreSQL table " + name +
                                 " holds data already; migrate only into an empty database");
            }
            std::string columns;
            std::string placeholders;
            // Builds both lists in step. For the token table they become "hash, user_id, expires"
            // and "$1, $2, $3"; placeholders count from 1 while the columns count from 0.
            for (std::size_t i = 0; i < table.columns.size(); ++i) {
                columns += (i == 0 ? "" : ", ") + std::string(table.columns[i].name);
                placeholders += (i == 0 ? "$" : ", $") + std::to_string(i + 1);
            }
            std::string insert = "INSERT INTO " + name + "(" + columns + ") VALUES (" + placeholders + ")";
            auto rows = source.query("SELECT " + columns + " FROM \"" + table.sqliteName + "\"");
            long long copied = 0;
            // One row is held at a time, so the size of a table does not decide how much memory
            // the copy takes.
            while (rows->step()) {
                target.query(insert, PgParameters::ofTexts(readRow(*rows, table)));
                ++copied;
            }
            // The copied rows bring their own ids, which does not advance the sequence. With false
            // as its last argument, setval makes the given number itself the next id: a highest id
            // of 41 gives 42, and an empty table gives 1. The quoted name works here too, since
            // pg_get_serial_sequence reads its first argument as an identifier.
            if (table.identity) {
                // The next id continues after the copied ones, as SQLite's would.
                target.query(
                    "SELECT setval(pg_get_serial_sequence($1, 'id'), COALESCE((SELECT MAX(id) FROM " + name +
                        "), 0) + 1, false)",
                    PgParameters::of(name));
            }
            // Counted under the SQLite name, so the key is user without quotes.
            counts[table.sqliteName] = copied;
        }
        target.execute("COMMIT");
    } catch (...) {
        // On a connection that is no longer healthy the statement is left out; PostgreSQL drops an
        // open transaction when its session ends. The first exception is the one passed on.
        if (target.healthy()) {
            target.execute("ROLLBACK");
        }
        throw;
    }
    return counts;
}

}  // namespace server::store::postgres
