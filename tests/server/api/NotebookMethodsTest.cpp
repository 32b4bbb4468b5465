// The wrong-question notebook through real requests: uploads, lists, privacy and the memory curve.
#include <gtest/gtest.h>

#include <set>

#include "server/TestServer.h"

namespace server::testing {
namespace {

using nlohmann::ordered_json;

// gtest builds the fixture anew for each test, so every test has its own TestServer member and
// moves that server's clock by hand. The helpers are thin wrappers over real requests; the one to
// watch is detail(), which changes the entry it shows.
class NotebookMethodsTest : public ::testing::Test {
protected:
    // The three ids travel together because an upload names all of them, and the server refuses a
    // triple that does not belong together.
    struct Question {
        std::int64_t course = 0;
        std::int64_t topic = 0;
        std::int64_t exercise = 0;
    };

    // The challenge questions of the first playable topic of the first course.
    std::vector<Question> questions() {
        // The topic id is taken from the listing and not fixed here. Callers pick with at(0) or
        // at(1), so the topic must hold at least two questions; with fewer, at() throws and the
        // test fails.
        std::int64_t course = 1;
        auto topics = server.call("Course/GetCourseTopic", {{"CourseId", course}})["Data"]["TopicInfoList"];
        std::int64_t topic = topics[0]["TopicID"];
        std::vector<Question> found;
        auto list = server.call(
            "Course/GetClassChallengeQuestion",
            {{"CourseID", course}, {"TopicID", topic}, {"ReturnCount", 5}})["Data"]["ExerciseDetailList"];
        for (const auto& exercise : list) {
            found.push_back({course, topic, exercise["ExerciseID"]});
        }
        return found;
    }
    // Hands back the whole answer and not just its Data, so that a caller can check a refusal as
    // well. An empty token sends the request as a visitor who is not signed in.
    ordered_json upload(const Question& question, const std::string& token) {
        return server.call("Course/UploadErrorQuestion",
                           {{"CourseID", question.course},
                            {"TopicID", question.topic},
                            {"ExerciseID", question.exercise},
                            {"CreateType", 0},
                            {"Result", -1}},
                           token);
    }
    // Course -1 lists the entries of all courses. Only page 1 with 50 entries is fetched, so sizes
    // taken from the result are true counts only for notebooks up to that length.
    ordered_json entries(const std::string& token, std::int64_t course = -1) {
        auto answer = server.call("Course/GetCourseErrorQuestionInfo",
                                  {{"CourseId", course}, {"PageNumber", 1}, {"PageSize", 50}}, token);
        EXPECT_EQ(answer["State"], 1);
        return answer["Data"]["Item"];
    }
    ordered_json due(const std::string& token) {
        auto answer =
            server.call("Course/GetPracticeErrorQuestion", {{"PageNumber", 1}, {"PageSize", 1000}}, token);
        EXPECT_EQ(answer["State"], 1);
        return answer["Data"]["Item"];
    }
    // Asks the server again at each call, so the result follows the clock. Listing what is due
    // does not count as practice: the forty-day test calls this every day and still finds only the
    // visits through detail() in PracticeNumber.
    bool isDue(const std::string& token, std::int64_t entry) {
        for (const auto& item : due(token)) {
            if (item["ErrorId"] == entry) {
                return true;
            }
        }
        return false;
    }
    // Not a plain read: when the owner opens an entry, that counts as practising it, at most once
    // a day, and moves NextPracticeTime. The answer already includes the visit, so the first one
    // reports PracticeNumber 1. An extra call in a test can therefore change the dates checked
    // after it.
    ordered_json detail(std::int64_t entry, const std::string& token) {
        return server.get("Course/GetErrorQuestionDetail?errorId=" + std::to_string(entry), token);
    }

    TestServer server;
};

TEST_F(NotebookMethodsTest, EveryNotebookMethodNeedsASignedInPupil) {
    Question question = questions().at(0);
    EXPECT_EQ(upload(question, "")["Message"], "请先登录");
    for (const std::string method : {"Course/GetErrorCourseInfo", "Course/GetCourseErrorQuestionInfo",
                                     "Course/GetPracticeErrorQuestion"}) {
        // No token is passed here. One body serves all three methods, although GetErrorCourseInfo
        // is called with an empty object elsewhere.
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
    ASSERT_EQ(added["State"], 1) << added.dump();
    std::int64_t entry = added["Data"]["ErrorId"];
    EXPECT_EQ(added["Data"]["Repeated"], false);

    auto list = entries(token);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["ErrorId"], entry);
    EXPECT_EQ(list[0]["CreateTime"], "2024-03-04");
    EXPECT_EQ(list[0]["Name"], "小学一年级数学 / 第一单元 20以内的数 / 第1课 认识11～20");
    // rfind with position 0 can match only at the very start, so 0 means the content begins with
    // the server's own media address, a full one and not a relative path.
    EXPECT_EQ(list[0]["QuestionContent"].get<std::string>().rfind(server.url() + "/media/", 0), 0u);
    EXPECT_EQ(entries(token, question.course).size(), 1u);
    // Course 2 has nothing from this pupil, which shows that the course id filters the list while
    // -1 does not.
    EXPECT_TRUE(entries(token, 2).empty());

    auto range = server.call("Course/GetErrorCourseInfo", ordered_json::object(), token);
    ASSERT_EQ(range["State"], 1);
    ASSERT_TRUE(range["Data"].is_array());
    ASSERT_EQ(range["Data"].size(), 1u);
    EXPECT_EQ(range["Data"][0]["CourseId"], question.course);
    EXPECT_EQ(range["Data"][0]["CourseName"], "小学一年级数学");
    EXPECT_EQ(range["Data"][0]["ErrorQuestionCount"], 1);

    // The repeat comes on a later day, so it is the question that makes it a repeat and not the
    // date. The old id comes back and the list stays at one entry.
    server.clock().advanceDays(2);
    auto again = upload(question, token);
    EXPECT_EQ(again["Data"]["ErrorId"], entry);
    EXPECT_EQ(again["Data"]["Repeated"], true);
    EXPECT_EQ(entries(token).size(), 1u);
}

TEST_F(NotebookMethodsTest, UploadsOfQuestionsThatDoNotMatchAreRefused) {
    std::string token = server.registerUser("pupil2", "pw");
    Question question = questions().at(0);
    // Each triple spoils one id of a valid question: an exercise that does not exist, a course the
    // topic is not in, and a neighbouring topic that does not hold the exercise. Checking only
    // that the exercise exists would let the last two through.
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
    // This visit is itself a practice if none was counted today, and the number read already
    // includes it. The next counted visit must therefore give exactly one more.
    int practised = detail(theirs, demo)["Data"]["PracticeNumber"];

    server.clock().advanceDays(40);  // everything of the demo pupil is due by now
    std::string other = server.registerUser("other", "pw");
    EXPECT_TRUE(entries(other).empty());
    EXPECT_TRUE(due(other).empty());
    EXPECT_TRUE(server.call("Course/GetErrorCourseInfo", ordered_json::object(), other)["Data"].empty());
    auto refused = detail(theirs, other);
    EXPECT_EQ(refused["State"], 0);
    EXPECT_EQ(refused["Message"], "错题不存在");
    // The clock has moved 40 days and a token lasts 30, so the owner signs in afresh for this
    // visit.
    EXPECT_EQ(detail(theirs, server.login())["Data"]["PracticeNumber"], practised + 1)
        << "only the owner's own visit counted";
    EXPECT_EQ(detail(987654, demo)["State"], 0);
    // The %20 are encoded blanks, so the id reads "1 OR TRUE". It has to be refused as malformed,
    // with State 2, and not be cut down to the number 1 or reach the query as text.
    EXPECT_EQ(server.get("Course/GetErrorQuestionDetail?errorId=1%20OR%20TRUE", server.login())["State"], 2);
}

TEST_F(NotebookMethodsTest, TheDemoNotebookSpansSeveralDaysAndSomeIsDueToday) {
    std::string token = server.login();
    auto list = entries(token);
    std::set<std::string> days;
    for (const auto& entry : list) {
        // CreateTime holds the day without a time, so the size of the set is the number of
        // different days.
        days.insert(entry["CreateTime"].get<std::string>());
    }
    EXPECT_GE(days.size(), 5u);
    auto today = due(token);
    EXPECT_GT(today.size(), 0u);
    // Fewer due than listed means that some entries are still waiting for their day.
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
    // A reference into answer, which must stay alive and unchanged while data is read.
    const ordered_json& data = answer["Data"];
    EXPECT_EQ(data["Name"], "小学一年级数学 / 第一单元 20以内的数 / 第1课 认识11～20");
    EXPECT_EQ(data["CreateTime"], "2024-03-04");
    // The visit just made on the day of the upload is the first practice; the upload itself is not
    // counted. Its time is that of the test clock, which has not moved.
    EXPECT_EQ(data["PracticeNumber"], 1);
    EXPECT_EQ(data["PracticeTime"], "2024-03-04 09:00");
    EXPECT_TRUE(data["QuestionTypeText"].is_string());
    EXPECT_TRUE(data["QuestionLevelText"].is_string());
    EXPECT_TRUE(data["QuestionContent"].is_string());
    EXPECT_TRUE(data["QuestionResult"].is_string());
    EXPECT_TRUE(data["QuestionAnalyze"].is_string());
    ASSERT_TRUE(data["Options"].is_array());
    for (const auto& option : data["Options"]) {
        EXPECT_TRUE(option["OptionContent"].is_string());
        EXPECT_TRUE(option["IsAnswer"].is_boolean());
    }
}

// Forty days of a pupil who revises whatever the clock says is due, every morning.
TEST_F(NotebookMethodsTest, DuePractiseClimbsTheMemoryCurveOverFortyDays) {
    std::string token = server.registerUser("curve", "pw");
    std::int64_t entry = upload(questions().at(0), token)["Data"]["ErrorId"];
    std::vector<int> practisedOn;
    for (int day = 0; day <= 40; ++day) {
        token = server.login("curve", "pw");  // a token lasts 30 days; the pupil signs in each morning
        if (isDue(token, entry)) {
            practisedOn.push_back(day);
            auto answer = detail(entry, token);
            ASSERT_EQ(answer["State"], 1);
            EXPECT_EQ(answer["Data"]["PracticeNumber"], static_cast<int>(practisedOn.size()));
            // Practising has to take the entry off today's list at once, or a pupil would be
            // offered it again the same morning.
            EXPECT_FALSE(isDue(token, entry)) << "day " << day;
        }
        server.clock().advanceDays(1);
    }
    // The gaps between practices are 1, 2, 4, 7 and 15 days: 0+1=1, 1+2=3, 3+4=7, 7+7=14,
    // 14+15=29. Nothing more falls due up to day 40, so the step after that is longer than 11
    // days.
    EXPECT_EQ(practisedOn, (std::vector<int>{1, 3, 7, 14, 29}));
}

TEST_F(NotebookMethodsTest, EarlyPractiseCountsButDoesNotClimb) {
    std::string token = server.registerUser("early", "pw");
    std::int64_t entry = upload(questions().at(0), token)["Data"]["ErrorId"];
    // Day 0: the wrong answer itself; a look the same day is counted, the entry stays due tomorrow.
    EXPECT_EQ(detail(entry, token)["Data"]["NextPracticeTime"], "2024-03-05");
    server.clock().advanceDays(1);
    ASSERT_TRUE(isDue(token, entry));
    EXPECT_EQ(detail(entry, token)["Data"]["NextPracticeTime"], "2024-03-07");  // climbed: 2 days
    server.clock().advanceDays(1);
    auto early = detail(entry, token)["Data"];
    // Days 0, 1 and 2 each had one visit, and each counted, whether the entry was due or not.
    EXPECT_EQ(early["PracticeNumber"], 3);
    EXPECT_EQ(early["PracticeTime"], "2024-03-06 09:00");
    EXPECT_EQ(early["NextPracticeTime"], "2024-03-08") << "the same 2-day step, counted from this practice";
    server.clock().advanceDays(1);
    // Today is 2024-03-07, the date set on day 1. The early practice on 03-06 moved it to 03-08,
    // so the entry must not show up yet.
    EXPECT_FALSE(isDue(token, entry));
    server.clock().advanceDays(1);
    ASSERT_TRUE(isDue(token, entry));
    EXPECT_EQ(detail(entry, token)["Data"]["NextPracticeTime"], "2024-03-12");  // climbed: 4 days
}

TEST_F(NotebookMethodsTest, OnlyOnePractiseADayCounts) {
    std::string token = server.registerUser("twice", "pw");
    std::int64_t entry = upload(questions().at(0), token)["Data"]["ErrorId"];
    server.clock().advanceDays(1);
    auto first = detail(entry, token)["Data"];
    // One hour later is still the same day, so the second visit shows the entry but leaves count,
    // time and next date as they were.
    server.clock().advance(3600);
    auto second = detail(entry, token)["Data"];
    EXPECT_EQ(first["PracticeNumber"], 1);
    EXPECT_EQ(second["PracticeNumber"], 1);
    EXPECT_EQ(second["PracticeTime"], first["PracticeTime"]);
    EXPECT_EQ(second["NextPracticeTime"], first["NextPracticeTime"]);
}

TEST_F(NotebookMethodsTest, AnotherWrongAnswerStartsTheScheduleAgain) {
    std::string token = server.registerUser("again", "pw");
    Question question = questions().at(0);
    std::int64_t entry = upload(question, token)["Data"]["ErrorId"];
    for (int day : {1, 2, 4}) {
        // Days are set from START and not added up, so the visits fall on days 1, 2 and 4. Day 1
        // climbs to the 2-day step (due day 3), day 2 is early (due day 4), and day 4 climbs to
        // the 4-day step (due day 8).
        server.clock().set(TestServer::START + std::int64_t{day} * 86400);
        detail(entry, token);
    }
    server.clock().set(TestServer::START + 5 * 86400);
    EXPECT_FALSE(isDue(token, entry));
    upload(question, token);
    server.clock().advanceDays(1);
    // Without the new upload the entry would wait until day 8. Being due on day 6 shows that the
    // schedule went back to its first step of one day.
    EXPECT_TRUE(isDue(token, entry));
    EXPECT_EQ(entries(token)[0]["CreateTime"], "2024-03-04") << "it entered the notebook on its first day";
}

}  // namespace
}  // namespace server::testing
