// The way from a revised question back to its lesson, against a real server on 127.0.0.1:
// the course stored as a course card stores it with the question's topic to start at, a
// course or topic that is gone, and the revising page that leads back to the notebook.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Portal.h"
#include "app/GlobalState.h"
#include "app/data/ConfigTable.h"
#include "common/courseTable/Card.h"
#include "orvex/data/cache/DataCache.h"
#include "orvex/factory/Factory.h"
#include "orvex/factory/Template.h"
#include "orvex/ui/elements/label/Label.h"
#include "pages/notepad/NotebookBed.h"
#include "pages/notepad/Question.h"
#include "pages/notepad/Revising.h"

namespace notebook_test {
namespace {

using orvex::ui::elements::element::Element;
using pages::notepad::Question;
using pages::notepad::Revising;

// These are the parts of the address after "/api/", which is how the bed's server files its
// answers and the requests it has seen.
constexpr const char* COURSE = "Course/GetCourseDetail";
constexpr const char* TOPICS = "Course/GetCourseTopic";

// A total time of 0 stands for a course without video, which the page has to treat as gone
// although the server answers normally.
Json course(int id, double totalTime = 600) {
    return Json{{"CourseID", id},      {"CourseName", "初中一年级数学"}, {"TeacherName", "赵强"},
                {"GradeName", "初中一年级"}, {"Grade", 7},             {"SubjectName", "数学"},
                {"Subject", 2},        {"CourseVersion", "北师大版"},   {"CourseTotalTime", totalTime},
                {"CourseStar", 5}};
}

Json topics(const std::vector<int>& ids) {
    Json list = Json::array();
    for (int id : ids) list.push_back(Json{{"TopicID", id}, {"TopicName", "第一章$1.1"}, {"TopicTotalTime", 30}});
    return Json{{"CourseId", 3}, {"TopicInfoList", list}};
}

// A snapshot of what opening a course leaves in the global state and in the configuration. The
// defaulted comparison covers each field, so one EXPECT_EQ shows either that two ways store the
// same or that nothing changed.
struct Stored {
    std::string version;
    long long grade, subject;
    std::string record;
    int currentCourseID, lastCourseID, lastTopicID;
    std::string lastVideoID;
    bool operator==(const Stored&) const = default;
};

// The bed is built before the constructor's body runs, so its server can take the answer for entry
// 17 there. Tests set the course and topic answers, call lessonButton() to get a loaded page,
// click, and let the bed settle before they compare snapshots.
class LessonTest : public ::testing::Test {
protected:
    LessonTest() {
        // The detail of entry 17 is of course 3, topic 47.
        Json d = detail(17);
        // The answer is already wrapped, so the fields lie under "Data". The bed's detail() gives
        // the same numbers for 17, as 30 + 17 = 47; setting them here keeps the tests' 3 and 47
        // independent of that formula.
        d["Data"]["CourseId"] = 3;
        d["Data"]["TopicId"] = 47;
        bed.server.detail(17, d);
    }
    // This is the live record and not a copy: the tests plant values through it and later read
    // what the page has written.
    app::data::ConfigData& config() {
        return *orvex::data::cache::DataCache::instance()
                    .getTable<app::data::ConfigTable>(app::data::ConfigTable::NAME)
                    ->getConfig();
    }
    Stored stored() {
        auto& state = app::GlobalState::instance();
        // When no course is stored there is no JSON to dump, and the record is the empty text.
        auto record = state.get(Portal::CURRENT_COURSE).json();
        return {state.get(Portal::CURRENT_VERSION).toText(), state.get(Portal::CURRENT_GRADE).toInt(),
                state.get(Portal::CURRENT_SUBJECT).toInt(), record ? record->dump() : "",
                config().currentCourseID, config().lastCourseID, config().lastTopicID, config().lastVideoID};
    }
    // Revising entry 17, its sheet shown with the lesson button.
    Element* lessonButton() {
        // The page takes its questions from the global state, so the list and the index have to be
        // set before it is opened.
        auto& state = app::GlobalState::instance();
        state.set(Portal::CURRENT_QUESTIONS, orvex::Value(Json::array({entry(17, "2015-08-20")})));
        state.set(Portal::CURRENT_QUESTION_INDEX, 0);
        page = dynamic_cast<Revising*>(bed.open("notepad.Revising"));
        // The sheet appears after the server has answered and comes to rest at x 0. Waiting for
        // both that place and the button keeps a click from landing on a sheet that is still
        // moving.
        if (!page || !bed.runUntil([&] {
                auto* sheet = bed.find<Question>("question", page);
                return sheet && sheet->x() == 0 && bed.find("lesson", sheet);
            })) {
            // On a timeout the requests and traces go into the failure text, and the null result
            // stops the caller at its ASSERT_NE.
            ADD_FAILURE() << "requests " << bed.server.requests().size() << " sheet " << bed.find("question", page);
            for (auto& t : bed.traces) ADD_FAILURE() << t;
            return nullptr;
        }
        return bed.find("lesson", page);
    }
    std::string popupText() {
        auto* popup = bed.find("popup");
        auto* text = popup ? bed.find<orvex::ui::elements::label::Label>("text", popup) : nullptr;
        return text ? text->getText() : "";
    }

    NotebookBed bed;
    Revising* page = nullptr;
};

TEST_F(LessonTest, TheButtonStoresTheCourseAsItsCardWouldWithTheQuestionsTopicToStartAt) {
    bed.server.answer(COURSE, ok(course(3)));
    bed.server.answer(TOPICS, ok(topics({45, 47, 49})));
    // The old video is planted so that the empty lastVideoID expected below shows that the button
    // clears it.
    config().lastVideoID = "v9";
    auto* button = lessonButton();
    ASSERT_NE(button, nullptr);
    // It stands clear of the sheet's texts and paper: top right, above the paper.
    const auto bounds = button->getBounds(&bed.stage);
    // On a stage 1600 wide the button has to begin within the last 300 units.
    EXPECT_GE(bounds.x, 1300);
    EXPECT_LE(bounds.y + bounds.height, bed.find("paper", page)->getBounds(&bed.stage).y);

    // Reading the events also empties the log, so this call drops what opening the page has sent
    // and the next one returns just what the click caused.
    bed.heard();
    bed.click(button);
    ASSERT_TRUE(bed.settle());
    EXPECT_EQ(bed.heard(), (std::vector<std::string>{"pag2 theater.Page 1"}));
    EXPECT_EQ(bed.server.requests(COURSE).at(0).body, R"({"CourseId":3})");
    EXPECT_EQ(bed.server.requests(TOPICS).at(0).body, R"({"CourseId":3})");
    const Stored byLesson = stored();
    EXPECT_EQ(byLesson.lastCourseID, 3);
    EXPECT_EQ(byLesson.lastTopicID, 47);
    EXPECT_EQ(byLesson.lastVideoID, "");

    // A course card of the same record stores the same, but for the topic.
    app::GlobalState::instance().clear();
    // With the state cleared and this number at 0, the card has to store its values itself;
    // leftovers of the lesson button could otherwise make the comparison pass.
    config().currentCourseID = 0;
    // Nodes are handles into their document, so the holder has to stay alive as long as the place
    // is used.
    pugi::xml_document holder;
    auto place = holder.append_child("Extension");
    place.append_attribute("x") = "0";
    place.append_attribute("y") = "0";
    auto* card = dynamic_cast<common::courseTable::Card*>(
        orvex::factory::Factory::instance().findTemplate("common.courseTable.Card")->createElement(
            bed.document, orvex::Value(course(3)), place));
    ASSERT_NE(card, nullptr);
    card->open();
    Stored byCard = stored();
    EXPECT_EQ(byCard.record, course(3).dump());
    // These three are set to the lesson's values, so the comparison below tests the version, the
    // grade, the subject, the record and the current course.
    byCard.lastCourseID = 3;
    byCard.lastTopicID = 47;
    byCard.lastVideoID = "";
    EXPECT_EQ(byLesson, byCard);
    // The theater leads back to the notebook: the next revising page passes through.
    EXPECT_TRUE(dynamic_cast<Revising*>(bed.open("notepad.Revising"))->passingThrough());
}

TEST_F(LessonTest, ACourseOrTopicThatIsGoneGivesThePopupAndNoNavigation) {
    struct Case {
        const char* what;
        Json courseAnswer;
        Json topicAnswer;
    };
    // Each case breaks one condition and leaves the other answer good: a refused course, a total
    // time of 0, a topic list of 45 and 49 without 47, and a refused topic list.
    const std::vector<Case> cases = {
        {"course gone", Json{{"State", 0}, {"Data", Json::object()}, {"Message", "课程不存在"}}, ok(topics({47}))},
        {"course without video", ok(course(3, 0)), ok(topics({47}))},
        {"topic gone", ok(course(3)), ok(topics({45, 49}))},
        {"topics refused", ok(course(3)), Json{{"State", 0}, {"Data", Json::object()}, {"Message", "课程不存在"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both answers are set in each round, because the server keeps the last answer given for a
        // path.
        bed.server.answer(COURSE, c.courseAnswer);
        bed.server.answer(TOPICS, c.topicAnswer);
        auto* button = lessonButton();
        ASSERT_NE(button, nullptr);
        // The snapshot is taken after the page has loaded, so a difference later could come from
        // the click alone.
        const Stored before = stored();
        bed.heard();
        bed.click(button);
        ASSERT_TRUE(bed.settle());
        EXPECT_EQ(popupText(), "该课程已下架");
        EXPECT_TRUE(bed.heard().empty());
        EXPECT_EQ(stored(), before);
        // The old page and popup have to leave the stage, or the lookups by name in the next round
        // could find them in place of the new ones.
        page->removeFromStage();
        bed.find("popup")->removeFromStage();
        // No revising page made later passes through.
        auto* next = dynamic_cast<Revising*>(bed.open("notepad.Revising"));
        // A failed try must not leave the mark that leadBackToNotebook() sets, or a later visit
        // would skip the questions.
        EXPECT_FALSE(next->passingThrough());
        next->removeFromStage();
    }
}

TEST_F(LessonTest, TheRevisingPageBuiltOnTheWayBackShowsNothingAndGoesBackOnceInPlace) {
    // There is a question to show, so the empty page below is due to the mark and not to an empty
    // list.
    app::GlobalState::instance().set(Portal::CURRENT_QUESTIONS, orvex::Value(Json::array({entry(17, "2015-08-20")})));
    Revising::leadBackToNotebook();
    page = dynamic_cast<Revising*>(bed.open("notepad.Revising"));
    ASSERT_NE(page, nullptr);
    bed.loop.runFrames(3);
    EXPECT_EQ(bed.find("question", page), nullptr);
    EXPECT_TRUE(bed.heard().empty());
    // Once the turn that brought it has ended, it goes back.
    page->sendEvent("pag7", true, "page");
    // Going back is put off: right after the event the log holds that event alone, and "pag3"
    // follows within the next three frames.
    EXPECT_EQ(bed.heard(), (std::vector<std::string>{"pag7 page"}));
    bed.loop.runFrames(3);
    EXPECT_EQ(bed.heard(), (std::vector<std::string>{"pag3"}));
    // A page that passes through does not load the detail of its question either.
    EXPECT_TRUE(bed.server.requests().empty());
}

}  // namespace
}  // namespace notebook_test
