// The login page: the order of its checks and their texts, the length limit, a refused
// and a successful login against a real server, and where the password and the token
// may go (the credential store and the Authorization header) and may not (lgn.data,
// traces, the screen).

#include <gtest/gtest.h>

#include <string>

#include "app/data/ConfigTable.h"
#include "orvex/data/cache/DataCache.h"
#include "orvex/factory/Factory.h"
#include "orvex/ui/elements/label/Label.h"
#include "orvex/ui/elements/text/Text.h"
#include "pages/login/AccountsFixture.h"
#include "pages/login/Page.h"
#include "pages/login/data/LogTable.h"
#include "platform/text/TextField.h"

namespace accounts_test {
namespace {

using orvex::ui::elements::text::Text;
using pages::login::data::LogTable;

// validate() gives the message to show, or nullopt when the input may be sent. With both inputs
// empty only the name's message comes back, which fixes the order of the checks.
TEST(LoginValidation, ChecksTheNameFirstThenThePassword) {
    using pages::login::Page;
    EXPECT_EQ(Page::validate("", ""), "请填写名称");
    EXPECT_EQ(Page::validate("", "secret"), "请填写名称");
    EXPECT_EQ(Page::validate("amy", ""), "请填写密码");
    // The login page leaves blanks to the server.
    EXPECT_EQ(Page::validate("amy lee", "pass word"), std::nullopt);
}

class LoginPageTest : public AccountsFixture {
protected:
    void SetUp() override {
        // Has to run first: open() creates the page under the document and from the templates that
        // the base class sets up.
        AccountsFixture::SetUp();
        page = open("login.Page");
        ASSERT_NE(page, nullptr);
    }

    // Looks at what reached the server, so it also counts logins that were refused.
    bool loginSent() const { return !server.requests("Account/StudentLogin").empty(); }

    Element* page = nullptr;
};

TEST_F(LoginPageTest, RefusesEmptyInputsWithTheirMessagesAndSendsNothing) {
    click("login");
    loop.runFrames(3);
    EXPECT_EQ(popupText(), "请填写名称");

    // The password is now filled and the name still empty, so the message must stay the one about
    // the name.
    type("password", "secret");
    click("login");
    loop.runFrames(3);
    EXPECT_EQ(popupText(), "请填写名称");

    type("name", "amy");
    // Now only the password is missing, and the second check is reached for the first time.
    find<Text>("password")->setText(std::string());
    click("login");
    loop.runFrames(3);
    EXPECT_EQ(popupText(), "请填写密码");

    // Covers all three clicks above: a request from any of them would still be in the server's
    // record.
    EXPECT_FALSE(loginSent());
    EXPECT_TRUE(heard.empty());
}

TEST_F(LoginPageTest, InputsTakeAtMostSixteenCharacters) {
    // Both texts are 17 characters long, so exactly the last one, "q" here and "7" below, must be
    // dropped.
    type("name", "abcdefghijklmnopq");
    type("password", "12345678901234567");
    EXPECT_EQ(find<Text>("name")->getText(), "abcdefghijklmnop");
    EXPECT_EQ(find<Text>("password")->getText(), "1234567890123456");
    // Chinese characters count as one each.
    find<Text>("name")->setText(std::string());
    // Again 17 characters. The 16 that remain take 48 bytes in UTF-8, so a limit counted in bytes
    // would cut the text far earlier.
    type("name", "一二三四五六七八九十一二三四五六七");
    EXPECT_EQ(find<Text>("name")->getText(), "一二三四五六七八九十一二三四五六");
}

TEST_F(LoginPageTest, GoesBackAndToTheSignupPage) {
    click("goBack");
    click("signup");
    // The events come in click order. "pag3" carries no data, while "pag2" names the template and
    // the direction, here -1, where a successful login sends 1.
    EXPECT_EQ(heard, (std::vector<std::string>{"pag3", "pag2 signup.Page -1"}));
}

TEST_F(LoginPageTest, AWrongPasswordShowsTheServersMessageAndKeepsThePage) {
    // The server gives the same message for an unknown name, so the pupil must exist for the
    // password to be the reason.
    pupil("amy", "right-pw");
    type("name", "amy");
    type("password", "wrong-pw");
    click("login");
    ASSERT_TRUE(waitForRequests("Account/StudentLogin", 1));
    loop.runFrames(2);

    EXPECT_EQ(popupText(), "用户名或密码错误");
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(find<Text>("name")->getText(), "amy");
    EXPECT_EQ(find<Text>("password")->getText(), "wrong-pw");
    // A refused login must leave no record in the history.
    EXPECT_EQ(LogTable::instance()->length(), 0u);
    // "-" stands for a request without the header: SetUp() removed the token, and no login has
    // succeeded yet.
    EXPECT_EQ(authorizations("Account/StudentLogin"), (std::vector<std::string>{"-"}));
}

TEST_F(LoginPageTest, ASuccessfulLoginRecordsTheUserAndLeadsToTheGoToPage) {
    const int id = pupil("amy", "right-pw");
    type("name", "amy");
    type("password", "right-pw");
    click("login");
    ASSERT_TRUE(waitForRequests("Account/StudentLogin", 1));

    // Compared as text, so the order of the keys and the absence of further fields are checked
    // too.
    EXPECT_EQ(server.requests("Account/StudentLogin")[0].body, R"({"UserName":"amy","Password":"right-pw"})");
    // No test code set a go-to page, so this is the login history's default, "library.Page".
    EXPECT_EQ(heard, (std::vector<std::string>{"pag2 library.Page 1"}));
    auto* table = LogTable::instance();
    ASSERT_EQ(table->length(), 1u);
    auto user = table->getCurrentUser();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->ID, id);
    EXPECT_EQ(user->name, "amy");
    EXPECT_EQ(user->school, 12);  // sent as the text "12"
    EXPECT_EQ(user->grade, 3);
    auto* config = orvex::data::cache::DataCache::instance().getTable<app::data::ConfigTable>("cfg");
    EXPECT_TRUE(config->getConfig()->userChecked);
    // Saved at once.
    EXPECT_NE(lgnPayload().find("\"amy\""), std::string::npos);
}

TEST_F(LoginPageTest, TheTokenGoesWithLaterCallsAndNeitherSecretIsWrittenOrTraced) {
    pupil("amy", "Pw-4all-7");
    type("name", "amy");
    type("password", "Pw-4all-7");
    click("login");
    ASSERT_TRUE(waitForRequests("Account/StudentLogin", 1));
    const std::string token = server.lastToken();
    // An empty token would be found at position 0 of any string and make the searches below fail
    // for the wrong reason.
    ASSERT_FALSE(token.empty());

    // The next server call of any page carries the login's token.
    orvex::factory::Factory::instance().addTemplate(
        "test/Caller.xml",
        R"(<Element x="0" y="0" width="10" height="10"><Data name="getCourse" method="Course/GetCourse"/></Element>)");
    // An element of its own, apart from the login page, so the token must come from shared state
    // and not from the page that logged in.
    auto* caller = open("test.Caller");
    ASSERT_NE(caller, nullptr);
    caller->outputData(nlohmann::ordered_json{{"PageNumber", 1}, {"PageSize", 1000}}, "getCourse", false,
                       false);
    ASSERT_TRUE(waitForRequests("Course/GetCourse", 1));
    // The server sends the type and the token in separate fields, and the header must join them
    // with a space.
    EXPECT_EQ(authorizations("Course/GetCourse"), (std::vector<std::string>{"Bearer " + token}));

    const std::string file = lgnFile();
    const std::string payload = lgnPayload();
    // An empty payload contains no secret either, so without this check a file that could not be
    // read would pass.
    ASSERT_FALSE(payload.empty());
    for (const std::string& secret : {std::string("Pw-4all-7"), token}) {
        // The raw bytes alone would prove little, as compression hides text; the inflated payload
        // is therefore searched as well.
        EXPECT_EQ(file.find(secret), std::string::npos) << secret;
        EXPECT_EQ(payload.find(secret), std::string::npos) << secret;
        EXPECT_EQ(tracesJoined().find(secret), std::string::npos) << secret;
    }
    // On screen the password is masked once the field lost the focus.
    click("background");
    EXPECT_TRUE(find<Text>("password")->field()->displayAsPassword());

    // Without a credential store only this last check is left out; the ones above hold either way.
    if (credentialStoreAvailable()) {
        EXPECT_EQ(LogTable::instance()->readPassword(LogTable::instance()->getCurrentUser()->ID),
                  "Pw-4all-7");
    }
}

}  // namespace
}  // namespace accounts_test
