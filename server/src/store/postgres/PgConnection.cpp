#include "store/postgres/PgConnection.h"

#include <libpq-fe.h>

#include <vector>

#include "store/postgres/PgError.h"

namespace server::store::postgres {

namespace {

std::string firstLine(const char* message) {
    std::string text = message != nullptr ? message : "";
    auto end = text.find('\n');
    return end == std::string::npos ? text : text.substr(0, end);
}

}  // namespace

PgConnection::PgConnection(const std::string& url) {
    conn_ = PQconnectdb(url.c_str());
    if (PQstatus(conn_) != CONNECTION_OK) {
        std::string message = firstLine(PQerrorMessage(conn_));
        PQfinish(conn_);
        conn_ = nullptr;
        throw PgError("cannot connect to PostgreSQL: " + message, "");
    }
    // Notices (a table that exists already, ...) are not the server's log.
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
    execute("SET client_encoding = 'UTF8'; SET TIME ZONE 'UTC'");
}

PgConnection::~PgConnection() {
    if (conn_ != nullptr) {
        PQfinish(conn_);
    }
}

bool PgConnection::healthy() const {
    return conn_ != nullptr && PQstatus(conn_) == CONNECTION_OK;
}

PgResult PgConnection::checked(pg_result* raw, std::string_view sql) {
    PgResult result(raw);
    ExecStatusType status = PQresultStatus(raw);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        return result;
    }
    const char* state = raw != nullptr ? PQresultErrorField(raw, PG_DIAG_SQLSTATE) : nullptr;
    std::string message = firstLine(raw != nullptr ? PQresultErrorMessage(raw) : PQerrorMessage(conn_));
    std::string shortSql(sql.substr(0, 60));
    throw PgError("PostgreSQL: " + message + " (in \"" + shortSql + "\")", state != nullptr ? state : "");
}

void PgConnection::execute(std::string_view sql) {
    std::string text(sql);
    checked(PQexec(conn_, text.c_str()), sql);
}

PgResult PgConnection::query(const std::string& sql, const PgParameters& parameters) {
    auto found = prepared_.find(sql);
    if (found == prepared_.end()) {
        // (Appended, not concatenated: GCC 12 misreports "s" + to_string as an overlapping copy.)
        std::string name = "s";
        name += std::to_string(prepared_.size() + 1);
        checked(PQprepare(conn_, name.c_str(), sql.c_str(), 0, nullptr), sql);
        found = prepared_.emplace(sql, name).first;
    }
    const auto& values = parameters.values();
    std::vector<const char*> pointers;
    pointers.reserve(values.size());
    for (const auto& value : values) {
        pointers.push_back(value ? value->c_str() : nullptr);
    }
    return checked(PQexecPrepared(conn_, found->second.c_str(), static_cast<int>(pointers.size()),
                                  pointers.data(), nullptr, nullptr, 0),
                   sql);
}

}  // namespace server::store::postgres
