// Registration, login, tokens and the login slowdown, through real requests.
#include <gtest/gtest.h>

#include "server/TestServer.h"

namespace server::testing {
namespace {

using nlohmann::ordered_json;

// Drives registration, login and token checks over real HTTP and asserts on the parsed envelopes.
// The fixture owns its server, so each test starts with fresh data and a fresh clock, and
// registered names, failure counts and elapsed days never reach another test. Tokens come out of
// the Data of a registration or login and go into notebookRange, whose State tells whether the
// server accepted them. Waits and expiry are tested by advancing the server's clock, not by
// sleeping.
class AccountMethodsTest : public ::testing::Test {
protected:
    ordered_json registerAs(const std::string& name, const std::string& password) {
        return server.call("Common/Register", {{"UserName", name}, {"Password", password}});
    }
    ordered_json loginAs(const std::string& name, const std::string& password) {
        return server.call("Account/StudentLogin", {{"UserName", name}, {"Password", password}});
    }
    // A method that needs a signed-in pupil.
    ordered_json notebookRange(const std::string& token) {
        return server.call("Course/GetErrorCourseInfo", ordered_json::object(), token);
    }

    TestServer server;
};

// The ASSERT below ends only this helper, not the calling test. It guards the conversion to
// std::string, which throws when the value has another type.
void expectSessionFields(const ordered_json& data, const std::string& name) {
    EXPECT_TRUE(data["UserId"].is_number_integer());
    EXPECT_EQ(data["UserName"], name);
    EXPECT_TRUE(data["Sex"].is_number_integer());
    EXPECT_TRUE(data["SchoolsId"].is_number_integer());
    EXPECT_TRUE(data["GradeId"].is_number_integer());
    EXPECT_TRUE(data["PhotoStr"].is_string());
    EXPECT_EQ(data["IsDisabled"], 0);
    EXPECT_EQ(data["TokenType"], "Bearer");
    ASSERT_TRUE(data["AccessToken"].is_string());
    const std::string token = data["AccessToken"];
    EXPECT_EQ(token.size(), 64u);
    // Lowercase hexadecimal only: a single uppercase letter or other character gives a position
    // instead of npos.
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST_F(AccountMethodsTest, RegistrationSignsInAndTheTokenOpensTheNotebook) {
    auto answer = registerAs("小明", "secret1");
    ASSERT_EQ(answer["State"], 1) << answer.dump();
    expectSessionFields(answer["Data"], "小明");
    EXPECT_EQ(notebookRange(answer["Data"]["AccessToken"])["State"], 1);

    auto login = loginAs("小明", "secret1");
    ASSERT_EQ(login["State"], 1);
    expectSessionFields(login["Data"], "小明");
    EXPECT_EQ(login["Data"]["UserId"], answer["Data"]["UserId"]);
    // A login issues a new token instead of handing back the one from registration, while the
    // UserId above stays the same.
    EXPECT_NE(login["Data"]["AccessToken"], answer["Data"]["AccessToken"]);
}

TEST_F(AccountMethodsTest, TheDemoPupilCanLogIn) {
    auto login = loginAs(TestServer::PUPIL, TestServer::PASSWORD);
    ASSERT_EQ(login["State"], 1);
    expectSessionFields(login["Data"], TestServer::PUPIL);
}

TEST_F(AccountMethodsTest, RegistrationRefusesNamesAndPasswordsOutsideTheRules) {
    struct Case {
        std::string name;
        std::string password;
        std::string message;
    };
    // Seventeen characters of three UTF-8 bytes each, 51 bytes in all and one character over the
    // limit. The end of the test cuts it at byte 48, which is a character boundary, to get a name
    // of exactly sixteen.
    std::string seventeen = "一二三四五六七八九十一二三四五六七";
    // Each row breaks one rule only, so the message shows which rule answered. "okname" can be
    // repeated because none of its registrations succeeds; otherwise later rows would report a
    // name already in use.
    for (const Case& c : std::vector<Case>{
             {"", "pw", "请填写名称"},
             {"a b", "pw", "无效用户名"},
             {"a\u3000b", "pw", "无效用户名"},
             {"tab\tname", "pw", "无效用户名"},
             {seventeen, "pw", "用户名不能超过16个字符"},
             {std::string(5000, 'x'), "pw", "用户名不能超过16个字符"},
             {"okname", "", "请填写密码"},
             {"okname", "p w", "无效密码"},
             {"okname", "p\u3000w", "无效密码"},
             {"okname", "12345678901234567", "密码不能超过16个字符"},
             {TestServer::PUPIL, "another", "用户名已存在"},
         }) {
        auto answer = registerAs(c.name, c.password);
        EXPECT_EQ(answer["State"], 0) << c.name;
        EXPECT_EQ(answer["Message"], c.message) << c.name;
    }
    // Text that is not UTF-8 is not JSON.
    auto result =
        server.raw("POST", "/api/Common/Register", "{\"UserName\":\"bad\xff\",\"Password\":\"pw\"}");
    ASSERT_TRUE(result);
    // State 2 marks a malformed request, unlike the State 0 of a refused name above. The body is
    // written by hand because dump() throws on a string that is not UTF-8.
    EXPECT_EQ(ordered_json::parse(result->body)["State"], 2);
    // Sixteen Chinese characters are sixteen characters, not 48 bytes.
    EXPECT_EQ(registerAs(seventeen.substr(0, 16 * 3), "pw")["State"], 1);
}

TEST_F(AccountMethodsTest, SqlLookingNamesAreJustNames) {
    // Twelve characters without a space, so it passes the registration rules and really reaches
    // the database.
    std::string tricky = "x'OR'1'='1--";
    ASSERT_EQ(registerAs(tricky, "pw1")["State"], 1);
    EXPECT_EQ(loginAs(tricky, "pw1")["Data"]["UserName"], tricky);
    EXPECT_EQ(loginAs("demo'--", "anything")["Message"], "用户名或密码错误");
    // This name contains spaces, which registration would refuse as invalid; login gives it the
    // same answer as any unknown name.
    EXPECT_EQ(loginAs("' OR 1=1 --", "x")["Message"], "用户名或密码错误");
    EXPECT_EQ(loginAs("demo\";DROP", "x")["Message"], "用户名或密码错误");
    EXPECT_EQ(loginAs(TestServer::PUPIL, TestServer::PASSWORD)["State"], 1);
}

TEST_F(AccountMethodsTest, WrongCredentialsGetOneMessageWhateverIsWrong) {
    // Each name fails just once here, which stays below the three failures that close a name. The
    // 10,000-character name gets no message about its length, so login does not reveal the
    // registration rule.
    for (auto [name, password] : std::vector<std::pair<std::string, std::string>>{
             {"nobody", "orbilo123"}, {TestServer::PUPIL, "wrong"}, {std::string(10'000, 'n'), "x"}}) {
        auto answer = loginAs(name, password);
        EXPECT_EQ(answer["State"], 0);
        EXPECT_EQ(answer["Message"], "用户名或密码错误");
    }
    // An empty field has its own message, since it says nothing about which accounts exist.
    EXPECT_EQ(loginAs("", "x")["Message"], "请填写名称");
    EXPECT_EQ(loginAs("demo", "")["Message"], "请填写密码");
}

TEST_F(AccountMethodsTest, RepeatedFailuresCloseTheNameForADoublingWhile) {
    // All three failures still get the ordinary message; the wait shows only on the fourth
    // attempt.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(loginAs(TestServer::PUPIL, "wrong")["Message"], "用户名或密码错误");
    }
    // Even the right password waits now; another name does not.
    auto blocked = loginAs(TestServer::PUPIL, TestServer::PASSWORD);
    EXPECT_EQ(blocked["State"], 0);
    EXPECT_EQ(blocked["Message"], "登录失败次数过多，请2秒后再试");
    EXPECT_EQ(registerAs("other", "pw")["State"], 1);
    EXPECT_EQ(loginAs("other", "pw")["State"], 1);

    // Waiting reopens the name but does not clear its failures: one more wrong password closes it
    // at once, now for 4 seconds instead of 2.
    server.clock().advance(2);
    EXPECT_EQ(loginAs(TestServer::PUPIL, "wrong")["Message"], "用户名或密码错误");
    EXPECT_EQ(loginAs(TestServer::PUPIL, TestServer::PASSWORD)["Message"], "登录失败次数过多，请4秒后再试");
    // Advancing by exactly the announced 4 seconds is enough, so the end of the wait is already
    // open.
    server.clock().advance(4);
    EXPECT_EQ(loginAs(TestServer::PUPIL, TestServer::PASSWORD)["State"], 1);
    // A success forgives the earlier failures.
    EXPECT_EQ(loginAs(TestServer::PUPIL, "wrong")["Message"], "用户名或密码错误");
    // Just one failure has happened since the success. Had the earlier four still counted, this
    // login would be told to wait.
    EXPECT_EQ(loginAs(TestServer::PUPIL, TestServer::PASSWORD)["State"], 1);
}

TEST_F(AccountMethodsTest, MethodsForPupilsRefuseMissingUnknownAndExpiredTokens) {
    std::string token = server.login();
    EXPECT_EQ(notebookRange(token)["State"], 1);

    // In order: no header, a scheme without a token, a well-formed token that was not issued, a
    // real token short of its first digit, the wrong scheme, and a real token with text after it.
    // The last one fails if only the start of the token is compared.
    std::vector<httplib::Headers> refused{
        {},
        {{"Authorization", "Bearer"}},
        {{"Authorization", "Bearer " + std::string(64, '0')}},
        {{"Authorization", "Bearer " + token.substr(1)}},
        {{"Authorization", "Basic " + token}},
        {{"Authorization", "Bearer " + token + "' OR '1'='1"}},
    };
    for (const auto& headers : refused) {
        auto result = server.raw("POST", "/api/Course/GetErrorCourseInfo", "{}", headers);
        ASSERT_TRUE(result);
        auto answer = ordered_json::parse(result->body);
        EXPECT_EQ(answer["State"], 0);
        EXPECT_EQ(answer["Message"], "请先登录");
    }

    // The token works 29 days after login and is refused at exactly 30. Using it on day 29 does
    // not extend its life, or the last request would still succeed.
    server.clock().advanceDays(29);
    EXPECT_EQ(notebookRange(token)["State"], 1);
    server.clock().advanceDays(1);
    EXPECT_EQ(notebookRange(token)["Message"], "请先登录");
}

TEST_F(AccountMethodsTest, GuestMethodsIgnoreABadToken) {
    // The token has the right form but was not issued, so a method for pupils would refuse it;
    // here the caller is served as a guest.
    auto answer =
        server.call("Course/GetCourse", {{"PageNumber", 1}, {"PageSize", 1000}}, std::string(64, 'f'));
    EXPECT_EQ(answer["State"], 1);
}

TEST_F(AccountMethodsTest, TheLogHoldsOneLinePerRequestAndNoSecret) {
    std::string token = server.registerUser("logcheck", "pass-word1");
    server.login("logcheck", "pass-word1");
    server.call("Course/GetErrorCourseInfo", ordered_json::object(), token);
    // This must come after every request, because it stops the server.
    std::string log = server.stopAndReadLog();
    EXPECT_EQ(log.find("pass-word1"), std::string::npos);
    EXPECT_EQ(log.find(token), std::string::npos);
    EXPECT_EQ(log.find("Bearer"), std::string::npos);
    // The user name is kept out of the log as well, not just the password and the token.
    EXPECT_EQ(log.find("logcheck"), std::string::npos);
    EXPECT_NE(log.find("POST /api/Common/Register 200"), std::string::npos);
    EXPECT_NE(log.find("POST /api/Account/StudentLogin 200"), std::string::npos);
    // Three requests give three lines, so starting and seeding the server write nothing to this
    // log.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3);
}

}  // namespace
}  // namespace server::testing
