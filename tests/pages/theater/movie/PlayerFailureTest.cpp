// A video that cannot be played: the busy icon goes, a popup says so, and the player goes
// on with whatever the pupil chooses next. A stream that only stalls keeps the busy icon.

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "orvex/ui/elements/pin/Pin.h"
#include "pages/theater/movie/TheaterStage.h"

namespace theater_test {
namespace {

using lessonclips::Lesson;

// A port on 127.0.0.1 where nothing listens.
int refusingPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

std::string clipBytes(Lesson lesson) {
    std::ifstream in(lessonclips::folder() + "/" + lessonclips::fileName(lesson), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class PlayerFailureTest : public TheaterStage {
protected:
    void addRoutes(httplib::Server& server) override {
        server.Get("/plan.mp4", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(20000, 'x'), "video/mp4");
        });
        // The whole clip is announced; the server goes away after 40 % of it.
        server.Get("/gone.mp4", [](const httplib::Request&, httplib::Response& response) {
            auto bytes = std::make_shared<std::string>(clipBytes(Lesson::Short));
            response.set_content_provider(
                bytes->size(), "video/mp4",
                [bytes](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                    if (offset >= bytes->size() * 2 / 5)
                        return false;
                    sink.write(bytes->data() + offset, std::min<std::size_t>(length, 4096));
                    return true;
                });
        });
        // 60 % at once (short of the buffer the start needs), then nothing until the server stops.
        server.Get("/stalling.mp4", [this](const httplib::Request&, httplib::Response& response) {
            auto bytes = std::make_shared<std::string>(clipBytes(Lesson::Short));
            response.set_content_provider(
                bytes->size(), "video/mp4",
                [this, bytes](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                    const std::size_t stallAt = bytes->size() * 3 / 5;
                    if (offset >= stallAt) {
                        while (!http.stopping()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
                        return false;
                    }
                    sink.write(bytes->data() + offset, std::min(length, stallAt - offset));
                    return true;
                });
        });
    }

    // Plays the broken video, then the good one after it.
    void failThenRecover(const std::string& brokenAddress) {
        topic({{"bad", Lesson::Short, 2, brokenAddress}, {"good"}});
        turnIn();
        send("thtr1", "bad");
        ASSERT_TRUE(pump([&] { return popupText() == "视频加载失败"; }))
            << testing::PrintToString(typesFrom(0));
        EXPECT_EQ(find("loading"), nullptr) << "the busy icon goes";
        // The player stays usable: the next video plays (once the popup no longer covers the
        // dashboard's buttons).
        ASSERT_TRUE(pump([&] { return popupText().empty(); }));
        const std::size_t mark = heard.size();
        click(find("play_next_video"));
        ASSERT_NE(first("thtr2", mark), nullptr);
        EXPECT_EQ(first("thtr2", mark)->a.toText(), "good");
        ASSERT_TRUE(pumpUntilHeard("thtr17", mark));
        EXPECT_EQ(find("loading"), nullptr);
    }
};

TEST_F(PlayerFailureTest, AnAddressThatRefusesShowsThePopup) {
    failThenRecover("http://127.0.0.1:" + std::to_string(refusingPort()) + "/lesson.mp4");
    EXPECT_EQ(count("thtr3"), 1u) << "only the good video started";
}

TEST_F(PlayerFailureTest, AMissingVideoShowsThePopup) {
    failThenRecover(http.url("/q3/no-such-lesson.mp4"));
}

TEST_F(PlayerFailureTest, AnAnswerThatIsNoVideoShowsThePopup) {
    failThenRecover(http.url("/plan.mp4"));
}

TEST_F(PlayerFailureTest, AServerGoneInTheMiddleShowsThePopupAndWhatArrivedPlaysOut) {
    topic({{"cut", Lesson::Short, 2, http.url("/gone.mp4")}, {"good"}});
    turnIn();
    send("thtr1", "cut");
    ASSERT_TRUE(pump([&] { return popupText() == "视频加载失败"; })) << testing::PrintToString(typesFrom(0));
    EXPECT_EQ(count("thtr3"), 1u);
    EXPECT_EQ(find("loading"), nullptr);
    // It stops short of its end: no next video, no challenge.
    ASSERT_TRUE(pumpUntilHeard("thtr5"));
    pumpFor(200);
    EXPECT_EQ(count("thtr6"), 0u);
    EXPECT_EQ(count("thtr2"), 1u);
    // Another quality of the same video is tried on request.
    const std::size_t mark = heard.size();
    click(find("quality_2"));
    EXPECT_EQ(first("thtr2", mark)->a.toText(), "cut");
}

TEST_F(PlayerFailureTest, ThePlayPinShowsPlayOverAFailedStream) {
    const std::string broken[] = {"http://127.0.0.1:" + std::to_string(refusingPort()) + "/lesson.mp4",
                                  http.url("/q3/no-such-lesson.mp4"), http.url("/plan.mp4"),
                                  http.url("/gone.mp4")};
    std::vector<VideoSpec> videos{{"good"}};
    for (std::size_t i = 0; i < std::size(broken); ++i)
        videos.push_back({"bad" + std::to_string(i), Lesson::Short, 2, broken[i]});
    topic(videos);
    turnIn();
    auto* pin = find<orvex::ui::elements::pin::Pin>("play");
    ASSERT_NE(pin, nullptr);
    for (std::size_t i = 0; i < std::size(broken); ++i) {
        SCOPED_TRACE(broken[i]);
        send("thtr1", "good");
        ASSERT_TRUE(pump([&] { return pin->selected(); })) << "the good video runs";
        const std::size_t mark = heard.size();
        send("thtr1", "bad" + std::to_string(i));
        ASSERT_TRUE(pump([&] { return popupText() == "视频加载失败"; }));
        // What arrived of a broken download plays out first.
        ASSERT_TRUE(pumpUntilHeard("thtr5", mark)) << testing::PrintToString(typesFrom(mark));
        EXPECT_FALSE(pin->selected());
        ASSERT_TRUE(pump([&] { return popupText().empty(); }));
    }
}

TEST_F(PlayerFailureTest, AStallKeepsTheBusyIconWithoutAPopup) {
    topic({{"slow", Lesson::Short, 2, http.url("/stalling.mp4")}});
    turnIn();
    send("thtr1", "slow");
    ASSERT_TRUE(pumpUntilHeard("thtr3"));
    pumpFor(1500);
    EXPECT_NE(find("loading"), nullptr);
    EXPECT_EQ(popupText(), "");
}

}  // namespace
}  // namespace theater_test
