#include "orvex/net/Server.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/system/System.h"
#include "support/TempDir.h"

namespace {

using orvex::net::Server;
using platform::net::HttpHeader;
using platform::net::HttpHeaders;
using platform::net::HttpMethod;

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Server::URL("http://127.0.0.1:8080/api/");
        Server::removeToken();
    }
    void TearDown() override { Server::removeToken(); }
};

TEST_F(ServerTest, UserAgentNamesTheSystemAndTheDescriptorVersion) {
    test::TempDir app;
    app.write("application.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<application><id>x</id>"
              "<versionNumber>7.8.9</versionNumber></application>");
    const std::string before = Server::userAgent();
    test::ScopedEnv env("ORBILO_APP_DIR", app.path().string());
    EXPECT_EQ(Server::describeUserAgent(), "vantu (" + platform::system::osDescription() + ") Quor 7.8.9");
    EXPECT_EQ(Server::userAgent(), before) << "built once, never changed";
}

TEST_F(ServerTest, AURLRequestIsTheBaseAndThePathConcatenated) {
    const auto get = Server::createURLRequest("Course/GetCourse");
    EXPECT_EQ(get.url, "http://127.0.0.1:8080/api/Course/GetCourse");
    EXPECT_EQ(get.method, HttpMethod::Get);
    EXPECT_EQ(Server::createURLRequest("a/b.bin", "POST").method, HttpMethod::Post);
    EXPECT_EQ(Server::createLongURLRequest("http://127.0.0.1:9/x.exe").url, "http://127.0.0.1:9/x.exe");
}

TEST_F(ServerTest, TheTokenIsTypeBlankValueUntilRemoved) {
    EXPECT_EQ(Server::token(), "");
    EXPECT_EQ(Server::createURLRequest("M").headers, (HttpHeaders{{"User-Agent", Server::userAgent()}}));

    Server::addToken("Bearer", "abc");
    EXPECT_EQ(Server::token(), "Bearer abc");
    EXPECT_EQ(Server::createURLRequest("M").headers,
              (HttpHeaders{{"User-Agent", Server::userAgent()}, {"Authorization", "Bearer abc"}}));

    Server::addToken("Basic", "xyz");
    EXPECT_EQ(Server::token(), "Basic xyz") << "a later login replaces the header";

    Server::removeToken();
    EXPECT_EQ(Server::token(), "");
    EXPECT_EQ(Server::createURLRequest("M").headers.size(), 1u);
}

TEST_F(ServerTest, TheAuthorizationGoesOnlyToTheAPIOrigin) {
    Server::addToken("Bearer", "secret");
    struct Case {
        const char* url;
        bool authorized;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/videos/a.mp4", true}, {"HTTP://127.0.0.1:8080/setup.exe", true},
        {"http://127.0.0.1:8081/setup.exe", false},   {"https://127.0.0.1:8080/setup.exe", false},
        {"http://127.0.0.2:8080/setup.exe", false},   {"http://127.0.0.1:8080@127.0.0.9/setup.exe", false},
        {"http://127.0.0.1/setup.exe", false},        {"setup.exe", false},
    };
    for (const Case& c : cases) {
        const auto headers = Server::createLongURLRequest(c.url).headers;
        EXPECT_EQ(headers.size(), c.authorized ? 2u : 1u) << c.url;
        EXPECT_EQ(headers.front(), (HttpHeader{"User-Agent", Server::userAgent()})) << c.url;
    }
}

TEST_F(ServerTest, DefaultPortsAreTheSameOrigin) {
    Server::URL("http://127.0.0.1/api/");
    EXPECT_TRUE(Server::isAPIOrigin("http://127.0.0.1:80/file"));
    Server::URL("https://Example.org/api/");
    EXPECT_TRUE(Server::isAPIOrigin("https://example.org:443/file"));
    EXPECT_FALSE(Server::isAPIOrigin("http://example.org/file"));
}

TEST_F(ServerTest, APathCannotMoveARequestToAnotherHost) {
    Server::URL("http://127.0.0.1:8080");  // no path of its own
    Server::addToken("Bearer", "secret");
    const auto request = Server::createURLRequest("@127.0.0.9/steal");
    EXPECT_EQ(request.url, "http://127.0.0.1:8080@127.0.0.9/steal");
    EXPECT_EQ(request.headers.size(), 1u);
}

}  // namespace
