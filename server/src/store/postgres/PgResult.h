#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "store/sql/SqlRow.h"

struct pg_result;

namespace server::store::postgres {

// The rows of one statement, in text format, owned until destroyed.
class PgResult {
public:
    explicit PgResult(pg_result* result) : result_(result) {}
    ~PgResult();
    PgResult(PgResult&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
    PgResult& operator=(PgResult&& other) noexcept;
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;

    int rows() const;
    // Rows an INSERT, UPDATE or DELETE touched.
    int changed() const;

    bool isNull(int row, int column) const;
    std::string text(int row, int column) const;
    std::int64_t integer(int row, int column) const;
    double real(int row, int column) const;
    std::optional<std::int64_t> optionalInteger(int row, int column) const;

private:
    pg_result* result_;
};

// One row of a result, as the store reads rows of either database.
class PgRow final : public sql::SqlRow {
public:
    PgRow(const PgResult& result, int row) : result_(&result), row_(row) {}
    bool isNull(int column) const override { return result_->isNull(row_, column); }
    std::int64_t integer(int column) const override { return result_->integer(row_, column); }
    double real(int column) const override { return result_->real(row_, column); }
    std::string text(int column) const override { return result_->text(row_, column); }

private:
    const PgResult* result_;
    int row_;
};

}  // namespace server::store::postgres
