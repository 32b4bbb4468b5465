// The signed-in home page: the head with the user's name, the bag with its toggle and
// the number of the user's courses, and the logout that drops the token.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/data/ConfigTable.h"
#include "orvex/data/cache/DataCache.h"
#include "orvex/factory/Factory.h"
#include "orvex/net/Server.h"
#include "orvex/ui/elements/label/Label.h"
#include "orvex/ui/elements/pin/Pin.h"
#include "pages/download/director/Director.h"
#include "pages/library/Download.h"
#include "pages/login/AccountsFixture.h"
#include "pages/login/data/LogTable.h"

namespace accounts_test {
namespace {

using orvex::ui::elements::label::Label;
using orvex::ui::elements::pin::Pin;
using pages::login::data::LogTable;

class LibraryPageTest : public AccountsFixture {
protected:
    app::data::ConfigData& config() {
        return *orvex::data::cache::DataCache::instance()
                    .getTable<app::data::ConfigTable>("cfg")
                    ->getConfig();
    }
    std::string text(const std::string& label) { return find<Label>(label)->getText(); }
};

TEST_F(LibraryPageTest, TheHeadShowsTheCurrentUsersName) {
    remember(91, "小明", "pw");
    LogTable::instance()->userLogin(91, "小明", "", 0, 0, 0, "", 0);
    ASSERT_NE(open("library.Page"), nullptr);
    EXPECT_EQ(text("name"), "小明");
}

TEST_F(LibraryPageTest, TheHeadStaysEmptyWithoutACurrentUser) {
    remember(92, "amy", "pw");
    ASSERT_NE(open("library.Page"), nullptr);
    EXPECT_EQ(text("name"), "");
}

TEST_F(LibraryPageTest, TheBagCountsTheUsersCoursesAndKeepsTheToggleInTheConfiguration) {
    server.setCourses(5);
    config().userChecked = true;
    ASSERT_NE(open("library.Page"), nullptr);
    auto* toggle = find<Pin>("userCheck");
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->selected());
    ASSERT_TRUE(waitForRequests("Course/GetCourse", 1));
    EXPECT_EQ(server.requests("Course/GetCourse")[0].body, R"({"PageNumber":1,"PageSize":1000})");
    EXPECT_EQ(text("number"), "5");

    click(toggle);
    EXPECT_FALSE(config().userChecked);
    click(toggle);
    EXPECT_TRUE(config().userChecked);
}

TEST_F(LibraryPageTest, TheToggleOpensUnselectedAfterALogout) {
    config().userChecked = false;
    ASSERT_NE(open("library.Page"), nullptr);
    EXPECT_FALSE(find<Pin>("userCheck")->selected());
}

TEST_F(LibraryPageTest, TheNotebookOpensForward) {
    ASSERT_NE(open("library.Page"), nullptr);
    click("notepad");
    EXPECT_EQ(heard, (std::vector<std::string>{"pag2 notepad.Page 1"}));
}

TEST_F(LibraryPageTest, LoggingOutDropsTheTokenTheCurrentUserAndTheToggle) {
    const int amy = pupil("amy", "amy-pw");
    auto* login = open("login.Page");
    type("name", "amy");
    type("password", "amy-pw");
    click(find("login", login));
    ASSERT_TRUE(waitForRequests("Account/StudentLogin", 1));
    const std::string token = server.lastToken();
    login->removeFromStage();
    heard.clear();

    // Signed in: the bag's call carries the token.
    auto* home = open("library.Page");
    ASSERT_TRUE(waitForRequests("Course/GetCourse", 1));
    EXPECT_TRUE(find<Pin>("userCheck")->selected());
    EXPECT_EQ(text("name"), "amy");
    LogTable::instance()->setgotopageTemplate("notepad.Page");

    click("logout");
    EXPECT_EQ(heard, (std::vector<std::string>{"pag2 login.QuicklyPage 1"}));
    EXPECT_EQ(orvex::net::Server::token(), "");
    EXPECT_FALSE(config().userChecked);
    EXPECT_EQ(LogTable::instance()->getCurrentUser(), nullptr);
    EXPECT_EQ(LogTable::instance()->getgotopageTemplate(), "library.Page");
    EXPECT_NE(LogTable::instance()->findUser(amy), nullptr);

    // Logged out: later calls go without it.
    home->removeFromStage();
    ASSERT_NE(open("library.Page"), nullptr);
    ASSERT_TRUE(waitForRequests("Course/GetCourse", 2));
    EXPECT_EQ(authorizations("Course/GetCourse"), (std::vector<std::string>{"Bearer " + token, "-"}));
}

TEST_F(LibraryPageTest, TheDownloadButtonCountsTheTasksAndOpensTheDownloadPage) {
    auto& director = pages::download::director::Director::instance();
    director.createTask(900, 901, "课程$课时", "");
    // Placed as a side bar would place it (the home pages leave it out).
    orvex::factory::Factory::instance().addTemplate(
        "test/Holder.xml",
        R"(<Element x="0" y="0" width="200" height="900"><library.Download x="20" y="480"/></Element>)");
    ASSERT_NE(open("test.Holder"), nullptr);
    ASSERT_NE(find("number"), nullptr);
    auto* button = dynamic_cast<pages::library::Download*>(find("number")->parentElement());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(text("number"), std::to_string(director.tasks().size()));
    click(button);
    EXPECT_EQ(heard, (std::vector<std::string>{"pag2 download.Page 1"}));
}

TEST_F(LibraryPageTest, NeitherSideBarOffersTheDownloadButton) {
    std::function<int(const platform::display::DisplayObject&)> downloads = [&](const auto& object) {
        int found = dynamic_cast<const pages::library::Download*>(&object) ? 1 : 0;
        if (auto* container = dynamic_cast<const platform::display::Container*>(&object))
            for (const auto& child : container->children()) found += downloads(*child);
        return found;
    };
    EXPECT_EQ(downloads(*open("library.Page")), 0);
    EXPECT_EQ(downloads(*open("parlour.Page")), 0);
}

}  // namespace
}  // namespace accounts_test
