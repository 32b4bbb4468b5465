/*
 * Builds the server from its configuration and runs it. The initializer list opens the store and
 * creates the clocks, accounts and notebook on top of it; the constructor body then fills the
 * method table and creates the HTTP server. After that bind() settles the port and the public
 * address, and serve() blocks until stop() is called from another thread.
 */
#include "app/ServerApp.h"

#include <charconv>

#include "api/AccountMethods.h"
#include "api/CommonMethods.h"
#include "api/CourseMethods.h"
#include "api/NotebookMethods.h"
#include "api/PracticeResultMethod.h"
#include "api/StudyMethods.h"
#include "app/SettingOffsetClock.h"
#include "store/SettingKeys.h"
#include "store/StoreLocation.h"

namespace server::app {

namespace {

constexpr std::int64_t DEFAULT_TOKEN_DAYS = 30;

// Seconds a token lives, read once at construction, so a changed setting counts from the next
// start. "7" gives 604800; a missing value, "7d", "0" or "3651" gives the default of 30 days,
// 2592000.
std::int64_t tokenLifetime(store::Store& store) {
    std::string text = store.setting(store::SettingKeys::TOKEN_DAYS).value_or("");
    std::int64_t days = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), days);
    if (error != std::errc() || end != text.data() + text.size() || days <= 0 || days > 3650) {
        days = DEFAULT_TOKEN_DAYS;
    }
    return days * 86400;
}

const util::Clock& baseClock(const ServerConfig& config, const util::Clock& system) {
    return config.clock != nullptr ? *config.clock : system;
}

// Returns the folder so that creating it fits into the initializer list, ahead of whatever uses
// it.
std::filesystem::path prepared(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace

// Members are initialized in the header's order, and that order matters: the store must be open
// before the test clock and the token lifetime use it.
ServerApp::ServerApp(ServerConfig config)
    : config_(std::move(config)),
      folder_(prepared(config_.dataFolder)),
      log_(config_.log),
      calendar_(config_.utcOffsetMinutes),
      store_(store::StoreLocation(config_.database, folder_.database()).open()),
      testClock_(config_.testClock
                     ? std::make_unique<SettingOffsetClock>(baseClock(config_, systemClock_), *store_)
                     : nullptr),
      clock_(testClock_ ? *testClock_ : baseClock(config_, systemClock_)),
      hasher_(config_.passwordStrength),
      tokens_(*store_, clock_, tokenLifetime(*store_)),
      accounts_(*store_, clock_, hasher_, tokens_),
      notebook_(*store_, clock_, calendar_),
      context_{*store_, accounts_, notebook_, urls_, calendar_, clock_},
      dispatcher_(methods_, accounts_, log_),
      media_(prepared(folder_.media())),
      releases_(prepared(folder_.releases())) {
    api::CommonMethods::addTo(methods_, context_);
    api::AccountMethods::addTo(methods_, context_);
    api::CourseMethods::addTo(methods_, context_);
    api::NotebookMethods::addTo(methods_, context_);
    api::StudyMethods::addTo(methods_, context_);
    api::PracticeResultMethod::addTo(methods_, context_);
    http::HttpServerOptions options;
    options.host = config_.host;
    options.port = config_.port;
    options.threads = config_.threads;
    // Declared last, so it is destroyed before the dispatcher and static files passed to it.
    http_ = std::make_unique<http::HttpServer>(dispatcher_, media_, releases_, log_, options);
}

ServerApp::~ServerApp() = default;

int ServerApp::bind() {
    // With port 0 this is the port the system chose, not the configured one.
    int port = http_->bind();
    // Answers are built only once serving starts, so the address may still change here.
    urls_ = api::PublicUrls(config_.publicUrl.empty() ? "http://127.0.0.1:" + std::to_string(port)
                                                      : config_.publicUrl);
    return port;
}

void ServerApp::serve() {
    http_->serve();
}

void ServerApp::stop() {
    http_->stop();
}

}  // namespace server::app
