/*
 * Follows a popup message through its life on a test bed whose loop is moved by hand, so the fades
 * and the two-second stay can be checked to the frame or millisecond. Popup::pop puts the message
 * on the bed's root and returns a raw pointer; where a popup should vanish, a WeakRef shows when
 * it has. Further tests cover replacing a shown message, the two looks, the fixed texts and a bed
 * without a root.
 */
#include <gtest/gtest.h>

#include "app/shell/ShellBed.h"
#include "common/popup/Popup.h"
#include "common/popup/TextLibrary.h"
#include "orvex/ui/elements/label/Label.h"
#include "orvex/ui/elements/picture/Picture.h"
#include "platform/WeakRef.h"

namespace {

using common::popup::Popup;
using common::popup::TextLibrary;
using orvex::ui::elements::label::Label;

class Popups : public ::testing::Test {
protected:
    Popups() { root = bed.makeRoot(); }
    // Looks at direct children of the root, and each name comparison adds 0 or 1 to the count.
    int popupsOnTheRoot() const {
        int count = 0;
        for (int i = 0; i < root->numChildren(); ++i) count += root->getChildAt(i)->name() == "popup";
        return count;
    }
    // Must be built before the constructor body runs, since that body asks it for the root.
    shell_test::ShellBed bed;
    shell_test::TestRoot* root = nullptr;
};

TEST_F(Popups, FadesInStaysTwoSecondsFadesOutAndGoes) {
    Popup* popup = Popup::pop(std::string(TextLibrary::NO_USER_NAME));
    ASSERT_TRUE(popup);
    // Taken while the popup lives: once it has gone the raw pointer must not be read, and only
    // this reference can tell.
    platform::WeakRef<Popup> watched(popup);
    EXPECT_EQ(popup->parent(), root);
    EXPECT_EQ(popup->text(), "请填写名称");
    EXPECT_DOUBLE_EQ(popup->y(), 850);  // the 50-unit bar at the bottom
    EXPECT_DOUBLE_EQ(popup->width(), 1600);
    EXPECT_DOUBLE_EQ(popup->alpha(), 0);

    bed.loop.runFrames(5);
    EXPECT_EQ(popup->alpha(), 1.0);
    // One millisecond short of the two seconds, so the popup must still be fully opaque.
    bed.loop.advance(1999);
    EXPECT_EQ(popup->alpha(), 1.0);
    bed.loop.advance(1);  // the timer ends now; the fade-out's first frame may fall on the same instant
    bed.loop.runFrames(3);
    // Three frames into the fade-out the popup must still exist, which also guards the alpha read
    // below; two more frames end it.
    ASSERT_TRUE(watched.get());
    EXPECT_LT(popup->alpha(), 0.5);
    bed.loop.runFrames(2);
    EXPECT_FALSE(watched.get());
    EXPECT_EQ(popupsOnTheRoot(), 0);
}

TEST_F(Popups, ANewMessageReplacesTheShownOneAtOnce) {
    Popup* first = Popup::pop("登录失败");
    platform::WeakRef<Popup> watched(first);
    bed.loop.runFrames(5);
    Popup* second = Popup::pop(std::string(TextLibrary::ADDED_TO_NOTEPAD), true);
    // No frame has run since the second pop, so the replacement happens inside pop itself, without
    // a fade-out.
    EXPECT_FALSE(watched.get());
    ASSERT_TRUE(second);
    EXPECT_EQ(popupsOnTheRoot(), 1);
    EXPECT_EQ(second->text(), "已加入题目到错题本");
    // The first one's timer died with it: the second one lives its own two seconds.
    bed.loop.runFrames(5);
    // Stays 10 ms short of the two seconds that start after the fade-in.
    bed.loop.advance(1990);
    EXPECT_EQ(second->alpha(), 1.0);
}

TEST_F(Popups, TheTwoKindsDifferInBarAndTextColour) {
    struct Kind {
        bool striking;
        const char* bar;
        std::uint32_t colour;
    };
    for (const Kind& kind : {Kind{false, "common.prompt.Background3", 0x333333},
                             Kind{true, "common.prompt.Background2", 0xffffff}}) {
        Popup* popup = Popup::pop("x", kind.striking);
        ASSERT_TRUE(popup);
        auto* label = dynamic_cast<Label*>(popup->findChild("text"));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->getColor(), kind.colour);
        EXPECT_EQ(label->getProperty("size"), "20");
        int bars = 0;
        // A plain Picture child counts when its content is the expected bar; the bar must appear
        // exactly twice.
        for (int i = 0; i < popup->numChildren(); ++i)
            if (auto* picture = dynamic_cast<orvex::ui::elements::picture::Picture*>(popup->getChildAt(i)))
                bars += picture->getProperty("content") == kind.bar;
        EXPECT_EQ(bars, 2);
        EXPECT_TRUE(popup->clipRect().has_value());
    }
}

TEST(TextLibrary, HoldsTheFixedTexts) {
    EXPECT_EQ(TextLibrary::NO_USER_PASSWORD, "请填写密码");
    EXPECT_EQ(TextLibrary::INVALID_USER_PASSED, "两次输入的密码不相同");
    EXPECT_EQ(TextLibrary::INVALID_USER_NAME, "无效用户名");
    EXPECT_EQ(TextLibrary::INVALID_USER_PASSWORD, "无效密码");
    EXPECT_EQ(TextLibrary::LOGIN_SUCCESSED, "欢迎回来");
    EXPECT_EQ(TextLibrary::LOGIN_FAILED, "登录失败！请检查用户名或密码");
}

// Here makeRoot is never called, so pop has nothing to attach to and returns null.
TEST(PopupWithoutRoot, PopsNothing) {
    shell_test::ShellBed bed;
    EXPECT_EQ(Popup::pop("x"), nullptr);
}

}  // namespace
