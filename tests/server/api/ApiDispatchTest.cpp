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

// Parsing recurses once per level, so a small body nested deeply would exhaust a request thread's
// stack. Bodies nested more than 512 levels deep get exactly the answer of a malformed body.
TEST_F(ApiDispatchTest, BodiesNestedTooDeeplyAreAnsweredAsMalformed) {
    auto arrays = [](int depth) {
        return "{\"a\":" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
    };
    auto objects = [](int depth) {
        std::string body;
        for (int i = 0; i < depth; ++i) {
            body += "{\"a\":";
        }
        return body + "1" + std::string(depth, '}');
    };
    const auto malformed = server.raw("POST", "/api/Common/GetAppVersion", "not json");
    ASSERT_TRUE(malformed);
    ASSERT_EQ(ordered_json::parse(malformed->body)["State"], 2);

    struct Case {
        std::string body;
        bool refused;
    };
    const Case cases[] = {
        {arrays(512), false},
        {objects(512), false},
        {arrays(513), true},
        {objects(513), true},
        {"{\"a\":[{\"b\":" + arrays(511) + "}]}", true},
        // The size of a fuzzer's reproducer (about 30 000 levels, under the 64 KiB body limit).
        {"{\"PageNumber\":" + std::string(30'000, '[') + std::string(30'000, ']') + "}", true},
        // Brackets inside strings, also after an escaped quote, are text.
        {"{\"a\":\"\\\"" + std::string(600, '[') + "\"}", false},
    };
    for (const Case& c : cases) {
        auto result = server.raw("POST", "/api/Common/GetAppVersion", c.body);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        if (c.refused) {
            EXPECT_EQ(result->body, malformed->body) << c.body.substr(0, 60);
        } else {
            EXPECT_EQ(ordered_json::parse(result->body)["State"], 1) << c.body.substr(0, 60);
        }
    }
}

}  // namespace
}  // namespace server::testing
