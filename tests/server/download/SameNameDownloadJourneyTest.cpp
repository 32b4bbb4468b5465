// The application (orbilo-drive, headless) against the reference server whose first course
// has lessons whose high-quality addresses all end alike (".../<video id>/high.mp4"): two
// topics are downloaded from their copy buttons (same-name-download.drive), the server's
// lesson files are then taken away, and, started again on the same storage, each lesson
// plays from its own downloaded file, which its length shows (same-name-play.drive).
// Skipped when orbilo-drive or the ffmpeg command is missing.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server/TestServer.h"
#include "server/download/DriveRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using download_journey::Drive;
using download_journey::makeClip;
using download_journey::missingInOrder;
using download_journey::readText;

TEST(SameNameDownloadJourney, TwoTopicsDownloadedEachLessonPlaysFromItsOwnFile) {
    const fs::path drive = fs::path(ORBILO_BINARY_DIR) / "bin" / "orbilo-drive";
    if (!fs::exists(drive))
        GTEST_SKIP() << drive << " is not built";
    if (std::system("ffmpeg -version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no ffmpeg command";

    server::testing::TestServer server;
    auto& store = server.app().store();
    std::int64_t course = 0;
    for (const auto& record : store.courses(std::nullopt, 0, 100))
        if (record.name == "小学一年级数学")
            course = record.id;
    ASSERT_NE(course, 0);
    const auto topics = store.topics(course, std::nullopt);
    ASSERT_GE(topics.size(), 2u);
    // Every lesson of the two topics under ".../<id>/high.mp4", each a clip of its own length:
    // 第1课 3 s and 5 s, 第2课 4 s (shorter than the moment of their worked examples).
    const fs::path media = server.data() / "media";
    std::map<std::int64_t, int> seconds;
    const std::vector<int> lengths = {3, 5, 4};
    std::size_t made = 0;
    for (const auto& topic : {topics[0], topics[1]}) {
        for (const auto& video : store.videos(topic.id)) {
            ASSERT_LT(made, lengths.size());
            const std::string path = "lessons/" + std::to_string(video.id) + "/high.mp4";
            seconds[video.id] = lengths[made++];
            ASSERT_TRUE(makeClip(media / path, seconds[video.id])) << path;
            store.setVideoFiles(video.id, path, path, path);
        }
    }
    const auto first = store.videos(topics[0].id);
    const auto second = store.videos(topics[1].id);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 1u);
    ASSERT_NE(seconds[first[0].id], seconds[second[0].id]);
    ASSERT_NE(seconds[first[1].id], seconds[first[0].id]);

    test::TempDir temp;
    const fs::path storage = temp / "storage";
    fs::create_directories(storage);
    auto journey = [&](const char* script) {
        const fs::path work = temp / script;
        fs::create_directories(work);
        Drive run({drive.string(), "--app", ORBILO_SOURCE_DIR, "--storage", storage.string(), "--api",
                   server.url() + "/api/", "--events",
                   (fs::path(ORBILO_SOURCE_DIR) / "tests/server/download" / script).string()},
                  work);
        EXPECT_TRUE(run.wait(std::chrono::seconds(120))) << script << " did not end in time\n" << run.out();
        EXPECT_EQ(run.status(), 0) << script << "\n" << run.err() << "\n" << run.out();
        return run.out();
    };

    const std::string downloaded = journey("same-name-download.drive");
    EXPECT_EQ(missingInOrder(downloaded, {"pages.theater.chapter.table.copy.Copy 830 425", "state=4/5",
                                          "pages.theater.chapter.table.copy.Copy 830 495", "state=4/5"}),
              "")
        << "both topics loaded\n"
        << downloaded;
    EXPECT_EQ(downloaded.find("trace download:"), std::string::npos) << downloaded;

    // Only the downloaded files have the lessons now.
    fs::remove_all(media / "lessons");
    const std::string played = journey("same-name-play.drive");
    EXPECT_EQ(missingInOrder(
                  played, {"event thtr7 origin=player dataA=" + std::to_string(seconds[first[0].id]) + " ",
                           "event thtr7 origin=player dataA=" + std::to_string(seconds[second[0].id]) + " "}),
              "")
        << played;

    // One file per lesson in videos/, each its own clip.
    std::set<std::string> contents;
    for (const auto& entry : fs::directory_iterator(storage / "videos"))
        contents.insert(readText(entry.path()));
    EXPECT_EQ(contents.size(), 3u);
}

}  // namespace
