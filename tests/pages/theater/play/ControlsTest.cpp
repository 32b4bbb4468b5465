// The dashboard: progress bar, example points, the play toggle, navigation, the seek
// pointer and the show / hide rule. The notifications come as the player sends them.

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <memory>

#include "orvex/ui/elements/label/Label.h"
#include "orvex/ui/elements/pin/Pin.h"
#include "orvex/ui/elements/radio/Radio.h"
#include "pages/theater/data/ExampleTable.h"
#include "pages/theater/movie/TheaterStage.h"
#include "pages/theater/play/Board.h"
#include "pages/theater/play/Pointer.h"
#include "pages/theater/sound/Board.h"

namespace theater_test {
namespace {

using orvex::ui::elements::element::Element;

std::string textOf(Element* element) {
    auto* label = dynamic_cast<orvex::ui::elements::label::Label*>(element);
    return label ? label->getText() : "<none>";
}

class ControlsTest : public TheaterStage {
protected:
    // A notification as the player sends it (bubbling to the stage); sent from beside the
    // player, so that only the controls act on it.
    void notify(const std::string& type, orvex::core::Value a = {}, orvex::core::Value b = {},
                orvex::core::Value c = {}) {
        // The first child is the volume board. The assertion leaves only this helper: the test
        // itself goes on without the notification.
        auto* beside = dynamic_cast<Element*>(page->getChildAt(0));
        ASSERT_NE(beside, nullptr);
        beside->sendEvent(type, true, std::move(a), std::move(b), std::move(c));
    }
    // The dashboard's own (the volume board has a "duration1" and "duration2" too).
    Element* onDashboard(const std::string& name) const {
        auto* dashboard = find("dashboard");
        return dashboard ? dashboard->findChildDeeply(name) : nullptr;
    }
    // A pointer move, delivered at once.
    void movePointer(double x, double y) {
        stage.injectPointerMove(x, y);
        stage.flushPointerMove();
    }
    // "exm" read from the movies of a video play XML.
    void examples(const char* text) {
        auto* table = pages::theater::data::ExampleTable::instance();
        ASSERT_NE(table, nullptr);
        pugi::xml_document xml;
        ASSERT_TRUE(xml.load_string(text));
        std::vector<pugi::xml_node> children;
        // The nodes are handles into xml, which lives only as long as this function, so the
        // document has to stay in place until parseExamples has returned.
        for (auto child : xml.first_child().children()) children.push_back(child);
        table->parseExamples(children);
    }
    // The x of each point, in child order and in the units of the bar. Points are siblings of
    // "duration1", hence the step up to its parent. A missing bar also gives an empty list, so an
    // expectation of no points does not prove that the bar is there.
    std::vector<double> pointXs() const {
        std::vector<double> xs;
        auto* bar = onDashboard("duration1") ? onDashboard("duration1")->parentElement() : nullptr;
        for (int i = 0; bar && i < bar->numChildren(); ++i)
            if (auto* child = dynamic_cast<Element*>(bar->getChildAt(i));
                child && child->name() == "exaPoint")
                xs.push_back(child->x());
        return xs;
    }
};

TEST_F(ControlsTest, TheControlsStartAtRest) {
    // At rest the text has no hours; the times that thtr4 brings are printed with them.
    EXPECT_EQ(textOf(find("time")), "00:00 / 00:00");
    EXPECT_EQ(textOf(find("index")), "0 / 0");
    EXPECT_FALSE(find<orvex::ui::elements::pin::Pin>("play")->selected());
    EXPECT_TRUE(find<orvex::ui::elements::radio::Radio>("quality_3") != nullptr);
}

TEST_F(ControlsTest, TheBarsShowWhatArrivedAndWhatPlayed) {
    // 250 of 1000 is a quarter of the 1600 wide bar, 400. The played bar below gets the same width
    // from 30 of 120 seconds.
    notify("thtr20", 250, 1000);
    notify("thtr4", 30.0, 120, 1002);
    EXPECT_DOUBLE_EQ(onDashboard("duration3")->width(), 1600 * 0.25);
    EXPECT_DOUBLE_EQ(onDashboard("duration2")->width(), 1600 * 0.25);
    EXPECT_EQ(textOf(find("time")), "00:00:30 / 00:02:00");
    // The text drops the fraction of a second, 65.4 giving 00:01:05, while the knob uses the full
    // value: 1600 * 65.4 / 754 is about 138.8. 754 seconds are 12 minutes and 34 seconds.
    notify("thtr4", 65.4, 754, 1002);
    EXPECT_EQ(textOf(find("time")), "00:01:05 / 00:12:34");
    auto* knob = find<pages::theater::play::Pointer>("pointer");
    EXPECT_NEAR(knob->x(), knob->left() + 1600 * 65.4 / 754, 1e-9);
    // The next video starts empty.
    notify("thtr2", "B");
    EXPECT_DOUBLE_EQ(onDashboard("duration2")->width(), 0);
    EXPECT_DOUBLE_EQ(onDashboard("duration3")->width(), 0);
    EXPECT_DOUBLE_EQ(knob->x(), knob->left());
}

// Points need both the length from thtr7 and the request plyt4, in either order: A gets plyt4
// first, B gets the length first. A new thtr2 drops what was gathered for the video before. The
// example times are milliseconds and the length is seconds, so 30000 of 120 stands at 30 / 120 *
// 1600 = 400.
TEST_F(ControlsTest, ExamplePointsStandAtTheirMomentsOnceTheLengthIsKnown) {
    examples(R"(<r><movie id="A" duration="120"><exam id="1" time="30000"/><exam id="2" time="90000"/></movie>
                   <movie id="B" duration="60"><exam id="3" time="5000"/></movie></r>)");

    notify("thtr2", "A");
    notify("plyt4");
    EXPECT_TRUE(pointXs().empty()) << "the length is not known yet";
    notify("thtr7", 120);
    EXPECT_EQ(pointXs(), (std::vector<double>{400, 1200}));
    notify("plyt4");
    EXPECT_EQ(pointXs().size(), 2u) << "drawn again, not twice";
    notify("thtr2", "B");
    EXPECT_TRUE(pointXs().empty()) << "a new video takes the old points away";
    notify("thtr7", 60);
    EXPECT_TRUE(pointXs().empty()) << "no table for this video yet";
    notify("plyt4");
    // Only the example of B counts now: 5 of 60 seconds, about 133.3 along the bar.
    EXPECT_EQ(pointXs(), (std::vector<double>{1600 * 5.0 / 60}));
}

// The pin is selected while the video plays. Each notification is sent when the pin is in the
// opposite state, so each check sees a real change.
TEST_F(ControlsTest, ThePlayPinFollowsTheVideoAndSendsItsRequests) {
    auto* pin = find<orvex::ui::elements::pin::Pin>("play");
    notify("thtr3");
    EXPECT_TRUE(pin->selected());
    notify("thtr9", 1.0, 10, 1003);
    EXPECT_FALSE(pin->selected());
    notify("thtr11", 1.0, 10, 1002);
    EXPECT_TRUE(pin->selected());
    notify("thtr6", 10.0, 10, 1000);
    EXPECT_FALSE(pin->selected());
    // Stopped short of the end (a broken download played out, an address that failed).
    notify("thtr3");
    notify("thtr5", 4.0, 10, 1000);
    EXPECT_FALSE(pin->selected());
    // The list of heard events keeps growing; the mark limits the check to what the click causes.
    std::size_t mark = heard.size();
    click(pin);
    EXPECT_EQ(typesFrom(mark), std::vector<std::string>{"thtr10"});
    mark = heard.size();
    // No notification is sent between the two clicks, yet the second one sends the other request.
    click(pin);
    EXPECT_EQ(typesFrom(mark), std::vector<std::string>{"thtr8"});
}

TEST_F(ControlsTest, TheNavigationButtonsAndTheIndex) {
    // B is the second of three videos, and the index counts from one.
    topic({{"A"}, {"B"}, {"C"}});
    notify("thtr2", "B");
    EXPECT_EQ(textOf(find("index")), "2 / 3");
    std::size_t mark = heard.size();
    click(find("play_next_video"));
    // Only the first event after the click is checked; others may follow it.
    EXPECT_EQ(typesFrom(mark).front(), "thtr22");
    mark = heard.size();
    click(find("play_prev_video"));
    EXPECT_EQ(typesFrom(mark).front(), "thtr23");
}

// A press sends thtr15 and figr3 once each and brings up the overlay, moves send thtr16 with the
// fraction, and the release sends thtr12 with the final fraction and removes the overlay.
TEST_F(ControlsTest, TheSeekPointerSendsTheFractionOfItsTrack) {
    auto* knob = find<pages::theater::play::Pointer>("pointer");
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->left(), 0);
    EXPECT_EQ(knob->right(), 1600);
    const auto bounds = knob->getBounds(&stage);
    // Grabbed 5 units inside its corner. The knob moves by the distance from the press, so 400
    // further puts it at 400 of 1600, which is 0.25.
    const double grabX = bounds.x + 5, grabY = bounds.y + 5;
    std::size_t mark = heard.size();
    stage.injectPointerDown(grabX, grabY);
    EXPECT_EQ(count("thtr15", mark), 1u);
    EXPECT_EQ(count("figr3", mark), 1u);
    EXPECT_NE(player->overlay(), nullptr) << "the seek overlay shows";
    movePointer(grabX + 400, grabY);
    ASSERT_NE(last("thtr16"), nullptr);
    EXPECT_DOUBLE_EQ(last("thtr16")->a.toNumber(), 0.25);
    movePointer(grabX + 5000, grabY);
    EXPECT_DOUBLE_EQ(knob->x(), 1600) << "held on the track";
    // Marked again after the moves, so that thtr12 must come from the release itself.
    mark = heard.size();
    stage.injectPointerUp(grabX + 5000, grabY);
    ASSERT_NE(first("thtr12", mark), nullptr);
    EXPECT_DOUBLE_EQ(first("thtr12", mark)->a.toNumber(), 1.0);
    EXPECT_EQ(player->overlay(), nullptr);
    EXPECT_FALSE(knob->dragging());
    // While dragged the time tick leaves the knob alone.
    stage.injectPointerDown(knob->getBounds(&stage).x + 5, grabY);
    notify("thtr4", 0.0, 100, 1002);
    EXPECT_DOUBLE_EQ(knob->x(), 1600);
    stage.injectPointerUp(knob->getBounds(&stage).x + 5, grabY);
    // The same tick as during the drag; now it takes the knob back to the start.
    notify("thtr4", 0.0, 100, 1002);
    EXPECT_DOUBLE_EQ(knob->x(), 0);
}

// What is kept over a resize is the fraction, not the position: 30 of 120 seconds is 400 on a
// track of 1600 and 500 on one of 2000. The arrived bar goes from 960 to 1200 in the same way, at
// 600 of 1000.
TEST_F(ControlsTest, TheSeekTrackFollowsTheWindow) {
    examples(
        R"(<r><movie id="A" duration="120"><exam id="1" time="30000"/><exam id="2" time="90000"/></movie></r>)");
    notify("thtr2", "A");
    notify("thtr7", 120);
    notify("plyt4");
    notify("thtr20", 600, 1000);
    notify("thtr4", 30.0, 120, 1002);
    auto* knob = find<pages::theater::play::Pointer>("pointer");
    ASSERT_NE(knob, nullptr);
    EXPECT_DOUBLE_EQ(knob->x(), 400);

    // Wider than 16:9, the document (and the bar) grows to 2000 wide.
    stage.setSize(2000, 900);
    // No frame is run after setSize, so the new layout has to be complete when it returns.
    ASSERT_DOUBLE_EQ(onDashboard("duration1")->width(), 2000);
    EXPECT_EQ(knob->right(), 2000);
    EXPECT_DOUBLE_EQ(knob->x(), 500) << "the knob keeps its place in the video";
    EXPECT_EQ(pointXs(), (std::vector<double>{500, 1500}));
    EXPECT_DOUBLE_EQ(onDashboard("duration2")->width(), 500);
    EXPECT_DOUBLE_EQ(onDashboard("duration3")->width(), 1200);

    const auto bounds = knob->getBounds(&stage);
    const double grabX = bounds.x + 5, grabY = bounds.y + 5;
    stage.injectPointerDown(grabX, grabY);
    // From 500 another 500 leads to 1000, half of the new track. Measured against the old 1600 it
    // would be 0.625.
    movePointer(grabX + 500, grabY);
    ASSERT_NE(last("thtr16"), nullptr);
    EXPECT_DOUBLE_EQ(last("thtr16")->a.toNumber(), 0.5);
    movePointer(grabX + 5000, grabY);
    EXPECT_DOUBLE_EQ(knob->x(), 2000) << "held on the whole track";
    const std::size_t mark = heard.size();
    stage.injectPointerUp(grabX + 5000, grabY);
    ASSERT_NE(first("thtr12", mark), nullptr);
    EXPECT_DOUBLE_EQ(first("thtr12", mark)->a.toNumber(), 1.0);

    // Narrower again.
    notify("thtr4", 90.0, 120, 1002);
    stage.setSize(1800, 900);
    EXPECT_EQ(knob->right(), 1800);
    EXPECT_DOUBLE_EQ(knob->x(), 1350);
    EXPECT_EQ(pointXs(), (std::vector<double>{450, 1350}));
    // A later tick must use the new width too: half of 1800 is 900.
    notify("thtr4", 60.0, 120, 1002);
    EXPECT_DOUBLE_EQ(knob->x(), 900);
}

// Six frames are enough for a whole fade here. The boards stay visible while fading, so visible()
// is checked only after the frames have run.
TEST_F(ControlsTest, ATapTogglesBothBoardsAndTheHideRequestFadesThem) {
    auto* dashboard = find<pages::theater::play::Board>("dashboard");
    auto* volumeBoard = dynamic_cast<pages::theater::sound::Board*>(page->getChildAt(0));
    ASSERT_NE(dashboard, nullptr);
    ASSERT_NE(volumeBoard, nullptr);
    page->sendEvent("plyt1");
    loop.runFrames(6);
    EXPECT_FALSE(dashboard->visible());
    EXPECT_FALSE(volumeBoard->visible());
    page->sendEvent("plyt1");
    loop.runFrames(6);
    EXPECT_TRUE(dashboard->visible());
    EXPECT_DOUBLE_EQ(dashboard->alpha(), 1.0);
    // Toggled while fading in: out again.
    page->sendEvent("plyt1");
    loop.runFrames(6);
    page->sendEvent("plyt1");
    // Two frames leave the fade-in unfinished, so the next toggle meets a board that is still on
    // its way in.
    loop.runFrames(2);
    page->sendEvent("plyt1");
    loop.runFrames(6);
    EXPECT_FALSE(dashboard->visible());
    // Shown again first, so that plyt2 has something to hide.
    page->sendEvent("plyt1");
    loop.runFrames(6);
    page->sendEvent("plyt2");
    loop.runFrames(6);
    EXPECT_FALSE(dashboard->visible());
}

}  // namespace
}  // namespace theater_test
