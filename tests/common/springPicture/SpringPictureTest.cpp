/*
 * Checks the spring a picture makes when its content arrives: the content starts a little small
 * and centred, then grows each frame to full size. The scale is the sine of an angle that starts
 * at START_ANGLE and gains 0.02 per frame, until the twelfth step carries it past a quarter turn
 * and the spring ends. Pictures come from a local PictureServer, and the bed's loop drives both
 * the loading and the frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/springPicture/SpringPicture.h"
#include "orvex/ui/controls/ControlsTestbed.h"
#include "orvex/ui/controls/PictureServer.h"
#include "platform/net/HttpClient.h"

namespace {

using common::springPicture::SpringPicture;

class SpringPictureTest : public ::testing::Test {
protected:
    // Width and height are left empty, and the content then takes the loaded picture's own size,
    // such as 200 by 100.
    SpringPicture* make() {
        return bed.make<SpringPicture>(
            R"(<Picture x="0" y="0" width="" height="" extend="common.springPicture.SpringPicture"/>)");
    }
    // Calls heard() once before loading so that an earlier event cannot end the wait. A failed
    // ASSERT leaves this helper only, not the calling test.
    void arrive(SpringPicture* picture, const std::string& path) {
        bed.heard();
        picture->loadURLContent(server.url(path));
        ASSERT_TRUE(bed.loop.runUntil([&] { return !bed.heard().empty(); }, 5000));
    }
    struct Placement {
        double x, y, width, height;
    };
    static Placement placement(SpringPicture* picture) {
        auto* shown = picture->content();
        return {shown->x(), shown->y(), shown->width(), shown->height()};
    }

    controls_test::ControlsTestbed bed;
    platform::net::HttpClient client{bed.loop};
    controls_test::PictureServer server;
};

TEST_F(SpringPictureTest, ArrivesSlightlySmallAndCentredThenStandsFullSizeTwelveTicksLater) {
    SpringPicture* picture = make();
    ASSERT_NE(picture, nullptr);
    arrive(picture, "/png/200x100");

    Placement first = placement(picture);
    // The first scale is about 0.97235, so 200 becomes 194.47 and half of the missing 5.53 gives x
    // = 2.76.
    EXPECT_NEAR(first.width, 194.47, 0.01);
    EXPECT_NEAR(first.height, 97.24, 0.01);
    EXPECT_NEAR(first.x, 2.76, 0.01);
    EXPECT_NEAR(first.y, 1.38, 0.01);
    EXPECT_TRUE(picture->springing());

    // Sines after steps 1 to 11; the angle goes from about 1.355 to 1.555, still below 1.5708.
    const double scales[] = {0.97684, 0.98093, 0.98462, 0.98792, 0.99082, 0.99332,
                             0.99543, 0.99714, 0.99845, 0.99937, 0.99988};
    for (double scale : scales) {
        bed.loop.runFrames(1);
        Placement now = placement(picture);
        EXPECT_NEAR(now.width, 200 * scale, 0.002) << scale;
        EXPECT_NEAR(now.x, (200 - 200 * scale) / 2, 0.002) << scale;
    }
    EXPECT_TRUE(picture->springing());
    bed.loop.runFrames(1);
    Placement last = placement(picture);
    EXPECT_DOUBLE_EQ(last.width, 200);
    EXPECT_DOUBLE_EQ(last.height, 100);
    EXPECT_DOUBLE_EQ(last.x, 0);
    EXPECT_DOUBLE_EQ(last.y, 0);
    EXPECT_FALSE(picture->springing());
}

TEST_F(SpringPictureTest, EachArrivalRestartsTheSpringOneStepPerFrame) {
    SpringPicture* picture = make();
    arrive(picture, "/png/200x100");
    // Stops in mid-spring, with seven of the twelve steps still to go, so the next arrival meets a
    // running spring.
    bed.loop.runFrames(5);
    arrive(picture, "/png/100x50");
    EXPECT_DOUBLE_EQ(picture->angle(), SpringPicture::START_ANGLE);
    bed.loop.runFrames(1);
    // One step of 0.02 per frame, not two.
    EXPECT_NEAR(picture->angle(), SpringPicture::START_ANGLE + 0.02, 1e-12);
    EXPECT_NEAR(placement(picture).width, 100 * std::sin(SpringPicture::START_ANGLE + 0.02), 1e-9);
    // With the single frame above this makes the full twelve steps counted from the second
    // arrival.
    bed.loop.runFrames(11);
    EXPECT_DOUBLE_EQ(placement(picture).width, 100);
    EXPECT_FALSE(picture->springing());
}

}  // namespace
