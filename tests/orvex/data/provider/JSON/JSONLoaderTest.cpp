/*
 * Checks how JSONLoader turns a method name and parameters into a request, without sending
 * anything. composeURL is tested alone for order and escaping, then createRequest for the way it
 * splits parameters between URL and body and for its headers. The base URL and token are static
 * state of Server, so the fixture sets them before each request test.
 */
#include "orvex/data/provider/JSON/JSONLoader.h"

#include <gtest/gtest.h>

#include <string>

#include "orvex/net/Server.h"

namespace {

using orvex::data::provider::JSON::JSONLoader;
using orvex::net::Server;
using Json = nlohmann::ordered_json;

TEST(ComposeURL, AppendsEachPairInTheObjectsOwnOrder) {
    struct Case {
        const char* parameters;
        const char* path;
    };
    // The pair b, a keeps its order, where a sorted map would give a=1&b=2. Strings lose their
    // quotes, null becomes the text null, and an empty object or a null document adds no question
    // mark.
    const Case cases[] = {
        {R"({"errorId":17})", "Course/GetErrorQuestionDetail?errorId=17"},
        {R"({"b":"2","a":1})", "Course/GetErrorQuestionDetail?b=2&a=1"},
        {"{}", "Course/GetErrorQuestionDetail"},
        {"null", "Course/GetErrorQuestionDetail"},
        {R"({"x":-1.5,"y":true,"z":null})", "Course/GetErrorQuestionDetail?x=-1.5&y=true&z=null"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JSONLoader::composeURL("Course/GetErrorQuestionDetail", Json::parse(c.parameters)), c.path)
            << c.parameters;
    }
}

TEST(ComposeURL, AValueCannotAddPairsOfItsOwn) {
    // Unescaped, this value would read as a second pair, admin=1. Both & and = must be encoded.
    EXPECT_EQ(JSONLoader::composeURL("M", Json{{"id", "1&admin=1"}}), "M?id=1%26admin%3D1");
    // Keys are escaped too, and a space becomes %20, not a plus sign.
    EXPECT_EQ(JSONLoader::composeURL("M", Json{{"a b", "x#y?z/"}}), "M?a%20b=x%23y%3Fz%2F");
    // Escaping works on UTF-8 bytes, so each of these two characters gives three escapes.
    EXPECT_EQ(JSONLoader::composeURL("M", Json{{"k", "数学"}}), "M?k=%E6%95%B0%E5%AD%A6");
    EXPECT_EQ(JSONLoader::composeURL("M", Json{{"k", "a-b.c_d~e"}}), "M?k=a-b.c_d~e");
}

class CreateRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        Server::URL("http://127.0.0.1:8080/api/");
        Server::removeToken();
    }
    void TearDown() override { Server::removeToken(); }
};

TEST_F(CreateRequestTest, APostCarriesTheParameterTextOrAnEmptyObject) {
    auto request = JSONLoader::createRequest("Course/GetCourse", R"({"a":1})", "POST");
    EXPECT_EQ(request.method, platform::net::HttpMethod::Post);
    EXPECT_EQ(request.url, "http://127.0.0.1:8080/api/Course/GetCourse");
    EXPECT_EQ(request.body, R"({"a":1})");
    // Empty parameter text must still give a valid JSON body.
    EXPECT_EQ(JSONLoader::createRequest("Common/GetAppVersion", "", "POST").body, "{}");
}

TEST_F(CreateRequestTest, AGetComposesTheQueryAndHasNoBody) {
    auto request = JSONLoader::createRequest("Course/GetErrorQuestionDetail", R"({"errorId":17})", "GET");
    EXPECT_EQ(request.method, platform::net::HttpMethod::Get);
    EXPECT_EQ(request.url, "http://127.0.0.1:8080/api/Course/GetErrorQuestionDetail?errorId=17");
    EXPECT_TRUE(request.body.empty());
    // The text null counts as no parameters, so the URL ends without a query.
    EXPECT_EQ(JSONLoader::createRequest("Common/GetRunningMode.cfg", "null", "GET").url,
              "http://127.0.0.1:8080/api/Common/GetRunningMode.cfg");
}

TEST_F(CreateRequestTest, HeadersAreUserAgentAuthorizationAndContentTypeInThisOrder) {
    using Headers = platform::net::HttpHeaders;
    // Without a token the Authorization header is left out entirely, not sent empty. A GET carries
    // Content-Type even though it has no body.
    EXPECT_EQ(JSONLoader::createRequest("M", "{}", "GET").headers,
              (Headers{{"User-Agent", Server::userAgent()}, {"Content-Type", "application/json"}}));
    Server::addToken("Bearer", "t");
    EXPECT_EQ(JSONLoader::createRequest("M", "{}", "POST").headers,
              (Headers{{"User-Agent", Server::userAgent()},
                       {"Authorization", "Bearer t"},
                       {"Content-Type", "application/json"}}));
}

}  // namespace
