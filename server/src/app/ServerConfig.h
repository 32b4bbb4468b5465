#pragma once

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>

#include "auth/PasswordHasher.h"
#include "util/Clock.h"

namespace server::app {

struct ServerConfig {
    std::filesystem::path dataFolder;
    // Empty: the SQLite file of the data folder; "postgresql://…": that PostgreSQL database.
    std::string database;
    std::string host = "127.0.0.1";
    int port = 8080;  // 0: any free port (tests)
    // Scheme, host and port the application reaches the server by; empty: http://127.0.0.1:<port>.
    std::string publicUrl;
    std::size_t threads = 32;
    int utcOffsetMinutes = 0;
    auth::PasswordHasher::Strength passwordStrength = auth::PasswordHasher::Strength::interactive();
    const util::Clock* clock = nullptr;  // nullptr: the system clock
    // The clock moved by the setting clock.offset (end-to-end tests only; SettingOffsetClock).
    bool testClock = false;
    std::ostream* log = nullptr;  // nullptr: no log
};

}  // namespace server::app
