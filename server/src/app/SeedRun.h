#pragma once

#include <filesystem>
#include <string>

#include "auth/PasswordHasher.h"
#include "seed/Catalogue.h"
#include "seed/MediaGenerator.h"
#include "seed/Seeder.h"
#include "util/Clock.h"
#include "util/Log.h"

namespace server::app {

// `orbilo-server seed`: builds a fresh database in a side file, makes its media, and only then puts
// the new database in place of the old one, so a failed seed leaves the previous data untouched.
// Seeding again replaces the catalogue and the accounts; media files that did not change are kept.
class SeedRun {
public:
    static constexpr const char* DEFAULT_PUPIL_NAME = "demo";
    static constexpr const char* DEFAULT_PUPIL_PASSWORD = "orbilo123";

    struct Config {
        std::filesystem::path dataFolder;
        // Empty: the data folder's SQLite file; "postgresql://…": that database, replaced in one
        // transaction (media included), so a failed seed leaves its previous content.
        std::string database;
        int utcOffsetMinutes = 0;
        auth::PasswordHasher::Strength passwordStrength = auth::PasswordHasher::Strength::interactive();
        const util::Clock* clock = nullptr;
    };

    static seed::Seeder::Result run(const Config& config, const seed::Catalogue& catalogue,
                                    seed::MediaGenerator& media, util::Log& log);
};

}  // namespace server::app
