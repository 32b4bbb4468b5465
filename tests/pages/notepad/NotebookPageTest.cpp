// The notebook page against a real server on 127.0.0.1: the three requests of a visit, the
// rows grouped by day, cards that grow with their pictures, the range chooser, the clock,
// and where revising starts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Portal.h"
#include "app/GlobalState.h"
#include "common/dropTable/DropTable.h"
#include "orvex/ui/elements/button/Button.h"
#include "orvex/ui/elements/label/Label.h"
#include "pages/notepad/CardCreator.h"
#include "pages/notepad/Clock.h"
#include "pages/notepad/NotebookBed.h"
#include "pages/notepad/Table.h"
#include "support/MediaServer.h"

namespace notebook_test {
namespace {

using orvex::ui::elements::element::Element;
using orvex::ui::elements::label::Label;
using pages::notepad::CardCreator;
using pages::notepad::Clock;
using pages::notepad::Table;

// Opens notepad.Page on a NotebookBed with answers set for three server methods, and checks the
// rows, the clock and the range chooser built from them. A test sets its answers first, since the
// page sends its requests on opening, then reads the layout from the table's clips. Clicks are
// judged by the events in heard() and by the question list and start index left in GlobalState.
// heard() empties the log as it returns it, so a bare call before a click drops the events of the
// opening. GlobalState outlives a page, so values from an earlier click remain until they are
// replaced.
constexpr const char* QUESTIONS = "Course/GetCourseErrorQuestionInfo";
// Answers with the courses for the range chooser, as a plain array in Data and not as an Item list
// like the other two.
constexpr const char* RANGE = "Course/GetErrorCourseInfo";
// Answers with the entries due for practice, which the clock counts and revises; they add no rows
// to the table.
constexpr const char* SCHEDULE = "Course/GetPracticeErrorQuestion";

// The pointers to page, table and clock are set by openPage and belong to the page opened last.
// rows() and reviseButtonOf() use the table unchecked, so a test must first assert that openPage
// succeeded.
class NotebookPageTest : public ::testing::Test {
protected:
    // Opens the page and waits for its three answers.
    Element* openPage() {
        page = bed.open("notepad.Page");
        // Settling means that no server call is in flight and a few frames pass quietly. Tests
        // that need a card to grow wait for its height as well.
        if (!page || !bed.settle())
            return nullptr;
        table = bed.find<Table>("table");
        clock = bed.find<Clock>("clock");
        return table && clock ? page : nullptr;
    }
    std::string label(const std::string& name, const Element* root = nullptr) {
        auto* found = bed.find<Label>(name, root);
        return found ? found->getText() : "<none>";
    }
    // "D <text> @y" for a heading, "C <ErrorId> @y h<height>" for a card, per clip.
    std::vector<std::string> rows() {
        // Reads the clips and not the built objects, so rows that are out of view and not built
        // are listed too.
        std::vector<std::string> out;
        for (const auto& clip : table->clips()) {
            const std::string where = " @" + std::to_string(int(clip->y()));
            // A clip holds either a text, which makes it a heading, or the JSON record of an
            // entry, which makes it a card.
            if (clip->data().text())
                out.push_back("D " + *clip->data().text() + where);
            else
                out.push_back("C " + std::to_string((*clip->data().json())["ErrorId"].get<int>()) + where +
                              " h" + std::to_string(int(clip->height())));
        }
        return out;
    }
    // The index counts headings as well, so the first card of the first day is row 1. Gives null
    // when the row's object is not built.
    Element* reviseButtonOf(int clipIndex) {
        auto* card = table->clips()[std::size_t(clipIndex)]->object();
        return card ? bed.find("revise", card) : nullptr;
    }

    NotebookBed bed;
    Element* page = nullptr;
    Table* table = nullptr;
    Clock* clock = nullptr;
};

TEST_F(NotebookPageTest, AVisitAsksTheThreeMethodsAndGroupsTheEntriesByDayInTheOrderTheyFirstAppear) {
    // Four entries make seven rows, three headings and four cards. Entry 3 arrives after the entry
    // of the 20th but joins the 22nd, behind entry 5, because that day already has a group.
    bed.server.answer(QUESTIONS, ok(items({entry(5, "2015-08-22"), entry(4, "2015-08-20"),
                                           entry(3, "2015-08-22"), entry(2, "2015-08-19")})));
    ASSERT_NE(openPage(), nullptr);

    EXPECT_EQ(bed.server.requests(RANGE)[0].body, "{}");
    // The -1 is the index of the chooser's first entry, 最近的错题, which is selected when the page
    // opens.
    EXPECT_EQ(bed.server.requests(QUESTIONS)[0].body, R"({"CourseId":-1,"PageNumber":1,"PageSize":50})");
    EXPECT_EQ(bed.server.requests(SCHEDULE)[0].body, R"({"PageNumber":1,"PageSize":1000})");

    // A heading of 40 and cards of 200, each 25 below the row before, at x 50.
    EXPECT_EQ(rows(), (std::vector<std::string>{"D 2015年08月22日 @0", "C 5 @65 h200", "C 3 @290 h200",
                                                "D 2015年08月20日 @515", "C 4 @580 h200",
                                                "D 2015年08月19日 @805", "C 2 @870 h200"}));
    for (const auto& clip : table->clips()) EXPECT_EQ(clip->x(), 50);
    // The rows in view are built: the headings show their day, the cards their path.
    EXPECT_EQ(label("text", table->clips()[0]->object()), "2015年08月22日");
    EXPECT_EQ(label("path", table->clips()[1]->object()), "数学 / 第一章 / 第一节");
}

TEST_F(NotebookPageTest, HeadingTextsKeepThePartsAsWritten) {
    // Only a text with at least three parts is rewritten: "2015-08" stays as it is, and a fourth
    // part is dropped. Parts are not padded, so "2015-8-2" keeps its single digits.
    const std::vector<std::pair<std::string, std::string>> cases = {{"2015-08-20", "2015年08月20日"},
                                                                    {"2015-8-2", "2015年8月2日"},
                                                                    {"2015-08", "2015-08"},
                                                                    {"", ""},
                                                                    {"2015-08-20-1", "2015年08月20日"}};
    for (const auto& [time, heading] : cases) EXPECT_EQ(CardCreator::headingText(time), heading) << time;
}

TEST_F(NotebookPageTest, AnAnswerWithoutDataShowsAnEmptyListAndNothingDue) {
    // Data is absent altogether here, unlike the empty Item list in
    // AnEmptyScheduleDisablesOnlyTheClocksButton; the clock must show the same text for both.
    bed.server.answer(QUESTIONS, Json::parse(R"({"State":1,"Message":""})"));
    bed.server.answer(SCHEDULE, Json::parse(R"({"State":1,"Message":""})"));
    ASSERT_NE(openPage(), nullptr);
    EXPECT_EQ(table->numberObjects(), 0);
    EXPECT_EQ(label("text", clock), "今天没有待练习的题目");
}

TEST_F(NotebookPageTest, ALatePicturePushesDownOnlyTheRowsBelowItsCard) {
    // The second card's picture arrives (220 pixels high, shown at 1.3: the card becomes
    // 50 + 286 + 20 = 356 high); the third card's picture is missing and keeps it at 200.
    bed.server.answer(
        QUESTIONS,
        ok(items({entry(1, "2015-08-22"),
                  entry(2, "2015-08-22", "p", bed.server.media("material/notepad/open/Button@2x.png")),
                  entry(3, "2015-08-22", "p", bed.server.media("material/nothing.png")),
                  entry(4, "2015-08-21")})));
    ASSERT_NE(openPage(), nullptr);
    ASSERT_TRUE(bed.runUntil([&] { return table->clips()[2]->height() != 200; }));
    // More frames after the height has changed, so that the rows below have time to reach their
    // places before they are read.
    bed.loop.runFrames(30);
    // Rows above the grown card stay. Below it, 290 + 356 + 25 = 671, then 671 + 200 + 25 = 896
    // for the heading and 896 + 40 + 25 = 961 for the last card.
    EXPECT_EQ(rows(), (std::vector<std::string>{"D 2015年08月22日 @0", "C 1 @65 h200", "C 2 @290 h356",
                                                "C 3 @671 h200", "D 2015年08月21日 @896", "C 4 @961 h200"}));
    // The clip holds the computed layout and the object is what is on the stage; both must have
    // taken the new height.
    auto* grown = table->clips()[2]->object();
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown->height(), 356);
    EXPECT_EQ(grown->y(), 290);
    // The built rows stand where their clips say.
    EXPECT_EQ(table->clips()[3]->object()->y(), 671);
    std::vector<std::string> arranged;
    for (const auto& line : bed.heard())
        if (line.rfind("ntp1", 0) == 0)
            arranged.push_back(line);
    // One event for the whole visit, carrying the new height. The card whose picture is missing
    // keeps its 200 and reports nothing.
    EXPECT_EQ(arranged, (std::vector<std::string>{"ntp1 356"}));
}

TEST_F(NotebookPageTest, CardPicturesArriveOverHttpAndHttps) {
    test::MediaServer plain(test::MediaServer::Scheme::Http);
    test::MediaServer secure(test::MediaServer::Scheme::Https);
    // Has to come before openPage, because the pictures are requested once the cards are built.
    secure.trust(bed.client);
    const std::string picture = "material/notepad/open/Button@2x.png";
    bed.server.answer(QUESTIONS, ok(items({entry(1, "2015-08-22", "p", plain.media(picture)),
                                           entry(2, "2015-08-22", "p", secure.media(picture))})));
    ASSERT_NE(openPage(), nullptr);
    // The two pictures may arrive in either order, so the wait needs both cards to have grown.
    ASSERT_TRUE(bed.runUntil(
        [&] { return table->clips()[1]->height() != 200 && table->clips()[2]->height() != 200; }));
    // Each picture (220 high at 1.3) makes its card 50 + 286 + 20 high.
    EXPECT_EQ(rows(), (std::vector<std::string>{"D 2015年08月22日 @0", "C 1 @65 h356", "C 2 @446 h356"}));
    for (const auto& line : bed.traces)
        EXPECT_EQ(line.find("Can't find definition"), std::string::npos) << line;
}

TEST_F(NotebookPageTest, RevisingFromACardStartsAtTheLastEntryOfItsErrorIdInThatDay) {
    // The rows are: 0 heading of the 21st, 1 card 8, 2 heading of the 20th, 3 card 7, 4 card 9, 5
    // card 7. The list of the 20th is thus 7, 9, 7, and the last 7 stands at position 2.
    bed.server.answer(QUESTIONS, ok(items({entry(8, "2015-08-21"), entry(7, "2015-08-20"),
                                           entry(9, "2015-08-20"), entry(7, "2015-08-20")})));
    ASSERT_NE(openPage(), nullptr);
    bed.heard();
    // The first card of 7 (row 3) revises from the second (position 2 of the day).
    bed.click(reviseButtonOf(3));
    auto& state = app::GlobalState::instance();
    EXPECT_EQ(bed.heard(), (std::vector<std::string>{"pag2 notepad.Revising 1", "ntp2 2015-08-20 7"}));
    EXPECT_EQ(state.get(Portal::CURRENT_QUESTION_INDEX).toInt(), 2);
    auto list = state.get(Portal::CURRENT_QUESTIONS).json();
    ASSERT_NE(list, nullptr);
    // The whole day is handed over with its repeated ErrorId; only the start index depends on the
    // card.
    EXPECT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[1]["ErrorId"], 9);

    // A card of one entry revises its day from 0.
    bed.click(reviseButtonOf(1));
    // Both values are replaced: the index falls from 2 to 0 and the list shrinks from three
    // entries to the single entry 8.
    EXPECT_EQ(state.get(Portal::CURRENT_QUESTION_INDEX).toInt(), 0);
    EXPECT_EQ(state.get(Portal::CURRENT_QUESTIONS).json()->size(), 1u);

    // A day or an ErrorId the table does not hold changes nothing.
    bed.heard();
    table->sendEvent("ntp2", true, "2015-08-19", 7);
    // Entry 8 exists, but on the 21st. Day and ErrorId must match together, so this finds nothing,
    // and no "pag2" follows either event.
    table->sendEvent("ntp2", true, "2015-08-20", 8);
    EXPECT_EQ(bed.heard(), (std::vector<std::string>{"ntp2 2015-08-19 7", "ntp2 2015-08-20 8"}));
    EXPECT_EQ(state.get(Portal::CURRENT_QUESTIONS).json()->size(), 1u);
}

TEST_F(NotebookPageTest, TheClockCountsTheDueEntriesAndRevisesACopyOfThemFromTheFirst) {
    bed.server.answer(SCHEDULE,
                      ok(items({entry(3, "2015-08-01"), entry(1, "2015-08-02"), entry(2, "2015-08-03"),
                                entry(6, "2015-08-03"), entry(5, "2015-08-04")})));
    ASSERT_NE(openPage(), nullptr);
    EXPECT_EQ(label("text", clock), "由记忆曲线计算得出今天有5题待练习");
    bed.heard();
    bed.click(bed.find("revise", clock));
    // No "ntp2" here, unlike a card's button: the clock sets the list itself and needs no lookup
    // by day in the table.
    EXPECT_EQ(bed.heard(), (std::vector<std::string>{"pag2 notepad.Revising 1"}));
    auto& state = app::GlobalState::instance();
    EXPECT_EQ(state.get(Portal::CURRENT_QUESTION_INDEX).toInt(), 0);
    auto list = state.get(Portal::CURRENT_QUESTIONS).json();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(*list, (*clock->scheduled()));
    // Equal content in a different object, so a change made to the list while revising does not
    // reach the clock's own schedule.
    EXPECT_NE(list.get(), clock->scheduled().get());
}

TEST_F(NotebookPageTest, AnEmptyScheduleDisablesOnlyTheClocksButton) {
    bed.server.answer(QUESTIONS, ok(items({entry(4, "2015-08-20")})));
    bed.server.answer(SCHEDULE, ok(items({})));
    ASSERT_NE(openPage(), nullptr);
    EXPECT_EQ(label("text", clock), "今天没有待练习的题目");
    bed.heard();
    bed.click(bed.find("revise", clock));
    // The click sends nothing at all, neither a page change nor a new list.
    EXPECT_TRUE(bed.heard().empty());
    // Row 1 is the card of entry 4; its button does not depend on the schedule.
    bed.click(reviseButtonOf(1));
    EXPECT_EQ(bed.heard(), (std::vector<std::string>{"pag2 notepad.Revising 1", "ntp2 2015-08-20 4"}));
}

TEST_F(NotebookPageTest, TheRangeChooserListsTheCoursesAndAChoiceAsksForThatCourse) {
    bed.server.answer(RANGE, ok(Json::parse(R"([{"CourseId":3,"CourseName":"数学","ErrorQuestionCount":3},
                                               {"CourseId":9,"CourseName":"英语","ErrorQuestionCount":1}])")));
    bed.server.answer(QUESTIONS, ok(items({entry(4, "2015-08-20"), entry(5, "2015-08-21")})));
    ASSERT_NE(openPage(), nullptr);
    auto* chooser = bed.find<common::dropTable::DropTable>("typeDropTable");
    ASSERT_NE(chooser, nullptr);
    std::vector<std::string> entries;
    for (const auto& value : chooser->values()) entries.push_back(value->text + ":" + value->index);
    // The entry for the recent errors comes first with index -1 and no count, then the courses in
    // the order of the answer.
    EXPECT_EQ(entries, (std::vector<std::string>{"最近的错题:-1", "数学[还有3错题]:3", "英语[还有1错题]:9"}));
    EXPECT_EQ(chooser->selectedIndex(), "-1");

    // Choosing 数学 (the grid's second cell) asks for course 3; the rows are built again.
    bed.server.answer(QUESTIONS, ok(items({entry(4, "2015-08-20")})));
    // Opens the grid of options; the frames after it let the grid appear before its children are
    // read.
    bed.click(chooser);
    bed.loop.runFrames(3);
    ASSERT_NE(chooser->table(), nullptr);
    std::vector<Element*> options;
    for (int i = 0; i < chooser->table()->numChildren(); ++i)
        if (auto* child = dynamic_cast<Element*>(chooser->table()->getChildAt(i));
            child && child->getProperty("id"))
            options.push_back(child);
    ASSERT_EQ(options.size(), 3u);
    bed.click(options[1]);
    ASSERT_TRUE(bed.settle());
    // One request from the opening and one from the choice.
    ASSERT_EQ(bed.server.requests(QUESTIONS).size(), 2u);
    EXPECT_EQ(bed.server.requests(QUESTIONS)[1].body, R"({"CourseId":3,"PageNumber":1,"PageSize":50})");
    // Entry 5 and its heading are gone: the new answer replaces the rows and is not added to them.
    EXPECT_EQ(rows(), (std::vector<std::string>{"D 2015年08月20日 @0", "C 4 @65 h200"}));
}

TEST_F(NotebookPageTest, BackReturnsToThePageBefore) {
    ASSERT_NE(openPage(), nullptr);
    bed.heard();
    bed.click(bed.find("back"));
    // The event names no template, so the notebook page does not say which page is shown next.
    EXPECT_EQ(bed.heard(), (std::vector<std::string>{"pag3"}));
}

// The count is of what revising can show: the records of the schedule.
TEST_F(NotebookPageTest, TheClockCountsAndRevisesOnlyTheRecordsOfTheSchedule) {
    struct Case {
        const char* name;
        std::vector<Json> items;
        std::string text;
        std::vector<int> revised;  // ErrorIds in "gb5"; none: the clock's button does nothing
    };
    // In the first case null, "x", 5 and the empty array are left out, so seven items give a count
    // of 3 and the list 3, 1, 2 in the order sent. In the second no record remains, which must
    // look just like an empty schedule.
    const Case cases[] = {
        {"3 records of 7 items",
         {entry(3, "2015-08-01"), nullptr, "x", entry(1, "2015-08-02"), 5, Json::array(),
          entry(2, "2015-08-03")},
         "由记忆曲线计算得出今天有3题待练习",
         {3, 1, 2}},
        {"no record", {nullptr, "x", 5}, "今天没有待练习的题目", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bed.server.answer(SCHEDULE, ok(items(c.items)));
        ASSERT_NE(openPage(), nullptr);
        EXPECT_EQ(label("text", clock), c.text);
        // Clears what an earlier case left. Otherwise the second case would still find the list 3,
        // 1, 2 although its click set nothing.
        app::GlobalState::instance().set(Portal::CURRENT_QUESTIONS, orvex::Value());
        bed.heard();
        bed.click(bed.find("revise", clock));
        auto list = app::GlobalState::instance().get(Portal::CURRENT_QUESTIONS).json();
        if (c.revised.empty()) {
            EXPECT_TRUE(bed.heard().empty());
            EXPECT_EQ(list, nullptr);
        } else {
            EXPECT_EQ(bed.heard(), (std::vector<std::string>{"pag2 notepad.Revising 1"}));
            ASSERT_NE(list, nullptr);
            std::vector<int> ids;
            for (const Json& record : *list)
                ids.push_back(record.is_object() ? record.value("ErrorId", 0) : -1);
            EXPECT_EQ(ids, c.revised);
        }
        // find takes the first element of a name in the document, so a page left on the stage
        // could give the next case its old table and clock.
        page->removeFromStage();
    }
}

}  // namespace
}  // namespace notebook_test
