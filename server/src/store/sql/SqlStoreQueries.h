/*
 * Defines the templates through which SqlStore runs its statements: each packs its arguments into
 * SqlValues and calls execute or select. They live in a header because a template's body must be
 * visible where it is instantiated.
 */
#pragma once
// The helpers of SqlStore that run its statements, shared by the files that define its operations.

#include "store/sql/SqlStore.h"

namespace server::store::sql {

template <typename... Values>
int SqlStore::change(const std::string& sql, const Values&... values) {
    return execute(sql, SqlValue::list(values...));
}

// Needs the id as the first returned column; if several rows came back, the id of the last would
// remain.
template <typename... Values>
std::optional<std::int64_t> SqlStore::insert(const std::string& sql, const Values&... values) {
    std::optional<std::int64_t> id;
    select(sql, SqlValue::list(values...), [&](const SqlRow& row) { id = row.integer(0); });
    return id;
}

template <typename Read, typename... Values>
std::optional<std::invoke_result_t<Read, const SqlRow&>> SqlStore::first(const std::string& sql, Read read,
                                                                         const Values&... values) {
    std::optional<std::invoke_result_t<Read, const SqlRow&>> record;
    select(sql, SqlValue::list(values...), [&](const SqlRow& row) {
        // The callback cannot stop select, so later rows still arrive and are skipped here; a
        // LIMIT in the SQL saves fetching them.
        if (!record) {
            record = read(row);
        }
    });
    return record;
}

template <typename Read, typename... Values>
std::vector<std::invoke_result_t<Read, const SqlRow&>> SqlStore::all(const std::string& sql, Read read,
                                                                     const Values&... values) {
    std::vector<std::invoke_result_t<Read, const SqlRow&>> records;
    select(sql, SqlValue::list(values...), [&](const SqlRow& row) { records.push_back(read(row)); });
    return records;
}

}  // namespace server::store::sql
