/*
 * Runs the challenge page of a topic against the bed's server, from the request for questions to
 * the page's own removal. Each test sets the server's answer first, then opens the page, takes the
 * sheet that has slid in, answers it and clicks the offered button: Next while questions remain,
 * close after the last. The page shares its question list and current index through GlobalState,
 * where the tests read them back. Uploads, popups and the recorded events show what an answer or a
 * close caused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Portal.h"
#include "app/GlobalState.h"
#include "app/data/ConfigTable.h"
#include "common/exercising/LessonBed.h"
#include "orvex/data/cache/DataCache.h"
#include "orvex/ui/elements/label/Label.h"
#include "pages/theater/challenge/Challenge.h"
#include "pages/theater/data/TopicTable.h"
#include "platform/WeakRef.h"

namespace {

using exercising_test::Json;
using exercising_test::ok;
using orvex::ui::elements::element::Element;
using pages::theater::challenge::Challenge;

// These two ids come back as the literal 3 and 7 in the request bodies the tests expect.
constexpr int COURSE = 3;
constexpr int TOPIC = 7;
constexpr const char* EXERCISE = "Course/GetClassChallengeQuestion";
constexpr const char* UPLOAD = "Course/UploadErrorQuestion";

class Challenges : public ::testing::Test {
protected:
    // The course, the topics and the standing server answers must be in place before a challenge
    // opens, since it draws its requests and its path line from them.
    Challenges() {
        auto* config = orvex::data::cache::DataCache::instance().getTable<app::data::ConfigTable>(
            app::data::ConfigTable::NAME);
        config->getConfig()->currentCourseID = COURSE;
        Json topics = Json::array();
        // A second topic ahead of the tested one, so a path line taken from the first topic
        // instead of the one with the asked id would show.
        topics.push_back(
            {{"TopicID", 6}, {"TopicName", "第一章$引言"}, {"TopicStudiedTime", 0}, {"TopicTotalTime", 60}});
        topics.push_back({{"TopicID", TOPIC},
                          {"TopicName", "第一章$第一节"},
                          {"TopicStudiedTime", 0},
                          {"TopicTotalTime", 60}});
        // The part before the $ is the chapter: 第一章$第一节 appears on the sheet as 第一章 / 第一节, after
        // the course name.
        pages::theater::data::TopicTable::instance()->parseTopics(topics);
        bed.server.answer("Course/GetCourseDetail", ok({{"CourseName", "数学"}}));
        bed.server.answer(UPLOAD, ok(nullptr));
        bed.listen({"thtr8", "thtr21", "exer2", "pag6", "pag7", "pag8", "pag9"});
    }

    // Questions with IDs 101, 102, ...: single choices whose right option is A.
    void questions(int count) {
        // For a count of 3 the list holds ExerciseIDs 101, 102 and 103. Option A is right in each,
        // so a click on B is a wrong answer.
        Json list = Json::array();
        for (int i = 1; i <= count; ++i)
            list.push_back(
                {{"ExerciseID", 100 + i},
                 {"ExerciseTypeText", "单选题"},
                 {"DiffcuLevelText", "容易"},
                 {"ExerciseContentsImageURL", bed.server.media("material/exercising/button/A@2x.png")},
                 {"ExerciseOptions", Json::array({{{"OptionContent", "A"}, {"IsAnswer", true}},
                                                  {{"OptionContent", "B"}, {"IsAnswer", false}}})},
                 {"ExerciseResultImageURL", ""},
                 {"ExerciseAnalysisImageURL", ""}});
        bed.server.answer(EXERCISE, ok({{"ExerciseDetailList", list}}));
    }

    // A function that returns a value cannot use ASSERT, so a failure is only recorded here and
    // callers must check for null before they go on.
    Challenge* open() {
        auto* challenge = dynamic_cast<Challenge*>(bed.create(Challenge::TEMPLATE, bed.document, TOPIC));
        EXPECT_NE(challenge, nullptr);
        return challenge;
    }
    // The sheet that stands in the page (the last one made), once it has slid in.
    Element* sheet(Challenge* challenge) {
        // found is cleared on every pass, because a sheet seen earlier may have been removed in
        // the meantime. Besides x 0, the sheet must let its children take the mouse, or the click
        // on an answer would not reach the button.
        Element* found = nullptr;
        bed.runUntil([&] {
            found = nullptr;
            // Walks from the last child to the first, since the previous sheet can still be in the
            // page while the next one slides in. With 3 children it looks at 2, 1 and 0.
            for (int i = challenge->numChildren(); i-- > 0 && !found;)
                if (challenge->getChildAt(i)->name() == "question")
                    found = dynamic_cast<Element*>(challenge->getChildAt(i));
            return found && found->x() == 0 && found->mouseChildren();
        });
        return found;
    }
    std::string label(Element* sheet, const char* name) {
        auto* field =
            dynamic_cast<orvex::ui::elements::label::Label*>(sheet->findChild("content")->findChild(name));
        return field ? field->getText() : "<none>";
    }
    // Answers the sheet's question with the letter and waits for the offered button.
    Element* answer(Element* sheet, Challenge* challenge, const char* letter, const char* offered) {
        bed.click(sheet->findChildDeeply(letter));
        // The button is looked up right after the click, without running frames, so the page has
        // to add it while handling the click.
        Element* button = challenge->findChildDeeply(offered);
        EXPECT_NE(button, nullptr) << offered;
        // The button's parent fades in; only at alpha 1 is the button returned for clicking. If no
        // button was found, null comes back after the wait.
        bed.runUntil([&] { return button && button->parentElement()->alpha() == 1; });
        return button;
    }
    int index() const {
        return int(app::GlobalState::instance().get(Portal::CURRENT_QUESTION_INDEX).toInt());
    }

    exercising_test::LessonBed bed;
};

TEST_F(Challenges, OneQuestionOffersTheCloseButtonWhichHandsTheVideoBack) {
    questions(1);
    Challenge* challenge = open();
    ASSERT_NE(challenge, nullptr);
    // The page removes itself on close, so a plain pointer could not be asked whether it still
    // exists; the weak one turns null.
    platform::WeakRef<Challenge> watched(challenge);
    // The page stays invisible until its first sheet is in, and is checked at alpha 1 after that.
    EXPECT_EQ(challenge->alpha(), 0);
    Element* shown = sheet(challenge);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(challenge->alpha(), 1);
    EXPECT_EQ(label(shown, "path"), "数学 / 第一章 / 第一节");
    EXPECT_EQ(label(shown, "index"), "第1题 / 共1题");
    EXPECT_EQ(label(shown, "type"), "1. 单选题");
    EXPECT_EQ(label(shown, "difficulty"), "难度：容易");

    Element* close = answer(shown, challenge, "A", "close_question");
    EXPECT_EQ(challenge->findChildDeeply("next_question"), nullptr);
    EXPECT_TRUE(bed.server.requests(UPLOAD).empty());  // a right answer sends nothing
    bed.click(close);
    ASSERT_TRUE(bed.runUntil([&] { return !watched.get(); }));
    auto heard = bed.heard();
    // Page events are left out, as only the order of the others counts here. rfind with position 0
    // is a prefix test.
    heard.erase(std::remove_if(heard.begin(), heard.end(),
                               [](const std::string& l) { return l.rfind("pag", 0) == 0; }),
                heard.end());
    // The record was not emptied since the opening, so this is the whole run: thtr8 comes before
    // the two events of closing.
    EXPECT_EQ(heard, (std::vector<std::string>{"thtr8", "exer2", "thtr21"}));
}

TEST_F(Challenges, FiveQuestionsRunThroughNextAndWrongAnswersGoToTheNotebook) {
    questions(5);
    Challenge* challenge = open();
    ASSERT_NE(challenge, nullptr);
    const std::vector<const char*> letters = {"B", "A", "B", "A", "B"};  // wrong on 1, 3 and 5
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        Element* shown = sheet(challenge);
        ASSERT_NE(shown, nullptr);
        // The page moves the shared index itself: it is 0 on the first sheet and 4 on the last.
        EXPECT_EQ(index(), i);
        EXPECT_EQ(label(shown, "index"), "第" + std::to_string(i + 1) + "题 / 共5题");
        const bool last = i == 4;
        Element* button = answer(shown, challenge, letters[i], last ? "close_question" : "next_question");
        ASSERT_NE(button, nullptr);
        if (letters[i][0] == 'B') {
            // The popup text appears after the upload was accepted, so waiting for it also makes
            // sure the upload has arrived before the next step.
            ASSERT_TRUE(bed.runUntil([&] { return bed.popupText() == "已加入题目到错题本"; }));
            EXPECT_TRUE(bed.popupStriking());
        }
        // The last close button is left alone, so the challenge is still open for the checks
        // below.
        if (!last)
            bed.click(button);
    }
    EXPECT_EQ(index(), 4);
    const auto uploads = bed.server.requests(UPLOAD);
    ASSERT_EQ(uploads.size(), 3u);
    // The wrong answers were to questions 1, 3 and 5, so k = 0, 1, 2 gives the ExerciseIDs 101,
    // 103 and 105. The bodies are compared as text, so the order of the keys counts too.
    for (std::size_t k = 0; k < uploads.size(); ++k)
        EXPECT_EQ(uploads[k].body.dump(),
                  "{\"CourseID\":3,\"TopicID\":7,\"ExerciseID\":" + std::to_string(101 + 2 * k) +
                      ",\"CreateType\":0,\"Result\":-1}");
    // One request brings all the questions; Next goes through the list already held and asks for
    // nothing more.
    const auto asked = bed.server.requests(EXERCISE);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].body.dump(), R"({"CourseID":3,"TopicID":7,"ReturnCount":5})");
    // This call spells its key CourseId, unlike the CourseID of the others, and the text
    // comparison holds it to that.
    EXPECT_EQ(bed.server.requests("Course/GetCourseDetail").at(0).body.dump(), R"({"CourseId":3})");
    // The sheets' slides never left the challenge.
    for (const auto& line : bed.heard()) EXPECT_NE(line.rfind("pag", 0), 0u) << line;
}

TEST_F(Challenges, ATopicWithoutQuestionsShowsTheTextAndTheExitButtonEveryTimeItOpens) {
    // Three shapes of an answer without questions: an empty list, an object without the list, and
    // null as Data.
    for (const Json& data : {Json{{"ExerciseDetailList", Json::array()}}, Json::object(), Json()}) {
        SCOPED_TRACE(data.dump());
        bed.server.answer(EXERCISE, ok(data));
        // Requests add up over the three passes, so each pass is measured against the count before
        // it opens.
        const auto before = bed.server.requests(EXERCISE).size();
        Challenge* challenge = open();
        ASSERT_NE(challenge, nullptr);
        platform::WeakRef<Challenge> watched(challenge);
        Element* exit = nullptr;
        // The predicate stores the button as it tests it, so exit is set once the wait succeeds.
        ASSERT_TRUE(
            bed.runUntil([&] { return (exit = challenge->findChildDeeply("close_question")) != nullptr; }));
        // The server is asked again each time: no cache lookup.
        EXPECT_EQ(bed.server.requests(EXERCISE).size(), before + 1);
        auto* text = dynamic_cast<orvex::ui::elements::label::Label*>(challenge->findChild("noContent"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getText(), "本课没有练习题...");
        EXPECT_EQ(challenge->findChild("question"), nullptr);
        // The button is waited for until its parent has faded in. The events so far are then
        // discarded, so the check below hears only what the click causes.
        bed.runUntil([&] { return exit->parentElement()->alpha() == 1; });
        (void)bed.heard();
        bed.click(exit);
        ASSERT_TRUE(bed.runUntil([&] { return !watched.get(); }));
        EXPECT_EQ(bed.heard(), (std::vector<std::string>{"exer2", "thtr21"}));
    }
}

TEST_F(Challenges, ARefusedUploadShowsNothingAndTheChallengeGoesOn) {
    questions(2);
    // State 0 refuses the upload. The same wrong answer brings up the notebook message in the test
    // above, where the upload is accepted.
    bed.server.answer(UPLOAD, Json{{"State", 0}, {"Data", nullptr}, {"Message", "no"}});
    Challenge* challenge = open();
    ASSERT_NE(challenge, nullptr);
    Element* shown = sheet(challenge);
    ASSERT_NE(shown, nullptr);
    Element* next = answer(shown, challenge, "B", "next_question");
    ASSERT_NE(next, nullptr);
    // settle() is reached only once the upload has arrived; before that there may be nothing to
    // settle. The frames after it give a popup time to appear, so that its absence means
    // something.
    ASSERT_TRUE(bed.runUntil([&] { return bed.server.requests(UPLOAD).size() == 1 && bed.settle(); }));
    bed.loop.runFrames(3);
    EXPECT_EQ(bed.popupText(), "");
    bed.click(next);
    Element* second = sheet(challenge);
    ASSERT_NE(second, nullptr);
    // The page has put up a new sheet and not refilled the old one.
    EXPECT_NE(second, shown);
    EXPECT_EQ(label(second, "index"), "第2题 / 共2题");
}

// Only records (objects) of the list are questions: the others are left out, and a list
// without any record is a topic without questions.
TEST_F(Challenges, EntriesThatAreNoRecordsAreLeftOut) {
    // Option A is the only one and is right, so answering these records uploads nothing.
    Json records = Json::array();
    for (int id : {101, 102})
        records.push_back({{"ExerciseID", id},
                           {"ExerciseTypeText", "单选题"},
                           {"DiffcuLevelText", "容易"},
                           {"ExerciseOptions", Json::array({{{"OptionContent", "A"}, {"IsAnswer", true}}})}});
    struct Case {
        const char* name;
        Json list;
        std::vector<int> shown;  // the ExerciseIDs asked, in order; none: the text and the exit
    };
    const Case cases[] = {
        {"[null]", Json::array({nullptr}), {}},
        {"[\"x\",5]", Json::array({"x", 5}), {}},
        {"records, then null", Json::array({records[0], records[1], nullptr}), {101, 102}},
        {"null between records", Json::array({records[0], nullptr, Json::array(), records[1]}), {101, 102}},
        {"a record after others", Json::array({"x", records[1]}), {102}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bed.server.answer(EXERCISE, ok({{"ExerciseDetailList", c.list}}));
        Challenge* challenge = open();
        ASSERT_NE(challenge, nullptr);
        platform::WeakRef<Challenge> watched(challenge);
        if (c.shown.empty()) {
            Element* exit = nullptr;
            ASSERT_TRUE(bed.runUntil(
                [&] { return (exit = challenge->findChildDeeply("close_question")) != nullptr; }));
            auto* text = dynamic_cast<orvex::ui::elements::label::Label*>(challenge->findChild("noContent"));
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->getText(), "本课没有练习题...");
            EXPECT_EQ(challenge->findChild("question"), nullptr);
            bed.runUntil([&] { return exit->parentElement()->alpha() == 1; });
            bed.click(exit);
        } else {
            Element* shown = sheet(challenge);
            ASSERT_NE(shown, nullptr);
            // The total counts the records kept, not the entries sent: null between records shows
            // 共2题 for four entries.
            EXPECT_EQ(label(shown, "index"), "第1题 / 共" + std::to_string(c.shown.size()) + "题");
            // The shared list must hold the filtered records as well, because the index points
            // into it.
            const auto list = app::GlobalState::instance().get(Portal::CURRENT_QUESTIONS).json();
            ASSERT_TRUE(list && list->is_array());
            std::vector<int> ids;
            for (const Json& record : *list) ids.push_back(record.value("ExerciseID", 0));
            EXPECT_EQ(ids, c.shown);
            // Next is offered one time fewer than there are questions: once for two records, not
            // at all for one. Writing i + 1 on the left avoids subtracting from an unsigned size.
            for (std::size_t i = 0; i + 1 < c.shown.size(); ++i) {
                bed.click(answer(shown, challenge, "A", "next_question"));
                shown = sheet(challenge);
                ASSERT_NE(shown, nullptr);
            }
            bed.click(answer(shown, challenge, "A", "close_question"));
        }
        // Each case waits until its page is gone, so the next one does not open beside it.
        ASSERT_TRUE(bed.runUntil([&] { return !watched.get(); }));
    }
}

}  // namespace
