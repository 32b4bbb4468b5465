/*
 * Runs a complete server inside the test process, with its own temporary folder, an optional
 * database and a clock and log held by the fixture. The constructor seeds the data if asked, binds
 * a port and serves on a separate thread. Requests go over real HTTP, and the API helpers return
 * the parsed JSON envelope. Shutdown stops the server and joins the thread before the data is
 * removed.
 */
#include "server/TestServer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "app/SeedRun.h"
#include "seed/DemoCatalogue.h"

namespace server::testing {

namespace {

std::filesystem::path temporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orbilo-server-test-XXXXXX").string();
    // mkdtemp() replaces the X characters in place, so pattern holds the real folder name
    // afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    return pattern;
}

// Failures are recorded and null is returned, so the test goes on and reports them. The last
// argument of parse() turns exceptions off and gives a discarded value instead.
nlohmann::ordered_json envelope(const httplib::Result& result) {
    if (!result) {
        ADD_FAILURE() << "no answer: " << httplib::to_string(result.error());
        return nullptr;
    }
    auto parsed = nlohmann::ordered_json::parse(result->body, nullptr, false);
    if (parsed.is_discarded()) {
        ADD_FAILURE() << "not JSON (status " << result->status << "): " << result->body;
        return nullptr;
    }
    return parsed;
}

}  // namespace

TestServer::TestServer(Options options)
    : database_(options.postgres ? std::make_unique<TestDatabase>() : nullptr),
      data_(temporaryFolder()),
      media_(options.placeholders) {
    util::Log seedLog(nullptr);
    // Seeding must finish before the server is built, as both use the same folder and database.
    // They also share the clock and the UTC offset.
    if (options.seeded) {
        app::SeedRun::Config seed;
        seed.dataFolder = data_;
        seed.database = database();
        seed.utcOffsetMinutes = UTC_OFFSET_MINUTES;
        seed.passwordStrength = auth::PasswordHasher::Strength::minimal();
        seed.clock = &clock_;
        seeded_ = app::SeedRun::run(seed, seed::DemoCatalogue::build(PUPIL, PASSWORD), media_, seedLog);
    }
    app::ServerConfig config;
    config.dataFolder = data_;
    config.database = database();
    // Port 0 lets the system pick a free port, so servers can run side by side. bind() reports the
    // chosen one, which the URL below needs.
    config.port = 0;
    config.threads = 8;
    config.utcOffsetMinutes = UTC_OFFSET_MINUTES;
    config.passwordStrength = auth::PasswordHasher::Strength::minimal();
    config.clock = &clock_;
    config.log = &log_;
    app_ = std::make_unique<app::ServerApp>(config);
    port_ = app_->bind();
    url_ = "http://127.0.0.1:" + std::to_string(port_);
    serving_ = std::thread([this] { app_->serve(); });
}

TestServer::~TestServer() {
    // The server must be down before its folder is deleted. The error code keeps remove_all() from
    // throwing in a destructor.
    stop();
    std::error_code error;
    std::filesystem::remove_all(data_, error);
}

void TestServer::stop() {
    // After the first stop the thread is no longer joinable, so the destructor can call this again
    // without effect.
    if (serving_.joinable()) {
        app_->stop();
        serving_.join();
    }
}

std::string TestServer::stopAndReadLog() {
    // Joining the serving thread first means the log is read after serving has ended.
    stop();
    return log_.str();
}

httplib::Result TestServer::raw(const std::string& method, const std::string& path, const std::string& body,
                                const httplib::Headers& headers) {
    httplib::Client client("127.0.0.1", port_);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    if (method == "POST") {
        return client.Post(path.c_str(), headers, body, "application/json");
    }
    if (method == "HEAD") {
        return client.Head(path.c_str(), headers);
    }
    // Methods other than POST and HEAD are sent as GET, and the body is used for POST alone.
    return client.Get(path.c_str(), headers);
}

nlohmann::ordered_json TestServer::call(const std::string& method, const nlohmann::ordered_json& parameters,
                                        const std::string& token) {
    httplib::Headers headers{{"User-Agent", "vantu (Linux test) Quor 1.0.0"}};
    if (!token.empty()) {
        headers.emplace("Authorization", "Bearer " + token);
    }
    return envelope(raw("POST", "/api/" + method, parameters.dump(), headers));
}

nlohmann::ordered_json TestServer::get(const std::string& methodAndQuery, const std::string& token) {
    httplib::Headers headers{{"User-Agent", "vantu (Linux test) Quor 1.0.0"},
                             {"Content-Type", "application/json"}};
    if (!token.empty()) {
        headers.emplace("Authorization", "Bearer " + token);
    }
    return envelope(raw("GET", "/api/" + methodAndQuery, "", headers));
}

std::string TestServer::login(const std::string& name, const std::string& password) {
    auto answer = call("Account/StudentLogin", {{"UserName", name}, {"Password", password}});
    // EXPECT_EQ does not end the function. A Data object without a token then yields an empty
    // string.
    EXPECT_EQ(answer["State"], 1) << answer.dump();
    return answer["Data"].value("AccessToken", "");
}

std::string TestServer::registerUser(const std::string& name, const std::string& password) {
    auto answer = call("Common/Register", {{"UserName", name}, {"Password", password}});
    EXPECT_EQ(answer["State"], 1) << answer.dump();
    return answer["Data"].value("AccessToken", "");
}

}  // namespace server::testing
