// The same pupil's session against a SQLite server and a PostgreSQL server, seeded alike or moved
// over by migrate: every answer of every method is the same text (the access tokens and server
// addresses aside).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/TestServer.h"
#include "store/StoreError.h"
#include "store/postgres/SqliteToPostgres.h"

namespace server::testing {
namespace {

using nlohmann::ordered_json;

// One request of the replayed session. The list of these is built once and sent in the same order
// to both servers, so the answers can be compared one by one.
struct Call {
    std::string method;  // "GET:" prefix: a GET of method and query
    ordered_json parameters;
    // False leaves out the Authorization header although the session has a token, so failed
    // sign-ins, a registration and a catalogue page are also compared without one.
    bool signedIn = true;
};

// Keeps no state of its own. The two tests differ in how the PostgreSQL side got its data and
// share expectTheSameSession for the comparison.
class PostgresSameAnswersTest : public ::testing::Test {
protected:
    // The answer's text with what differs by nature (this server's address, the tokens) named.
    static std::string comparable(TestServer& server, std::string body,
                                  const std::vector<std::string>& tokens) {
        // The search resumes behind the inserted text, so a replacement is never scanned again. An
        // empty from is skipped because find would match it at every position and the loop would
        // not end; signUp below passes an empty token when the answer has none.
        auto replaceAll = [&body](const std::string& from, const std::string& to) {
            for (std::size_t at = body.find(from); !from.empty() && at != std::string::npos;
                 at = body.find(from, at + to.size())) {
                body.replace(at, from.size(), to);
            }
        };
        replaceAll(server.url(), "{server}");
        for (const std::string& token : tokens) {
            replaceAll(token, "{token}");
        }
        return body;
    }

    // Joins the status and the body into one text, so a difference in either shows in a single
    // comparison.
    static std::string answer(TestServer& server, const Call& call, const std::string& token) {
        httplib::Headers headers{{"User-Agent", "vantu (Linux test) Quor 1.0.0"}};
        if (call.signedIn && !token.empty()) {
            headers.emplace("Authorization", "Bearer " + token);
        }
        // A prefix test: rfind from position 0 can match only at the start.
        // "GET:Course/X?errorId=3" is sent as a GET of /api/Course/X?errorId=3, anything else as a
        // POST with the parameters as its body.
        bool get = call.method.rfind("GET:", 0) == 0;
        httplib::Result result =
            get ? server.raw("GET", "/api/" + call.method.substr(4), "", headers)
                : server.raw("POST", "/api/" + call.method, call.parameters.dump(), headers);
        if (!result) {
            // Two servers that both stay silent would compare as equal empty texts, so the failure
            // has to be recorded here.
            ADD_FAILURE() << call.method << ": no answer";
            return "";
        }
        return std::to_string(result->status) + " " + result->body;
    }

    // Every method, over the whole catalogue, then wrong answers and the notebook practised.
    static void expectTheSameSession(TestServer& sqlite, TestServer& postgres) {
        std::string sqliteToken = sqlite.login();
        std::string postgresToken = postgres.login();
        // A failed ASSERT leaves only this helper; the test that called it goes on with its next
        // statement.
        ASSERT_FALSE(sqliteToken.empty());
        ASSERT_FALSE(postgresToken.empty());

        std::vector<Call> calls{
            {"Common/GetAppVersion", ordered_json::object()},
            {"Account/StudentLogin", {{"UserName", "demo"}, {"Password", "wrong"}}, false},
            {"Account/StudentLogin", {{"UserName", "nobody"}, {"Password", "orbilo123"}}, false},
            {"Common/Register", {{"UserName", "demo"}, {"Password", "orbilo123"}}, false},
            {"Course/GetCourse", {{"PageNumber", 1}, {"PageSize", 1000}}},
            {"Course/GetCourse", {{"PageNumber", 2}, {"PageSize", 7}}, false},
            {"Course/GetSampleQuestion", {{"ExerciseIDList", "1,2,3,4,5,6,7,8,9,10,11,12,13,14"}}},
            {"Course/GetErrorCourseInfo", ordered_json::object()},
            {"Course/GetCourseErrorQuestionInfo", {{"CourseId", -1}, {"PageNumber", 1}, {"PageSize", 50}}},
            {"Course/GetPracticeErrorQuestion", {{"PageNumber", 1}, {"PageSize", 1000}}},
        };
        // The catalogue is walked on the SQLite server alone. Its ids go into the calls for both,
        // so the PostgreSQL side must hold the same courses and topics under the same ids.
        auto courses =
            sqlite.call("Course/GetCourse", {{"PageNumber", 1}, {"PageSize", 1000}})["Data"]["MyCourseList"];
        ASSERT_FALSE(courses.empty());
        for (const auto& course : courses) {
            // Kept as JSON, so the id goes back in the type in which the server sent it.
            ordered_json id = course["CourseID"];
            calls.push_back({"Course/GetCourseDetail", {{"CourseId", id}}});
            calls.push_back({"Course/GetCourseTopic", {{"CourseId", id}}});
            for (const auto& topic :
                 sqlite.call("Course/GetCourseTopic", {{"CourseId", id}})["Data"]["TopicInfoList"]) {
                ordered_json parameters{{"CourseID", id}, {"TopicID", topic["TopicID"]}};
                calls.push_back({"Course/GetVideoPlayXml", parameters});
                // The call queued above holds its own copy of the parameters, so ReturnCount
                // reaches only the challenge request.
                parameters["ReturnCount"] = 5;
                calls.push_back({"Course/GetClassChallengeQuestion", parameters});
            }
        }
        // Wrong answers of the first course's first topic, then the notebook read and practised.
        auto topic = sqlite.call("Course/GetCourseTopic",
                                 {{"CourseId", courses[0]["CourseID"]}})["Data"]["TopicInfoList"][0];
        auto questions = sqlite.call("Course/GetClassChallengeQuestion",
                                     {{"CourseID", courses[0]["CourseID"]},
                                      {"TopicID", topic["TopicID"]},
                                      {"ReturnCount", 5}})["Data"]["ExerciseDetailList"];
        // The uploads are only queued here; no notebook changes until the loop at the end sends
        // them.
        for (const auto& question : questions) {
            calls.push_back({"Course/UploadErrorQuestion",
                             {{"CourseID", courses[0]["CourseID"]},
                              {"TopicID", topic["TopicID"]},
                              {"ExerciseID", question["ExerciseID"]},
                              {"CreateType", 0},
                              {"Result", -1}}});
        }
        calls.push_back({"Course/GetErrorCourseInfo", ordered_json::object()});
        calls.push_back(
            {"Course/GetCourseErrorQuestionInfo", {{"CourseId", -1}, {"PageNumber", 1}, {"PageSize", 50}}});
        calls.push_back({"Course/GetPracticeErrorQuestion", {{"PageNumber", 1}, {"PageSize", 1000}}});
        // Read before the queued uploads are sent, so these are entries the pupil already has. The
        // seeded or moved data must bring some, or the check below ends the session.
        auto due = sqlite.call("Course/GetPracticeErrorQuestion", {{"PageNumber", 1}, {"PageSize", 1000}},
                               sqliteToken)["Data"]["Item"];
        ASSERT_FALSE(due.empty());
        for (const auto& entry : due) {
            calls.push_back(
                {"GET:Course/GetErrorQuestionDetail?errorId=" + entry["ErrorId"].dump(), nullptr});
        }
        calls.push_back({"GET:Course/GetErrorQuestionDetail?errorId=999999", nullptr});
        calls.push_back({"Course/GetPracticeErrorQuestion", {{"PageNumber", 1}, {"PageSize", 1000}}});

        // The fixed calls alone come to 15, so passing 40 needs the courses, topics, questions and
        // notebook entries to have been found.
        ASSERT_GT(calls.size(), 40u);  // the walk over the catalogue added its calls
        // Each call goes to both servers before the next one, so both notebooks have seen the same
        // writes at every comparison. The loop stops at the first difference, since later answers
        // may depend on it.
        for (const Call& call : calls) {
            std::string expected = comparable(sqlite, answer(sqlite, call, sqliteToken), {sqliteToken});
            std::string actual = comparable(postgres, answer(postgres, call, postgresToken), {postgresToken});
            ASSERT_EQ(actual, expected) << call.method << " " << call.parameters.dump();
        }
    }
};

TEST_F(PostgresSameAnswersTest, EveryMethodAnswersAlikeOnBothBackEnds) {
    TestServer sqlite{TestServer::Options{.postgres = false}};
    TestServer postgres{TestServer::Options{.postgres = true}};
    expectTheSameSession(sqlite, postgres);

    // A new pupil: the same id, answers and first steps on both.
    auto signUp = [](TestServer& server) {
        auto result = server.raw("POST", "/api/Common/Register",
                                 ordered_json{{"UserName", "newpupil"}, {"Password", "secret12"}}.dump(), {});
        auto parsed = ordered_json::parse(result->body);
        // The token has to be read from the answer first, because comparable can only replace a
        // text it is given.
        std::string token = parsed["Data"].value("AccessToken", "");
        return comparable(server, result->body, {token});
    };
    EXPECT_EQ(signUp(postgres), signUp(sqlite));
}

TEST_F(PostgresSameAnswersTest, MigrateMovesASchoolsDataWithEveryAnswerUnchanged) {
    TestServer sqlite{TestServer::Options{.postgres = false}};
    // Something of the pupil's own beyond the seed: a new account.
    sqlite.registerUser("migrated", "secret12");
    // Starts without the seed, so the rows it answers with after the move came from the SQLite
    // file.
    TestServer postgres{TestServer::Options{.seeded = false, .postgres = true}};
    auto counts = store::postgres::SqliteToPostgres::run(sqlite.data() / "orbilo.db", postgres.database());
    // The seeded pupil and the account registered above.
    EXPECT_EQ(counts["user"], 2);
    EXPECT_GT(counts["course"], 0);
    EXPECT_GT(counts["notebook"], 0);
    expectTheSameSession(sqlite, postgres);
    // The password is given in plain text again, so this also shows that the moved credentials
    // still match it.
    EXPECT_FALSE(postgres.login("migrated", "secret12").empty());
    // New rows continue after the moved ids, as they would have on SQLite.
    sqlite.registerUser("after", "secret12");
    postgres.registerUser("after", "secret12");
    // Both sides have had the same registrations by now. An id sequence left at its start by the
    // move would give a different id here or collide with a moved row.
    EXPECT_EQ(postgres.app().store().userByName("after")->id, sqlite.app().store().userByName("after")->id);
    // A second move into the same database is refused rather than merged.
    EXPECT_THROW(store::postgres::SqliteToPostgres::run(sqlite.data() / "orbilo.db", postgres.database()),
                 store::StoreError);
}

}  // namespace
}  // namespace server::testing
