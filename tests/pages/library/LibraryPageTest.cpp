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

// Opens library.Page, and parlour.Page for the download button, and checks what they show against
// the login history, the configuration's userChecked flag, the download tasks and the course
// answers of the local server. State is set before the page is opened. Clicks go through the
// stage, and their effects are read back from `heard`, from those tables and from the requests the
// server recorded. LogTable and the download Director are reached through shared instances, so the
// download tests compare with the number of tasks found at their start instead of assuming none.
class LibraryPageTest : public AccountsFixture {
protected:
    // Hands out the table's record by reference: a test's write reaches the object behind the
    // table, and a later read sees what a click changed there. The "cfg" table must already exist,
    // as both lookups are dereferenced directly.
    app::data::ConfigData& config() {
        return *orvex::data::cache::DataCache::instance()
                    .getTable<app::data::ConfigTable>("cfg")
                    ->getConfig();
    }
    // The label must be on the open page: find gives null for an unknown name or for an element
    // that is no Label.
    std::string text(const std::string& label) { return find<Label>(label)->getText(); }
};

TEST_F(LibraryPageTest, TheHeadShowsTheCurrentUsersName) {
    remember(91, "小明", "pw");
    LogTable::instance()->userLogin(91, "小明", "", 0, 0, 0, "", 0);
    ASSERT_NE(open("library.Page"), nullptr);
    EXPECT_EQ(text("name"), "小明");
}

TEST_F(LibraryPageTest, TheHeadStaysEmptyWithoutACurrentUser) {
    // remember only fills the history. Without the userLogin call of the test before there is no
    // current user, so a name taken from the history would show here as "amy".
    remember(92, "amy", "pw");
    ASSERT_NE(open("library.Page"), nullptr);
    EXPECT_EQ(text("name"), "");
}

TEST_F(LibraryPageTest, TheBagCountsTheUsersCoursesAndKeepsTheToggleInTheConfiguration) {
    // The server's own default is 3 courses, so a 5 on the page can only come from this setting.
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
    // Sets the flag directly instead of logging out; that a logout leaves it false is checked in
    // LoggingOutDropsTheTokenTheCurrentUserAndTheToggle.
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
    // Both pages have an element called "name", the input here and the label at home. text()
    // searches the whole document, so the login page has to go first.
    login->removeFromStage();
    heard.clear();

    // Signed in: the bag's call carries the token.
    auto* home = open("library.Page");
    ASSERT_TRUE(waitForRequests("Course/GetCourse", 1));
    EXPECT_TRUE(find<Pin>("userCheck")->selected());
    EXPECT_EQ(text("name"), "amy");
    // A value other than "library.Page", so that the reset by the logout can be seen below.
    LogTable::instance()->setgotopageTemplate("notepad.Page");

    click("logout");
    EXPECT_EQ(heard, (std::vector<std::string>{"pag2 login.QuicklyPage 1"}));
    EXPECT_EQ(orvex::net::Server::token(), "");
    EXPECT_FALSE(config().userChecked);
    EXPECT_EQ(LogTable::instance()->getCurrentUser(), nullptr);
    EXPECT_EQ(LogTable::instance()->getgotopageTemplate(), "library.Page");
    // The logout clears the current user but keeps the history entry, still found by the ID the
    // server gave.
    EXPECT_NE(LogTable::instance()->findUser(amy), nullptr);

    // Logged out: later calls go without it.
    home->removeFromStage();
    ASSERT_NE(open("library.Page"), nullptr);
    // The count covers the whole test: one request from the signed-in visit and one from this
    // visit.
    ASSERT_TRUE(waitForRequests("Course/GetCourse", 2));
    EXPECT_EQ(authorizations("Course/GetCourse"), (std::vector<std::string>{"Bearer " + token, "-"}));
}

TEST_F(LibraryPageTest, TheDownloadButtonCountsTheTasksAndOpensTheDownloadPage) {
    auto& director = pages::download::director::Director::instance();
    const std::size_t before = director.tasks().size();
    // Opens the page afresh, reads the badge and takes the page off again, so each call tests the
    // number a new button starts with. A missing page or button gives "<no button>", which fails
    // the comparison with a readable text.
    auto count = [&](const char* page) {
        auto* home = open(page);
        std::string shown = "<no button>";
        if (auto* button = home ? find<pages::library::Download>("download", home) : nullptr)
            shown = dynamic_cast<Label*>(button->findChildDeeply(pages::library::Download::COUNT))->getText();
        if (home)
            home->removeFromStage();
        return shown;
    };
    EXPECT_EQ(count("library.Page"), std::to_string(before));

    auto task = director.createTask(900, 901, "课程$课时", "");
    EXPECT_EQ(count("library.Page"), std::to_string(before + 1));
    EXPECT_EQ(count("parlour.Page"), std::to_string(before + 1));
    director.deleteTask(task);
    EXPECT_EQ(count("library.Page"), std::to_string(before));
    EXPECT_EQ(count("parlour.Page"), std::to_string(before));

    auto* home = open("library.Page");
    ASSERT_NE(home, nullptr);
    click(find("download", home));
    EXPECT_EQ(heard, (std::vector<std::string>{"pag2 download.Page 1"}));
}

TEST_F(LibraryPageTest, TheDownloadCountFollowsTheTasksWhileTheHomePageIsShown) {
    auto& director = pages::download::director::Director::instance();
    const std::size_t before = director.tasks().size();
    for (const char* page : {"library.Page", "parlour.Page"}) {
        auto* home = open(page);
        ASSERT_NE(home, nullptr) << page;
        // The badge is kept across the changes below and the page is not reopened, so its text can
        // only follow if the shown button reacts to the tasks.
        auto* badge = dynamic_cast<Label*>(find<pages::library::Download>("download", home)
                                               ->findChildDeeply(pages::library::Download::COUNT));
        ASSERT_NE(badge, nullptr) << page;
        EXPECT_EQ(badge->getText(), std::to_string(before)) << page;

        auto first = director.createTask(910, 911, "课程$课时一", "");
        auto second = director.createTask(910, 912, "课程$课时二", "");
        EXPECT_EQ(badge->getText(), std::to_string(before + 2)) << page << ": created";
        director.deleteTask(first);
        EXPECT_EQ(badge->getText(), std::to_string(before + 1)) << page << ": deleted";
        director.deleteTask(second);
        EXPECT_EQ(badge->getText(), std::to_string(before)) << page;
        home->removeFromStage();
    }
    loop.runFrames(2);
    // No badge listens any more.
    director.deleteTask(director.createTask(910, 913, "课程$课时三", ""));
    // The shared Director ends with as many tasks as it had at the start.
    EXPECT_EQ(director.tasks().size(), before);
}

TEST_F(LibraryPageTest, BothSideBarsOfferTheDownloadButtonBelowTheNotebook) {
    for (const char* page : {"library.Page", "parlour.Page"}) {
        auto* home = open(page);
        ASSERT_NE(home, nullptr) << page;
        auto* button = find<pages::library::Download>("download", home);
        auto* notepad = find("notepad", home);
        ASSERT_NE(button, nullptr) << page;
        ASSERT_NE(notepad, nullptr) << page;
        const auto below = button->getBounds(nullptr);
        const auto above = notepad->getBounds(nullptr);
        // The button's top edge may touch the notebook's bottom edge but not overlap it.
        EXPECT_GE(below.y, above.y + above.height) << page;
        EXPECT_GT(below.height, 100) << page;
        // The bottom edge may lie exactly on 900: y 780 with height 120 passes, y 781 does not.
        EXPECT_LE(below.y + below.height, 900) << page;
        home->removeFromStage();
    }
}

}  // namespace
}  // namespace accounts_test
