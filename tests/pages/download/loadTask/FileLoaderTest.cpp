// The file loader against a video server on 127.0.0.1: one download at a time in the
// order asked for, stopping, failures, and files only ever complete and inside "videos/".

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "orvex/data/cache/TraceCapture.h"
#include "pages/download/loadTask/DownloadBed.h"

namespace {

using download_test::DownloadBed;
using download_test::videoBytes;
using download_test::View;
using pages::download::loadTask::FileLoader;
using pages::download::loadTask::LoadingTask;
using pages::download::loadTask::Video;

// A port on 127.0.0.1 where nothing listens any more.
int closedPort() {
    // The port is asked for while the server still runs; after stop() a connection to it finds no
    // listener.
    nettest::TestHttpServer gone;
    gone.start();
    const int port = gone.port();
    gone.stop();
    return port;
}

// In the order the videos were added, so a test can compare the whole task with one list.
std::vector<int> statuses(const LoadingTask& task) {
    std::vector<int> out;
    for (const auto& video : task.videos()) out.push_back(video->status());
    return out;
}

class FileLoaderTest : public ::testing::Test {
protected:
    // The course id is 1 throughout, so the topic alone tells tasks apart, also in their saved
    // files: topic 2 is "director/task-1-2.xml". The tests call this after bed.start(), because
    // the addresses are those of the running server.
    std::shared_ptr<LoadingTask> task(int topic, std::vector<std::string> paths) {
        auto made = bed.director.createTask(1, topic, "课程$第" + std::to_string(topic) + "课", "");
        for (const auto& path : paths) made->addVideo(bed.url(path), Video::READY);
        return made;
    }

    tests::TraceCapture traces;
    DownloadBed bed;
};

TEST_F(FileLoaderTest, TwoTasksDownloadOneVideoAtATimeInTheOrderAskedFor) {
    // The gate holds the first video at half its bytes, so everything checked before openGate()
    // describes a state that cannot move on by itself.
    bed.gate("/v/a1.mp4", 40000);
    bed.serve("/v/a2.mp4", 30000);
    bed.serve("/v/b1.mp4", 20000);
    bed.serve("/v/b2.mp4", 10000);
    bed.start();
    auto a = task(1, {"/v/a1.mp4", "/v/a2.mp4"});
    auto b = task(2, {"/v/b1.mp4", "/v/b2.mp4"});
    View viewA;
    View viewB;
    a->attachTarget(&viewA);
    b->attachTarget(&viewB);

    // This starts a1 at once and queues a2; the toggle of b then queues b1 and b2 behind it. The
    // order of these two calls is the order of requests checked at the end.
    a->toggle();
    b->toggle();
    // The task follows the latest report of its videos: its second one was queued last.
    EXPECT_EQ(a->status(), LoadingTask::WAIT);
    EXPECT_EQ(b->status(), LoadingTask::WAIT);
    EXPECT_EQ(statuses(*a), (std::vector<int>{Video::LOADING, Video::WAIT}));
    EXPECT_EQ(statuses(*b), (std::vector<int>{Video::WAIT, Video::WAIT}));
    // Two videos of b went to WAIT, but the text was "1 00.0" both times, so the view heard it
    // once. The first entry comes from attachTarget().
    EXPECT_EQ(viewB.told, (std::vector<std::string>{"0 00.0", "1 00.0"})) << "told once that it waits";
    // a2, b1 and b2. The video being downloaded is not in the queue.
    EXPECT_EQ(bed.loader.queue().size(), 3u);

    // Half of the first video arrives: a quarter of the task; nothing in "videos/" yet.
    ASSERT_TRUE(bed.runUntil([&] { return viewA.last() == "2 25.0"; })) << viewA.last();
    EXPECT_TRUE(bed.storedFiles().empty() || !bed.storedFiles().contains("videos/a1.mp4"));
    EXPECT_FALSE(std::filesystem::exists(bed.videos() / "a1.mp4"));
    a->load();  // asked again while downloading: no second download
    EXPECT_EQ(bed.loader.queue().size(), 3u);

    bed.openGate();
    // The last video of b is the last of all four, so waiting for b covers a as well.
    ASSERT_TRUE(bed.runUntil([&] { return b->status() == LoadingTask::LOADED; }));
    EXPECT_EQ(bed.requests(), (std::vector<std::string>{"/v/a1.mp4", "/v/a2.mp4", "/v/b1.mp4", "/v/b2.mp4"}));
    EXPECT_EQ(a->status(), LoadingTask::LOADED);
    EXPECT_EQ(viewA.last(), "3 100");
    EXPECT_EQ(viewB.last(), "3 100");
    EXPECT_EQ(bed.read(bed.videos() / "a1.mp4"), videoBytes("/v/a1.mp4", 40000));
    EXPECT_EQ(bed.read(bed.videos() / "b2.mp4"), videoBytes("/v/b2.mp4", 10000));
    EXPECT_EQ(bed.storedFiles(),
              (std::set<std::string>{"director/task-1-1.xml", "director/task-1-2.xml", "videos/a1.mp4",
                                     "videos/a2.mp4", "videos/b1.mp4", "videos/b2.mp4"}))
        << "the partial files are gone";
    // The closing "/></task>" is part of the text looked for: b2 has to be the last video of the
    // task and carry nothing after its size.
    EXPECT_NE(bed.read(bed.storage() / "director/task-1-2.xml")
                  .find(R"(status="3" file="b2.mp4" size="10000"/></task>)"),
              std::string::npos);
    EXPECT_TRUE(bed.loader.isIdle());

    // The loader is idle: another task starts at once.
    bed.serve("/v/c1.mp4", 100);
    auto c = task(3, {"/v/c1.mp4"});
    c->load();
    // A task of one video with nothing ahead of it goes straight to LOADING, without a WAIT in
    // between.
    EXPECT_EQ(c->status(), LoadingTask::LOADING);
    ASSERT_TRUE(bed.runUntil([&] { return c->status() == LoadingTask::LOADED; }));
}

TEST_F(FileLoaderTest, ADownloadWithoutALengthShowsAsLoadingWithARatioThatFollowsTheBytes) {
    // Three parts of 200000 bytes. The first comes at once, and each nextPart() lets one more go.
    bed.chunked("/v/a1.mp4", 600000, 3);
    bed.serve("/v/a2.mp4", 100);
    bed.start();
    auto a = task(1, {"/v/a1.mp4", "/v/a2.mp4"});
    View view;
    a->attachTarget(&view);
    a->load();
    ASSERT_EQ(a->status(), LoadingTask::WAIT) << "its second video queued behind the first";
    // Drops the status digit and the space: "2 12.5" gives 12.5.
    auto percentage = [&] { return std::stod(view.last().substr(2)); };

    // A third of the body has come: the first video is loading, and shows that it moves.
    ASSERT_TRUE(bed.runUntil([&] { return a->status() == LoadingTask::LOADING && percentage() > 0; }))
        << view.last();
    // Without a length the exact share is unknown, so the test keeps this number and asks only
    // that the next one is larger.
    const double third = percentage();
    bed.nextPart();
    ASSERT_TRUE(bed.runUntil([&] { return percentage() > third; })) << view.last();
    EXPECT_EQ(a->status(), LoadingTask::LOADING);
    // The task has two videos, so a complete first one would count for 50. As long as its end has
    // not come, the estimate has to stay below that.
    EXPECT_LT(percentage(), 50) << "never the whole video before its end: " << view.last();

    bed.nextPart();
    ASSERT_TRUE(bed.runUntil([&] { return a->status() == LoadingTask::LOADED; }));
    EXPECT_EQ(bed.read(bed.videos() / "a1.mp4"), videoBytes("/v/a1.mp4", 600000));
}

TEST_F(FileLoaderTest, StoppingAWaitingTaskMakesItReadyAndTheDownloadGoesOn) {
    bed.gate("/v/a1.mp4", 20000);
    bed.serve("/v/b1.mp4", 100);
    bed.serve("/v/b2.mp4", 100);
    bed.start();
    auto a = task(1, {"/v/a1.mp4"});
    auto b = task(2, {"/v/b1.mp4", "/v/b2.mp4"});
    View viewB;
    b->attachTarget(&viewB);
    a->load();
    b->load();
    ASSERT_EQ(b->status(), LoadingTask::WAIT);

    // toggle() on a waiting task stops it: its videos leave the queue and are READY again, while
    // the download of the other task is not touched.
    b->toggle();
    EXPECT_EQ(b->status(), LoadingTask::READY);
    EXPECT_EQ(viewB.last(), "0 00.0");
    EXPECT_EQ(statuses(*b), (std::vector<int>{Video::READY, Video::READY}));
    EXPECT_TRUE(bed.loader.queue().empty());
    EXPECT_EQ(bed.loader.current(), a->videos()[0]);

    bed.openGate();
    ASSERT_TRUE(bed.runUntil([&] { return a->status() == LoadingTask::LOADED; }));
    // Time for a request that should not come. Without it the list below could be read before a
    // stray download of b1 reached the server.
    bed.settle();
    EXPECT_EQ(bed.requests(), std::vector<std::string>{"/v/a1.mp4"});
    EXPECT_EQ(b->status(), LoadingTask::READY);
}

TEST_F(FileLoaderTest, StoppingTheDownloadingTaskKeepsWhatArrivedAndStartsTheNext) {
    bed.gate("/v/a1.mp4", 20000);
    bed.serve("/v/a2.mp4", 100);
    bed.serve("/v/b1.mp4", 100);
    bed.start();
    auto a = task(1, {"/v/a1.mp4", "/v/a2.mp4"});
    auto b = task(2, {"/v/b1.mp4"});
    View viewA;
    a->attachTarget(&viewA);
    a->load();
    b->load();
    // Half of one video out of two: int(1000 * 0.5 / 2) / 10 = 25.0.
    ASSERT_TRUE(bed.runUntil([&] { return viewA.last() == "2 25.0"; }));

    a->toggle();
    EXPECT_EQ(a->status(), LoadingTask::READY);
    EXPECT_EQ(statuses(*a), (std::vector<int>{Video::READY, Video::READY}));
    // Checked without a turn of the loop, so toggle() itself has to hand over to the next video.
    EXPECT_EQ(bed.loader.current(), b->videos()[0]) << "the next queued video starts at once";
    ASSERT_TRUE(bed.runUntil([&] { return b->status() == LoadingTask::LOADED; }));
    const std::string partial = "downloading/" + a->videos()[0]->partialName();
    // Only a1 has a partial file. a2 was still in the queue when the task stopped and never
    // received a byte.
    EXPECT_EQ(bed.storedFiles(), (std::set<std::string>{"director/task-1-1.xml", "director/task-1-2.xml",
                                                        partial, "videos/b1.mp4"}))
        << "what arrived of the stopped video stays for the next time";
    EXPECT_EQ(std::filesystem::file_size(bed.storage() / partial), 10000u);

    // Started again: it goes on after those bytes.
    bed.openGate();
    a->toggle();
    // The last but one, because starting again reports twice: a1 loading with its 10000 bytes,
    // then a2 put in the queue. Both come before the loop has turned.
    EXPECT_EQ(viewA.told[viewA.told.size() - 2], "2 25.0") << "the bytes held show at once";
    ASSERT_TRUE(bed.runUntil([&] { return a->status() == LoadingTask::LOADED; }));
    EXPECT_EQ(bed.read(bed.videos() / "a1.mp4"), videoBytes("/v/a1.mp4", 20000));
    EXPECT_FALSE(std::filesystem::exists(bed.storage() / partial));
}

TEST_F(FileLoaderTest, AFailedDownloadWaitsToBeTriedAgainWhileTheLoaderGoesOnWithTheNext) {
    // One 404 and then the bytes, so a single retry is enough for the task to complete.
    bed.failFirst("/v/a1.mp4", 500, 1);
    bed.serve("/v/a2.mp4", 100);
    bed.serve("/v/b1.mp4", 100);
    bed.start();
    auto a = task(1, {"/v/a1.mp4", "/v/a2.mp4"});
    auto b = task(2, {"/v/b1.mp4"});
    View viewA;
    a->attachTarget(&viewA);
    a->load();
    b->load();
    // The first failed; its task's next video and the other task go on meanwhile.
    ASSERT_TRUE(bed.runUntil([&] { return b->status() == LoadingTask::LOADED; }));
    // a1 appears once: its retry waits on the virtual clock, which nothing has advanced yet.
    EXPECT_EQ(bed.requests(), (std::vector<std::string>{"/v/a1.mp4", "/v/a2.mp4", "/v/b1.mp4"}));
    EXPECT_TRUE(bed.loader.isRetrying(a->videos()[0].get()));
    EXPECT_EQ(a->videos()[0]->status(), Video::WAIT);
    EXPECT_EQ(a->status(), LoadingTask::LOADING) << "its second video was the last to report";
    ASSERT_EQ(traces.lines().size(), 1u);
    EXPECT_NE(traces.lines()[0].find("/v/a1.mp4 failed: 404 Not Found; trying again in 5 s"),
              std::string::npos)
        << traces.lines()[0];

    // One millisecond short of the first delay. A video waiting for its retry does not count as
    // work, so the loader is idle here, and the advance(1) below reaches the exact moment.
    bed.loop.advance(FileLoader::RETRY_DELAYS_MS[0] - 1);
    EXPECT_TRUE(bed.loader.isIdle()) << "not before its time";
    bed.loop.advance(1);
    ASSERT_TRUE(bed.runUntil([&] { return a->status() == LoadingTask::LOADED; }));
    EXPECT_EQ(bed.read(bed.videos() / "a1.mp4"), videoBytes("/v/a1.mp4", 500));
    EXPECT_EQ(viewA.last(), "3 100");
}

TEST_F(FileLoaderTest, AnUnreachableServerIsTriedThreeTimesMoreThenTheTaskFails) {
    bed.start();
    auto a = task(1, {});
    a->addVideo("http://127.0.0.1:" + std::to_string(closedPort()) + "/v/x.mp4", Video::READY);
    View view;
    a->attachTarget(&view);
    a->load();
    // Each turn waits for a failure and then lets its delay pass. The failure after the last delay
    // has no further wait and ends the task.
    for (const platform::Millis wait : FileLoader::RETRY_DELAYS_MS) {
        ASSERT_TRUE(bed.runUntil([&] { return bed.loader.isRetrying(a->videos()[0].get()); }));
        EXPECT_EQ(view.last(), "1 00.0");
        bed.loop.advance(wait);
    }
    ASSERT_TRUE(bed.runUntil([&] { return a->status() == LoadingTask::ERROR; }));
    EXPECT_TRUE(bed.loader.isIdle());
    // One line for each failed try: the first and the three repeated ones.
    EXPECT_EQ(traces.lines().size(), 4u);
}

TEST_F(FileLoaderTest, HostileAddressesNeverWriteOutsideVideos) {
    // Answers any path with 100 bytes, so every address below downloads and the names of the files
    // decide the outcome. The route has to be set before the server starts.
    bed.http.server().Get(".*", [](const httplib::Request& request, httplib::Response& reply) {
        reply.set_content(videoBytes(request.path, 100), "video/mp4");
    });
    bed.start();
    const std::string base = bed.url("");
    auto a = task(1, {});
    // Parent folders written plainly, with encoded separators, with encoded dots and with
    // backslashes, then a drive letter, and a path with no last segment at all.
    for (const std::string& hostile :
         {base + "/../../x", base + "/a%2F..%2Fb", base + "/v/..%2F..%2Fescape", base + "/v/%2E%2E",
          base + "/v/..", base + "/v/c:evil.mp4", base + "/v/a\\..\\..\\win.mp4", base + "/v/"})
        a->addVideo(hostile, Video::READY);
    a->load();
    // Ends on ERROR as well, so a failed task shows in the status check below instead of as a
    // timeout.
    ASSERT_TRUE(bed.runUntil(
        [&] { return a->status() == LoadingTask::LOADED || a->status() == LoadingTask::ERROR; }));
    EXPECT_EQ(a->status(), LoadingTask::LOADED);

    // Nothing beside the storage folder, and inside it only the task and the videos.
    std::vector<std::string> beside;
    // Looks only at the first level of the bed's root, where the storage folder belongs alone. A
    // file written one level too high would appear next to it.
    for (const auto& entry : std::filesystem::directory_iterator(bed.root.path()))
        beside.push_back(entry.path().filename().string());
    EXPECT_EQ(beside, std::vector<std::string>{"storage"});
    int videos = 0;
    for (const auto& file : bed.storedFiles()) {
        if (file == "director/task-1-1.xml")
            continue;
        EXPECT_TRUE(file.starts_with("videos/")) << file;
        // "videos/" has 7 characters, so the search starts right after it. Another slash would
        // mean a subfolder made from the address.
        EXPECT_EQ(file.find('/', 7), std::string::npos) << file << " is directly inside videos/";
        ++videos;
    }
    // Eight addresses, eight files. Two addresses given the same name would overwrite each other
    // and make this count too small.
    EXPECT_EQ(videos, int(a->videos().size())) << "every address its own file";
}

}  // namespace
