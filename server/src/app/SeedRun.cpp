/*
 * Fills a new database from the catalogue and then generates the media its records call for. Both
 * kinds of store share the fill step and differ in how the result replaces the old data:
 * PostgreSQL clears and refills inside one transaction, while SQLite fills a side file that is
 * renamed at the end.
 */
#include "app/SeedRun.h"

#include "app/DataFolder.h"
#include "auth/Accounts.h"
#include "auth/TokenIssuer.h"
#include "store/StoreLocation.h"
#include "store/postgres/PostgresStore.h"
#include "store/sqlite/SqliteStore.h"
#include "util/Calendar.h"
#include "util/SystemClock.h"

namespace server::app {

namespace {

// The empty suffix stands for the database file itself. Removing a file that doesn't exist is no
// error, so this also works on a first run.
void removeDatabase(const std::filesystem::path& file) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::filesystem::path part = file;
        part += suffix;
        std::filesystem::remove(part);
    }
}

}  // namespace

seed::Seeder::Result SeedRun::run(const Config& config, const seed::Catalogue& catalogue,
                                  seed::MediaGenerator& media, util::Log& log) {
    DataFolder folder(config.dataFolder);
    std::filesystem::create_directories(folder.root());
    std::filesystem::create_directories(folder.releases());
    std::filesystem::path side = folder.database();
    side += ".seeding";
    // A seed that failed earlier may have left its side file behind; this run must start from an
    // empty one.
    removeDatabase(side);

    util::SystemClock systemClock;
    const util::Clock& clock = config.clock != nullptr ? *config.clock : systemClock;
    util::Calendar calendar(config.utcOffsetMinutes);
    seed::Seeder::Result result;
    auto fill = [&](store::Store& store) {
        auth::PasswordHasher hasher(config.passwordStrength);
        auth::TokenIssuer tokens(store, clock, 86400);
        auth::Accounts accounts(store, clock, hasher, tokens);
        seed::Seeder seeder(store, accounts, clock, calendar);
        result = seeder.seed(catalogue);
        log.line("database: " + std::to_string(result.courses) + " courses, " +
                 std::to_string(result.topics) + " topics, " + std::to_string(result.videos) + " videos, " +
                 std::to_string(result.exercises) + " questions, " + std::to_string(result.notebookEntries) +
                 " notebook entries");
        // Runs after the database is filled because the jobs come from the seeder's result. An
        // exception here leaves fill before either kind of store has replaced the old data.
        media.generate(result.jobs, folder.media());
    };
    if (store::StoreLocation::isPostgres(config.database)) {
        store::postgres::PostgresStore store(config.database);
        store.inTransaction([&] {
            store.clear();
            fill(store);
        });
        return result;
    }
    {
        store::sqlite::SqliteStore store(side);
        fill(store);
        // The rename below moves only the main file, so the contents of the write-ahead log have
        // to be in it first. The enclosing block then closes the store before its file is moved.
        store.checkpoint();
    }
    // The old -wal and -shm files must go as well, since they would not belong to the new
    // database.
    removeDatabase(folder.database());
    std::filesystem::rename(side, folder.database());
    removeDatabase(side);
    return result;
}

}  // namespace server::app
