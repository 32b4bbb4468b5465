// The quick-login page: the cards of the latest users and where they stand, a tap that
// logs in with the remembered password, dragging (snapping back, deleting on the delete
// button), and a history whose passwords could not be remembered.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvex/ui/elements/label/Label.h"
#include "pages/login/AccountsFixture.h"
#include "pages/login/ChildRun.h"
#include "pages/login/data/LogTable.h"
#include "pages/login/history/CardCreator.h"
#include "pages/login/history/Delete.h"
#include "pages/login/history/Table.h"
#include "pages/login/history/UserCard.h"

namespace accounts_test {
namespace {

using pages::login::data::LogTable;
using pages::login::history::CardCreator;
using pages::login::history::Table;
using pages::login::history::UserCard;
using platform::display::Rect;

// The texts follow one rule: slot i of n, counted from 0, stands 262 * i - 131 * (n - 1) - 81 from
// the middle. For the last of three cards that is 524 - 262 - 81 = 181, so "50%+181". One more
// card moves the first slot 131 to the left.
TEST(HistoryCardSlots, StandTwoHundredSixtyTwoApartAroundTheMiddle) {
    EXPECT_EQ(CardCreator::slots(1), (std::vector<std::string>{"50%-81"}));
    EXPECT_EQ(CardCreator::slots(2), (std::vector<std::string>{"50%-212", "50%+50"}));
    EXPECT_EQ(CardCreator::slots(3), (std::vector<std::string>{"50%-343", "50%-81", "50%+181"}));
    EXPECT_EQ(CardCreator::slots(4), (std::vector<std::string>{"50%-474", "50%-212", "50%+50", "50%+312"}));
}

TEST(HistoryDelete, TakesOnlyACardThatHoldsTheWholeButton) {
    using pages::login::history::Delete;
    // The button reaches from 745 to 855 across and from 725 to 835 down. The first card spans 730
    // to 894 and 700 to 890, so it takes in all four edges. The button compared with itself shows
    // that touching edges count as covered.
    const Rect button{745, 725, 110, 110};
    EXPECT_TRUE(Delete::covers({730, 700, 164, 190}, button));
    EXPECT_TRUE(Delete::covers(button, button));
    EXPECT_FALSE(Delete::covers({790, 700, 164, 190}, button));  // the left part sticks out
    EXPECT_FALSE(Delete::covers({730, 740, 164, 190}, button));  // the top part sticks out
    EXPECT_FALSE(Delete::covers({760, 740, 60, 60}, button));    // inside it, but smaller
}

// The tests fill the history with remember() first and then call openPage(), which sets the two
// pointers that the helpers read. Before that call table is null and cards() would dereference it.
class QuickPageTest : public AccountsFixture {
protected:
    Element* openPage() {
        page = open("login.QuicklyPage");
        table = find<Table>("history");
        return page;
    }

    // The names of the cards left to right ("+" for the add card) with their x texts.
    std::vector<std::string> cards() const {
        std::vector<std::string> found;
        for (auto* card : table->cards()) {
            // A card's type, not its name, tells a user from the add card, because a user may have
            // a name that is also used elsewhere on the page. The x text is the property as
            // written, such as "50%-212", and not the position worked out from it.
            const bool user = dynamic_cast<UserCard*>(card) != nullptr;
            found.push_back((user ? card->name() : std::string("+")) + "@" +
                            card->getProperty("x").value_or("?"));
        }
        return found;
    }

    // The search is limited to the table, so a page button with the same name is not found. A user
    // without a card gives null, which the tests use to show that a card is gone.
    UserCard* card(const std::string& name) const { return find<UserCard>(name, table); }

    // Presses the card's button, carries the card so that its top-left corner ends at
    // (left, top) in stage units, and releases there.
    void drag(UserCard* dragged, double left, double top) {
        // The pointer goes down on the middle of the inner button, but the distance is measured
        // from the corner of the whole card. Moving the pointer by that difference brings the
        // card's corner to the wanted place, wherever the button sits inside the card.
        auto* button = find("card", dragged);
        const Rect bounds = button->getBounds(&stage);
        const Rect place = dragged->getBounds(&stage);
        const double px = bounds.x + bounds.width / 2, py = bounds.y + bounds.height / 2;
        const double dx = left - place.x, dy = top - place.y;
        stage.injectPointerDown(px, py);
        // The way is split into two moves with a frame after each, so the drag passes through a
        // halfway point. No frame follows the release, so what the tests check next has to be done
        // by the release itself.
        stage.injectPointerMove(px + dx / 2, py + dy / 2);
        loop.runFrames(1);
        stage.injectPointerMove(px + dx, py + dy);
        loop.runFrames(1);
        stage.injectPointerUp(px + dx, py + dy);
    }

    Rect deleteButton() const { return find("delete")->getBounds(&stage); }

    Element* page = nullptr;
    Table* table = nullptr;
};

TEST_F(QuickPageTest, WithNoHistoryOnlyTheAddCardStandsInTheMiddle) {
    ASSERT_NE(openPage(), nullptr);
    EXPECT_EQ(cards(), (std::vector<std::string>{"+@50%-81"}));
    // The stage is 1600 wide, so "50%-81" comes to 800 - 81 = 719.
    EXPECT_DOUBLE_EQ(table->cards()[0]->x(), 800 - 81);
    EXPECT_DOUBLE_EQ(table->cards()[0]->y(), 68);
}

TEST_F(QuickPageTest, OneUserStandsLeftOfTheAddCard) {
    remember(11, "amy", "pw");
    ASSERT_NE(openPage(), nullptr);
    EXPECT_EQ(cards(), (std::vector<std::string>{"amy@50%-212", "+@50%+50"}));
    EXPECT_EQ(card("amy")->userID(), 11);
    EXPECT_EQ(find<orvex::ui::elements::label::Label>("user", card("amy"))->getText(), "amy");
}

TEST_F(QuickPageTest, FourUsersShowTheThreeLatestMostRecentFirst) {
    // remember() is called from oldest to newest, and the page turns that order round. Three users
    // and the add card fill the four slots; A stays in the history but gets no card.
    remember(1, "A", "a");
    remember(2, "B", "b");
    remember(3, "C", "c");
    remember(4, "D", "d");
    ASSERT_NE(openPage(), nullptr);
    EXPECT_EQ(cards(), (std::vector<std::string>{"D@50%-474", "C@50%-212", "B@50%+50", "+@50%+312"}));
    EXPECT_EQ(card("A"), nullptr);
}

TEST_F(QuickPageTest, TheButtonsLeadBackToTheGuestPageAndToSignupAndLogin) {
    // Cards carry their users' names: users called like the buttons change nothing.
    remember(21, "goBack", "pw");
    remember(22, "login", "pw");
    ASSERT_NE(openPage(), nullptr);
    click("goBack");
    click("signup");
    // The add card is the last in the table, and its button is looked up inside it because the
    // card of the user "login" bears the same name.
    click(find("login", table->cards().back()));
    EXPECT_EQ(heard,
              (std::vector<std::string>{"pag2 parlour.Page 1", "pag2 signup.Page -1", "pag2 login.Page -1"}));
}

TEST_F(QuickPageTest, ATapLogsTheUserInWithTheRememberedPassword) {
    // The tap sends the password read back from the credential store, so without a store there
    // would be nothing to log in with.
    if (!credentialStoreAvailable())
        GTEST_SKIP() << "no credential store: run the tests through scripts/test";
    const int amy = pupil("amy", "amy-pw");
    const int bo = pupil("bo", "bo-pw");
    remember(amy, "amy", "amy-pw");
    remember(bo, "bo", "bo-pw");
    ASSERT_NE(openPage(), nullptr);
    click(find("card", card("amy")));
    ASSERT_TRUE(waitForRequests("Account/StudentLogin", 1));

    // The card holds no typed input: both values in the body come from what remember() stored.
    EXPECT_EQ(server.requests("Account/StudentLogin")[0].body, R"({"UserName":"amy","Password":"amy-pw"})");
    EXPECT_EQ(heard,
              (std::vector<std::string>{"lgn2", "lgn1 amy " + std::to_string(amy), "pag2 library.Page 1"}));
    // The record is updated in its place; the history still orders by first login.
    auto* history = LogTable::instance();
    // The length stays at 2 because logging in again updates amy's record and adds no second one.
    ASSERT_EQ(history->length(), 2u);
    EXPECT_EQ(history->at<pages::login::data::UserData>(0)->ID, amy);
    EXPECT_EQ(history->getCurrentUser()->ID, amy);
    // Although amy logged in last, bo still stands first, since he was remembered after her. Three
    // cards use the slots -343, -81 and +181.
    EXPECT_EQ(cards(), (std::vector<std::string>{"bo@50%-343", "amy@50%-81", "+@50%+181"}));
}

TEST_F(QuickPageTest, ARefusedQuickLoginShowsTheServersMessageAndKeepsTheCards) {
    if (!credentialStoreAvailable())
        GTEST_SKIP() << "no credential store: run the tests through scripts/test";
    // The server knows the account with another password than the one remembered, so the request
    // is sent and refused.
    const int amy = pupil("amy", "changed-since");
    remember(amy, "amy", "old-pw");
    ASSERT_NE(openPage(), nullptr);
    click(find("card", card("amy")));
    ASSERT_TRUE(waitForRequests("Account/StudentLogin", 1));
    loop.runFrames(2);
    EXPECT_EQ(popupText(), "用户名或密码错误");
    // "lgn1" is heard although the login fails, so it does not stand for success; what is missing
    // compared with a successful tap is the move to the library page.
    EXPECT_EQ(heard, (std::vector<std::string>{"lgn2", "lgn1 amy " + std::to_string(amy)}));
    EXPECT_EQ(cards(), (std::vector<std::string>{"amy@50%-212", "+@50%+50"}));
}

TEST_F(QuickPageTest, ADragThatEndsAwayFromTheDeleteButtonSnapsBackWithoutLoggingIn) {
    remember(31, "amy", "pw");
    ASSERT_NE(openPage(), nullptr);
    auto* amy = card("amy");
    // For the slot "50%-212" this is 800 - 212 = 588.
    const double homeX = amy->x();
    auto* button = find("card", amy);
    const Rect bounds = button->getBounds(&stage);
    const double px = bounds.x + 50, py = bounds.y + 50;

    stage.injectPointerDown(px, py);
    stage.injectPointerMove(px + 40, py);
    loop.runFrames(1);
    EXPECT_DOUBLE_EQ(amy->x(), homeX + 40);  // it follows the pointer, free of its slot
    // While the card is dragged its x text is the plain number of its home, "588", and x() is
    // already 628. The percent text is gone until the card is let go.
    EXPECT_EQ(amy->getProperty("x"), std::to_string(static_cast<int>(homeX)));
    stage.injectPointerUp(px + 40, py);

    // "lgn2" comes from handling a card and not from opening the page: the test of the page's
    // buttons opens it with two users and hears none. A tap would have added "lgn1".
    EXPECT_EQ(heard, (std::vector<std::string>{"lgn2"}));
    // The percent text itself has to come back, not just the position, or the card would no longer
    // be tied to the middle of the stage.
    EXPECT_EQ(amy->getProperty("x"), "50%-212");
    EXPECT_DOUBLE_EQ(amy->x(), homeX);
    EXPECT_TRUE(server.requests("Account/StudentLogin").empty());
}

TEST_F(QuickPageTest, ACardCoveringTheDeleteButtonOnlyPartlySnapsBack) {
    remember(41, "amy", "pw");
    ASSERT_NE(openPage(), nullptr);
    const Rect target = deleteButton();
    // The card's left edge ends 40 to the right of the button's, so a strip of the button stays
    // uncovered however wide the card is.
    drag(card("amy"), target.x + 40, target.y - 20);

    EXPECT_EQ(heard, (std::vector<std::string>{"lgn2"}));
    ASSERT_NE(card("amy"), nullptr);
    EXPECT_EQ(card("amy")->getProperty("x"), "50%-212");
    // The drag moved the card down as well, so both coordinates have to be restored.
    EXPECT_EQ(card("amy")->getProperty("y"), "68");
    EXPECT_EQ(LogTable::instance()->length(), 1u);
}

TEST_F(QuickPageTest, ACardDroppedOverTheDeleteButtonIsDeletedAndTheOthersCloseUp) {
    remember(51, "A", "a");
    remember(52, "B", "b");
    remember(53, "C", "c");
    ASSERT_NE(openPage(), nullptr);
    ASSERT_EQ(cards(), (std::vector<std::string>{"C@50%-474", "B@50%-212", "A@50%+50", "+@50%+312"}));
    const Rect target = deleteButton();
    // B is the middle one of the three users, so its removal leaves a gap that the others have to
    // close. The card ends 20 to the left of and 20 above the button's corner.
    drag(card("B"), target.x - 20, target.y - 20);

    EXPECT_EQ(heard, (std::vector<std::string>{"lgn2", "lgn3"}));
    EXPECT_EQ(card("B"), nullptr);
    // The slots are worked out anew for three cards: C moves from -474 to -343, A from +50 to -81
    // and the add card from +312 to +181.
    EXPECT_EQ(cards(), (std::vector<std::string>{"C@50%-343", "A@50%-81", "+@50%+181"}));
    auto* history = LogTable::instance();
    EXPECT_EQ(history->findUser(52), nullptr);
    EXPECT_EQ(history->length(), 2u);
    // Saved at once.
    const std::string payload = lgnPayload();
    // The quotes are part of the search, so a single letter elsewhere in the payload does not
    // match.
    EXPECT_NE(payload.find("\"C\""), std::string::npos);
    EXPECT_EQ(payload.find("\"B\""), std::string::npos);
    // Without a store readPassword() gives no value for a user who was just recorded, so the first
    // check would prove nothing and the second would fail.
    if (credentialStoreAvailable()) {
        EXPECT_EQ(history->readPassword(52), std::nullopt);
        EXPECT_EQ(history->readPassword(51), "a");
    }
}

TEST_F(QuickPageTest, DeletingTheOnlyUserLeavesTheAddCardInTheMiddle) {
    remember(61, "amy", "pw");
    ASSERT_NE(openPage(), nullptr);
    const Rect target = deleteButton();
    drag(card("amy"), target.x - 20, target.y - 20);
    EXPECT_EQ(cards(), (std::vector<std::string>{"+@50%-81"}));
    EXPECT_EQ(LogTable::instance()->length(), 0u);
    EXPECT_EQ(lgnPayload().find("amy"), std::string::npos);
    if (credentialStoreAvailable()) {
        EXPECT_EQ(LogTable::instance()->readPassword(61), std::nullopt);
    }
    // A click on the delete button itself does nothing.
    heard.clear();
    click("delete");
    EXPECT_EQ(heard, (std::vector<std::string>{}));
}

TEST(QuickLoginWithoutCredentialStore, TheUserIsRecordedAndTheirCardOpensTheLoginPage) {
    // The filter picks the tests of QuickLoginChild, which run in a process of their own, so the
    // lack of a store does not touch the other tests here.
    EXPECT_TRUE(runWithoutCredentialStore("QuickLoginChild.*"));
}

// Runs only as the child of the test above, with no credential store to reach.
class QuickLoginChild : public QuickPageTest {};

TEST_F(QuickLoginChild, LoginSucceedsRemembersNoPasswordAndTheCardAsksForOne) {
    // In an ordinary run of the whole program the variable is not set and the test skips itself.
    if (!std::getenv(CHILD_MODE))
        GTEST_SKIP() << "runs as a child process of QuickLoginWithoutCredentialStore";
    const int amy = pupil("amy", "amy-pw");
    auto* login = open("login.Page");
    type("name", "amy");
    type("password", "amy-pw");
    click(find("login", login));
    ASSERT_TRUE(waitForRequests("Account/StudentLogin", 1));
    EXPECT_EQ(heard, (std::vector<std::string>{"pag2 library.Page 1"}));
    ASSERT_NE(LogTable::instance()->findUser(amy), nullptr);
    EXPECT_EQ(LogTable::instance()->readPassword(amy), std::nullopt);
    // The trace names the user by ID, and the next check makes sure that the typed password
    // appears in no trace line.
    EXPECT_NE(tracesJoined().find("The password of user " + std::to_string(amy) + " is not remembered"),
              std::string::npos);
    EXPECT_EQ(tracesJoined().find("amy-pw"), std::string::npos);
    login->removeFromStage();
    // The login made amy the current user. Clearing that and removing the login page lets the
    // quick page open as it does for somebody not logged in, with amy still in the history.
    LogTable::instance()->clearcurrentUser();

    heard.clear();
    ASSERT_NE(openPage(), nullptr);
    click(find("card", card("amy")));
    loop.runFrames(2);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"lgn2", "lgn1 amy " + std::to_string(amy), "pag2 login.Page -1"}));
    // The count is still that of the typed login: with no password to send, the card opens the
    // login page and makes no request.
    EXPECT_EQ(server.requests("Account/StudentLogin").size(), 1u);
    // A skip or a failed ASSERT returns before this point and a failed EXPECT is caught here, so
    // the report is made just for a run in which the checks passed.
    if (!HasFailure())
        reportChildPassed();
}

}  // namespace
}  // namespace accounts_test
