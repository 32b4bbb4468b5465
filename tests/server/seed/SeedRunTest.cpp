// Seeding a data folder: a fresh database each time, the previous one kept when a seed fails.
#include "app/SeedRun.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "seed/DemoCatalogue.h"
#include "server/RecordingMediaGenerator.h"
#include "store/sqlite/SqliteStore.h"
#include "util/ManualClock.h"

namespace server::app {
namespace {

// Every call throws, so a run using this generator fails at its media step.
class FailingMediaGenerator final : public seed::MediaGenerator {
public:
    void generate(const seed::MediaJobs&, const std::filesystem::path&) override {
        throw std::runtime_error("ffmpeg failed");
    }
};

// Gives each test its own folder and a config that points at it. The config holds the address of
// the clock member, which lives as long as the fixture, so the pointer stays valid for every run
// in a test.
class SeedRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, which is why it gets a writable buffer
        // and why pattern holds the real folder name afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "orbilo-seed-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        config.dataFolder = pattern;
        config.passwordStrength = auth::PasswordHasher::Strength::minimal();
        config.clock = &clock;
    }
    void TearDown() override { std::filesystem::remove_all(config.dataFolder); }

    seed::Seeder::Result seedWith(const std::string& password, seed::MediaGenerator& media) {
        return SeedRun::run(config, seed::DemoCatalogue::build("demo", password), media, log);
    }
    // Opens the store anew on each call and closes it on return, so the answer comes from the
    // database file as the last run left it.
    std::optional<store::UserRecord> demo() {
        store::sqlite::SqliteStore store(config.dataFolder / "orbilo.db");
        return store.userByName("demo");
    }

    util::ManualClock clock{1709514000};
    util::Log log{nullptr};
    SeedRun::Config config;
};

TEST_F(SeedRunTest, SeedingAgainReplacesTheData) {
    testing::RecordingMediaGenerator media;
    auto first = seedWith("first-pw", media);
    EXPECT_GE(first.courses, 12);
    {
        // The inner scope closes this store before the second run replaces the file beneath it.
        store::sqlite::SqliteStore store(config.dataFolder / "orbilo.db");
        // A mark that is looked for after the second run: were the old database merely updated,
        // the setting would still be there.
        store.putSetting("release.version", "9.9.9");
    }
    auto second = seedWith("second-pw", media);
    EXPECT_EQ(second.courses, first.courses);
    EXPECT_EQ(media.runs, 2);
    store::sqlite::SqliteStore store(config.dataFolder / "orbilo.db");
    EXPECT_EQ(store.courseCount(), first.courses);
    EXPECT_FALSE(store.setting("release.version"));
    EXPECT_TRUE(store.userByName("demo"));
    EXPECT_FALSE(std::filesystem::exists(config.dataFolder / "orbilo.db.seeding"));
}

TEST_F(SeedRunTest, AFailedSeedLeavesThePreviousDatabase) {
    testing::RecordingMediaGenerator media;
    seedWith("first-pw", media);
    // The hash stands for the first run's data. The second run uses another password, so a
    // replaced database would show a different hash.
    std::string hash = demo()->passwordHash;
    FailingMediaGenerator failing;
    EXPECT_THROW(seedWith("second-pw", failing), std::runtime_error);
    EXPECT_EQ(demo()->passwordHash, hash);
}

TEST_F(SeedRunTest, VideoFileNamesAreUniqueAcrossTheCatalogue) {
    testing::RecordingMediaGenerator media;
    auto result = seedWith("pw", media);
    std::set<std::string> names;
    for (const auto& video : result.jobs.videos) {
        for (const auto& output : video.outputs) {
            // insert() reports false for a name already in the set. Only the file name goes in, so
            // equal names in different folders fail too.
            EXPECT_TRUE(names.insert(output.filename().string()).second) << output;
        }
        EXPECT_GE(video.seconds, 10);
        EXPECT_LE(video.seconds, 40);
    }
    // Each video has three outputs; a missing or repeated name would make the set smaller than
    // three times the number of videos.
    EXPECT_EQ(names.size(), result.jobs.videos.size() * 3);
}

}  // namespace
}  // namespace server::app
