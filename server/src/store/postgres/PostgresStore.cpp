/*
 * Runs the shared store's SQL on PostgreSQL over pooled connections. While a thread is inside
 * inTransaction, a thread-local record names its connection, and connect hands that one to the
 * statements the work issues; outside a transaction a statement borrows a connection for its own
 * duration. A transaction that loses to a concurrent one is rolled back and its work run again.
 * The constructor applies the schema first, so statements find the tables in place.
 */
#include "store/postgres/PostgresStore.h"

#include <optional>
#include <thread>

#include "store/postgres/PgError.h"
#include "store/postgres/PgSchema.h"

namespace server::store::postgres {

namespace {

// The transaction open on this thread. The store is kept beside the connection so that another
// PostgresStore used inside the work does not pick up this one's connection.
struct ActiveTransaction {
    const PostgresStore* store = nullptr;
    PgConnection* connection = nullptr;
};
thread_local ActiveTransaction active;

// The store's statements number their parameters ?1, ?2, ...; PostgreSQL's are $1, $2, ...
std::string dollarParameters(const std::string& sql) {
    std::string translated = sql;
    for (std::size_t at = translated.find('?'); at != std::string::npos; at = translated.find('?', at + 1)) {
        if (at + 1 < translated.size() && translated[at + 1] >= '0' && translated[at + 1] <= '9') {
            translated[at] = '$';
        }
    }
    return translated;
}

}  // namespace

class PostgresStore::Connection {
public:
    explicit Connection(PgConnection& connection) : connection_(&connection) {}
    explicit Connection(PgPool::Lease lease) : lease_(std::move(lease)), connection_(&**lease_) {}
    PgConnection* operator->() const { return connection_; }

private:
    // Must stay declared before connection_, whose initializer reads the stored lease. Empty when
    // the connection belongs to the running transaction, which keeps the lease itself.
    std::optional<PgPool::Lease> lease_;
    PgConnection* connection_;
};

PostgresStore::PostgresStore(std::string url) : pool_(std::move(url)) {
    auto lease = pool_.acquire();
    PgSchema::apply(*lease);
}

PostgresStore::Connection PostgresStore::connect() {
    if (active.store == this) {
        return Connection(*active.connection);
    }
    return Connection(pool_.acquire());
}

void PostgresStore::inTransaction(const std::function<void()>& work) {
    // A nested call joins the outer transaction: it commits nothing itself, and an exception
    // leaving it makes the outermost call roll back the whole.
    if (active.store == this) {
        work();
        return;
    }
    for (int attempt = 1;; ++attempt) {
        auto lease = pool_.acquire();
        struct Resume {
            ActiveTransaction outer = active;
            ~Resume() { active = outer; }
        } resume;
        try {
            lease->execute("BEGIN ISOLATION LEVEL SERIALIZABLE");
            active = {this, &*lease};
            // May run several times, so what it changes outside the database must bear repeating.
            work();
            active = resume.outer;
            lease->execute("COMMIT");
            return;
        } catch (const PgError& error) {
            active = resume.outer;
            if (lease->healthy()) {
                lease->execute("ROLLBACK");
            }
            // A retryable failure of attempt 20 is thrown like a final one.
            if (!error.retryable() || attempt >= TRANSACTION_ATTEMPTS) {
                throw;
            }
        } catch (...) {
            active = resume.outer;
            if (lease->healthy()) {
                lease->execute("ROLLBACK");
            }
            throw;
        }
        // Let the transaction that won finish before trying again.
        std::this_thread::sleep_for(std::chrono::milliseconds(attempt));
    }
}

int PostgresStore::execute(const std::string& sql, const sql::SqlValues& values) {
    Connection connection = connect();
    return connection->query(dollarParameters(sql), PgParameters::ofValues(values)).changed();
}

void PostgresStore::select(const std::string& sql, const sql::SqlValues& values,
                           const std::function<void(const sql::SqlRow&)>& each) {
    Connection connection = connect();
    PgResult result = connection->query(dollarParameters(sql), PgParameters::ofValues(values));
    for (int i = 0; i < result.rows(); ++i) {
        each(PgRow(result, i));
    }
}

void PostgresStore::clear() {
    std::string sql = "TRUNCATE ";
    for (const char* const* table = PgSchema::tables(); *table != nullptr; ++table) {
        sql += (table == PgSchema::tables() ? "" : ", ");
        sql += *table;
    }
    sql += " RESTART IDENTITY CASCADE";
    connect()->execute(sql);
}

}  // namespace server::store::postgres
