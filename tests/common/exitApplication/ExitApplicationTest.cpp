#include <gtest/gtest.h>

#include "app/shell/ShellBed.h"
#include "common/exitApplication/ExitApplication.h"
#include "orvex/factory/ClassRegistry.h"

namespace {

using common::exitApplication::ExitApplication;

// A full-screen page that adds the exit button to its template as it is formatted.
class ClosablePage : public orvex::ui::elements::element::Element {
public:
    ClosablePage() {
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
    auto* exit = dynamic_cast<ExitApplication*>(page->getChildAt(page->numChildren() - 1));
    ASSERT_TRUE(exit);
    EXPECT_DOUBLE_EQ(exit->x(), 1540);
    EXPECT_DOUBLE_EQ(exit->y(), 20);
    EXPECT_DOUBLE_EQ(exit->width(), 40);  // the asset's own size

    bed.stage.injectClick(10, 110);
    EXPECT_FALSE(bed.loop.quitting());
    bed.stage.injectClick(1555, 35);
    EXPECT_TRUE(bed.loop.quitting());
}

TEST(ExitApplication, IsAddedOnWindowsOnly) {
    pugi::xml_document node;
    auto root = node.append_child("Element");
    EXPECT_EQ(ExitApplication::appendTo(root),
              orvex::factory::Factory::OS() == orvex::factory::Factory::OS_WINDOWS);
    EXPECT_EQ(bool(root.child("Button")),
              orvex::factory::Factory::OS() == orvex::factory::Factory::OS_WINDOWS);
}

}  // namespace
