/*
 * Sends navigation events to a test root and checks the current page, its position, the events
 * heard and the history left. "pag1" shows a first page at once, "pag2" turns to a named page,
 * "pag3" goes back and "nterr1" brings up the error page. A turn changes the current page
 * immediately, while the slide needs up to 21 frames, after which the old page is released.
 * bed.heard() hands over the events since its last call, so tests also call it just to clear them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/History.h"
#include "app/shell/ShellBed.h"
#include "orvex/ui/elements/label/Label.h"
#include "pages/error/Page.h"

namespace {

using app::History;
using orvex::ui::elements::element::Element;
using orvex::ui::elements::label::Label;

// Gives "none" for a missing page or template, so a failed comparison prints a name instead of
// crashing.
std::string templateOf(const Element* page) {
    return page && page->getTemplate() ? page->getTemplate()->name() : std::string("none");
}

class PageTurning : public ::testing::Test {
protected:
    PageTurning() {
        for (const char* name : {"test.Home", "test.Login", "test.Signup"}) bed.addPage(name);
        root = bed.makeRoot();
        bed.listen({"pag6", "pag7", "pag8", "pag9", "btn3", "btn5"});
    }
    void send(const char* type, orvex::Value a = {}, orvex::Value b = {}) {
        // Sent from the current page, so the event reaches the root from below as a page's own
        // would; before the first page the root sends it itself.
        root->currentPage() ? root->currentPage()->sendEvent(type, true, a, b)
                            : root->sendEvent(type, true, a, b);
    }
    void firstPage(const char* name) {
        root->sendEvent("pag1", true, name);
        // Throws away the first page's own event, so a test starts with an empty list.
        bed.heard();
    }
    std::string current() const { return templateOf(root->currentPage()); }

    shell_test::ShellBed bed;
    shell_test::TestRoot* root = nullptr;
};

TEST_F(PageTurning, TheFirstPageIsThereAtOnceWithoutSlideOrHistory) {
    root->sendEvent("pag1", true, "test.Home");
    ASSERT_EQ(current(), "test.Home");
    EXPECT_DOUBLE_EQ(root->currentPage()->x(), 0);
    // Only "pag7" is heard: without a slide there is no start event and no page that leaves.
    EXPECT_EQ(bed.heard(), std::vector<std::string>{"pag7 Home"});  // no payload
    EXPECT_TRUE(root->history().empty());
    EXPECT_EQ(root->getChildIndex(root->currentPage()), 0);
}

TEST_F(PageTurning, GoingToThePageShownDoesNothing) {
    firstPage("test.Home");
    Element* home = root->currentPage();
    send("pag2", "test.Home", 1);
    // Long enough for a slide to start and end, so one begun by mistake would show up in the
    // events or the children.
    bed.loop.runFrames(21);
    EXPECT_EQ(root->currentPage(), home);
    EXPECT_TRUE(root->history().empty());
    EXPECT_EQ(root->numChildren(), 1);
    EXPECT_TRUE(bed.heard().empty());
}

TEST_F(PageTurning, BackwardThenBackSlidesTheFormerPageInFromTheRight) {
    firstPage("test.Home");
    Element* home = root->currentPage();
    // The weak reference tells whether the old page has really been released, without keeping it
    // alive.
    platform::WeakRef<Element> homeRef(home);

    send("pag2", "test.Login", -1);
    ASSERT_EQ(current(), "test.Login");
    // The entry holds the opposite direction: a turn with -1 is recorded as 1, so that going back
    // slides the other way.
    EXPECT_EQ(root->history(), (std::vector<History>{{1, "test.Home"}}));
    EXPECT_DOUBLE_EQ(root->currentPage()->x(), -1600);  // comes in from the left
    EXPECT_EQ(bed.heard(), (std::vector<std::string>{"pag6 Login Login", "pag8 Home Home"}));
    bed.loop.runFrames(1);
    EXPECT_GT(home->x(), 0);  // leaves to the right
    bed.loop.runFrames(20);
    EXPECT_EQ(bed.heard(), (std::vector<std::string>{"pag7 Login Login", "pag9 Home Home"}));
    // The page that left is released with the end of its slide, and only the new one remains a
    // child.
    EXPECT_FALSE(homeRef.get());
    EXPECT_EQ(root->numChildren(), 1);

    Element* login = root->currentPage();
    // Going back uses the recorded 1, so Home enters at +1600, one page width to the right, and
    // the entry is used up.
    send("pag3");
    ASSERT_EQ(current(), "test.Home");
    EXPECT_TRUE(root->history().empty());
    EXPECT_DOUBLE_EQ(root->currentPage()->x(), 1600);  // comes in from the right
    bed.loop.runFrames(1);
    EXPECT_LT(login->x(), 0);  // the login page leaves to the left
    bed.loop.runFrames(20);
    EXPECT_DOUBLE_EQ(root->currentPage()->x(), 0);
    EXPECT_EQ(root->numChildren(), 1);
}

TEST_F(PageTurning, NoDirectionSlidesAndIsRecordedLikeBackward) {
    firstPage("test.Home");
    send("pag2", "test.Login");
    // With no direction given the page enters from the left, as with -1, and the entry holds -1,
    // so going back slides in from the left too.
    EXPECT_EQ(root->history(), (std::vector<History>{{-1, "test.Home"}}));
    EXPECT_DOUBLE_EQ(root->currentPage()->x(), -1600);
}

TEST_F(PageTurning, GoingBackTakesEntriesOffAndSpendsOneOfTheCurrentTemplate) {
    firstPage("test.Home");
    send("pag2", "test.Login", 1);
    send("pag2", "test.Signup", 1);
    // Both entries are there before any frame has run: the history is written at the turn, not at
    // the end of the slide.
    EXPECT_EQ(root->history(), (std::vector<History>{{-1, "test.Home"}, {-1, "test.Login"}}));
    bed.loop.runFrames(21);
    send("pag3");
    EXPECT_EQ(current(), "test.Login");
    EXPECT_EQ(root->history(), (std::vector<History>{{-1, "test.Home"}}));
    // An entry naming the page shown is taken off without a turn.
    send("pag2", "test.Home", 1);
    bed.loop.runFrames(21);
    send("pag2", "test.Login", 1);
    bed.loop.runFrames(21);
    send("pag2", "test.Signup", 1);
    bed.loop.runFrames(21);
    // The entries are Home, Login, Home, Login, oldest first. Each "pag3" below takes the newest,
    // so the pages shown are Login, Home, Login and Home, and then the history is empty.
    ASSERT_EQ(root->history().size(), 4u);
    send("pag3");
    bed.loop.runFrames(21);
    EXPECT_EQ(current(), "test.Login");
    send("pag4");  // accepted, nothing happens
    send("pag3");
    bed.loop.runFrames(21);
    EXPECT_EQ(current(), "test.Home");
    send("pag3");
    EXPECT_EQ(current(), "test.Login");
    bed.loop.runFrames(21);
    send("pag3");
    EXPECT_EQ(current(), "test.Home");
    EXPECT_TRUE(root->history().empty());
    // Going back with an empty history leaves the page as it is.
    send("pag3");  // nothing left
    EXPECT_EQ(current(), "test.Home");
}

TEST_F(PageTurning, NavigatingDuringASlideTurnsAtOnce) {
    firstPage("test.Home");
    Element* home = root->currentPage();
    platform::WeakRef<Element> homeRef(home);
    send("pag2", "test.Login", 1);
    Element* login = root->currentPage();
    platform::WeakRef<Element> loginRef(login);
    // Login is now 5 frames into its way in, so the next turn catches it between the edge and its
    // place.
    bed.loop.runFrames(5);
    const double loginAt = login->x();
    send("pag2", "test.Signup", 1);
    EXPECT_EQ(current(), "test.Signup");
    EXPECT_EQ(root->history(), (std::vector<History>{{-1, "test.Home"}, {-1, "test.Login"}}));
    EXPECT_DOUBLE_EQ(login->x(), loginAt);  // slides out from where it stands
    // 5 and 16 frames make the 21 of Home's slide, so Home is gone. Login has been leaving for
    // only 16 and needs the 5 frames run below.
    bed.loop.runFrames(16);
    EXPECT_FALSE(homeRef.get());  // the earlier outgoing page finished its own slide
    EXPECT_TRUE(loginRef.get());
    bed.loop.runFrames(5);
    EXPECT_FALSE(loginRef.get());
    EXPECT_DOUBLE_EQ(root->currentPage()->x(), 0);
    EXPECT_EQ(root->numChildren(), 1);
    const auto heard = bed.heard();
    // Login never finished coming in, so its "pag7" must not appear, while Signup's appears once.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "pag7 Login Login"), 0);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "pag7 Signup Signup"), 1);
}

TEST_F(PageTurning, PagesTakeNoInputWhileTheySlide) {
    firstPage("test.Home");
    send("pag2", "test.Login", 1);
    for (int i = 0; i < 20; ++i) {
        bed.loop.runFrames(1);
        // The two clicks fall near the left and right edges, so both pages are tried wherever the
        // slide has brought them.
        bed.stage.injectClick(20, 20);
        bed.stage.injectClick(1590, 20);
    }
    EXPECT_TRUE(bed.heard().size() == 2);  // only the two end events of the slides
    // The 21st frame ends the slide. Its events are cleared, so the click that follows is the only
    // thing heard.
    bed.loop.runFrames(1);
    bed.heard();
    bed.stage.injectClick(20, 20);
    EXPECT_EQ(bed.heard(), std::vector<std::string>{"btn3 go go"});
}

TEST_F(PageTurning, AMissingTemplateIsTracedAndChangesNothing) {
    firstPage("test.Home");
    send("pag2", "test.Nowhere", 1);
    EXPECT_EQ(current(), "test.Home");
    // A failed turn must not leave an entry, or going back would lead to the page already shown.
    EXPECT_TRUE(root->history().empty());
    EXPECT_TRUE(bed.traced("Can't find template named \"test.Nowhere\""));
}

// Adds reading of the error page's labels to the navigation fixture.
class ErrorPage : public PageTurning {
protected:
    std::string label(const char* name) const {
        // The cast gives null both for a missing child and for one that is no Label; either way
        // the text is "no label".
        auto* field = dynamic_cast<Label*>(root->currentPage()->findChild(name));
        return field ? field->getText() : "no label";
    }
};

TEST_F(ErrorPage, AFailureBeforeTheFirstPageShowsItAtOnceAndTryAgainOnlyDisablesItself) {
    // There is no page yet, so the error goes to the root directly.
    root->sendEvent("nterr1", true, "#-1，Null data was received.", "Common/GetAppVersion");
    ASSERT_EQ(current(), "error.Page");
    EXPECT_DOUBLE_EQ(root->currentPage()->x(), 0);
    EXPECT_EQ(label("error"), "错误：#-1，Null data was received.");
    EXPECT_EQ(label("method"), "方法：Common/GetAppVersion");
    // The time itself varies, so only the start of the text is checked: rfind with position 0
    // finds a match at the very beginning or none.
    EXPECT_EQ(label("time").rfind("时间：", 0), 0u);
    EXPECT_TRUE(bed.heard().empty());  // no "pag7"
    EXPECT_TRUE(root->history().empty());

    bed.stage.injectClick(800, 900 / 2 + 60);  // the try-again button, 40 below the middle
    auto heard = bed.heard();
    ASSERT_EQ(heard.size(), 2u);
    // The page sends "btn5" while the click is on its way up, so the stage hears it first.
    const std::string button = heard[1].substr(heard[1].rfind(' ') + 1);
    // The button's name is taken from the click event itself, and then both events have to carry
    // it.
    EXPECT_EQ(heard[1], "btn3 " + button + " " + button);
    EXPECT_EQ(heard[0].rfind("btn5 ", 0), 0u);
    EXPECT_EQ(heard[0].substr(heard[0].rfind(' ') + 1), button);
    EXPECT_EQ(current(), "error.Page");
    bed.stage.injectClick(800, 900 / 2 + 60);  // disabled now
    EXPECT_TRUE(bed.heard().empty());
}

TEST_F(ErrorPage, TryAgainGoesBackToThePageBeforeTheFailingOne) {
    firstPage("test.Home");
    send("pag2", "test.Login", 1);
    bed.loop.runFrames(21);
    bed.heard();
    root->sendEvent("nterr1", true, "#7，Couldn't connect to server", "Account/StudentLogin");
    // The error page comes in like a forward turn and records no entry for Login, the page that
    // failed. That leaves Home on top of the history for the button to return to.
    ASSERT_EQ(current(), "error.Page");
    EXPECT_DOUBLE_EQ(root->currentPage()->x(), 1600);                       // forward: in from the right
    EXPECT_EQ(root->history(), (std::vector<History>{{-1, "test.Home"}}));  // no entry of its own
    bed.loop.runFrames(21);
    EXPECT_EQ(root->numChildren(), 1);
    EXPECT_EQ(label("error"), "错误：#7，Couldn't connect to server");

    bed.stage.injectClick(800, 900 / 2 + 60);
    // The button works like going back: it takes off the entry {-1, Home}, and the -1 brings Home
    // in from -1600.
    EXPECT_EQ(current(), "test.Home");
    EXPECT_DOUBLE_EQ(root->currentPage()->x(), -1600);  // the recorded direction: back from the left
    EXPECT_TRUE(root->history().empty());
}

TEST_F(ErrorPage, KeepsTheFirstErrorsTexts) {
    firstPage("test.Home");
    root->sendEvent("nterr1", true, "#-2，data state is Incorrectly.", "Course/GetCourse");
    Element* page = root->currentPage();
    root->sendEvent("nterr1", true, "#-1，Null data was received.", "Course/GetCourseTopic");
    // The same page object stays, so a second error neither turns the page again nor replaces the
    // texts of the first.
    EXPECT_EQ(root->currentPage(), page);
    EXPECT_EQ(label("error"), "错误：#-2，data state is Incorrectly.");
    EXPECT_EQ(label("method"), "方法：Course/GetCourse");
}

}  // namespace
