// The results of revising against a stand-in server on 127.0.0.1: every kind of answer on a
// revising sheet sends its Result for the entry, quietly (no busy prompt, no error page); a
// result the server did not take stays in the pupil's journal and goes, the same, before the
// next one, also after a restart.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "Portal.h"
#include "app/GlobalState.h"
#include "orvex/events/OVEvent.h"
#include "orvex/net/Server.h"
#include "pages/login/data/LogTable.h"
#include "pages/notepad/NotebookBed.h"
#include "pages/notepad/PracticeResults.h"
#include "pages/notepad/Question.h"
#include "pages/notepad/Revising.h"

namespace notebook_test {
namespace {

using pages::login::data::LogTable;
using pages::notepad::PracticeResults;
using pages::notepad::Question;
using pages::notepad::Revising;

constexpr const char* UPLOAD = "Course/UploadPracticeResult";
constexpr int PUPIL = 7;

// Signs one pupil in for each test and takes every result through the shared PracticeResults
// instance. The constructor also listens on the stage, and whatever breaks the quiet rule is
// collected in quietBroken_ for the tests to check at their end.
class PracticeResultTest : public ::testing::Test {
protected:
    PracticeResultTest() {
        // The pupil must be signed in before a sheet is answered: results are kept under this id,
        // and with nobody signed in none is sent.
        LogTable::instance()->userLogin(PUPIL, "demo", "", 0, 0, 0, "", 0);
        orvex::net::Server::addToken("Bearer", "t0k3n");
        for (const char* type : {"dat1", "nterr1"})
            listeners_.push_back(bed.stage.addEventListener(type, [this](platform::display::Event& event) {
                // The sheet's own detail call locks the screen as every page's call does.
                auto* ov = dynamic_cast<orvex::events::OVEvent*>(&event);
                // Only calls other than the detail call are noted, as the event type and the
                // call's name, so a failing test shows which call was not quiet.
                if (ov && ov->dataB.toText() != "Course/GetErrorQuestionDetail")
                    quietBroken_.push_back(std::string(event.type()) + " " + ov->dataB.toText());
            }));
    }
    ~PracticeResultTest() override {
        // An upload still under way needs the server, the pupil and the token, so it is waited for
        // before any of them goes. The listeners capture this and are removed while the bed's
        // stage still exists.
        bed.runUntil([] { return !PracticeResults::instance().sending(); });
        for (auto id : listeners_) bed.stage.removeEventListener(id);
        LogTable::instance()->clearcurrentUser();
        orvex::net::Server::removeToken();
    }

    // Revising the one entry whose detail is given; the answer button clicked once shown.
    void answerWith(const Json& detailAnswer, const std::string& button) {
        // The id is taken from the detail itself, so the list entry and the server's answer cannot
        // name different entries.
        const int errorId = detailAnswer["Data"]["ErrorId"];
        bed.server.detail(errorId, detailAnswer);
        auto& state = app::GlobalState::instance();
        state.set(Portal::CURRENT_QUESTIONS, orvex::Value(Json::array({entry(errorId, "2015-08-20")})));
        state.set(Portal::CURRENT_QUESTION_INDEX, 0);
        auto* page = dynamic_cast<Revising*>(bed.open("notepad.Revising"));
        ASSERT_NE(page, nullptr);
        Question* sheet = nullptr;
        // The sheet is looked up again on each pass. It is ready when its detail has arrived and
        // its slide has ended at x 0.
        ASSERT_TRUE(bed.runUntil([&] {
            sheet = bed.find<Question>("question", page);
            return sheet && !sheet->detail().is_null() && sheet->x() == 0;
        }));
        bed.click(bed.find(button, sheet));
        bed.loop.runFrames(8);
        // Taking the page off lets the next call open a fresh one. The upload may still be running
        // here; uploads() waits for it.
        page->removeFromStage();
    }
    // Waits for at least count uploads and for the sender to be idle, so pending() is settled
    // afterwards. It returns all bodies since the test began, not just new ones, which is why
    // callers check the exact size.
    std::vector<Json> uploads(std::size_t count) {
        EXPECT_TRUE(bed.runUntil([&] {
            return bed.server.requests(UPLOAD).size() >= count && !PracticeResults::instance().sending();
        }));
        std::vector<Json> bodies;
        for (const auto& request : bed.server.requests(UPLOAD)) bodies.push_back(Json::parse(request.body));
        return bodies;
    }
    const std::vector<Json>& pending() { return PracticeResults::instance().pending(PUPIL); }

    NotebookBed bed;
    std::vector<std::string> quietBroken_;

private:
    std::vector<platform::display::ListenerId> listeners_;
};

TEST_F(PracticeResultTest, EveryKindOfAnswerSendsItsResult) {
    struct Case {
        const char* correct;  // "": no single right option, the pupil judges the answer
        const char* button;
        int result;
    };
    // With B as the right option, B gives 1 and C gives 0. Without a right option the judging
    // button decides: Sac gives 1, Ssc 2 and Saw 0.
    const std::vector<Case> cases = {
        {"B", "B", 1}, {"B", "C", 0}, {"", "Sac", 1}, {"", "Ssc", 2}, {"", "Saw", 0},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].button);
        const int errorId = 20 + static_cast<int>(i);  // each its own detail, not the cached one
        answerWith(detail(errorId, 1, cases[i].correct), cases[i].button);
        // The bodies add up over the cases: the third case (i = 2) uses ErrorId 22, waits for
        // three uploads and checks the last.
        auto bodies = uploads(i + 1);
        ASSERT_EQ(bodies.size(), i + 1);
        const Json& body = bodies.back();
        EXPECT_EQ(body["ErrorId"], errorId);
        EXPECT_EQ(body["Result"], cases[i].result);
        EXPECT_TRUE(std::regex_match(body["UploadId"].get<std::string>(), std::regex("[0-9a-f]{32}")));
        EXPECT_EQ(body.size(), 3u) << "ErrorId, Result and UploadId only: " << body.dump();
    }
    EXPECT_NE(uploads(5)[0]["UploadId"], uploads(5)[1]["UploadId"]);
    EXPECT_TRUE(pending().empty());
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(quietBroken_.empty()) << quietBroken_.front();
    EXPECT_EQ(bed.server.requests(UPLOAD)[0].method, "POST");
}

TEST_F(PracticeResultTest, AResultTheServerDidNotTakeGoesAgainBeforeTheNextOneAndAfterARestart) {
    // State 2 leaves the result in the journal, whereas State 0 in the last test drops it.
    bed.server.answer(UPLOAD, {{"State", 2}, {"Data", nullptr}, {"Message", "请求参数错误"}});
    answerWith(detail(17, 1, "A"), "A");
    auto failed = uploads(1);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_TRUE(quietBroken_.empty()) << "no busy prompt and no error page: " << quietBroken_.front();
    ASSERT_EQ(pending().size(), 1u);
    EXPECT_EQ(pending()[0], failed[0]);

    // The program starts again: the journal on disk still holds it.
    PracticeResults restarted({}, [] { return PUPIL; });
    // This second object shares no memory with the first, so what it finds pending was read from
    // the journal.
    ASSERT_EQ(restarted.pending(PUPIL).size(), 1u);
    EXPECT_EQ(restarted.pending(PUPIL)[0], failed[0]);

    bed.server.answer(UPLOAD, ok(Json::object()));
    answerWith(detail(17, 1, "A"), "B");
    // Three uploads in all: the failed one, its repeat, and the new answer, which is wrong (B
    // instead of A) and so has Result 0.
    auto bodies = uploads(3);
    ASSERT_EQ(bodies.size(), 3u) << bed.traces.size() << (bed.traces.empty() ? "" : bed.traces.back());
    EXPECT_EQ(bodies[1], failed[0]) << "the kept one first, with its own UploadId";
    EXPECT_EQ(bodies[2]["Result"], 0);
    EXPECT_NE(bodies[2]["UploadId"], failed[0]["UploadId"]);
    EXPECT_TRUE(pending().empty());
    EXPECT_TRUE(PracticeResults({}, [] { return PUPIL; }).pending(PUPIL).empty()) << "the journal is empty";
}

TEST_F(PracticeResultTest, ARefusedResultIsDroppedWithItsMessage) {
    bed.server.answer(UPLOAD, {{"State", 0}, {"Data", nullptr}, {"Message", "错题不存在"}});
    answerWith(detail(17, 1, "A"), "A");
    auto bodies = uploads(1);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_TRUE(pending().empty());
    // The refusal is only traced, with the UploadId that tells which result was dropped.
    EXPECT_TRUE(bed.traced("The practice result " + bodies[0]["UploadId"].get<std::string>() +
                           " is refused: 错题不存在"));
    EXPECT_EQ(bed.find("popup"), nullptr) << "the pupil is revising: nothing pops up";
}

}  // namespace
}  // namespace notebook_test
