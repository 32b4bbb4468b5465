// Which file of "videos/" each address owns: addresses that end alike keep files of their
// own, the saved task records which file each video wrote (older task files without the
// record still read), and a video plays from its file only while that file is its own
// and whole. Downloads come from a server on 127.0.0.1.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pages/download/director/Director.h"
#include "pages/download/director/LocalVideo.h"
#include "pages/download/loadTask/DownloadBed.h"
#include "support/TempDir.h"

namespace {

namespace stdfs = std::filesystem;
using download_test::DownloadBed;
using download_test::videoBytes;
using download_test::View;
using pages::download::director::Director;
using pages::download::director::LocalVideo;
using pages::download::loadTask::LoadingTask;
using pages::download::loadTask::Video;

// Tasks are filled either by real downloads or by task files written by hand, and the tests then
// check what LocalVideo::addressOf offers the player, comparing bytes rather than paths. The
// fixture's bed supplies the server, the loader, the storage folder and a director that work on
// the same files, so a test can change a file or a record and look at the result from the other
// side. Where a restart matters, a second Director reads the same storage and has nothing but the
// saved files to go by. The last test leaves the bed out and asks fileNameFor directly, with
// clashes built from records alone.
class VideoFilesTest : public ::testing::Test {
protected:
    VideoFilesTest() {
        // "/video?id=N" answers the bytes of "/video/N": one path, several addresses.
        bed.http.server().Get("/video", [](const httplib::Request& request, httplib::Response& reply) {
            // The length is the same for every id, so a mix-up between two ids shows in the bytes
            // and could not be found by comparing sizes.
            reply.set_content(videoBytes("/video/" + request.get_param_value("id"), 3000), "video/mp4");
        });
    }

    // The topic id is the length of the file name: "a.xml" gives topic 5 and "bb.xml" topic 6. Two
    // task files in one test therefore need names of different length, or they would describe the
    // same course and topic.
    void saveTask(const std::string& file, const std::string& videos) {
        stdfs::create_directories(bed.storage() / "director");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a director reads it.
        std::ofstream(bed.storage() / "director" / file)
            << R"(<task courseid="1" topicid=")" << file.size()
            << R"(" path="C$T" picture="" time="1"><ignore/>)" << videos << "</task>";
    }
    // The record goes in as raw attributes right after the status, so it must start with a space
    // of its own. The address is not escaped either and must hold no quote or ampersand.
    std::string savedVideo(const std::string& URL, int status, const std::string& record = "") {
        return "<video url=\"" + URL + "\" status=\"" + std::to_string(status) + "\"" + record + "/>";
    }
    // What the player is given for the address, read: the file's bytes, or "stream".
    std::string played(const Director& director, const std::string& URL) {
        const std::string address = LocalVideo::addressOf(director, URL);
        // Getting the address back unchanged is how addressOf says there is no file to play;
        // anything else is a path to read.
        return address == URL ? std::string("stream") : bed.read(address);
    }

    // GoogleTest builds a new fixture for each test, so server, storage and director start afresh
    // each time.
    DownloadBed bed;
};

// Both tasks hold one "high.mp4" and one "/video" address, so each clash runs across two tasks:
// once between folders, once between queries.
TEST_F(VideoFilesTest, AddressesEndingAlikeDownloadIntoFilesOfTheirOwnAndPlayFromThem) {
    bed.serve("/c1/high.mp4", 4000);
    bed.serve("/c2/high.mp4", 5000);
    bed.start();
    const std::vector<std::pair<std::string, std::string>> lessons = {
        {bed.url("/c1/high.mp4"), videoBytes("/c1/high.mp4", 4000)},
        {bed.url("/video?id=1"), videoBytes("/video/1", 3000)},
        {bed.url("/c2/high.mp4"), videoBytes("/c2/high.mp4", 5000)},
        {bed.url("/video?id=2"), videoBytes("/video/2", 3000)},
    };
    auto first = bed.director.createTask(1, 1, "C$1", "");
    auto second = bed.director.createTask(1, 2, "C$2", "");
    first->addVideo(lessons[0].first, Video::READY);
    first->addVideo(lessons[1].first, Video::READY);
    second->addVideo(lessons[2].first, Video::READY);
    second->addVideo(lessons[3].first, Video::READY);
    // The first task is queued first, which is why its addresses get the plain names and the
    // second task's get the names with a hash.
    first->load();
    second->load();
    ASSERT_TRUE(bed.runUntil([&] { return second->status() == LoadingTask::LOADED; }));
    // Not waited for: its videos were queued ahead, so it has to be complete once the second task
    // is.
    ASSERT_EQ(first->status(), LoadingTask::LOADED);

    for (const auto& [URL, bytes] : lessons) EXPECT_EQ(played(bed.director, URL), bytes) << URL;
    // The first address of a name keeps the plain name, so earlier files stay valid.
    EXPECT_TRUE(stdfs::exists(bed.videos() / "high.mp4"));
    EXPECT_TRUE(stdfs::exists(bed.videos() / "video"));
    int files = 0;
    for ([[maybe_unused]] const auto& entry : stdfs::directory_iterator(bed.videos())) ++files;
    // Four addresses, four files: fewer would mean two of them share one, more that something was
    // left behind beside the videos.
    EXPECT_EQ(files, 4);

    // The task files say which file each video wrote: read again, every lesson keeps its own.
    const std::string saved = bed.read(second->file());
    // The search ends at the dash because the digits after it depend on the whole address, the
    // test server's part included.
    EXPECT_NE(saved.find(R"(file="high-)"), std::string::npos) << saved;
    // This director shares no tasks with the first one, so the names it finds can come only from
    // the task files.
    Director restarted(bed.storage(), &bed.loader);
    ASSERT_TRUE(bed.readTasks(restarted));
    ASSERT_EQ(restarted.tasks().size(), 2u);
    for (const auto& [URL, bytes] : lessons)
        EXPECT_EQ(played(restarted, URL), bytes) << URL << " after a restart";
}

TEST_F(VideoFilesTest, AnOlderTaskFileWithoutTheRecordKeepsThePlainNameAndStaysWithoutIt) {
    bed.start();
    // Nothing is served for this address; the test works from files already on disk.
    const std::string URL = "http://media.example/v/lesson-1-high.mp4";
    saveTask("old.xml",
             savedVideo(URL, Video::LOADED) + savedVideo("http://media.example/v/2.mp4", Video::LOADED));
    stdfs::create_directories(bed.videos());
    const std::string old = videoBytes("the old download", 200);
    std::ofstream(bed.videos() / "lesson-1-high.mp4") << old;
    // The second video needs its file too: with one of two missing the task would count as not
    // loaded, and the report below would not be 100.
    std::ofstream(bed.videos() / "2.mp4") << videoBytes("the second", 100);
    ASSERT_TRUE(bed.readTasks(bed.director));
    ASSERT_EQ(bed.director.tasks().size(), 1u);
    auto task = bed.director.tasks()[0];
    View view;
    task->attachTarget(&view);
    EXPECT_EQ(view.last(), "3 100");
    EXPECT_EQ(played(bed.director, URL), old);

    ASSERT_TRUE(task->saveToFile());
    // The name was worked out from the address, not read from a record. Writing it down now would
    // turn a guess into a claim that later counts against other addresses.
    EXPECT_EQ(bed.read(task->file()).find("file="), std::string::npos)
        << "nothing is claimed that was not recorded";
}

TEST_F(VideoFilesTest, OlderTasksThatShareOneFileBothCountAsNotLoaded) {
    bed.serve("/c1/high.mp4", 4000);
    bed.serve("/c2/high.mp4", 5000);
    bed.start();
    // Saved before each address had a file of its own: the file holds one of the two.
    saveTask("a.xml", savedVideo(bed.url("/c1/high.mp4"), Video::LOADED));
    saveTask("bb.xml", savedVideo(bed.url("/c2/high.mp4"), Video::LOADED));
    stdfs::create_directories(bed.videos());
    // The file is whole and holds the second address's video, but nothing on disk says so.
    // Believing both tasks would play the wrong lesson for the first address, so neither is
    // believed.
    std::ofstream(bed.videos() / "high.mp4") << videoBytes("/c2/high.mp4", 5000);
    ASSERT_TRUE(bed.readTasks(bed.director));
    ASSERT_EQ(bed.director.tasks().size(), 2u);
    for (const auto& task : bed.director.tasks()) {
        // Checked before anything is played or loaded: reading the task files is what takes the
        // status back.
        EXPECT_EQ(task->status(), LoadingTask::READY);
        EXPECT_EQ(played(bed.director, task->videos()[0]->URL()), "stream");
        // The test calls no save itself, so the corrected status must have been written by the
        // tasks. Otherwise the next start would find two loaded videos claiming one file again.
        EXPECT_NE(bed.read(task->file()).find(R"(status="0")"), std::string::npos) << "saved as not loaded";
    }

    // Downloaded again, each gets its own file.
    for (const auto& task : bed.director.tasks()) task->load();
    ASSERT_TRUE(bed.runUntil([&] { return bed.director.tasks()[1]->status() == LoadingTask::LOADED; }));
    EXPECT_EQ(played(bed.director, bed.url("/c1/high.mp4")), videoBytes("/c1/high.mp4", 4000));
    EXPECT_EQ(played(bed.director, bed.url("/c2/high.mp4")), videoBytes("/c2/high.mp4", 5000));
}

TEST_F(VideoFilesTest, AVideoWhoseFileIsGoneShowsAsNotLoadedAndDownloadsAgain) {
    bed.serve("/v/a.mp4", 3000);
    bed.serve("/v/b.mp4", 2000);
    bed.start();
    auto task = bed.director.createTask(1, 1, "C$1", "");
    task->addVideo(bed.url("/v/a.mp4"), Video::READY);
    task->addVideo(bed.url("/v/b.mp4"), Video::READY);
    task->load();
    ASSERT_TRUE(bed.runUntil([&] { return task->status() == LoadingTask::LOADED; }));
    {
        // The inner block ends this view before the file is removed, so the view after it has to
        // get a report of its own.
        View shown;
        task->attachTarget(&shown);
        EXPECT_EQ(shown.last(), "3 100");
    }

    // Nothing tells the task about this. It finds out when the next view is attached, which is
    // when it looks at its files again.
    stdfs::remove(bed.videos() / "b.mp4");
    View view;
    task->attachTarget(&view);
    // One of two videos is left, which makes 50.0. Videos count alike whatever their size: by
    // bytes it would be 3000 of 5000, or 60.
    EXPECT_EQ(view.last(), "0 50.0") << "the view that comes next shows it not loaded";
    EXPECT_EQ(task->status(), LoadingTask::READY);
    EXPECT_EQ(played(bed.director, bed.url("/v/b.mp4")), "stream");
    EXPECT_EQ(played(bed.director, bed.url("/v/a.mp4")), videoBytes("/v/a.mp4", 3000));

    // The task is READY by now, so toggling starts it instead of stopping it.
    task->toggle();
    ASSERT_TRUE(bed.runUntil([&] { return task->status() == LoadingTask::LOADED; }));
    EXPECT_EQ(bed.requests().back(), "/v/b.mp4");
    // Two requests from the first download and one for b.mp4; a.mp4 still has its file and is not
    // fetched again.
    EXPECT_EQ(bed.requests().size(), 3u) << "only the missing one again";
    EXPECT_EQ(played(bed.director, bed.url("/v/b.mp4")), videoBytes("/v/b.mp4", 2000));
}

// A wrong size and a wrong name end differently. With 121 recorded for a file of 120 bytes the
// video streams, without falling back to "lesson.mp4". A name that is empty or leads out of the
// folder counts as no record, so the plain name is used.
TEST_F(VideoFilesTest, TheRecordIsTrustedOnlyForAPlainNameAndTheSizeItWrote) {
    bed.start();
    const std::string URL = "http://media.example/v/lesson.mp4";
    stdfs::create_directories(bed.videos());
    const std::string own = videoBytes("its own", 120);
    const std::string plain = videoBytes("plain", 100);
    std::ofstream(bed.videos() / "lesson-0000abcd.mp4") << own;
    std::ofstream(bed.videos() / "lesson.mp4") << plain;
    // It lies one folder above the videos and has the 80 bytes its record claims, so the name
    // alone is the reason to refuse it.
    std::ofstream(bed.storage() / "outside.mp4") << videoBytes("outside", 80);
    const struct {
        const char* what;
        std::string record;
        std::string played;
    } cases[] = {
        {"its own file and size", R"( file="lesson-0000abcd.mp4" size="120")", own},
        {"a size of its own", R"( file="lesson-0000abcd.mp4" size="121")", "stream"},
        {"no size", R"( file="lesson-0000abcd.mp4")", own},
        {"a path out of the folder", R"( file="../outside.mp4" size="80")", plain},
        {"an empty name", R"( file="")", plain},
    };
    for (const auto& c : cases) {
        Director director(bed.storage(), &bed.loader);
        // Leaves t.xml as the one task file, so a case cannot read what the case before it saved.
        stdfs::remove_all(bed.storage() / "director");
        saveTask("t.xml", savedVideo(URL, Video::LOADED, c.record));
        ASSERT_TRUE(bed.readTasks(director));
        ASSERT_EQ(director.tasks().size(), 1u) << c.what;
        EXPECT_EQ(played(director, URL), c.played) << c.what;
    }
}

// LOADED with an empty record stands for an older task file, which still holds the plain name;
// READY with an empty record holds no name.
struct Claim {
    std::string URL;
    int status;
    std::string recorded;  // the file it wrote, "" for none
};

// The claims go into one task and the address into another; name is what the address must get
// beside them.
struct Clash {
    const char* what;
    std::vector<Claim> others;
    std::string URL;
    std::string name;
};

TEST(VideoFileName, AnAddressTakesItsPlainNameUnlessAnotherAddressHoldsIt) {
    const std::string c1 = "http://h/c1/high.mp4";
    const std::string c2 = "http://h/c2/high.mp4";  // FNV-1a 64: d65cfff58a969c79
    // The names are tried in order until one is free: the plain one, then the first 8 digits of
    // the hash, then its 16 digits, then those with a number from 2 on. For c2 that is "high.mp4",
    // "high-d65cfff5.mp4", "high-d65cfff58a969c79.mp4" and "high-d65cfff58a969c79-2.mp4". The hash
    // goes before the extension, or at the end where there is none, as in "video-7a3098b2".
    const std::vector<Clash> cases = {
        {"no other", {}, c2, "high.mp4"},
        {"written by another address", {{c1, Video::LOADED, "high.mp4"}}, c2, "high-d65cfff5.mp4"},
        {"the same address in another task", {{c2, Video::LOADED, "high.mp4"}}, c2, "high.mp4"},
        {"another address not downloaded", {{c1, Video::READY, ""}}, c2, "high.mp4"},
        {"another address from an older task file", {{c1, Video::LOADED, ""}}, c2, "high-d65cfff5.mp4"},
        {"an address whose query differs",
         {{"http://h/video?id=1", Video::LOADED, "video"}},
         "http://h/video?id=2",  // 7a3098b2c73120ec
         "video-7a3098b2"},
        {"the short hash held too",
         {{c1, Video::LOADED, "high.mp4"}, {"http://h/x", Video::LOADED, "high-d65cfff5.mp4"}},
         c2,
         "high-d65cfff58a969c79.mp4"},
        {"the long hash held too",
         {{c1, Video::LOADED, "high.mp4"},
          {"http://h/x", Video::LOADED, "high-d65cfff5.mp4"},
          {"http://h/y", Video::LOADED, "high-d65cfff58a969c79.mp4"}},
         c2,
         "high-d65cfff58a969c79-2.mp4"},
    };
    for (const Clash& c : cases) {
        test::TempDir storage;
        // No loader is given, as nothing is downloaded: the name is asked for and compared.
        Director director(storage.path());
        auto others = director.createTask(1, 1, "C$1", "");
        for (const Claim& claim : c.others) {
            others->addVideo(claim.URL, claim.status);
            // The test puts no video file on disk, so the clash has to be found in the tasks'
            // records and not by looking into the folder.
            if (!claim.recorded.empty())
                others->findVideo(claim.URL)->setWritten(claim.recorded, 10);
        }
        auto task = director.createTask(1, 2, "C$2", "");
        task->addVideo(c.URL, Video::READY);
        EXPECT_EQ(task->fileNameFor(*task->videos()[0]), c.name) << c.what;
    }

    // A name near the longest keeps its hash and extension within it.
    test::TempDir storage;
    Director director(storage.path());
    // 196 letters and ".mp4" make 200 characters.
    const std::string longest = std::string(196, 'n') + ".mp4";
    auto others = director.createTask(1, 1, "", "");
    others->addVideo("http://h/a/" + longest, Video::LOADED);
    auto task = director.createTask(1, 2, "", "");
    task->addVideo("http://h/b/" + longest, Video::READY);
    const std::string name = task->fileNameFor(*task->videos()[0]);
    // The dash and 8 digits take 9 characters, so the stem shrinks from 196 to 187: 187 + 9 + 4 is
    // 200 again.
    EXPECT_EQ(name.size(), longest.size());
    EXPECT_TRUE(Video::isPlainName(name)) << name;
    // The last 13 characters are the dash, 8 digits and ".mp4", so the dash stands at index 187.
    EXPECT_EQ(name.substr(name.size() - 13, 1), "-");
    EXPECT_TRUE(name.ends_with(".mp4"));
}

}  // namespace
