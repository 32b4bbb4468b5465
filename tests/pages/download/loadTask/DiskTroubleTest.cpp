// Downloads on a full or read-only storage volume: the downloads stop, what is whole stays,
// the partial file is kept for later, the pupil is told why, and the task is saved as soon
// as it can be. The volume is a small tmpfs mounted over the storage folder (skipped where
// the test may not mount; then a file-size limit stands in for the full disk).

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "orvex/data/cache/TraceCapture.h"
#include "pages/download/loadTask/DiskTrouble.h"
#include "pages/download/loadTask/DownloadBed.h"
#include "support/Mp4Bytes.h"
#include "support/VideoStandIn.h"

namespace {

namespace stdfs = std::filesystem;
using download_test::DownloadBed;
using download_test::View;
using pages::download::loadTask::DiskTroubles;
using pages::download::loadTask::LoadingTask;
using pages::download::loadTask::Video;
using Answer = test::VideoStandIn::Answer;

constexpr std::size_t VOLUME = 1 << 20;

class DiskTroubleTest : public ::testing::Test {
protected:
    void SetUp() override {
        bed.loader.setAlarm([this](std::string_view text) { alarms.emplace_back(text); });
    }
    void TearDown() override {
        if (mounted_)
            ::umount2(bed.storage().c_str(), MNT_DETACH);
        liftFileSizeLimit();
    }
    void liftFileSizeLimit() {
        if (limited_)
            ::setrlimit(RLIMIT_FSIZE, &before_);
        limited_ = false;
    }
    // Files this process writes may not grow beyond `bytes` (until the test ends).
    bool limitFileSize(rlim_t bytes) {
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &before_);
        struct rlimit limit = before_;
        limit.rlim_cur = bytes;
        limited_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
        return limited_;
    }
    // A tmpfs of VOLUME bytes over the storage folder; why not, when it cannot be mounted.
    std::string mountVolume() {
        const std::string options = "size=" + std::to_string(VOLUME);
        if (::mount("tmpfs", bed.storage().c_str(), "tmpfs", 0, options.c_str()) != 0)
            return std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
        mounted_ = true;
        return {};
    }
    bool remount(bool readOnly) {
        const std::string options = "size=" + std::to_string(VOLUME);
        return ::mount("tmpfs", bed.storage().c_str(), "tmpfs", MS_REMOUNT | (readOnly ? MS_RDONLY : 0),
                       options.c_str()) == 0;
    }
    std::shared_ptr<LoadingTask> task(const std::vector<std::string>& URLs) {
        auto made = bed.director.createTask(1, 1, "课程$专题", "");
        for (const auto& URL : URLs) made->addVideo(URL, Video::READY);
        made->attachTarget(&view);
        return made;
    }
    bool ended(const LoadingTask& t) {
        return t.status() == LoadingTask::READY || t.status() == LoadingTask::LOADED;
    }

    tests::TraceCapture traces;
    DownloadBed bed;
    test::VideoStandIn host;
    View view;
    std::vector<std::string> alarms;

private:
    bool mounted_ = false;
    bool limited_ = false;
    struct rlimit before_ {};
};

TEST_F(DiskTroubleTest, AVideoLongerThanTheFreeSpaceIsNotBegunWhatIsWholeStays) {
    if (const std::string why = mountVolume(); !why.empty())
        GTEST_SKIP() << why;
    host.serve("/v/small.mp4", test::mp4Bytes("small", 200000));
    host.serve("/v/large.mp4", test::mp4Bytes("large", 2 * VOLUME));
    host.start();
    auto t = task({host.url("/v/small.mp4"), host.url("/v/large.mp4")});
    t->load();
    ASSERT_TRUE(bed.runUntil([&] { return !alarms.empty(); }));
    EXPECT_EQ(alarms, std::vector<std::string>{std::string(DiskTroubles::FULL_TEXT)});
    EXPECT_EQ(t->status(), LoadingTask::READY);
    EXPECT_EQ(view.last(), "0 50.0");
    EXPECT_TRUE(bed.read(bed.videos() / "small.mp4") == host.bytes("/v/small.mp4"));
    std::error_code error;
    EXPECT_EQ(stdfs::file_size(bed.loader.partialOf(*t->videos()[1]), error), 0u) << "nothing of it written";
    EXPECT_TRUE(bed.loader.isIdle());
    EXPECT_EQ(bed.read(t->file()).find("loading="), std::string::npos) << "stopped: it waits for a click";
}

TEST_F(DiskTroubleTest, TheDiskFillingDuringADownloadStopsItAndItGoesOnOnceThereIsRoom) {
    const std::size_t size = 600000;
    host.serve("/v/lesson.mp4", test::mp4Bytes("lesson", size));
    host.then("/v/lesson.mp4", Answer::Stall);
    host.start();
    const stdfs::path filler = bed.storage() / "filler";
    bool limited = false;
    if (const std::string why = mountVolume(); !why.empty()) {
        // No tmpfs: a limit on the size of the files this process writes does the same.
        ASSERT_TRUE(limitFileSize(size / 2 + 1000)) << why;
        limited = true;
    }
    auto t = task({host.url("/v/lesson.mp4")});
    t->load();
    ASSERT_TRUE(bed.runUntil([&] { return view.last() == "2 50.0"; })) << view.last();
    if (!limited) {
        // The rest of the volume is taken while the body stalls.
        std::ofstream fill(filler, std::ios::binary);
        const std::string block(4096, 'f');
        while (fill.write(block.data(), block.size())) {
        }
    }
    host.release();
    ASSERT_TRUE(bed.runUntil([&] { return !alarms.empty(); }));
    liftFileSizeLimit();
    EXPECT_EQ(alarms, std::vector<std::string>{std::string(DiskTroubles::FULL_TEXT)});
    EXPECT_EQ(t->status(), LoadingTask::READY);
    EXPECT_FALSE(stdfs::exists(bed.videos() / "lesson.mp4"));
    const stdfs::path partial = bed.loader.partialOf(*t->videos()[0]);
    EXPECT_GE(stdfs::file_size(partial), size / 2) << "what arrived is kept";

    // Room again: started, it asks for the rest only.
    stdfs::remove(filler);
    t->toggle();
    ASSERT_TRUE(bed.runUntil([&] { return t->status() == LoadingTask::LOADED; }));
    EXPECT_TRUE(bed.read(bed.videos() / "lesson.mp4") == host.bytes("/v/lesson.mp4"));
    EXPECT_EQ(host.seen("/v/lesson.mp4").back().status, 206);
    EXPECT_EQ(host.seen("/v/lesson.mp4").back().range.substr(0, 6), "bytes=");
}

TEST_F(DiskTroubleTest, AReadOnlyStorageStopsTheDownloadAndTheTaskIsSavedOnceItCanBe) {
    if (const std::string why = mountVolume(); !why.empty())
        GTEST_SKIP() << why;
    host.serve("/v/lesson.mp4", test::mp4Bytes("lesson", 100000));
    host.start();
    stdfs::create_directories(bed.storage() / "director");
    if (!remount(true))
        GTEST_SKIP() << "cannot make the tmpfs read-only: " << std::strerror(errno);
    auto t = task({host.url("/v/lesson.mp4")});
    t->save();
    EXPECT_TRUE(t->savePending());
    t->load();
    ASSERT_TRUE(bed.runUntil([&] { return !alarms.empty(); }));
    EXPECT_EQ(alarms, std::vector<std::string>{std::string(DiskTroubles::READ_ONLY_TEXT)});
    EXPECT_EQ(t->status(), LoadingTask::READY);
    EXPECT_TRUE(bed.loader.isIdle());
    EXPECT_FALSE(stdfs::exists(t->file()));

    // A task deleted meanwhile is not saved back.
    auto gone = bed.director.createTask(1, 2, "课程$别的", "");
    gone->save();
    ASSERT_TRUE(gone->savePending());
    bed.director.deleteTask(gone);

    // Writable again: the task is saved at its next try, on the loop's clock.
    ASSERT_TRUE(remount(false));
    bed.loop.advance(LoadingTask::SAVE_RETRY_MS);
    EXPECT_FALSE(stdfs::exists(gone->file()));
    EXPECT_TRUE(stdfs::exists(t->file()));
    EXPECT_FALSE(t->savePending());
    EXPECT_NE(bed.read(t->file()).find(host.url("/v/lesson.mp4")), std::string::npos);
    t->toggle();
    ASSERT_TRUE(bed.runUntil([&] { return t->status() == LoadingTask::LOADED; }));
}

}  // namespace
