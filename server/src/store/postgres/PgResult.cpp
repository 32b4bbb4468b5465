#include "store/postgres/PgResult.h"

#include <libpq-fe.h>

#include <cstdlib>

namespace server::store::postgres {

PgResult::~PgResult() {
    if (result_ != nullptr) {
        PQclear(result_);
    }
}

PgResult& PgResult::operator=(PgResult&& other) noexcept {
    if (this != &other) {
        if (result_ != nullptr) {
            PQclear(result_);
        }
        result_ = other.result_;
        other.result_ = nullptr;
    }
    return *this;
}

int PgResult::rows() const {
    return PQntuples(result_);
}

int PgResult::changed() const {
    const char* count = PQcmdTuples(result_);
    return count[0] == '\0' ? 0 : std::atoi(count);
}

bool PgResult::isNull(int row, int column) const {
    return PQgetisnull(result_, row, column) != 0;
}

std::string PgResult::text(int row, int column) const {
    return std::string(PQgetvalue(result_, row, column),
                       static_cast<std::size_t>(PQgetlength(result_, row, column)));
}

// NUMERIC sums ("12") and BIGINT columns both read as whole numbers; a NULL reads as 0, as SQLite's
// column readers do.
std::int64_t PgResult::integer(int row, int column) const {
    if (isNull(row, column)) {
        return 0;
    }
    return std::strtoll(PQgetvalue(result_, row, column), nullptr, 10);
}

// PostgreSQL writes doubles in their shortest exact form, so the value read is the value stored.
double PgResult::real(int row, int column) const {
    if (isNull(row, column)) {
        return 0;
    }
    return std::strtod(PQgetvalue(result_, row, column), nullptr);
}

std::optional<std::int64_t> PgResult::optionalInteger(int row, int column) const {
    if (isNull(row, column)) {
        return std::nullopt;
    }
    return integer(row, column);
}

}  // namespace server::store::postgres
