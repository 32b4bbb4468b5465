// The guest home page: its side bar beside the catalogue, and its two buttons that ask
// for a login first.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/login/AccountsFixture.h"
#include "pages/login/data/LogTable.h"

namespace accounts_test {
namespace {

using pages::login::data::LogTable;

class ParlourPageTest : public AccountsFixture {};

// The target page is set to a marker before each click. Without the second reset, the value left
// by the login button would hide a notepad button that sets nothing.
TEST_F(ParlourPageTest, OnAFirstRunLoginAndNotebookOpenTheLoginPage) {
    ASSERT_NE(open("parlour.Page"), nullptr);
    LogTable::instance()->setgotopageTemplate("somewhere.Page");
    click("login");
    EXPECT_EQ(LogTable::instance()->getgotopageTemplate(), "library.Page");
    LogTable::instance()->setgotopageTemplate("somewhere.Page");
    click("notepad");
    EXPECT_EQ(LogTable::instance()->getgotopageTemplate(), "library.Page");
    EXPECT_EQ(heard, (std::vector<std::string>{"pag2 login.Page -1", "pag2 login.Page -1"}));
}

// One remembered account is enough to turn both buttons from login.Page to login.QuicklyPage.
TEST_F(ParlourPageTest, WithAHistoryBothOpenTheQuickLoginPage) {
    remember(81, "amy", "pw");
    ASSERT_NE(open("parlour.Page"), nullptr);
    click("login");
    click("notepad");
    EXPECT_EQ(heard, (std::vector<std::string>{"pag2 login.QuicklyPage -1", "pag2 login.QuicklyPage -1"}));
}

// The content takes what the bar leaves: 2400 - 200 = 2200, and after the resize 1600 - 200 =
// 1400. The login button's left edge is measured in stage coordinates and lies at 20. The same
// content pointer is read after the resize, so the layout has to follow on the open page.
TEST_F(ParlourPageTest, TheSideBarStaysTwoHundredWideOnAWideWindow) {
    stage.setSize(2400, 900);
    ASSERT_NE(open("parlour.Page"), nullptr);
    auto* content = find("content");
    ASSERT_NE(content, nullptr);
    EXPECT_DOUBLE_EQ(content->x(), 200);
    EXPECT_DOUBLE_EQ(content->width(), 2200);
    EXPECT_DOUBLE_EQ(find("login")->getBounds(&stage).x, 100 - 80);
    // And after a resize.
    stage.setSize(1600, 900);
    EXPECT_DOUBLE_EQ(content->x(), 200);
    EXPECT_DOUBLE_EQ(content->width(), 1400);
}

}  // namespace
}  // namespace accounts_test
