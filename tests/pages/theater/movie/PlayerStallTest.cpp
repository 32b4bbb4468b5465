// A video whose connection delivers nothing for the stall time ends as a broken download:
// the busy icon goes, the failed-video popup shows, and the stream stops, so that nothing
// keeps running for it. The stall time of the player's streams is shortened here.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "pages/theater/movie/PlayingStatus.h"
#include "pages/theater/movie/TheaterStage.h"
#include "platform/media/VideoStreamOptions.h"

namespace theater_test {
namespace {

using lessonclips::Lesson;
using platform::media::VideoStreamOptions;

constexpr long STALL_MS = 2000;

double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

class PlayerStallTest : public TheaterStage {
protected:
    void SetUp() override {
        VideoStreamOptions::setDefaultIoTimeoutMs(STALL_MS);
        TheaterStage::SetUp();
    }
    void TearDown() override {
        TheaterStage::TearDown();
        VideoStreamOptions::setDefaultIoTimeoutMs(0);
    }
    void addRoutes(httplib::Server& server) override {
        // The head of the lesson and a few bytes of its first picture, then nothing until the
        // server stops (also for a request of another byte range).
        server.Get("/head.mp4", [this](const httplib::Request&, httplib::Response& response) {
            std::ifstream in(lessonclips::folder() + "/" + lessonclips::fileName(Lesson::Short),
                             std::ios::binary);
            auto bytes = std::make_shared<std::string>(std::istreambuf_iterator<char>(in),
                                                       std::istreambuf_iterator<char>());
            const std::size_t stallAt = lessonclips::offsetOfPicture(Lesson::Short, 0) + 64;
            response.set_content_provider(
                bytes->size(), "video/mp4",
                [this, bytes, stallAt](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                    if (offset >= stallAt) {
                        while (!http.stopping()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
                        return false;
                    }
                    sink.write(bytes->data() + offset, std::min(length, stallAt - offset));
                    return true;
                });
        });
    }
};

TEST_F(PlayerStallTest, AStallOfTheStallTimeEndsWithThePopupAndNothingRunsOn) {
    topic({{"stalled", Lesson::Short, 2, http.url("/head.mp4")}, {"good"}});
    turnIn();
    const auto start = std::chrono::steady_clock::now();
    send("thtr1", "stalled");
    EXPECT_NE(find("loading"), nullptr);
    ASSERT_TRUE(pump([&] { return popupText() == "视频加载失败"; })) << testing::PrintToString(typesFrom(0));
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(waited, STALL_MS / 1000.0 - 0.1);
    EXPECT_LT(waited, 1.6 * STALL_MS / 1000.0) << "the stalled connection was waited for more than once";
    EXPECT_EQ(find("loading"), nullptr) << "the busy icon goes";

    // The stream has stopped: no ticks, and once the popup has gone no frame is wanted (a
    // playing stream holds them).
    ASSERT_TRUE(pump([&] { return popupText().empty(); }));
    EXPECT_FALSE(player->timeTicking());
    EXPECT_FALSE(player->bufferTicking());
    EXPECT_EQ(player->playing(), pages::theater::movie::PlayingStatus::STOPPED);
    EXPECT_EQ(find("loading"), nullptr);
    EXPECT_EQ(count("thtr6"), 0u) << "no next video and no challenge by themselves";
    loop.runFrames(1);  // the redraw the popup's removal asked for
    EXPECT_FALSE(loop.frameWanted());
    const double cpuBefore = processCpuSeconds();
    for (int i = 0; i < 50; ++i) loop.runOnce(20);
    EXPECT_LT(processCpuSeconds() - cpuBefore, 0.1) << "CPU seconds in one idle second after the failure";

    // The pupil goes on with the next video.
    const std::size_t mark = heard.size();
    click(find("play_next_video"));
    ASSERT_NE(first("thtr2", mark), nullptr);
    EXPECT_EQ(first("thtr2", mark)->a.toText(), "good");
    ASSERT_TRUE(pumpUntilHeard("thtr17", mark));
}

}  // namespace
}  // namespace theater_test
