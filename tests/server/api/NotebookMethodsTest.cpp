// The wrong-question notebook through real requests: uploads, lists, privacy and the memory curve.
#include <gtest/gtest.h>

#include <set>

#include "server/TestServer.h"

namespace server::testing {
namespace {

using nlohmann::ordered_json;

// gtest builds a new fixture, and with it a new TestServer, for each test, which is why two tests
// can both register a pupil called twice. The helpers send real requests and hand back either the
// whole answer or its Data.Item list. In the answers, State 1 means done, 0 refused with a
// Message, and 2 parameters that could not be accepted. An empty token stands for a visitor who is
// not signed in.
class NotebookMethodsTest : public ::testing::Test {
protected:
    // The server accepts an upload only when the three ids belong together, so they travel as one
    // value and a test can spoil one of them at a time.
    struct Question {
        std::int64_t course = 0;
        std::int64_t topic = 0;
        std::int64_t exercise = 0;
    };

    // The challenge questions of the first playable topic of the first course.
    std::vector<Question> questions() {
        std::int64_t course = 1;
        // The answer is a temporary, and auto copies the list out of it. A reference into it would
        // dangle after this statement.
        auto topics = server.call("Course/GetCourseTopic", {{"CourseId", course}})["Data"]["TopicInfoList"];
        std::int64_t topic = topics[0]["TopicID"];
        std::vector<Question> found;
        // Five are asked for because the daily cap test needs five entries, three that fit and two
        // that are moved on.
        auto list = server.call(
            "Course/GetClassChallengeQuestion",
            {{"CourseID", course}, {"TopicID", topic}, {"ReturnCount", 5}})["Data"]["ExerciseDetailList"];
        for (const auto& exercise : list) {
            found.push_back({course, topic, exercise["ExerciseID"]});
        }
        return found;
    }
    // The first upload of a question creates an entry. A later one by the same pupil answers with
    // the same ErrorId and Repeated true, and on a due entry it also counts as a wrong result.
    ordered_json upload(const Question& question, const std::string& token) {
        return server.call("Course/UploadErrorQuestion",
                           {{"CourseID", question.course},
                            {"TopicID", question.topic},
                            {"ExerciseID", question.exercise},
                            {"CreateType", 0},
                            {"Result", -1}},
                           token);
    }
    // Course -1 lists the entries of all courses, and a real id narrows the list to that course.
    // The newest entry comes first, which the cap test relies on. A failed State is reported here
    // but does not stop the test.
    ordered_json entries(const std::string& token, std::int64_t course = -1) {
        auto answer = server.call("Course/GetCourseErrorQuestionInfo",
                                  {{"CourseId", course}, {"PageNumber", 1}, {"PageSize", 50}}, token);
        EXPECT_EQ(answer["State"], 1);
        return answer["Data"]["Item"];
    }
    // Reading this list can change the notebook: once it has been read, due entries beyond the
    // daily cap have been moved to a later day. Call it only where that is acceptable.
    ordered_json due(const std::string& token) {
        auto answer =
            server.call("Course/GetPracticeErrorQuestion", {{"PageNumber", 1}, {"PageSize", 1000}}, token);
        EXPECT_EQ(answer["State"], 1);
        return answer["Data"]["Item"];
    }
    // False means that the entry is not on today's list, which is also the case when the daily cap
    // has pushed it on to another day.
    bool isDue(const std::string& token, std::int64_t entry) {
        for (const auto& item : due(token)) {
            if (item["ErrorId"] == entry) {
                return true;
            }
        }
        return false;
    }
    // The value is 0 for wrong, 1 for right and 2 for partly right. The uploadId identifies the
    // result, so each new practice of an entry needs a fresh one; a used one is answered with
    // Repeated true and changes nothing.
    ordered_json result(std::int64_t entry, int value, const std::string& uploadId,
                        const std::string& token) {
        return server.call("Course/UploadPracticeResult",
                           {{"ErrorId", entry}, {"Result", value}, {"UploadId", uploadId}}, token);
    }
    // Opening a detail is not a pure read: it counts as the day's practice if that day has none
    // yet. Tests that compare PracticeNumber before and after must allow for their own visits.
    ordered_json detail(std::int64_t entry, const std::string& token) {
        return server.get("Course/GetErrorQuestionDetail?errorId=" + std::to_string(entry), token);
    }

    // Its clock starts at 2024-03-04 09:00 and the tests move it by hand, so they can compare
    // dates with fixed strings.
    TestServer server;
};

TEST_F(NotebookMethodsTest, EveryNotebookMethodNeedsASignedInPupil) {
    Question question = questions().at(0);
    EXPECT_EQ(upload(question, "")["Message"], "请先登录");
    // One set of parameters serves all three methods, so that only the absent token can be the
    // reason for the refusal.
    for (const std::string method : {"Course/GetErrorCourseInfo", "Course/GetCourseErrorQuestionInfo",
                                     "Course/GetPracticeErrorQuestion"}) {
        auto answer = server.call(method, {{"CourseId", -1}, {"PageNumber", 1}, {"PageSize", 50}});
        EXPECT_EQ(answer["State"], 0) << method;
        EXPECT_EQ(answer["Message"], "请先登录");
    }
    EXPECT_EQ(detail(1, "")["Message"], "请先登录");
}

TEST_F(NotebookMethodsTest, AWrongAnswerEntersTheNotebookOnce) {
    std::string token = server.registerUser("pupil1", "pw");
    Question question = questions().at(1);
    auto added = upload(question, token);
    // A fatal check, because without an ErrorId nothing further down would mean anything.
    ASSERT_EQ(added["State"], 1) << added.dump();
    std::int64_t entry = added["Data"]["ErrorId"];
    EXPECT_EQ(added["Data"]["Repeated"], false);

    auto list = entries(token);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["ErrorId"], entry);
    EXPECT_EQ(list[0]["CreateTime"], "2024-03-04");
    EXPECT_EQ(list[0]["Name"], "小学一年级数学 / 第一单元 20以内的数 / 第1课 认识11～20");
    // rfind with position 0 looks for the prefix at the very start only, so a result of 0 means
    // that the content begins with the server's own media address.
    EXPECT_EQ(list[0]["QuestionContent"].get<std::string>().rfind(server.url() + "/media/", 0), 0u);
    EXPECT_EQ(entries(token, question.course).size(), 1u);
    // The same entry is filtered out for course 2, so the course parameter is really applied.
    EXPECT_TRUE(entries(token, 2).empty());

    auto range = server.call("Course/GetErrorCourseInfo", ordered_json::object(), token);
    ASSERT_EQ(range["State"], 1);
    // Checked before the size, because a JSON object with a single key would also have size 1.
    ASSERT_TRUE(range["Data"].is_array());
    ASSERT_EQ(range["Data"].size(), 1u);
    EXPECT_EQ(range["Data"][0]["CourseId"], question.course);
    EXPECT_EQ(range["Data"][0]["CourseName"], "小学一年级数学");
    EXPECT_EQ(range["Data"][0]["ErrorQuestionCount"], 1);

    // The repeat comes on a later day, so it is the question that identifies the entry and not the
    // day of the upload.
    server.clock().advanceDays(2);
    auto again = upload(question, token);
    EXPECT_EQ(again["Data"]["ErrorId"], entry);
    EXPECT_EQ(again["Data"]["Repeated"], true);
    EXPECT_EQ(entries(token).size(), 1u);
}

TEST_F(NotebookMethodsTest, UploadsOfQuestionsThatDoNotMatchAreRefused) {
    std::string token = server.registerUser("pupil2", "pw");
    Question question = questions().at(0);
    // Each case spoils one id: an exercise that does not exist, the wrong course, and the topic id
    // next to the right one. The other two ids stay valid, so checking the exercise alone would
    // let the last two cases through.
    for (Question bad :
         {Question{question.course, question.topic, 999999}, Question{2, question.topic, question.exercise},
          Question{question.course, question.topic + 1, question.exercise}}) {
        auto answer = upload(bad, token);
        EXPECT_EQ(answer["State"], 0);
        EXPECT_EQ(answer["Message"], "题目不存在");
    }
    EXPECT_TRUE(entries(token).empty());
}

TEST_F(NotebookMethodsTest, APupilNeverSeesOrPractisesAnotherPupilsEntries) {
    std::string demo = server.login();
    auto demoEntries = entries(demo);
    ASSERT_FALSE(demoEntries.empty());
    std::int64_t theirs = demoEntries[0]["ErrorId"];
    // This visit is itself counted, so the number read here already includes today. The owner's
    // next visit, 40 days later, then adds exactly one.
    int practised = detail(theirs, demo)["Data"]["PracticeNumber"];

    server.clock().advanceDays(40);  // everything of the demo pupil is due by now
    // Registered after the clock has moved, so that this token is fresh. Tokens last 30 days,
    // which is also why the demo pupil signs in again below.
    std::string other = server.registerUser("other", "pw");
    EXPECT_TRUE(entries(other).empty());
    EXPECT_TRUE(due(other).empty());
    EXPECT_TRUE(server.call("Course/GetErrorCourseInfo", ordered_json::object(), other)["Data"].empty());
    auto refused = detail(theirs, other);
    EXPECT_EQ(refused["State"], 0);
    EXPECT_EQ(refused["Message"], "错题不存在");
    EXPECT_EQ(detail(theirs, server.login())["Data"]["PracticeNumber"], practised + 1)
        << "only the owner's own visit counted";
    EXPECT_EQ(detail(987654, demo)["State"], 0);
    // The encoded value reads "1 OR TRUE". State 2 shows that it is turned down as a parameter,
    // and not shortened to the number 1 and looked up.
    EXPECT_EQ(server.get("Course/GetErrorQuestionDetail?errorId=1%20OR%20TRUE", server.login())["State"], 2);
}

TEST_F(NotebookMethodsTest, TheDemoNotebookSpansSeveralDaysAndSomeIsDueToday) {
    std::string token = server.login();
    auto list = entries(token);
    // A set keeps each date once, so its size is the number of different days on which entries
    // were made.
    std::set<std::string> days;
    for (const auto& entry : list) {
        days.insert(entry["CreateTime"].get<std::string>());
    }
    EXPECT_GE(days.size(), 5u);
    auto today = due(token);
    // Together the two bounds demand a real mixture: something to revise today, and something that
    // is not on today's list.
    EXPECT_GT(today.size(), 0u);
    EXPECT_LT(today.size(), list.size());
    auto range = server.call("Course/GetErrorCourseInfo", ordered_json::object(), token)["Data"];
    EXPECT_GE(range.size(), 3u);
}

TEST_F(NotebookMethodsTest, DetailCarriesTheWholeQuestion) {
    std::string token = server.registerUser("pupil3", "pw");
    Question question = questions().at(0);
    std::int64_t entry = upload(question, token)["Data"]["ErrorId"];
    auto answer = detail(entry, token);
    ASSERT_EQ(answer["State"], 1);
    const ordered_json& data = answer["Data"];
    EXPECT_EQ(data["Name"], "小学一年级数学 / 第一单元 20以内的数 / 第1课 认识11～20");
    EXPECT_EQ(data["CreateTime"], "2024-03-04");
    // The upload counts no practice. The 1 comes from the opening two statements above, which also
    // sets PracticeTime to the clock's 09:00.
    EXPECT_EQ(data["PracticeNumber"], 1);
    EXPECT_EQ(data["PracticeTime"], "2024-03-04 09:00");
    EXPECT_TRUE(data["QuestionTypeText"].is_string());
    EXPECT_TRUE(data["QuestionLevelText"].is_string());
    EXPECT_TRUE(data["QuestionContent"].is_string());
    EXPECT_TRUE(data["QuestionResult"].is_string());
    EXPECT_TRUE(data["QuestionAnalyze"].is_string());
    // The loop below would run zero times over a null and pass unnoticed, so the type is settled
    // first.
    ASSERT_TRUE(data["Options"].is_array());
    for (const auto& option : data["Options"]) {
        EXPECT_TRUE(option["OptionContent"].is_string());
        EXPECT_TRUE(option["IsAnswer"].is_boolean());
    }
}

// Forty days of a pupil who revises whatever the clock says is due, every morning, and answers it
// right: the days of the memory model (1, 3, 9, 24), each practice counted.
TEST_F(NotebookMethodsTest, RevisedRightOnEveryDueDayAnEntryComesUpOnTheModelsDays) {
    std::string token = server.registerUser("curve", "pw");
    std::int64_t entry = upload(questions().at(0), token)["Data"]["ErrorId"];
    std::vector<int> practisedOn;
    // Day 0 is the day of the upload and must not be due. The gaps between the expected days are
    // 2, 6 and 15, and the range runs on to day 40 to show that no fifth practice falls within it.
    for (int day = 0; day <= 40; ++day) {
        token = server.login("curve", "pw");  // a token lasts 30 days; the pupil signs in each morning
        if (isDue(token, entry)) {
            practisedOn.push_back(day);
            ASSERT_EQ(detail(entry, token)["State"], 1);
            // The day in the upload id keeps each morning's result distinct. With a constant id
            // the second one would be taken for a repeat and the entry would stay due.
            auto answer = result(entry, 1, "day" + std::to_string(day), token);
            ASSERT_EQ(answer["State"], 1) << answer.dump();
            EXPECT_EQ(answer["Data"]["PracticeNumber"], static_cast<int>(practisedOn.size()))
                << "the opening and the result of one day are one practice";
            EXPECT_FALSE(isDue(token, entry)) << "day " << day;
        }
        server.clock().advanceDays(1);
    }
    // The extra parentheses are needed because the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(practisedOn, (std::vector<int>{1, 3, 9, 24}));
}

TEST_F(NotebookMethodsTest, OpeningADetailCountsTheDaysPracticeButLeavesTheEntryDue) {
    std::string token = server.registerUser("opener", "pw");
    std::int64_t entry = upload(questions().at(0), token)["Data"]["ErrorId"];
    server.clock().advanceDays(1);
    auto opened = detail(entry, token)["Data"];
    EXPECT_EQ(opened["PracticeNumber"], 1);
    EXPECT_EQ(opened["PracticeTime"], "2024-03-05 09:00");
    // The next date is still today, 5 March: an opening counts a practice but does not reschedule.
    // Only a result moves the entry on.
    EXPECT_EQ(opened["NextPracticeTime"], "2024-03-05");
    EXPECT_TRUE(isDue(token, entry)) << "opened without an answer: still to be revised";
    server.clock().advanceDays(1);
    EXPECT_TRUE(isDue(token, entry)) << "and overdue the next day";
    EXPECT_EQ(detail(entry, token)["Data"]["PracticeNumber"], 2);
    // Ten minutes later it is 09:10, yet the answer below still gives 09:00 and a count of 2. The
    // result joins the practice that the opening began that day.
    server.clock().advance(600);
    auto answered = result(entry, 1, "r1", token)["Data"];
    EXPECT_EQ(answered["PracticeNumber"], 2);
    EXPECT_EQ(answered["PracticeTime"], "2024-03-06 09:00");
    EXPECT_FALSE(isDue(token, entry));
}

TEST_F(NotebookMethodsTest, OnlyOnePractiseADayCounts) {
    std::string token = server.registerUser("twice", "pw");
    std::int64_t entry = upload(questions().at(0), token)["Data"]["ErrorId"];
    server.clock().advanceDays(1);
    auto first = detail(entry, token)["Data"];
    // One hour on it is 10:00 of the same day, so the second opening finds the day's practice
    // already counted and leaves number, time and next date alone.
    server.clock().advance(3600);
    auto second = detail(entry, token)["Data"];
    EXPECT_EQ(first["PracticeNumber"], 1);
    EXPECT_EQ(second["PracticeNumber"], 1);
    EXPECT_EQ(second["PracticeTime"], first["PracticeTime"]);
    EXPECT_EQ(second["NextPracticeTime"], first["NextPracticeTime"]);
}

TEST_F(NotebookMethodsTest, AResultIsAppliedOncePerUploadId) {
    std::string token = server.registerUser("twice", "pw");
    std::int64_t entry = upload(questions().at(0), token)["Data"]["ErrorId"];
    server.clock().advanceDays(1);
    auto first = result(entry, 0, "same", token);
    ASSERT_EQ(first["State"], 1) << first.dump();
    EXPECT_EQ(first["Data"]["Repeated"], false);
    // On a new day the rule of one practice a day no longer applies. If the repeat were processed,
    // PracticeNumber would be 2, so the 1 below can only come from the upload id.
    server.clock().advanceDays(1);
    auto again = result(entry, 1, "same", token);  // sent again a day later, even with another Result
    ASSERT_EQ(again["State"], 1);
    EXPECT_EQ(again["Data"]["Repeated"], true);
    EXPECT_EQ(again["Data"]["PracticeNumber"], 1);
    EXPECT_EQ(again["Data"]["NextPracticeTime"], first["Data"]["NextPracticeTime"]);
    std::int64_t user = server.app().store().userByName("twice")->id;
    // The log is read from the store because the answers do not show which of the two results was
    // kept. It has to hold the first one: result 0, stamped one day after the start, in seconds.
    auto log = server.app().store().notebookReviews(user, entry);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].kind, "result");
    EXPECT_EQ(log[0].result, 0);
    EXPECT_EQ(log[0].uploadId, "same");
    EXPECT_EQ(log[0].time, TestServer::START + 86400);
}

TEST_F(NotebookMethodsTest, AResultForAnotherPupilsEntryIsRefusedAndChangesNothing) {
    std::string demo = server.login();
    std::int64_t theirs = entries(demo)[0]["ErrorId"];
    // The owner's opening counts today's practice before the comparison starts. The second opening
    // falls on the same day and adds nothing, so any difference would come from the other pupil's
    // requests.
    auto before = detail(theirs, demo)["Data"];
    std::string other = server.registerUser("other", "pw");
    // An entry of somebody else and an entry that does not exist get the same message, so the
    // answer does not tell a pupil which ids are in use. The explicit int64_t gives both list
    // elements one type, as the braces require.
    for (std::int64_t entry : {theirs, std::int64_t{987654}}) {
        auto refused = result(entry, 1, "x" + std::to_string(entry), other);
        EXPECT_EQ(refused["State"], 0);
        EXPECT_EQ(refused["Message"], "错题不存在");
    }
    auto after = detail(theirs, demo)["Data"];
    EXPECT_EQ(after["NextPracticeTime"], before["NextPracticeTime"]);
    EXPECT_EQ(after["PracticeNumber"], before["PracticeNumber"]);
    EXPECT_EQ(result(theirs, 1, "x1", "")["Message"], "请先登录");
}

TEST_F(NotebookMethodsTest, AResultWithABadValueIsRefusedWithItsReason) {
    std::string token = server.registerUser("bad", "pw");
    std::int64_t entry = upload(questions().at(0), token)["Data"]["ErrorId"];
    // A request to send and the message that must come back with State 2.
    struct Case {
        ordered_json parameters;
        std::string message;
    };
    const std::string badResult = "Result 只能是 0（错）、1（对）或 2（部分对）";
    const std::string badId = "UploadId 应为 1 到 64 个字符";
    // A field that is missing or of the wrong type gets the general message, while one that can be
    // read but is out of range gets a message naming the field. The ids of 0 and 65 characters lie
    // just outside the permitted 1 to 64.
    for (const Case& bad : std::vector<Case>{
             {{{"ErrorId", entry}, {"Result", 3}, {"UploadId", "a"}}, badResult},
             {{{"ErrorId", entry}, {"Result", -1}, {"UploadId", "a"}}, badResult},
             {{{"ErrorId", entry}, {"Result", "right"}, {"UploadId", "a"}}, "请求参数错误"},
             {{{"ErrorId", entry}, {"UploadId", "a"}}, "请求参数错误"},
             {{{"ErrorId", entry}, {"Result", 1}}, "请求参数错误"},
             {{{"ErrorId", entry}, {"Result", 1}, {"UploadId", ""}}, badId},
             {{{"ErrorId", entry}, {"Result", 1}, {"UploadId", std::string(65, 'u')}}, badId},
         }) {
        auto answer = server.call("Course/UploadPracticeResult", bad.parameters, token);
        EXPECT_EQ(answer["State"], 2) << bad.parameters.dump();
        EXPECT_EQ(answer["Message"], bad.message) << bad.parameters.dump();
    }
    // The longest permitted id goes through, together with 2, the highest permitted Result. The
    // entry was uploaded today and is not due yet, so a result is accepted before the due day as
    // well.
    EXPECT_EQ(result(entry, 2, std::string(64, 'u'), token)["State"], 1) << "64 characters are enough";
}

TEST_F(NotebookMethodsTest, AnotherWrongAnswerInAChallengeIsAWrongResult) {
    std::string token = server.registerUser("again", "pw");
    Question question = questions().at(0);
    std::int64_t entry = upload(question, token)["Data"]["ErrorId"];
    // Right answers on days 1 and 3 take the entry along the usual curve, which makes it due on
    // day 9, 13 March. Each day is set from START, so no earlier step can shift it.
    for (int day : {1, 3}) {
        server.clock().set(TestServer::START + std::int64_t{day} * 86400);
        result(entry, 1, "d" + std::to_string(day), token);
    }
    server.clock().set(TestServer::START + 9 * 86400);
    ASSERT_TRUE(isDue(token, entry));
    EXPECT_EQ(upload(question, token)["Data"]["Repeated"], true);
    EXPECT_FALSE(isDue(token, entry));
    // A right answer on day 9 would have given day 24, 28 March. The 15th therefore shows that the
    // upload was scored as wrong and not merely recognised as a repeat.
    EXPECT_EQ(entries(token)[0]["NextPracticeTime"], "2024-03-15") << "two days on, as a wrong result gives";
    EXPECT_EQ(entries(token)[0]["CreateTime"], "2024-03-04") << "it entered the notebook on its first day";
    std::int64_t user = server.app().store().userByName("again")->id;
    EXPECT_EQ(server.app().store().notebookReviews(user, entry).back().kind, "challenge");
}

// The daily cap (a setting, 3 here) through the due list: the oldest due entries today, the rest
// moved to the next day with room and noted in their logs.
TEST_F(NotebookMethodsTest, TheDueListHoldsAtMostTheDailyCapAndMovesTheRestOn) {
    // Set before the list is first read, since reading it is what applies the cap.
    server.app().store().putSetting("notebook.daily-cap", "3");
    std::string token = server.registerUser("many", "pw");
    std::vector<std::int64_t> ids;
    for (const Question& question : questions()) {
        ids.push_back(upload(question, token)["Data"]["ErrorId"]);
    }
    ASSERT_EQ(ids.size(), 5u);
    server.clock().advanceDays(1);
    auto answer =
        server.call("Course/GetPracticeErrorQuestion", {{"PageNumber", 1}, {"PageSize", 1000}}, token);
    auto today = answer["Data"]["Item"];
    ASSERT_EQ(today.size(), 3u);
    EXPECT_EQ(answer["Data"]["TotalCount"], 3);
    // All five fall due on the same day, and the three that stay are the first uploaded, in upload
    // order.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(today[i]["ErrorId"], ids[i]);
    }
    std::int64_t user = server.app().store().userByName("many")->id;
    for (std::size_t i = 3; i < 5; ++i) {
        auto log = server.app().store().notebookReviews(user, ids[i]);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].kind, "postponed");
        // An entry due on day 1 is moved to day 2. The log keeps both days, and its single record
        // shows that being moved does not count as a practice.
        EXPECT_EQ(log[0].toDay, *log[0].fromDay + 1);
    }
    EXPECT_EQ(entries(token)[0]["NextPracticeTime"], "2024-03-06") << "the newest entry, moved on";
    // Answering the three does not make room for the other two today: the list below is empty
    // rather than filled up again.
    for (std::size_t i = 0; i < 3; ++i) {
        result(ids[i], 1, "r" + std::to_string(i), token);
    }
    EXPECT_TRUE(due(token).empty()) << "the rest stay where the cap put them";
    server.clock().advanceDays(1);
    auto next = due(token);
    // Only the two moved entries are due now, because the three answered right on day 1 come back
    // on day 3. Two fit under the cap of 3, so nothing is moved a second time.
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0]["ErrorId"], ids[3]);
    EXPECT_EQ(next[1]["ErrorId"], ids[4]);
    EXPECT_EQ(server.app().store().notebookReviews(user, ids[3]).size(), 1u) << "moved once";
}

TEST_F(NotebookMethodsTest, ALowerDesiredRetentionGivesLongerIntervals) {
    std::string token = server.registerUser("relaxed", "pw");
    std::vector<std::int64_t> ids;
    for (const Question& question : questions()) {
        ids.push_back(upload(question, token)["Data"]["ErrorId"]);
    }
    server.clock().advanceDays(1);
    // At the default retention, a right answer on 5 March leads to the 7th, two days on.
    EXPECT_EQ(result(ids[0], 1, "a", token)["Data"]["NextPracticeTime"], "2024-03-07");
    // The setting takes effect with the next result, without a restart. At 0.8 the same answer on
    // the same day gives the 10th, five days instead of two.
    server.app().store().putSetting("notebook.retention", "0.8");
    EXPECT_EQ(result(ids[1], 1, "b", token)["Data"]["NextPracticeTime"], "2024-03-10");
    server.app().store().putSetting("notebook.retention", "7");  // unusable: the default
    EXPECT_EQ(result(ids[2], 1, "c", token)["Data"]["NextPracticeTime"], "2024-03-07");
}

}  // namespace
}  // namespace server::testing
