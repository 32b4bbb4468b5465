/*
 * Runs the store's SQL on SQLite, choosing a connection for each call. inTransaction leases one
 * and records it in a thread-local, so that execute and select calls made by the work reach the
 * same connection. Outside a transaction each call leases its own and gives it back at the end.
 * Values pass through bindValues into a cached statement, and rows reach the callback as a
 * StatementRow.
 */
#include "store/sqlite/SqliteStore.h"

#include <type_traits>
#include <variant>

#include "store/StoreError.h"
#include "store/sqlite/Schema.h"

namespace server::store::sqlite {

namespace {

// The store pointer tells whose transaction this is, since one thread may work with several
// stores.
struct ActiveTransaction {
    const SqliteStore* store = nullptr;
    Database* db = nullptr;
};
thread_local ActiveTransaction active;

// A row of a statement as the store reads rows of either database.
class StatementRow final : public sql::SqlRow {
public:
    explicit StatementRow(const Statement& statement) : statement_(statement) {}
    bool isNull(int column) const override { return statement_.isNull(column); }
    std::int64_t integer(int column) const override { return statement_.integer(column); }
    double real(int column) const override { return statement_.real(column); }
    std::string text(int column) const override { return statement_.text(column); }

private:
    const Statement& statement_;
};

void bindValues(Statement& statement, const sql::SqlValues& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        // SQLite counts parameters from 1, so values[0] goes to ?1.
        const int index = static_cast<int>(i) + 1;
        std::visit(
            [&](const auto& held) {
                if constexpr (std::is_same_v<std::decay_t<decltype(held)>, std::monostate>) {
                    // An empty optional picks the overload that binds NULL.
                    statement.bind(index, std::optional<std::int64_t>{});
                } else {
                    statement.bind(index, held);
                }
            },
            values[i].value);
    }
}

}  // namespace

class SqliteStore::Connection {
public:
    explicit Connection(Database& db) : db_(&db) {}
    explicit Connection(ConnectionPool::Lease lease) : lease_(std::move(lease)), db_(&**lease_) {}
    Database* operator->() const { return db_; }
    Database& operator*() const { return *db_; }

private:
    // Declared before db_, which the leasing constructor initializes from it; empty when the
    // connection belongs to a running transaction.
    std::optional<ConnectionPool::Lease> lease_;
    Database* db_;
};

SqliteStore::SqliteStore(const std::filesystem::path& file) : pool_(file) {
    auto lease = pool_.acquire();
    Schema::apply(*lease);
}

SqliteStore::Connection SqliteStore::connect() {
    if (active.store == this) {
        return Connection(*active.db);
    }
    return Connection(pool_.acquire());
}

void SqliteStore::checkpoint() {
    Connection db = connect();
    db->execute("PRAGMA wal_checkpoint(TRUNCATE)");
}

void SqliteStore::inTransaction(const std::function<void()>& work) {
    // A nested call joins the outer transaction. There is no savepoint, so nothing is committed or
    // undone until the outer one ends.
    if (active.store == this) {
        work();
        return;
    }
    auto lease = pool_.acquire();
    lease->transaction([&] {
        // A transaction of another store on this thread resumes afterwards.
        struct Resume {
            ActiveTransaction outer = active;
            ~Resume() { active = outer; }
        } resume;
        active = {this, &*lease};
        work();
    });
}

int SqliteStore::execute(const std::string& sql, const sql::SqlValues& values) {
    Connection db = connect();
    // Declared after db, so the statement is reset before the connection returns to the pool.
    auto query = db->query(sql);
    bindValues(*query, values);
    query->run();
    return db->changes();
}

void SqliteStore::select(const std::string& sql, const sql::SqlValues& values,
                         const std::function<void(const sql::SqlRow&)>& each) {
    Connection db = connect();
    auto query = db->query(sql);
    bindValues(*query, values);
    // One object serves all rows and reads whichever row the statement stands on, so the callback
    // must copy what it keeps. Inside a transaction it must not run the same SQL text, which would
    // reuse the statement being read.
    const StatementRow row(*query);
    while (query->step()) {
        each(row);
    }
}

}  // namespace server::store::sqlite
