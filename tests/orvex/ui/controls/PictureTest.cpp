/*
 * Checks how a picture element chooses among its states, sizes and scales them, and replaces them
 * with a bitmap loaded over HTTP. The `PictureStates` tests build elements from markup and inspect
 * them directly, without running the loop. The `RemotePictures` tests start loads, run the loop
 * and read the resulting stage events as text: "fl2" with the shown size on arrival, "fl3" on
 * failure. Loads of different pictures share one process-wide queue, so a load left pending by one
 * picture holds up the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvex/ui/controls/ControlsTestbed.h"
#include "orvex/ui/controls/PictureServer.h"
#include "orvex/ui/elements/picture/LoadingQueue.h"
#include "platform/display/AnimatedBitmap.h"
#include "platform/display/Bitmap.h"
#include "platform/net/HttpClient.h"
#include "support/MediaServer.h"

namespace {

using controls_test::ControlsTestbed;
using orvex::ui::elements::picture::LoadingQueue;
using orvex::ui::elements::picture::Picture;
using platform::display::AnimatedBitmap;
using platform::display::Bitmap;

// Two asset names joined by a semicolon; as `content` they become states 1 and 2.
constexpr const char* CHECKS = "material.download.check.UnChecked;material.download.check.Checked";

class PictureStates : public ::testing::Test {
protected:
    Picture* make(const std::string& attributes) {
        return bed.make<Picture>("<Picture name=\"p\" x=\"0\" y=\"0\" " + attributes + "/>");
    }
    // Gives null when the shown content is missing or is not animated.
    static AnimatedBitmap* animation(Picture* picture) {
        return dynamic_cast<AnimatedBitmap*>(picture->content());
    }

    ControlsTestbed bed;
};

TEST_F(PictureStates, ShowStateClampsIntoTheStates) {
    Picture* p = make(std::string("width=\"\" height=\"\" content=\"") + CHECKS + "\"");
    ASSERT_EQ(p->numStates(), 2);
    EXPECT_EQ(p->currentState(), 1);
    struct Case {
        int asked, shown;
    };
    // States count from 1, so with two of them 99 ends at 2, while 0, -7 and `NONE` all end at 1.
    for (const Case& c : {Case{2, 2}, Case{0, 1}, Case{99, 2}, Case{-7, 1}, Case{Picture::NONE, 1}}) {
        p->showState(c.asked);
        EXPECT_EQ(p->currentState(), c.shown) << c.asked;
        EXPECT_EQ(p->content(), p->stateAt(c.shown)) << c.asked;
        // The state not shown is off the element.
        EXPECT_EQ(p->numChildren(), 1) << c.asked;
    }
}

TEST_F(PictureStates, GotoPicksTheStateOnLoading) {
    Picture* p = make(std::string("width=\"\" height=\"\" goto=\"2\" content=\"") + CHECKS + "\"");
    EXPECT_EQ(p->currentState(), 2);
}

TEST_F(PictureStates, AnimatedStateStopsAtAClampedFrameOrPlays) {
    // In `goto` the first number is the state, here 0 clamped to 1, and the second is the frame to
    // stop at.
    Picture* p = make("width=\"\" height=\"\" goto=\"0,1\" content=\"material.update.Circle\"");
    AnimatedBitmap* ring = animation(p);
    ASSERT_NE(ring, nullptr);
    ASSERT_EQ(ring->totalFrames(), 40);
    EXPECT_EQ(ring->currentFrame(), 1);
    EXPECT_FALSE(ring->playing());

    struct Case {
        int frame, shown;
    };
    // The update page's ring: percent * 40 / 100.
    for (const Case& c : {Case{55 * 40 / 100, 22}, Case{0, 1}, Case{-3, 1}, Case{40, 40}, Case{999, 40}}) {
        // Frames clamp to 1..40: 55 * 40 / 100 gives 22 and is kept, -3 becomes 1 and 999 becomes
        // 40. Naming a frame also keeps the ring stopped.
        p->showState(0, c.frame);
        EXPECT_EQ(ring->currentFrame(), c.shown) << c.frame;
        EXPECT_FALSE(ring->playing()) << c.frame;
    }
    // Leaving out the frame is what starts playback; the last case above left the ring on 40.
    p->showState(1);
    EXPECT_TRUE(ring->playing());
    EXPECT_EQ(ring->currentFrame(), 40);  // plays on from where it stood
}

TEST_F(PictureStates, EmptySizeTakesTheStateSizeAndAFixedSizeStretchesIt) {
    Picture* natural = make(std::string("width=\"\" height=\"\" content=\"") + CHECKS + "\"");
    EXPECT_DOUBLE_EQ(natural->width(), 36);
    EXPECT_DOUBLE_EQ(natural->height(), 36);

    Picture* stretched = make(std::string("width=\"100\" height=\"50\" content=\"") + CHECKS + "\"");
    // Switches state first, so the fixed size is checked on a state shown after the initial one.
    stretched->showState(2);
    EXPECT_DOUBLE_EQ(stretched->content()->width(), 100);
    EXPECT_DOUBLE_EQ(stretched->content()->height(), 50);
}

TEST_F(PictureStates, ScaleAppliesToStatesShownAfterItWasRead) {
    Picture* p = make(std::string("width=\"\" height=\"\" scale=\"1.5,2\" content=\"") + CHECKS + "\"");
    // State 1 was shown while content was read, before scale.
    EXPECT_DOUBLE_EQ(p->width(), 36);
    // Showing another state applies the scale to its natural 36 by 36: 36 * 1.5 = 54 and 36 * 2 =
    // 72.
    p->showState(2);
    EXPECT_DOUBLE_EQ(p->width(), 54);
    EXPECT_DOUBLE_EQ(p->height(), 72);
}

TEST_F(PictureStates, MissingAssetIsAnEmptyStateWithItsTrace) {
    Picture* p = make("width=\"\" height=\"\" content=\"material.download.check.Checked;material.no.Such\"");
    EXPECT_TRUE(bed.traced("Can't find definition named \"material.no.Such\""));
    // The missing name still counts as a state: it can be selected and shows nothing, and going
    // back to state 1 brings content back.
    ASSERT_EQ(p->numStates(), 2);
    p->showState(2);
    EXPECT_EQ(p->currentState(), 2);
    EXPECT_EQ(p->content(), nullptr);
    p->showState(1);
    EXPECT_NE(p->content(), nullptr);
}

TEST(PictureContent, AnAddressOfEitherWebSchemeIsOneRemotePictureAndAnythingElseAssetNames) {
    struct Case {
        const char* content;
        bool address;
    };
    for (const Case& c :
         {Case{"http://example.org/a.png", true}, Case{"https://example.org/a.png", true},
          Case{"https://127.0.0.1:8443/media/q.png?v=2", true},
          Case{" https://example.org/a.png", true},  // contained, not only at the start
          Case{"material.download.check.Checked", false}, Case{"material.a;material.b", false},
          Case{"", false}, Case{"https:/example.org/a.png", false}, Case{"ftp://example.org/a.png", false},
          Case{"material.http.Picture", false}}) {
        // The scheme must appear with both slashes, so "https:/" and the "http" inside a dotted
        // asset name do not count.
        EXPECT_EQ(Picture::isAddress(c.content), c.address) << c.content;
    }
}

TEST_F(PictureStates, AnAddressInContentMakesNoAssetStateAndNoTrace) {
    for (const char* address : {"http://127.0.0.1:1/a.png", "https://127.0.0.1:1/a.png"}) {
        Picture* p = make(std::string("width=\"\" height=\"\" content=\"") + address + "\"");
        EXPECT_FALSE(bed.traced(std::string("Can't find definition named \"") + address + "\"")) << address;
        EXPECT_EQ(p->numStates(), 0) << address;
        EXPECT_TRUE(LoadingQueue::instance().active() && LoadingQueue::instance().active()->isFor(p))
            << address;
        // Takes the pending load out of the queue. Otherwise the second address would wait behind
        // the first, and the active load would not be for the new picture.
        p->removeFromStage();
    }
}

class RemotePictures : public ::testing::Test {
protected:
    Picture* make(const std::string& attributes) {
        return bed.make<Picture>("<Picture x=\"0\" y=\"0\" " + attributes + "/>");
    }
    // Runs the loop until `n` picture events reached the stage.
    std::vector<std::string> waitFor(std::size_t n) {
        std::vector<std::string> got;
        bed.loop.runUntil(
            [&] {
                // Each call to `heard` hands over only the lines since the last one, so they are
                // gathered in `got` across polls. If the time runs out, the shorter list is
                // returned and the caller's comparison fails.
                for (auto& line : bed.heard()) got.push_back(line);
                return got.size() >= n;
            },
            5000);
        return got;
    }

    ControlsTestbed bed;
    // Built on the testbed's loop, so requests progress while `waitFor` runs it; declared after
    // the testbed so that it is destroyed first.
    platform::net::HttpClient client{bed.loop};
    controls_test::PictureServer server;
};

TEST_F(RemotePictures, ArrivalReplacesTheStatesAndReportsTheShownSize) {
    Picture* p = make(std::string("name=\"cover\" width=\"\" height=\"\" content=\"") + CHECKS + "\"");
    p->loadURLContent(server.url("/png/40x30"));
    EXPECT_EQ(waitFor(1), (std::vector<std::string>{"fl2 40 30"}));
    // The single arrived bitmap takes the place of both asset states.
    EXPECT_EQ(p->numStates(), 1);
    EXPECT_EQ(p->currentState(), 1);
    ASSERT_NE(dynamic_cast<Bitmap*>(p->content()), nullptr);
    EXPECT_FALSE(dynamic_cast<Bitmap*>(p->content())->smoothing());
    EXPECT_NE(p->loader(), nullptr);
}

TEST_F(RemotePictures, ContentAddressLoadsWithSizeScaleAndSmoothing) {
    Picture* p = make("width=\"100\" height=\"\" smooth=\"true\" scale=\"2,2\" content=\"" +
                      server.url("/png/40x30") + "\"");
    // The fixed width of 100 wins over the scaled 40 * 2 = 80, while the empty height follows the
    // scale: 30 * 2 = 60.
    EXPECT_EQ(waitFor(1), (std::vector<std::string>{"fl2 100 60"}));
    EXPECT_TRUE(dynamic_cast<Bitmap*>(p->content())->smoothing());
}

TEST_F(RemotePictures, ContentAddressOverHttpsLoadsFromATrustedServer) {
    test::MediaServer secure(test::MediaServer::Scheme::Https);
    // Must come before the element is made, because reading its `content` already queues the load.
    secure.trust(client);
    Picture* p = make("width=\"\" height=\"\" content=\"" +
                      secure.media("material/exercising/button/Sac@2x.png") + "\"");
    const std::vector<std::string> heard = waitFor(1);
    ASSERT_EQ(heard.size(), 1u);
    // Only the event name is compared; the size depends on the media file.
    EXPECT_EQ(heard[0].rfind("fl2 ", 0), 0u) << heard[0];
    EXPECT_NE(dynamic_cast<Bitmap*>(p->content()), nullptr);
    EXPECT_GT(p->width(), 0);
}

TEST_F(RemotePictures, FailureSendsFl3AndKeepsWhatWasShown) {
    Picture* p = make(std::string("width=\"\" height=\"\" content=\"") + CHECKS + "\"");
    auto* before = p->content();
    // One load fails by its 404 status and the other by an undecodable body. Both must report
    // "fl3", which also shows that a failure lets the next load run.
    p->loadURLContent(server.url("/missing"));
    p->loadURLContent(server.url("/broken"));
    EXPECT_EQ(waitFor(2), (std::vector<std::string>{"fl3", "fl3"}));
    EXPECT_EQ(p->content(), before);
    EXPECT_EQ(p->numStates(), 2);
}

TEST_F(RemotePictures, ThreePicturesLoadStrictlyOneAfterAnother) {
    std::vector<std::string> order;
    Picture* pictures[3];
    for (int i = 0; i < 3; ++i) {
        pictures[i] = make("name=\"p" + std::to_string(i) + "\" width=\"\" height=\"\"");
        // `i` is copied because the handler runs after the loop variable is gone; `order` outlives
        // the waiting below.
        pictures[i]->attachEvent("fl2", [&order, this, i](orvex::events::OVEvent&) {
            std::string line = "p";
            line += std::to_string(i);
            line += " seen=";
            line += std::to_string(server.requestCount());
            order.push_back(line);
        });
    }
    for (int i = 0; i < 3; ++i)
        pictures[i]->loadURLContent(server.url("/png/" + std::to_string(i + 1) + "x1"));
    EXPECT_EQ(server.requestCount(), 0u);  // nothing is sent inside the call
    waitFor(3);
    EXPECT_EQ(order, (std::vector<std::string>{"p0 seen=1", "p1 seen=2", "p2 seen=3"}));
    // The widths requested were 1, 2 and 3, so this shows that each picture got its own answer.
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(pictures[i]->width(), i + 1);
}

TEST_F(RemotePictures, DestroyingAPictureWhoseLoadIsActiveStartsTheNextAtOnce) {
    server.hold();
    Picture* first = make("name=\"first\" width=\"\" height=\"\"");
    Picture* second = make("name=\"second\" width=\"\" height=\"\"");
    first->loadURLContent(server.url("/png/5x5"));
    second->loadURLContent(server.url("/png/6x6"));
    // Queued behind the second picture's load, so the first picture owns both the active load and
    // a waiting one.
    first->loadURLContent(server.url("/png/7x7"));
    ASSERT_TRUE(bed.loop.runUntil([&] { return server.requestCount() == 1; }, 5000));

    first->removeFromStage();
    ASSERT_NE(LoadingQueue::instance().active(), nullptr);
    EXPECT_TRUE(LoadingQueue::instance().active()->isFor(second));
    // Zero because the 7x7 load left together with the active one, and the 6x6 load moved from
    // waiting to active.
    EXPECT_EQ(LoadingQueue::instance().waitingCount(), 0u);
    server.release();

    EXPECT_EQ(waitFor(1), (std::vector<std::string>{"fl2 6 6"}));
    // Lets any late answer for the removed picture arrive before checking that nothing more is
    // heard.
    bed.loop.advance(100);
    EXPECT_TRUE(bed.heard().empty());
    // Only 5x5 and 6x6 were requested; 7x7 was dropped before it was sent.
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(RemotePictures, TwoLoadsInARowEndShowingTheSecond) {
    Picture* p = make("width=\"\" height=\"\"");
    p->loadURLContent(server.url("/png/10x10"));
    p->loadURLContent(server.url("/png/20x5"));
    // A second load does not cancel the first: both arrive in order, and each replaces the states
    // before it.
    EXPECT_EQ(waitFor(2), (std::vector<std::string>{"fl2 10 10", "fl2 20 5"}));
    EXPECT_EQ(p->numStates(), 1);
    EXPECT_DOUBLE_EQ(p->width(), 20);
}

}  // namespace
