// What a download keeps of the answers of a bad network, against a stand-in video host on
// 127.0.0.1: login pages and random bytes are errors that leave nothing in videos/, a cut
// download continues with a range of the same file, a whole answer or a changed file starts
// again from zero, and failures are tried again on the loop's clock before the task fails.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "orvex/data/cache/TraceCapture.h"
#include "pages/download/loadTask/DownloadBed.h"
#include "support/Mp4Bytes.h"
#include "support/VideoStandIn.h"

namespace {

using download_test::DownloadBed;
using download_test::View;
using pages::download::loadTask::FileLoader;
using pages::download::loadTask::LoadingTask;
using pages::download::loadTask::Video;
using Answer = test::VideoStandIn::Answer;
using Validator = test::VideoStandIn::Validator;

// Divides by four without a remainder, so both cuts in the table fall on exact offsets: 100000
// bytes held after the first, 150000 after the second.
constexpr std::size_t CHECKED_SIZE = 200000;
const std::string CHECKED_PATH = "/v/lesson.mp4";

// One request as the host saw it: its range, its If-Range, the status answered.
struct Asked {
    std::string range;
    std::string ifRange;
    int status;
    // The comparison of the two lists of requests needs this. It compares range, If-Range and
    // status, so a right range sent with the wrong validator still fails.
    friend bool operator==(const Asked&, const Asked&) = default;
};

// gtest prints a failed comparison through this, as in "{bytes=100000- | "lesson.mp4-1" | 206}",
// instead of dumping the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Asked& a) {
    return out << "{" << a.range << " | " << a.ifRange << " | " << a.status << "}";
}

struct Case {
    // Names the case in a failure message and also goes to mp4Bytes() for the content of the
    // served file.
    const char* what;
    Validator validator;
    // Queued on the host in this order, one for each request. Once they are used up the host
    // answers properly, which is why {CutHalfway} alone ends in a 206.
    std::vector<Answer> answers;
    int status;                // the task's at the end
    std::vector<Asked> asked;  // "" for ranges that depend on where the cut fell: see below
    int retries;               // waits on the clock before the end
};

// "bytes=100000-": an open range, from the first byte not yet held to the end of the file.
const std::string CHECKED_HALF = "bytes=" + std::to_string(CHECKED_SIZE / 2) + "-";
// The double quotes belong to the value of an ETag, so they have to come back in If-Range as well.
const std::string ETAG = "\"lesson.mp4-1\"";
const std::string MODIFIED = "Mon, 01 Jan 2024 08:00:00 GMT";

class DownloadChecksTest : public ::testing::Test {
protected:
    // Declared before the bed, so it is destroyed after it and still stands while the bed is taken
    // down.
    tests::TraceCapture traces;
    DownloadBed bed;
};

TEST_F(DownloadChecksTest, WhatIsKeptOfTheAnswersOfABadNetwork) {
    // The ranges follow from the cuts. In "cut twice" the first answer brings 100000 of 200000
    // bytes, the second is cut at half of the remaining 100000, so the third request starts at
    // 100000 + 50000 = 150000. A 200 in answer to a range means that the whole file comes again,
    // and the bytes held have to be dropped rather than added to.
    const std::vector<Case> cases = {
        {"a login page of the school network",
         Validator::ETag,
         {Answer::Html},
         LoadingTask::ERROR,
         {{"", "", 200}},
         0},
        {"random bytes", Validator::ETag, {Answer::RandomBytes}, LoadingTask::ERROR, {{"", "", 200}}, 0},
        {"cut halfway, continued with the range of the same file",
         Validator::ETag,
         {Answer::CutHalfway},
         LoadingTask::LOADED,
         {{"", "", 200}, {CHECKED_HALF, ETAG, 206}},
         1},
        {"the same with a Last-Modified",
         Validator::LastModified,
         {Answer::CutHalfway},
         LoadingTask::LOADED,
         {{"", "", 200}, {CHECKED_HALF, MODIFIED, 206}},
         1},
        {"the same without a validator",
         Validator::None,
         {Answer::CutHalfway},
         LoadingTask::LOADED,
         {{"", "", 200}, {CHECKED_HALF, "", 206}},
         1},
        {"the range refused: again from zero",
         Validator::ETag,
         {Answer::CutHalfway, Answer::RefuseRanges},
         LoadingTask::LOADED,
         {{"", "", 200}, {CHECKED_HALF, ETAG, 200}},
         1},
        {"the file changed between the two requests",
         Validator::ETag,
         {Answer::CutHalfway, Answer::ChangeFile},
         LoadingTask::LOADED,
         {{"", "", 200}, {CHECKED_HALF, ETAG, 200}},
         1},
        {"cut twice, each time going on",
         Validator::ETag,
         {Answer::CutHalfway, Answer::CutHalfway},
         LoadingTask::LOADED,
         {{"", "", 200},
          {CHECKED_HALF, ETAG, 206},
          {"bytes=" + std::to_string(CHECKED_SIZE / 2 + CHECKED_SIZE / 4) + "-", ETAG, 206}},
         2},
        {"unavailable until the tries are spent",
         Validator::ETag,
         {Answer::Unavailable, Answer::Unavailable, Answer::Unavailable, Answer::Unavailable},
         LoadingTask::ERROR,
         {{"", "", 503}, {"", "", 503}, {"", "", 503}, {"", "", 503}},
         3},
    };
    // Each case has a host of its own but shares the bed, and with it the director, the loader and
    // the clock. What a case leaves there has to be cleared for the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::VideoStandIn host;
        host.serve(CHECKED_PATH, test::mp4Bytes(c.what, CHECKED_SIZE), c.validator);
        for (const Answer answer : c.answers) host.then(CHECKED_PATH, answer);
        host.start();
        // Every case saves under the same name, "lesson.mp4". A file left by the case before would
        // upset the checks of what exists in videos/.
        std::filesystem::remove_all(bed.storage());
        // The topic id is the position in the table, 0 for the first case. The subtraction works
        // only while c is a reference into the vector, not a copy.
        auto task = bed.director.createTask(1, int(&c - cases.data()), "课程$专题", "");
        task->addVideo(host.url(CHECKED_PATH), Video::READY);
        View view;
        task->attachTarget(&view);
        task->load();

        int retries = 0;
        auto ended = [&] {
            return task->status() == LoadingTask::LOADED || task->status() == LoadingTask::ERROR;
        };
        while (true) {
            // Stops at the end of the task or at a wait before a new try. The waits run on the
            // virtual clock, so real time alone would never end them; only advance() below does.
            ASSERT_TRUE(
                bed.runUntil([&] { return ended() || bed.loader.isRetrying(task->videos()[0].get()); }));
            if (ended())
                break;
            EXPECT_EQ(view.last().substr(0, 1), "1") << "waits to be tried again";
            // The index stays at 2, the last one used. A wait too many would repeat that delay
            // instead of reading past it, and then show up in the count of retries.
            bed.loop.advance(FileLoader::RETRY_DELAYS_MS[std::min(retries, 2)]);
            ++retries;
        }
        EXPECT_EQ(task->status(), c.status);
        EXPECT_EQ(retries, c.retries);
        std::vector<Asked> asked;
        for (const auto& seen : host.seen(CHECKED_PATH))
            asked.push_back({seen.range, seen.ifRange, seen.status});
        EXPECT_EQ(asked, c.asked);

        const std::filesystem::path video = bed.videos() / "lesson.mp4";
        const std::filesystem::path partial =
            bed.storage() / "downloading" / task->videos()[0]->partialName();
        if (c.status == LoadingTask::LOADED) {
            // Compared inside EXPECT_TRUE, so a mismatch does not print two texts of 200000 bytes.
            EXPECT_TRUE(bed.read(video) == host.bytes(CHECKED_PATH))
                << "the whole file, of its latest version";
            EXPECT_FALSE(std::filesystem::exists(partial));
        } else {
            EXPECT_FALSE(std::filesystem::exists(video)) << "nothing of it reaches videos/";
            // The task is in ERROR while its video is back at READY: that is what lets a later
            // toggle() load it again.
            EXPECT_EQ(task->videos()[0]->status(), Video::READY);
        }
        if (c.answers[0] == Answer::Html || c.answers[0] == Answer::RandomBytes) {
            EXPECT_FALSE(std::filesystem::exists(partial)) << "nor stays in downloading/";
            // The network is fixed: the copy button starts it again.
            task->toggle();
            // ended() holds for ERROR too, so this waits for the second download only because
            // toggle() has already taken the task out of that status.
            ASSERT_TRUE(bed.runUntil(ended));
            EXPECT_EQ(task->status(), LoadingTask::LOADED);
            EXPECT_TRUE(bed.read(video) == host.bytes(CHECKED_PATH));
        }
        bed.director.deleteTask(task);
    }
}

TEST_F(DownloadChecksTest, StoppedByThePupilItGoesOnFromTheBytesHeld) {
    test::VideoStandIn host;
    host.serve(CHECKED_PATH, test::mp4Bytes("stalled", CHECKED_SIZE));
    host.then(CHECKED_PATH, Answer::Stall);
    host.start();
    auto task = bed.director.createTask(1, 1, "课程$专题", "");
    task->addVideo(host.url(CHECKED_PATH), Video::READY);
    View view;
    task->attachTarget(&view);
    task->load();
    // One video with 100000 of its 200000 bytes gives 50.0, and status 2 is loading. The host now
    // holds back the rest, so the task stays here while its file is read.
    ASSERT_TRUE(bed.runUntil([&] { return view.last() == "2 50.0"; })) << view.last();
    // Saved with what lets it go on: the length and the validator of the first answer.
    const std::string saved = bed.read(task->file());
    EXPECT_NE(saved.find("loading=\"1\""), std::string::npos) << saved;
    EXPECT_NE(saved.find(R"(total="200000" etag="&quot;lesson.mp4-1&quot;")"), std::string::npos) << saved;

    task->toggle();
    EXPECT_EQ(task->status(), LoadingTask::READY);
    // No turn of the loop lies between toggle() and this read: stopping has to save the task
    // before it returns.
    EXPECT_EQ(bed.read(task->file()).find("loading="), std::string::npos) << "stopped: it waits for a click";
    host.release();
    task->toggle();
    ASSERT_TRUE(bed.runUntil([&] { return task->status() == LoadingTask::LOADED; }));
    EXPECT_EQ(host.seen(CHECKED_PATH).back().range, CHECKED_HALF);
    EXPECT_EQ(host.seen(CHECKED_PATH).back().status, 206);
    EXPECT_TRUE(bed.read(bed.videos() / "lesson.mp4") == host.bytes(CHECKED_PATH));
    const std::string done = bed.read(task->file());
    // The total and the validator serve only to go on with a partial file. A complete video is
    // saved with its file name and size instead.
    EXPECT_EQ(done.find("total="), std::string::npos) << done;
    EXPECT_NE(done.find(R"(status="3" file="lesson.mp4" size="200000")"), std::string::npos) << done;
}

}  // namespace
