/*
 * Gives each PostgreSQL test a database of its own on the cluster whose state folder
 * ORBILO_TEST_POSTGRES names. A global test environment looks for the cluster before the first
 * test and ends the process if the pass was asked for but no address is found. TestDatabase then
 * reads the same address, creates its database over an admin connection and drops it over another.
 */
#include "server/postgres/TestDatabase.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "store/postgres/PgConnection.h"

namespace server::testing {

namespace {

std::string firstLineOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The PostgreSQL pass is skipped as a whole, with the reason, when its cluster could not start:
// the exit status SKIP_STATUS tells CTest so (a test that never ran must not read as passed).
class PostgresPass : public ::testing::Environment {
public:
    void SetUp() override {
        if (!TestDatabase::wanted()) {
            return;
        }
        std::string why;
        if (!TestDatabase::cluster(&why)) {
            std::printf("[  SKIPPED ] PostgreSQL is not available: %s\n", why.c_str());
            // _Exit runs no destructors and need not flush stdio, so the reason would be lost
            // without this.
            std::fflush(stdout);
            std::_Exit(TestDatabase::SKIP_STATUS);
        }
    }
};

// Registered during static initialisation, before the tests run; GoogleTest takes ownership of the
// object.
[[maybe_unused]] const auto* registered = ::testing::AddGlobalTestEnvironment(new PostgresPass);

}  // namespace

bool TestDatabase::wanted() {
    const char* state = std::getenv("ORBILO_TEST_POSTGRES");
    return state != nullptr && *state != '\0';
}

std::optional<std::string> TestDatabase::cluster(std::string* why) {
    const char* state = std::getenv("ORBILO_TEST_POSTGRES");
    std::string reason;
    if (state == nullptr || *state == '\0') {
        reason = "ORBILO_TEST_POSTGRES names no cluster (run the tests through ctest)";
    } else if (std::filesystem::exists(std::filesystem::path(state) / "url")) {
        return firstLineOf(std::filesystem::path(state) / "url");
    } else if (std::filesystem::exists(std::filesystem::path(state) / "unavailable")) {
        reason = firstLineOf(std::filesystem::path(state) / "unavailable");
    } else {
        reason = std::string("no cluster was started in ") + state;
    }
    if (why != nullptr) {
        *why = reason;
    }
    return std::nullopt;
}

TestDatabase::TestDatabase() {
    std::string why;
    auto found = cluster(&why);
    if (!found) {
        throw std::runtime_error("PostgreSQL is not available: " + why);
    }
    cluster_ = *found;
    static std::atomic<int> counter{0};
    // The process id separates test programs running in parallel, the counter the databases within
    // one, as in orbilo_test_4711_2.
    name_ = "orbilo_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
    store::postgres::PgConnection admin(cluster_);
    admin.execute("CREATE DATABASE " + name_);
    // Replaces what follows the last slash: ".../postgres" becomes ".../orbilo_test_4711_2".
    url_ = cluster_.substr(0, cluster_.rfind('/') + 1) + name_;
}

TestDatabase::~TestDatabase() {
    try {
        store::postgres::PgConnection admin(cluster_);
        // FORCE ends sessions still open on the database, which would otherwise make the drop
        // fail.
        admin.execute("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (const std::exception& error) {
        ADD_FAILURE() << "could not drop " << name_ << ": " << error.what();
    }
}

}  // namespace server::testing
