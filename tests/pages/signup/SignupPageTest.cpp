// The signup page: its five checks in order with their texts, a refused and a
// successful signup against a real server.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "orvex/ui/elements/text/Text.h"
#include "pages/login/AccountsFixture.h"
#include "pages/login/data/LogTable.h"
#include "pages/signup/Page.h"

namespace accounts_test {
namespace {

using orvex::ui::elements::text::Text;
using pages::login::data::LogTable;

// The UTF-8 bytes of U+3000, the full-width space of Chinese input. It takes three bytes, so a
// test for the ASCII blank alone would let it through.
const std::string IDEOGRAPHIC_BLANK = "\xE3\x80\x80";

// No refusal (nullopt) means the input is accepted. The views point at string literals, which live
// as long as the program, so a Case can be copied freely.
struct Case {
    std::string name, password, repeated;
    std::optional<std::string_view> refusal;
};

// Several rows fail more than one check to pin the order: an empty name wins over a blank in the
// password, and a blank in the password wins over a different repetition. A name of one blank
// counts as invalid, not as missing. The last row has eight characters in 24 bytes and passes, so
// length in bytes is no ground for refusal.
TEST(SignupValidation, ChecksInOrderAndStopsAtTheFirstFailure) {
    const std::vector<Case> cases{
        {"", "", "", "请填写名称"},
        {"", "a b", "x", "请填写名称"},
        {"amy lee", "", "", "无效用户名"},
        {"amy" + IDEOGRAPHIC_BLANK + "lee", "", "", "无效用户名"},
        {" ", "pw", "pw", "无效用户名"},
        {"amy", "", "", "请填写密码"},
        {"amy", "pass word", "other", "无效密码"},
        {"amy", "pass" + IDEOGRAPHIC_BLANK + "word", "pass" + IDEOGRAPHIC_BLANK + "word", "无效密码"},
        {"amy", "abcdefghijklmnop", "abcdefghijklmnoq", "两次输入的密码不相同"},
        {"amy", "secret", "", "两次输入的密码不相同"},
        {"amy", "secret", "secret", std::nullopt},
        {"小明", "密码很长很长很长", "密码很长很长很长", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pages::signup::Page::validate(c.name, c.password, c.repeated), c.refusal)
            << c.name << " / " << c.password << " / " << c.repeated;
}

class SignupPageTest : public AccountsFixture {
protected:
    // The base class is set up first because open() works on what it prepares. A fatal failure in
    // SetUp makes GoogleTest skip the test body, so the tests can take the page as open.
    void SetUp() override {
        AccountsFixture::SetUp();
        ASSERT_NE(open("signup.Page"), nullptr);
    }

    // Each field is cleared first because the page stays open between cases and would keep the
    // text of the case before. An empty value is left at the cleared state, with nothing typed.
    void fill(const std::string& name, const std::string& password, const std::string& repeated) {
        const std::vector<std::pair<std::string, std::string>> inputs{
            {"name", name}, {"password", password}, {"password2", repeated}};
        for (const auto& [input, text] : inputs) {
            find<Text>(input)->setText(std::string());
            if (!text.empty())
                type(input, text);
        }
    }
};

// Neighbouring cases expect different texts, so a popup left over from the case before cannot pass
// for the new one. The request and event logs are checked once at the end and cover all five
// clicks.
TEST_F(SignupPageTest, ShowsEachRefusalAndSendsNothing) {
    const std::vector<Case> cases{
        {"", "", "", "请填写名称"},
        {"amy" + IDEOGRAPHIC_BLANK + "lee", "pw", "pw", "无效用户名"},
        {"amy", "", "", "请填写密码"},
        {"amy", "pass word", "pass word", "无效密码"},
        {"amy", "abcdefghijklmnop", "abcdefghijklmnoq", "两次输入的密码不相同"},
    };
    for (const auto& c : cases) {
        fill(c.name, c.password, c.repeated);
        click("signup");
        loop.runFrames(2);
        EXPECT_EQ(popupText(), *c.refusal);
    }
    EXPECT_TRUE(server.requests("Common/Register").empty());
    EXPECT_TRUE(heard.empty());
}

// Seventeen letters are typed and the final q is lost, so the limit acts in the field itself,
// before any signup is tried.
TEST_F(SignupPageTest, EveryInputTakesAtMostSixteenCharacters) {
    for (const char* input : {"name", "password", "password2"}) {
        type(input, "abcdefghijklmnopq");
        EXPECT_EQ(find<Text>(input)->getText(), "abcdefghijklmnop") << input;
    }
}

// The input passes the page's own checks, so the refusal has to come from the server, where the
// name is registered beforehand. No page change follows and no user is recorded.
TEST_F(SignupPageTest, ATakenNameShowsTheServersMessage) {
    pupil("amy", "whatever");
    fill("amy", "secret", "secret");
    click("signup");
    ASSERT_TRUE(waitForRequests("Common/Register", 1));
    loop.runFrames(2);
    EXPECT_EQ(popupText(), "用户名已存在");
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(LogTable::instance()->length(), 0u);
}

// Waiting for the request comes first, as the body is read from element 0. The last two checks
// look for the typed password in the stored payload and for the server's token in the stored file,
// and neither may appear there as plain text.
TEST_F(SignupPageTest, ANewPupilIsSignedInAndRecorded) {
    fill("newbie", "fresh-pw", "fresh-pw");
    click("signup");
    ASSERT_TRUE(waitForRequests("Common/Register", 1));
    EXPECT_EQ(server.requests("Common/Register")[0].body, R"({"UserName":"newbie","Password":"fresh-pw"})");
    EXPECT_EQ(heard, (std::vector<std::string>{"pag2 library.Page 1"}));
    auto user = LogTable::instance()->getCurrentUser();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->name, "newbie");
    EXPECT_EQ(lgnPayload().find("fresh-pw"), std::string::npos);
    EXPECT_EQ(lgnFile().find(server.lastToken()), std::string::npos);
}

TEST_F(SignupPageTest, GoesBack) {
    click("goBack");
    EXPECT_EQ(heard, (std::vector<std::string>{"pag3"}));
}

}  // namespace
}  // namespace accounts_test
