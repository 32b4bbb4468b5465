// The envelope and the refusals every method shares: malformed requests, unknown methods, limits.
#include <gtest/gtest.h>

#include "server/TestServer.h"

namespace server::testing {
namespace {

using nlohmann::ordered_json;

class ApiDispatchTest : public ::testing::Test {
protected:
    TestServer server;
};

TEST_F(ApiDispatchTest, EveryAnswerIsAnEnvelopeInThatKeyOrder) {
    auto answer = server.call("Course/GetCourse", {{"PageNumber", 1}, {"PageSize", 1000}});
    ASSERT_TRUE(answer.is_object());
    std::vector<std::string> keys;
    for (auto it = answer.begin(); it != answer.end(); ++it) {
        keys.push_back(it.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"State", "Data", "Message"}));
    EXPECT_EQ(answer["State"], 1);
    EXPECT_EQ(answer["Message"], "");
}

TEST_F(ApiDispatchTest, MalformedBodiesAreAnsweredWithStateTwo) {
    for (const std::string body : {"{\"CourseId\": 1", "not json", "[1, 2]", "\"text\"", "{\"a\":1}}"}) {
        auto result = server.raw("POST", "/api/Course/GetCourseDetail", body);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        auto answer = ordered_json::parse(result->body);
        EXPECT_EQ(answer["State"], 2) << body;
        EXPECT_FALSE(answer["Message"].get<std::string>().empty());
    }
}

TEST_F(ApiDispatchTest, MissingOrMistypedParametersAreStateTwo) {
    EXPECT_EQ(server.call("Course/GetCourseDetail", ordered_json::object())["State"], 2);
    EXPECT_EQ(server.call("Course/GetCourseDetail", {{"CourseId", "one"}})["State"], 2);
    EXPECT_EQ(server.call("Course/GetCourseDetail", {{"CourseId", true}})["State"], 2);
    EXPECT_EQ(server.call("Course/GetCourseDetail", {{"CourseId", 1.5}})["State"], 2);
    EXPECT_EQ(server.call("Account/StudentLogin", {{"UserName", 5}, {"Password", "x"}})["State"], 2);
    // A number given as its decimal text is fine (a query has nothing else).
    EXPECT_EQ(server.call("Course/GetCourseDetail", {{"CourseId", "1"}})["State"], 1);
}

TEST_F(ApiDispatchTest, EmptyBodyCountsAsNoParameters) {
    auto result = server.raw("POST", "/api/Common/GetAppVersion", "");
    ASSERT_TRUE(result);
    EXPECT_EQ(ordered_json::parse(result->body)["State"], 1);
}

TEST_F(ApiDispatchTest, UnknownPathsAreNotFound) {
    for (const std::string path :
         {"/api/Course/NoSuchMethod", "/api/", "/nothing", "/api/course/getcourse"}) {
        auto result = server.raw("POST", path, "{}");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 404) << path;
    }
}

TEST_F(ApiDispatchTest, OversizedBodiesAreRefusedBeforeTheyAreRead) {
    std::string name(100'000, 'a');
    auto result = server.raw("POST", "/api/Account/StudentLogin",
                             ordered_json{{"UserName", name}, {"Password", "x"}}.dump());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 413);
}

TEST_F(ApiDispatchTest, DeeplyNestedJsonIsHandled) {
    std::string body = "{\"a\":" + std::string(30'000, '[') + std::string(30'000, ']') + "}";
    auto result = server.raw("POST", "/api/Common/GetAppVersion", body);
    ASSERT_TRUE(result);
    EXPECT_EQ(ordered_json::parse(result->body)["State"], 1);
}

}  // namespace
}  // namespace server::testing
