#pragma once

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/ServerApp.h"
#include "seed/Catalogue.h"
#include "seed/Seeder.h"
#include "server/RecordingMediaGenerator.h"
#include "server/postgres/TestDatabase.h"
#include "util/ManualClock.h"

namespace server::testing {

// A real server on a free loopback port over a fresh data folder seeded with the demo catalogue (no
// media are generated), on a hand-moved clock in UTC+8. Requests go through real HTTP.
class TestServer {
public:
    // 2024-03-04 09:00 in UTC+8.
    static constexpr std::int64_t START = 1709514000;
    static constexpr int UTC_OFFSET_MINUTES = 480;
    static constexpr const char* PUPIL = "demo";
    static constexpr const char* PASSWORD = "orbilo123";

    struct Options {
        bool placeholders = false;  // write placeholder media files
        bool seeded = true;
        // Run on a fresh PostgreSQL database of the test cluster; by default only in the
        // PostgreSQL pass of the tests (ORBILO_TEST_POSTGRES set).
        bool postgres = TestDatabase::wanted();
    };
    TestServer() : TestServer(Options{}) {}
    explicit TestServer(Options options);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // POSTs the parameters to /api/<method> and returns the parsed envelope.
    nlohmann::ordered_json call(const std::string& method, const nlohmann::ordered_json& parameters,
                                const std::string& token = "");
    // GETs /api/<method and query> and returns the parsed envelope.
    nlohmann::ordered_json get(const std::string& methodAndQuery, const std::string& token = "");
    // A raw request for the cases the helpers above hide.
    httplib::Result raw(const std::string& method, const std::string& path, const std::string& body = "",
                        const httplib::Headers& headers = {});

    // The access token of a successful login.
    std::string login(const std::string& name = PUPIL, const std::string& password = PASSWORD);
    std::string registerUser(const std::string& name, const std::string& password);

    util::ManualClock& clock() { return clock_; }
    const std::filesystem::path& data() const { return data_; }
    // The PostgreSQL address it runs on; empty on SQLite.
    std::string database() const { return database_ ? database_->url() : ""; }
    const std::string& url() const { return url_; }
    const seed::Seeder::Result& seeded() const { return seeded_; }
    const RecordingMediaGenerator& media() const { return media_; }
    app::ServerApp& app() { return *app_; }
    // Stops the server (so every log line is written) and returns the log.
    std::string stopAndReadLog();

private:
    void stop();

    util::ManualClock clock_{START};
    std::unique_ptr<TestDatabase> database_;
    std::filesystem::path data_;
    RecordingMediaGenerator media_;
    seed::Seeder::Result seeded_;
    std::ostringstream log_;
    std::unique_ptr<app::ServerApp> app_;
    std::thread serving_;
    int port_ = 0;
    std::string url_;
};

}  // namespace server::testing
