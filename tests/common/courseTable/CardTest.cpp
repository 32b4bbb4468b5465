/*
 * Builds catalogue cards from course records through the testbed and reads the finished elements
 * back: texts, the progress ring's frame, the star pictures and the study button's place. The
 * helpers find parts by child name or by the extend property, so a renamed part shows up as "?" or
 * as a failed null check. The last test turns to the page around the cards and to when it carries
 * an exit button.
 */
#include <gtest/gtest.h>

#include "platform/system/System.h"
#include "support/TempDir.h"

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "common/courseTable/CatalogueTestbed.h"
#include "common/courseTable/Page.h"
#include "orvex/ui/elements/button/Button.h"
#include "orvex/ui/elements/label/Label.h"
#include "orvex/ui/elements/picture/Picture.h"
#include "platform/display/AnimatedBitmap.h"

namespace {

using catalogue_test::CatalogueTestbed;
using catalogue_test::Course;
using catalogue_test::record;
using orvex::ui::elements::element::Element;
using orvex::ui::elements::label::Label;
using orvex::ui::elements::picture::Picture;

class CardTest : public ::testing::Test {
protected:
    // Turns the course into the record the card reads its fields from. Later changes to the course
    // need a new call, as in the ring test, where the second card is built after studiedTime is
    // set to 0.
    Element* card(const Course& course) {
        return bed.create("common.courseTable.Card", bed.document(), orvex::Value(record(course)),
                          {{"x", "30"}, {"y", "0"}});
    }
    // Answers "?" when there is no such child or it is not a Label, so a missing part fails the
    // comparison instead of ending the run with a null pointer.
    static std::string text(Element* element, const std::string& name) {
        auto* label = dynamic_cast<Label*>(element->findChildDeeply(name));
        return label ? label->getText() : "?";
    }
    // The content names of the star pictures, "1" filled and "2" empty.
    static std::string stars(Element* made) {
        // Looks through the direct children; if several matched, the last would be taken. "?"
        // means that no rating element was found, while an empty string means it is there but
        // holds no pictures.
        Element* rating = nullptr;
        for (const auto& child : made->children())
            if (auto* element = dynamic_cast<Element*>(child.get());
                element && element->getProperty("extend") == std::string("common.courseTable.Star"))
                rating = element;
        if (!rating)
            return "?";
        std::string shown;
        for (const auto& child : rating->children())
            if (auto* picture = dynamic_cast<Picture*>(child.get())) {
                auto content = picture->getProperty("content").value_or("");
                shown += content.back();
                // The size already includes this star, so size - 1 is its index: the stars stand
                // 30 apart, the third at x 60.
                EXPECT_DOUBLE_EQ(picture->x(), 30.0 * double(shown.size() - 1));
            }
        return shown;
    }

    CatalogueTestbed bed;
};

TEST_F(CardTest, ShowsTheCourseItsRingAndTheStudyButton) {
    Course course;
    course.name = "初中二年级物理";
    // The count in the "number" label comes from watchTime, despite that field's name.
    course.watchTime = 12;
    course.totalTime = 3600;
    course.studiedTime = 3600;
    course.planTime = 7200;
    auto* made = card(course);
    ASSERT_NE(made, nullptr);
    EXPECT_DOUBLE_EQ(made->width(), 652);
    EXPECT_DOUBLE_EQ(made->height(), 367);
    EXPECT_TRUE(made->cacheAsBitmap());
    EXPECT_EQ(text(made, "name"), "初中二年级物理");
    EXPECT_EQ(text(made, "number"), "已上课12次");

    auto* ring = made->findChildDeeply("circle");
    ASSERT_NE(ring, nullptr);
    auto* circle = dynamic_cast<Element*>(ring->parent());
    EXPECT_DOUBLE_EQ(circle->x(), 10);
    EXPECT_DOUBLE_EQ(circle->y(), 10);
    EXPECT_FALSE(circle->mouseEnabled());
    // The total is counted 2.5 times, like the plan below: 3600 / (3600 * 2.5) = 40%.
    EXPECT_EQ(text(made, "ratio"), "40%");
    auto* frames = dynamic_cast<platform::display::AnimatedBitmap*>(dynamic_cast<Picture*>(ring)->stateAt(1));
    ASSERT_NE(frames, nullptr);
    // The frame is 1 + 40 * ratio, here 1 + 40 * 0.4 = 17. Frame 1 stands for nothing studied.
    EXPECT_EQ(frames->currentFrame(), 17);
    auto* time = dynamic_cast<Label*>(made->findChildDeeply("time"));
    ASSERT_NE(time, nullptr);
    // 1 hour studied of 7200 s planned, counted 2.5 times: 5 hours.
    EXPECT_EQ(time->getText(), "已学习 1/5 小时");

    auto* study = dynamic_cast<orvex::ui::elements::button::Button*>(made->findChild("study"));
    ASSERT_NE(study, nullptr);
    // Its bottom-right corner 15 and 25 inside the card's.
    EXPECT_DOUBLE_EQ(study->x() + study->width(), 652 - 15);
    EXPECT_DOUBLE_EQ(study->y() + study->height(), 367 - 25);
    // gtest evaluates the streamed message only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(bed.traces.empty()) << bed.traces.front();
}

TEST_F(CardTest, TheRingStopsAtItsLastFrameBeyondTheTarget) {
    Course course;
    // 3000 / (1000 * 2.5) = 120%. The label shows the full value and is not capped at 100%.
    course.totalTime = 1000;
    course.studiedTime = 3000;
    auto* made = card(course);
    EXPECT_EQ(text(made, "ratio"), "120%");
    auto* ring = dynamic_cast<Picture*>(made->findChildDeeply("circle"));
    ASSERT_NE(ring, nullptr);
    // The requested frame is not limited either: 1 + 40 * 1.2 = 49. The bitmap itself stays at
    // frame 41, the one that stands for 100%.
    EXPECT_EQ(ring->getProperty("goto"), std::string("1,49"));
    auto* frames = dynamic_cast<platform::display::AnimatedBitmap*>(ring->stateAt(1));
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->currentFrame(), 41);

    course.studiedTime = 0;
    made = card(course);
    EXPECT_EQ(text(made, "ratio"), "0%");
    EXPECT_EQ(dynamic_cast<Picture*>(made->findChildDeeply("circle"))->getProperty("goto"),
              std::string("1,1"));
}

TEST_F(CardTest, StarsForEachRating) {
    struct Case {
        int rating;
        const char* shown;
    } cases[] = {{0, "22222"}, {3, "11122"}, {5, "11111"}, {6, ""}, {-1, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rating);
        Course course;
        course.star = c.rating;
        EXPECT_EQ(stars(card(course)), c.shown);
    }
}

TEST_F(CardTest, OnWindowsThePageGetsTheExitButton) {
    // appendExitButton works on a bare XML node, so this half needs no stage and gives the same
    // result on any system. Whether the page calls it is checked below.
    pugi::xml_document holder;
    auto page = holder.append_child("Element");
    common::courseTable::Page::appendExitButton(page);
    auto button = page.last_child();
    EXPECT_STREQ(button.name(), "Button");
    EXPECT_STREQ(button.attribute("x").value(), "100%-60");
    EXPECT_STREQ(button.attribute("y").value(), "20");
    EXPECT_STREQ(button.attribute("content").value(), "material.exitApp.Exit");
    EXPECT_STREQ(button.attribute("extend").value(), "common.exitApplication.ExitApplication");
    // On a Linux desktop the catalogue has it too; on an Android device (a Linux system that is no desktop) none.
    for (const auto& [desktop, buttons] : {std::pair{"1", 1}, std::pair{"0", 0}}) {
        // The setting has to be in place before the page is created and lasts for one pass of the
        // loop, so each pass builds its own page.
        test::ScopedEnv setting(platform::system::DESKTOP_SETTING, desktop);
        auto* made = bed.create("common.courseTable.Page", bed.document(), {},
                                {{"x", "0"}, {"y", "0"}, {"width", "1400"}, {"height", "900"}});
        ASSERT_NE(made, nullptr);
        int found = 0;
        // Counts buttons among the direct children; one nested deeper would not be counted.
        for (const auto& child : made->children())
            found += dynamic_cast<orvex::ui::elements::button::Button*>(child.get()) != nullptr;
        EXPECT_EQ(found, buttons) << "ORBILO_DESKTOP=" << desktop;
    }
}

}  // namespace
