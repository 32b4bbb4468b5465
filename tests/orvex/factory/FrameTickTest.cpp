/*
 * Pins down on which frame the callbacks handed to the factory's tick list run. Each test adds
 * callbacks that append a word to ran, then steps the loop by a known number of frames and reads
 * the timing from the words present. The list needs a document made by createDocument before
 * anything in it runs.
 */
#include <gtest/gtest.h>

#include "orvex/ui/OrvexTestbed.h"

namespace orvex::factory {
namespace {

class FrameTicks : public ::testing::Test {
protected:
    void SetUp() override {
        bed.add("Root.xml", R"(<Document name="root" x="" y="" width="" height="" stage="1600,900"/>)");
    }
    test::Testbed bed;
    std::vector<std::string> ran;
};

TEST_F(FrameTicks, TicksAddedBetweenFramesRunOnTheSecondFrameInOrder) {
    ASSERT_NE(bed.factory.createDocument("Root", &bed.stage), nullptr);
    bed.factory.addFrameTick([&] { ran.push_back("first"); });
    bed.factory.addFrameTick([&] { ran.push_back("second"); });
    bed.loop.runFrames(1);
    EXPECT_TRUE(ran.empty());
    bed.loop.runFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    bed.loop.runFrames(3);
    EXPECT_EQ(ran.size(), 2u) << "each runs once";
    EXPECT_EQ(bed.factory.tickCount(), 0u);
}

TEST_F(FrameTicks, ATickAddedByATickRunsOnTheNextFrame) {
    bed.factory.createDocument("Root", &bed.stage);
    bed.factory.addFrameTick([&] {
        ran.push_back("outer");
        bed.factory.addFrameTick([&] { ran.push_back("inner"); });
    });
    bed.factory.addFrameTick([&] { ran.push_back("sibling"); });
    bed.loop.runFrames(2);
    // Frame one runs nothing and frame two runs outer and sibling. The tick added during frame two
    // stays out of that pass and comes on frame three, so it waits one frame, not two.
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "sibling"}));
    bed.loop.runFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "sibling", "inner"}));
}

TEST_F(FrameTicks, TicksWaitForTheDisplayRootOfCreateDocument) {
    bed.factory.addFrameTick([&] { ran.push_back("early"); });
    bed.loop.runFrames(4);
    EXPECT_TRUE(ran.empty());
    bed.factory.createDocument("Root", &bed.stage);
    // The four frames without a document neither ran the tick nor dropped it; two frames with one
    // are enough.
    bed.loop.runFrames(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"early"}));
}

TEST_F(FrameTicks, AnIdleTickListAsksForNoFrames) {
    bed.factory.createDocument("Root", &bed.stage);
    bed.loop.runFrames(1);
    // The listener count is static and so not tied to this bed; the test therefore compares
    // differences. The baseline is read with the document already made, leaving the tick as the
    // only cause of the extra listener.
    std::size_t before = platform::display::EventDispatcher::enterFrameListenerCount();
    bed.factory.addFrameTick([&] { ran.push_back("once"); });
    EXPECT_EQ(platform::display::EventDispatcher::enterFrameListenerCount(), before + 1);
    bed.loop.runFrames(2);
    EXPECT_EQ(platform::display::EventDispatcher::enterFrameListenerCount(), before);
}

}  // namespace
}  // namespace orvex::factory
