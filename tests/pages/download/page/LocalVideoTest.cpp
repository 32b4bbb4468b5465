// Downloaded videos play from their files: which address the player gets, and a lesson
// played from a downloaded file and, once the file is gone, from the web again.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pages/download/director/Director.h"
#include "pages/download/director/LocalVideo.h"
#include "pages/download/loadTask/FileLoader.h"
#include "pages/download/loadTask/Video.h"
#include "pages/theater/movie/LessonClips.h"
#include "pages/theater/movie/TheaterStage.h"
#include "support/Mp4Bytes.h"
#include "support/TempDir.h"

namespace {

namespace stdfs = std::filesystem;
using pages::download::director::Director;
using pages::download::director::LocalVideo;
using pages::download::loadTask::FileLoader;
using pages::download::loadTask::LoadingTask;
using pages::download::loadTask::Video;

// The choice between a file and the web is tested at two levels. The first tests give
// LocalVideo::addressOf a director in a temporary folder and set statuses and files by hand, with
// no download. The later ones play a lesson on the theater stage, where the player asks the
// application's shared Director::instance(), so the task must be put there and taken out again
// afterwards. Both use the bytes of a real lesson clip as the downloaded file, and the stage tests
// tell file from web by the paths the server was asked for.
std::string clipBytes() {
    std::ifstream in(stdfs::path(lessonclips::folder()) / lessonclips::fileName(lessonclips::Lesson::Short),
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Truncates, so a shorter case leaves no tail of a longer one, and closes the stream within the
// statement, so the file has its full size when it is looked at next.
void writeFile(const stdfs::path& file, const std::string& bytes) {
    stdfs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(LocalVideo, TheFileOnlyWhenItsDownloadIsCompleteAndItIsWhole) {
    test::TempDir storage;
    FileLoader loader(storage.path());
    Director director(storage.path(), &loader);
    const std::string clip = clipBytes();
    // A clip that cannot be opened reads as an empty string; stopping here keeps the cut cases
    // below from running on nothing.
    ASSERT_GT(clip.size(), 1000u);
    const std::string URL = "http://media.example/v/lesson-1-high.mp4";
    const stdfs::path file = storage.path() / "videos" / "lesson-1-high.mp4";

    EXPECT_EQ(LocalVideo::addressOf(director, URL), URL) << "no task";
    auto task = director.createTask(1, 2, "C$T", "");
    task->addVideo(URL, Video::READY);
    // The file is whole but the video is still READY, so the status alone keeps it from being
    // played.
    writeFile(file, clip);
    EXPECT_EQ(LocalVideo::addressOf(director, URL), URL) << "a file of a video not downloaded";
    EXPECT_EQ(LocalVideo::addressOf(director, "http://media.example/v/other.mp4"),
              "http://media.example/v/other.mp4");

    // Stands in for a finished download. No file name is recorded, so the plain name from the
    // address applies.
    task->videos()[0]->setStatus(Video::LOADED);
    EXPECT_EQ(LocalVideo::addressOf(director, URL), file.string());
    EXPECT_EQ(LocalVideo::addressOf(director, ""), "");

    // The lengths 12 and 24 are given because the strings contain zero bytes. The literals are
    // split after the size since "f" is a hex digit and would be drawn into the escape before it.
    // The header-only case announces 0x18, or 24 bytes, and has 12, so its box runs past the end.
    // The case without a movie box adds up exactly, 16 + 8 = 24 bytes, and is still refused.
    const struct {
        const char* what;
        std::string bytes;
        bool whole;
    } files[] = {
        {"the clip", clip, true},
        {"cut short", clip.substr(0, clip.size() / 2), false},
        {"one byte short", clip.substr(0, clip.size() - 1), false},
        {"empty", "", false},
        {"a box header only",
         std::string("\0\0\0\x18"
                     "ftypisom",
                     12),
         false},
        // What a school network's login page or a broken proxy leaves: streamed instead.
        {"an HTML page", "<!DOCTYPE html><html><body>请登录校园网</body></html>", false},
        {"random bytes", test::mp4Bytes("noise", 5000).substr(test::MP4_SMALLEST), false},
        {"whole boxes without a movie box",
         std::string("\0\0\0\x10"
                     "ftypisom\0\0\2\0"
                     "\0\0\0\x08"
                     "free",
                     24),
         false},
        {"MP4 boxes laid out by the tests", test::mp4Bytes("a", 3000), true},
    };
    for (const auto& f : files) {
        // A file found broken is no longer taken as downloaded: complete again for each case.
        task->videos()[0]->setStatus(Video::LOADED);
        writeFile(file, f.bytes);
        EXPECT_EQ(LocalVideo::isWhole(file), f.whole) << f.what;
        // The two checks differ in effect: isWhole just looks at the file, while addressOf also
        // takes the video's status back when the file is refused.
        EXPECT_EQ(LocalVideo::addressOf(director, URL), f.whole ? file.string() : URL) << f.what;
    }
    task->videos()[0]->setStatus(Video::LOADED);
    stdfs::remove(file);
    EXPECT_EQ(LocalVideo::addressOf(director, URL), URL) << "a file removed";
    EXPECT_EQ(task->videos()[0]->status(), Video::READY) << "counts as not loaded from then on";
    task->videos()[0]->setStatus(Video::LOADED);
    // Possible because the file was removed above; the path now exists without being a file that
    // could be played.
    stdfs::create_directories(file);
    EXPECT_EQ(LocalVideo::addressOf(director, URL), URL) << "a folder of that name";
}

TEST(LocalVideo, OnlyAVideoRecordedAsCompletePlaysFromAFileNotEveryVideoOfACompleteTask) {
    test::TempDir storage;
    FileLoader loader(storage.path());
    Director director(storage.path(), &loader);
    const std::string URL = "http://media.example/a.mp4";
    auto task = director.createTask(1, 2, "C$T", "");
    task->addVideo(URL, Video::READY);
    task->addVideo("http://media.example/b.mp4", Video::LOADED);
    writeFile(storage.path() / "videos" / "a.mp4", clipBytes());
    writeFile(storage.path() / "videos" / "b.mp4", clipBytes());
    // Loaded just long enough for checkLoaded to call the task complete. Setting the video back
    // does not touch the task's status, which leaves a complete task with a video that is not.
    task->videos()[0]->setStatus(Video::LOADED);
    task->checkLoaded();
    task->videos()[0]->setStatus(Video::READY);
    ASSERT_EQ(task->status(), LoadingTask::LOADED);
    EXPECT_EQ(LocalVideo::addressOf(director, URL), URL) << "its own video does not say it wrote the file";
    EXPECT_EQ(LocalVideo::addressOf(director, "http://media.example/b.mp4"),
              (storage.path() / "videos" / "b.mp4").string());
}

class DownloadedLessonTest : public theater_test::TheaterStage {
protected:
    // Also runs after a failed assertion, when there may be no task yet. Deleting a task leaves
    // its video on disk, so the file is removed separately, with an error code so that a missing
    // file cannot throw.
    void TearDown() override {
        if (task_)
            Director::instance().deleteTask(task_);
        std::error_code ignored;
        stdfs::remove(file_, ignored);
        TheaterStage::TearDown();
    }
    // The application's director holds the high-quality address as downloaded.
    void download(const std::string& URL) {
        auto& director = Director::instance();
        task_ = director.createTask(71, 72, "C$T", "");
        task_->addVideo(URL, Video::LOADED);
        task_->checkLoaded();
        // Where the application's file loader keeps its downloads.
        file_ = task_->loader().fileOf(*task_->videos()[0]);
        writeFile(file_, clipBytes());
    }
    bool requested(int quality) const {
        const auto paths = requestedPaths();
        // The closing slash keeps quality 1 from matching a path that starts with "/q10".
        const std::string prefix = "/q" + std::to_string(quality) + "/";
        return std::any_of(paths.begin(), paths.end(),
                           [&](const std::string& p) { return p.starts_with(prefix); });
    }
    std::shared_ptr<LoadingTask> task_;
    stdfs::path file_;
};

TEST_F(DownloadedLessonTest, PlaysFromItsFileToItsEndAndFromTheWebOnceTheFileIsGone) {
    topic({{"A"}});
    download(address(3, lessonclips::Lesson::Short));
    turnIn();
    // The downloaded address is the one of quality 3. At another quality the player would stream
    // and the test would say nothing about files.
    ASSERT_EQ(player->quality(), 3);
    send("thtr1", "A");
    ASSERT_TRUE(pumpUntilHeard("thtr6"));
    EXPECT_GE(first("thtr6")->a.toNumber(), 2.0) << "played to its end";
    EXPECT_FALSE(requested(3)) << "nothing fetched: " << testing::PrintToString(requestedPaths());
    EXPECT_EQ(popupText(), "");

    stdfs::remove(file_);
    // Marks the end of what was heard so far, so the first playing's "thtr6" is not taken for the
    // second's.
    const std::size_t from = heard.size();
    // The same command as before: the address must be looked up again for each playing, or the
    // player would still hold the path of the removed file.
    send("thtr1", "A");
    ASSERT_TRUE(pumpUntilHeard("thtr6", from));
    EXPECT_TRUE(requested(3));
}

TEST_F(DownloadedLessonTest, AnotherQualityStreamsFromTheWeb) {
    topic({{"A"}});
    download(address(3, lessonclips::Lesson::Short));
    turnIn();
    // The download belongs to the address of quality 3. The address of quality 1 has no task, so
    // its video streams although a file of the same lesson is there.
    send("rdo1", "quality_1");
    send("thtr1", "A");
    ASSERT_TRUE(pumpUntilHeard("thtr17"));
    EXPECT_TRUE(requested(1));
    EXPECT_FALSE(requested(3));
}

}  // namespace
