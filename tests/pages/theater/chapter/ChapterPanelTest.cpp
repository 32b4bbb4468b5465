// The chapter panel's motion and the events it handles, and the course summary.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "orvex/ui/elements/label/Label.h"
#include "orvex/ui/elements/pin/Pin.h"
#include "pages/theater/chapter/ChapterBed.h"
#include "pages/theater/chapter/table/Information.h"

namespace {

using chapter_test::ChapterBed;
using chapter_test::Json;
using pages::theater::chapter::table::Information;
using Strings = std::vector<std::string>;

// Listening starts after open(), so events from building the page are not in heard. The grip
// pointer belongs to that page and would dangle if a test called open() again.
class ChapterPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        bed.open();
        bed.listen({"plyt1"});
        grip = dynamic_cast<orvex::ui::elements::pin::Pin*>(bed.chapter()->findChild("grip"));
        ASSERT_NE(grip, nullptr);
    }

    ChapterBed bed;
    orvex::ui::elements::pin::Pin* grip = nullptr;
};

TEST_F(ChapterPanelTest, GripOpensAndClosesIn21FramesAndIsDeafWhileMoving) {
    auto* panel = bed.chapter();
    EXPECT_EQ(panel->status(), -1);
    EXPECT_EQ(panel->x(), -900);

    bed.clickOn(grip);
    EXPECT_TRUE(grip->selected());
    EXPECT_EQ(bed.heard, Strings{"plyt1"});
    bed.frames(10);
    // The motion follows a quarter wave at 0.075 radians a frame: 10 frames give 0.75 and x is
    // about -658.5. Frame 20 reaches 1.5, still short of a quarter turn (about 1.571), so frame 21
    // is the one that lands on exactly 0.
    EXPECT_NEAR(panel->x(), -900 * std::cos(0.75), 1e-6);
    // The grip stands at the panel's right edge, in the window now: a click changes nothing.
    bed.clickOn(grip);
    EXPECT_TRUE(grip->selected());
    bed.frames(10);
    EXPECT_NEAR(panel->x(), -900 * std::cos(1.5), 1e-6);
    EXPECT_EQ(panel->status(), -1) << "not yet open after 20 frames";
    bed.frames(1);
    EXPECT_EQ(panel->x(), 0);
    EXPECT_EQ(panel->status(), 1);
    EXPECT_EQ(bed.heard, Strings{"plyt1"});

    bed.clickOn(grip);
    EXPECT_FALSE(grip->selected());
    bed.frames(20);
    // Closing uses the sine of the same angle, so x runs from 0 towards -900 and is about -897.7
    // after 20 frames.
    EXPECT_NEAR(panel->x(), -900 * std::sin(1.5), 1e-6);
    bed.frames(1);
    EXPECT_EQ(panel->x(), -900);
    EXPECT_EQ(panel->status(), -1);
    EXPECT_EQ(bed.heard, (Strings{"plyt1", "plyt1"}));
}

TEST_F(ChapterPanelTest, ThePageRetractsTogglesAndRemovesThePanel) {
    auto* panel = bed.chapter();
    panel->sendEvent("plyt3");
    EXPECT_TRUE(bed.heard.empty()) << "closed already: nothing moves";

    bed.openPanel();
    bed.heard.clear();
    // On an open panel this event acts like a grip click: it deselects the grip and sends one
    // "plyt1". The next lines check that this "plyt1" does not also hide the panel.
    panel->sendEvent("plyt3");
    EXPECT_FALSE(grip->selected());
    EXPECT_EQ(bed.heard, Strings{"plyt1"});
    EXPECT_EQ(panel->visiblity(), 1) << "its own toggle passes it by";

    // The same event sent from the page does toggle visibility. The panel is still closing at this
    // point, and it is hidden by the time the motion has ended.
    bed.page->sendEvent("plyt1");
    EXPECT_EQ(panel->visiblity(), -1);
    bed.frames(21);
    EXPECT_EQ(panel->status(), -1);
    EXPECT_FALSE(panel->visible());
    bed.page->sendEvent("plyt1");
    EXPECT_TRUE(panel->visible());
    bed.page->sendEvent("plyt2");
    EXPECT_EQ(panel->visiblity(), -1);

    bed.page->sendEvent("pag8", true);
    EXPECT_EQ(bed.chapter(), nullptr);
}

// Planned hours are 2.5 times the course hours after rounding, and progress divides the rounded
// values. For 5400 and 1800 seconds: 1.5 becomes 2, planned is 5, 0.5 becomes 1, and 1 of 5 is
// 20%. A course without planned time gives 0%, not a division by zero.
TEST(InformationSummary, HoursAreRoundedHalfUpAndProgressTruncated) {
    struct Case {
        int planTime;
        int studied;
        Information::Hours hours;
    };
    const std::vector<Case> cases = {
        {5400, 1800, {2, 5, 1, 20}},
        {0, 1800, {0, 0, 1, 0}},
        {3600, 0, {1, 3, 0, 0}},          // 2.5 rounds up to 3
        {1799, 1799, {0, 0, 0, 0}},
        {36000, 32400, {10, 25, 9, 36}},
        {7200, 36000, {2, 5, 10, 200}},  // more than planned
    };
    for (const Case& c : cases) {
        const auto hours = Information::hoursOf(chapter_test::courseDetail("C", c.planTime, c.studied));
        EXPECT_EQ(hours.course, c.hours.course) << c.planTime;
        EXPECT_EQ(hours.planned, c.hours.planned) << c.planTime;
        EXPECT_EQ(hours.studied, c.hours.studied) << c.studied;
        EXPECT_EQ(hours.progress, c.hours.progress) << c.planTime << " " << c.studied;
    }
}

TEST(InformationSummary, SentenceWithItsHighlights) {
    Json detail = chapter_test::courseDetail("数学", 5400, 1800);
    // Builds the expected markup of one highlighted phrase, so the sentence below can be read
    // without its tags.
    const auto H = [](const std::string& text) { return "<font color=\"#D98200\" size=\"30\">" + text + "</font>"; };
    EXPECT_EQ(Information::composeHtml(detail),
              "<font color=\"#FFFFFF\" size=\"22\">本课程与" + H("教材完全同步") + "，共有" + H("12课") + "，时长" +
                  H("2小时") + "，详细讲解了教材的" + H("全部知识点") + "，和数十个" + H("高频考点") + "，对" +
                  H("小学三年级上学期") + "的各种" + H("数学考试提分") + "有很大帮助。主讲老师要求学生投入至少" +
                  H("5小时") + "去学习理解掌握此课程。您已经学习了" + H("1小时") + "，完成提分目标的" + H("20%") +
                  "。</font>");
    detail["Semester"] = 1;
    detail["SubjectName"] = "<b>语文</b>";
    const std::string html = Information::composeHtml(detail);
    EXPECT_NE(html.find(H("小学三年级下学期")), std::string::npos);
    EXPECT_NE(html.find(H("&lt;b&gt;语文&lt;/b&gt;考试提分")), std::string::npos) << "server text is not markup";
}

TEST_F(ChapterPanelTest, SummaryLabelsFilledFromTheCourseDetail) {
    // List rows also have a child called "name", so the labels are looked up only inside the
    // element that holds "teacher".
    auto* info = bed.chapter()->findChildDeeply("teacher")->parentElement();
    ASSERT_NE(info, nullptr);
    auto text = [&](const char* name) {
        return dynamic_cast<orvex::ui::elements::label::Label*>(info->findChild(name))->getText();
    };
    EXPECT_EQ(text("name"), "数学");
    EXPECT_EQ(text("teacher"), "主讲老师：王老师");
    EXPECT_NE(text("summary").find("完成提分目标的20%。"), std::string::npos) << text("summary");
    EXPECT_EQ(bed.requests("GetCourseDetail"), (Strings{R"({"CourseId":5})", R"({"CourseId":5})"}))
        << "the summary and the list ask each for themselves";
}

}  // namespace
