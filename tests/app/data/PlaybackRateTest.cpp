// The playback rate kept in the storage directory across runs.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/data/PlaybackRate.h"
#include "platform/fs/Files.h"
#include "platform/system/Trace.h"
#include "support/TempDir.h"

namespace {

using app::data::PlaybackRate;

// Collects trace lines in traces, so a test can tell a silent read from one that complained.
class PlaybackRateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this fixture, so TearDown() must put the former one back before the
        // fixture is gone.
        previous_ = platform::system::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
    }
    void TearDown() override { platform::system::setTraceSink(previous_); }

    void writeFile(const test::TempDir& dir, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before a test reads the rate.
        std::ofstream(dir.path() / PlaybackRate::FILE_NAME, std::ios::binary) << text;
    }
    std::string readFile(const test::TempDir& dir) {
        auto text = platform::fs::readFile(dir.path() / PlaybackRate::FILE_NAME);
        return text.ok() ? text.value() : "<none>";
    }

    std::vector<std::string> traces;

private:
    platform::system::TraceSink previous_;
};

TEST_F(PlaybackRateTest, TheChosenRateIsKeptForTheNextRun) {
    test::TempDir first, second;
    {
        test::ScopedEnv storage("ORBILO_STORAGE_DIR", first.path().string());
        EXPECT_DOUBLE_EQ(PlaybackRate::current(), 1.0) << "no file yet";
        ASSERT_TRUE(PlaybackRate::choose(1.5).ok());
        EXPECT_DOUBLE_EQ(PlaybackRate::current(), 1.5);
        EXPECT_EQ(readFile(first), R"({"rate":1.5})");
    }
    {
        test::ScopedEnv storage("ORBILO_STORAGE_DIR", second.path().string());
        // The second folder has no file, so 1.0 instead of 1.5 shows that the chosen rate belongs
        // to its folder.
        EXPECT_DOUBLE_EQ(PlaybackRate::current(), 1.0) << "another storage directory is read afresh";
    }
    // Another run on the first directory: the file decides.
    writeFile(first, R"({"rate":0.75})");
    test::ScopedEnv storage("ORBILO_STORAGE_DIR", first.path().string());
    // The rate chosen here was 1.5; getting 0.75 shows the file is read again after the directory
    // changed.
    EXPECT_DOUBLE_EQ(PlaybackRate::current(), 0.75);
    EXPECT_TRUE(traces.empty());
}

TEST_F(PlaybackRateTest, ADamagedFileMeansNormalSpeed) {
    // The texts cover an empty file, no JSON, a list, a rate given as a string, a missing field,
    // and numbers that are not offered: 3 and 0.5 lie outside the list, 1.3 between two entries.
    for (const char* text : {"", "not json", "[2]", R"({"rate":"2"})", R"({"speed":2})", R"({"rate":3})",
                             R"({"rate":0.5})", R"({"rate":1.3})"}) {
        SCOPED_TRACE(text);
        test::TempDir dir;
        writeFile(dir, text);
        test::ScopedEnv storage("ORBILO_STORAGE_DIR", dir.path().string());
        // Emptied for each text, so the count of one belongs to this read alone.
        traces.clear();
        EXPECT_DOUBLE_EQ(PlaybackRate::current(), 1.0);
        ASSERT_EQ(traces.size(), 1u);
        EXPECT_EQ(traces[0], "The playback rate is not read: playbackRate.json is damaged");
    }
}

TEST_F(PlaybackRateTest, OnlyTheListedRatesAreChosen) {
    test::TempDir dir;
    test::ScopedEnv storage("ORBILO_STORAGE_DIR", dir.path().string());
    for (double rate : {0.5, 3.0, 1.1, 0.0}) EXPECT_FALSE(PlaybackRate::choose(rate).ok()) << rate;
    // A refused rate leaves no file behind, so the next read finds nothing and gives 1.0.
    EXPECT_FALSE(platform::fs::exists(PlaybackRate::file()));
    EXPECT_DOUBLE_EQ(PlaybackRate::current(), 1.0);
}

TEST_F(PlaybackRateTest, StepsGoThroughTheListAndStopAtItsEnds) {
    struct Step {
        double from;
        std::optional<double> slower, faster;
    };
    // The list is 0.75, 1, 1.25, 1.5 and 2. Each end lacks one neighbour, and 1.1 has none as it
    // is not listed. The listed values are exact in binary, so comparing with == works.
    const Step steps[] = {{0.75, std::nullopt, 1.0}, {1.0, 0.75, 1.25}, {1.25, 1.0, 1.5},
                          {1.5, 1.25, 2.0},          {2.0, 1.5, std::nullopt}, {1.1, std::nullopt, std::nullopt}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.from);
        EXPECT_EQ(PlaybackRate::slower(step.from), step.slower);
        EXPECT_EQ(PlaybackRate::faster(step.from), step.faster);
    }
}

}  // namespace
