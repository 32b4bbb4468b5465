/*
 * Checks that the exit button is added to a page while its template is formatted, that clicking it
 * makes the loop quit, and on which systems it is added. The first test goes through a real page
 * on a stage, the second through the decision alone, and the third through the process's own
 * environment setting.
 */
#include <gtest/gtest.h>

#include "app/Desktop.h"
#include "app/shell/ShellBed.h"
#include "common/exitApplication/ExitApplication.h"
#include "orvex/factory/ClassRegistry.h"
#include "platform/system/System.h"
#include "support/TempDir.h"

namespace {

using common::exitApplication::ExitApplication;

// A full-screen page that adds the exit button to its template as it is formatted.
class ClosablePage : public orvex::ui::elements::element::Element {
public:
    ClosablePage() {
        // The handler receives the template's node in dataA and extends it before the children are
        // created, so the button is built like those written in the template.
        onFormatTemplate(
            [](orvex::events::OVEvent& event) { ExitApplication::appendButton(event.dataA.xmlNode()); });
    }
};

TEST(ExitApplication, APageAddsItWhileFormattedAndItsClickEndsTheApplication) {
    shell_test::ShellBed bed;
    orvex::factory::ClassRegistry::instance().add<ClosablePage>("test.shell.ClosablePage");
    bed.factory.addTemplate("test/Closable.xml", R"(<Element x="0" y="0" width="100%" height="100%"
        extend="test.shell.ClosablePage">
        <Button name="other" x="0" y="100" width="" height="" content="material.exitApp.Exit"/>
    </Element>)");
    auto* page = bed.factory.findTemplate("test.Closable")->createElement(&bed.stage);
    ASSERT_TRUE(page);
    // The button is appended after the template's own children, so it is the last child.
    auto* exit = dynamic_cast<ExitApplication*>(page->getChildAt(page->numChildren() - 1));
    ASSERT_TRUE(exit);
    // The x of 100%-60 on a stage 1600 wide gives 1540.
    EXPECT_DOUBLE_EQ(exit->x(), 1540);
    EXPECT_DOUBLE_EQ(exit->y(), 20);
    EXPECT_DOUBLE_EQ(exit->width(), 40);  // the asset's own size

    // This point lies on the other button, which starts at 0,100: a click elsewhere on the page
    // must not end the application.
    bed.stage.injectClick(10, 110);
    EXPECT_FALSE(bed.loop.quitting());
    // 15 units inside the exit button's corner at 1540,20.
    bed.stage.injectClick(1555, 35);
    EXPECT_TRUE(bed.loop.quitting());
}

TEST(ExitApplication, IsAddedOnWindowsAndOnALinuxDesktopButNotOnAndroidOrIOS) {
    using orvex::factory::Factory;
    struct Case {
        int os;
        bool desktop;
        bool added;
    };
    // Windows gets the button whatever the flag says, and iOS and other systems do not get it even
    // with the flag set. The flag decides for OS_ANDROID alone, which is also what a Linux system
    // reports.
    for (const Case& c : {Case{Factory::OS_WINDOWS, true, true}, Case{Factory::OS_WINDOWS, false, true},
                          Case{Factory::OS_ANDROID, true, true}, Case{Factory::OS_ANDROID, false, false},
                          Case{Factory::OS_IOS, true, false}, Case{Factory::OS_IOS, false, false},
                          Case{Factory::OS_OTHER, true, false}})
        EXPECT_EQ(app::onDesktop(c.os, c.desktop), c.added) << c.os << " " << c.desktop;
}

TEST(ExitApplication, ThisLinuxProcessAddsItAsADesktopAndNotAsAnAndroidDevice) {
    using orvex::factory::Factory;
    ASSERT_EQ(Factory::OS(), Factory::OS_ANDROID) << "a Linux system";
    for (const auto& [setting, added] : {std::pair{"1", true}, std::pair{"0", false}}) {
        // The setting is scoped to one turn of the loop, so "1" does not leak into the case for
        // "0".
        test::ScopedEnv desktop(platform::system::DESKTOP_SETTING, setting);
        pugi::xml_document node;
        auto root = node.append_child("Element");
        EXPECT_EQ(ExitApplication::appendTo(root), added) << setting;
        pugi::xml_node button = root.child("Button");
        ASSERT_EQ(bool(button), added) << setting;
        if (added) {
            EXPECT_STREQ(button.attribute("x").value(), "100%-60");
            EXPECT_STREQ(button.attribute("extend").value(), "common.exitApplication.ExitApplication");
        }
    }
}

}  // namespace
