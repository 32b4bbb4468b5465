/*
 * Checks that objects can be made from dotted names and from tags, and that the name can be read
 * back from a live object. Creation by name goes through Factory's static functions, which reach
 * both the classes added to the shared ClassRegistry and the pictures of the asset library set on
 * Factory. A name that gives no object of the wanted class yields a null pointer and a trace, so
 * the tests compare the whole trace list of their Testbed as well as the results.
 */
#include <gtest/gtest.h>

#include "orvex/factory/ClassRegistry.h"
#include "orvex/ui/OrvexTestbed.h"
#include "orvex/ui/elements/document/Document.h"
#include "orvex/ui/elements/layout/Row.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/display/Bitmap.h"
#include "support/TempDir.h"

namespace orvex::factory {
namespace {

using ui::elements::element::Element;

class Card : public Element {};

// Not a display object: made by name as data providers are.
class Provider : public core::Object {
public:
    virtual int method() const { return 1; }
};
class LoginProvider : public Provider {
public:
    // Returning 2 where the base returns 1 lets the test tell that the derived class was really
    // made, although it is asked for as a Provider.
    int method() const override { return 2; }
};

TEST(ClassRegistry, CreatesObjectsThatAreNoDisplayObjects) {
    test::Testbed bed;
    ClassRegistry::instance().add<LoginProvider>("pages.test.LoginProvider");
    auto provider = Factory::createObjectAs<Provider>("pages.test.LoginProvider");
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->method(), 2);
    EXPECT_EQ(ClassRegistry::instance().nameOf(*provider), "pages.test.LoginProvider");
    EXPECT_EQ(Factory::createObjectAs<Provider>("pages.test.Nothing"), nullptr);
    EXPECT_EQ(bed.traces, (std::vector<std::string>{"Can't find definition named \"pages.test.Nothing\""}));
}

TEST(ClassRegistry, CreatesRegisteredClassesAndGraphicAssetsByDottedName) {
    test::Testbed bed;
    ClassRegistry::instance().add<Card>("pages.test.Card");
    ::test::TempDir app;
    // The path below the library's root, without its extension and with dots for slashes, is the
    // name asked for later: material/test/Box.svg becomes material.test.Box.
    app.write("assets/material/test/Box.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)"
              R"(<rect width="40" height="20" fill="#f57e20"/></svg>)");
    platform::assets::AssetLibrary assets(app / "assets");
    Factory::setAssetLibrary(&assets);

    auto card = Factory::createObjectAs<Card>("pages.test.Card");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(ClassRegistry::instance().nameOf(*card), "pages.test.Card");

    auto box = Factory::createObjectAs<platform::display::DisplayObject>("material.test.Box");
    ASSERT_NE(box, nullptr);
    EXPECT_NE(dynamic_cast<platform::display::Bitmap*>(box.get()), nullptr);
    EXPECT_DOUBLE_EQ(box->width(), 40) << "natural size: the picture's design size";

    EXPECT_EQ(Factory::createObjectByDefinitionName("material.test.Missing"), nullptr);
    // The picture exists but is no Card, so the result is null as for a missing name; only the
    // trace tells the two cases apart.
    EXPECT_EQ(Factory::createObjectAs<Card>("material.test.Box"), nullptr);
    EXPECT_EQ(bed.traces, (std::vector<std::string>{
                              "Can't find definition named \"material.test.Missing\"",
                              "Definition named \"material.test.Box\" is not of the class asked for"}));
    // Factory was handed the address of a library local to this test, so the pointer is taken back
    // before that library is destroyed.
    Factory::setAssetLibrary(nullptr);
}

TEST(ClassRegistry, BuiltInTagsKnowTheirClassesAndNames) {
    Factory factory;  // registers the framework's list
    auto& registry = ClassRegistry::instance();
    for (const char* tag : {"Element", "Layout", "Row", "Column", "Document"})
        EXPECT_TRUE(registry.isTag(tag)) << tag;
    EXPECT_FALSE(registry.isTag("Data"));
    auto row = registry.createTag("Row");
    ASSERT_NE(row, nullptr);
    // Membership follows inheritance, not the tag's own name: a Row counts as an Element but not
    // as a Document.
    EXPECT_TRUE(registry.isOfTag("Element", *row));
    EXPECT_FALSE(registry.isOfTag("Document", *row));
    EXPECT_EQ(registry.nameOf(*row), "orvex.ui.elements.layout.Row");
    EXPECT_NE(dynamic_cast<ui::elements::layout::Row*>(row.get()), nullptr);
}

}  // namespace
}  // namespace orvex::factory
