// The revising page against a real server on 127.0.0.1: one sheet per entry fetched by
// GET, the question flow on it, Next and close, and the ways back to the notebook.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Portal.h"
#include "app/GlobalState.h"
#include "orvex/ui/elements/label/Label.h"
#include "pages/notepad/NotebookBed.h"
#include "pages/notepad/Question.h"
#include "pages/notepad/Revising.h"

namespace notebook_test {
namespace {

using orvex::ui::elements::element::Element;
using orvex::ui::elements::label::Label;
using pages::notepad::Question;
using pages::notepad::Revising;

constexpr const char* DETAIL = "Course/GetErrorQuestionDetail";

class RevisingTest : public ::testing::Test {
protected:
    // "gb5" := entries of these ErrorIds, "gb6" := index; the page is opened.
    Revising* revise(const std::vector<int>& errorIds, int index) {
        Json list = Json::array();
        for (int id : errorIds) list.push_back(entry(id, "2015-08-20"));
        auto& state = app::GlobalState::instance();
        state.set(Portal::CURRENT_QUESTIONS, orvex::Value(list));
        state.set(Portal::CURRENT_QUESTION_INDEX, index);
        page = dynamic_cast<Revising*>(bed.open("notepad.Revising"));
        return page;
    }
    // The sheet in place (the last one created), once its detail is shown and its slide ended.
    Question* sheet() {
        Question* last = nullptr;
        for (int i = 0; i < page->numChildren(); ++i)
            if (auto* q = dynamic_cast<Question*>(page->getChildAt(i)))
                last = q;
        return last;
    }
    bool sheetShown() {
        const bool shown = bed.runUntil([&] {
            auto* q = sheet();
            return q && !q->detail().is_null() && q->x() == 0 && sheets() == 1;
        });
        if (!shown) {
            auto* q = sheet();
            ADD_FAILURE() << "sheets " << sheets() << " detail " << (q ? q->detail().dump() : "-") << " x "
                          << (q ? q->x() : -1) << " requests " << bed.server.requests().size();
        }
        return shown;
    }
    int sheets() {
        int n = 0;
        for (int i = 0; i < page->numChildren(); ++i)
            if (dynamic_cast<Question*>(page->getChildAt(i)))
                ++n;
        return n;
    }
    std::string label(const std::string& name) {
        auto* found = bed.find<Label>(name, sheet());
        return found ? found->getText() : "<none>";
    }
    // Clicks an answer button of the sheet, then waits for the offered button to be in.
    void answer(const std::string& button) {
        bed.click(bed.find(button, sheet()));
        bed.loop.runFrames(8);
    }

    NotebookBed bed;
    Revising* page = nullptr;
};

TEST_F(RevisingTest, FromTheMiddleOfADayOfThreeTheSheetsWalkToTheEndAndCloseGoesBack) {
    for (int id : {16, 17, 18}) bed.server.detail(id, detail(id, id - 15));
    ASSERT_NE(revise({16, 17, 18}, 1), nullptr);
    ASSERT_TRUE(sheetShown());
    EXPECT_EQ(bed.server.requests(DETAIL)[0].method, "GET");
    EXPECT_EQ(bed.server.requests(DETAIL)[0].body, "errorId=17");
    EXPECT_EQ(label("index"), "第2题 / 共3题");
    EXPECT_EQ(label("path"), "数学 / 第一章 / 第17节");
    EXPECT_EQ(label("joinTime"), "加入时间：2015-08-20");
    EXPECT_EQ(label("reviseTimes"), "已练习2次");
    EXPECT_EQ(label("latestTime"), "上次练习时间：2015-08-21 09:00");
    EXPECT_EQ(label("type"), "2. 单选题");
    EXPECT_EQ(label("difficulty"), "难度：中等");
    EXPECT_NE(bed.find("A", sheet()), nullptr);
    EXPECT_NE(bed.find("selection", sheet()), nullptr);

    // The sheets' slides stop at the page: nothing above sees a turn.
    for (const auto& line : bed.heard()) EXPECT_NE(line.substr(0, 3), "pag") << line;

    // A right answer offers Next; Next shows the third question.
    answer("A");
    ASSERT_NE(bed.find("next_question", page), nullptr);
    EXPECT_EQ(bed.find("close_question", page), nullptr);
    EXPECT_NE(bed.find("pointerK", sheet()), nullptr);
    bed.click(bed.find("next_question", page));
    ASSERT_TRUE(sheetShown());
    EXPECT_EQ(app::GlobalState::instance().get(Portal::CURRENT_QUESTION_INDEX).toInt(), 2);
    EXPECT_EQ(bed.server.requests(DETAIL).back().body, "errorId=18");
    EXPECT_EQ(label("index"), "第3题 / 共3题");
    EXPECT_EQ(label("type"), "3. 单选题");
    EXPECT_EQ(bed.find("next_question", page), nullptr);

    // A wrong answer to the last one offers close; close goes back.
    bed.heard();
    answer("C");
    ASSERT_NE(bed.find("close_question", page), nullptr);
    bed.click(bed.find("close_question", page));
    EXPECT_EQ(bed.heard(), (std::vector<std::string>{"btn5 close_question", "pag3", "ntp3"}));
}

TEST_F(RevisingTest, AListOfOneClosesAfterTheFirstAnswerAndWithoutAPupilSendsNoResult) {
    bed.server.detail(5, detail(5, 1, "B"));
    ASSERT_NE(revise({5}, 0), nullptr);
    ASSERT_TRUE(sheetShown());
    EXPECT_EQ(label("index"), "第1题 / 共1题");
    answer("A");  // wrong: B is right
    EXPECT_EQ(bed.find("next_question", page), nullptr);
    ASSERT_NE(bed.find("close_question", page), nullptr);
    bed.heard();
    bed.click(bed.find("close_question", page));
    EXPECT_EQ(bed.heard(), (std::vector<std::string>{"btn5 close_question", "pag3", "ntp3"}));
    ASSERT_TRUE(bed.settle());
    // The one request of the page is the detail: with nobody signed in no result goes
    // (PracticeResultTest has the pupil's).
    const auto all = bed.server.requests();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].path, DETAIL);
}

TEST_F(RevisingTest, TheSameEntryWithinTheCacheLifetimeShowsTheSameDetailWithoutAskingAgain) {
    bed.server.detail(17, detail(17, 4));
    ASSERT_NE(revise({17, 17}, 0), nullptr);
    ASSERT_TRUE(sheetShown());
    EXPECT_EQ(label("reviseTimes"), "已练习4次");
    bed.server.detail(17, detail(17, 5));
    answer("A");
    bed.click(bed.find("next_question", page));
    ASSERT_TRUE(sheetShown());
    EXPECT_EQ(label("index"), "第2题 / 共2题");
    EXPECT_EQ(label("reviseTimes"), "已练习4次");
    EXPECT_EQ(bed.server.requests(DETAIL).size(), 1u);
}

TEST_F(RevisingTest, AnEmptyListShowsNoSheetAndOnlyTheBackButton) {
    auto& state = app::GlobalState::instance();
    state.set(Portal::CURRENT_QUESTIONS, orvex::Value(Json::array()));
    state.set(Portal::CURRENT_QUESTION_INDEX, 0);
    page = dynamic_cast<Revising*>(bed.open("notepad.Revising"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(bed.settle());
    EXPECT_EQ(sheets(), 0);
    EXPECT_TRUE(bed.server.requests().empty());
    bed.heard();
    bed.click(bed.find("back", page));
    EXPECT_EQ(bed.heard(), (std::vector<std::string>{"pag3"}));
}

TEST_F(RevisingTest, BackDuringASlideGoesBackAtOnce) {
    for (int id : {1, 2}) bed.server.detail(id, detail(id));
    ASSERT_NE(revise({1, 2}, 0), nullptr);
    ASSERT_TRUE(sheetShown());
    answer("A");
    bed.click(bed.find("next_question", page));
    bed.loop.runFrames(5);
    ASSERT_EQ(sheets(), 2);
    bed.heard();
    bed.click(bed.find("back", page));
    EXPECT_EQ(bed.heard(), (std::vector<std::string>{"pag3"}));
}

TEST_F(RevisingTest, ARefusedDetailShowsTheServersMessageAndAnEmptySheet) {
    ASSERT_NE(revise({99}, 0), nullptr);
    ASSERT_TRUE(bed.settle());
    ASSERT_NE(sheet(), nullptr);
    EXPECT_TRUE(sheet()->detail().is_null());
    EXPECT_EQ(bed.find("selection", sheet()), nullptr);
    auto* popup = bed.find<Element>("popup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(bed.find<Label>("text", popup)->getText(), "错题不存在");
}

}  // namespace
}  // namespace notebook_test
