/*
 * Tests how attributes in an XML template turn into state on an Element: the order in which their
 * handlers run, the texts kept for getProperty, and the lookup of children by index, name and
 * path. Templates go into the testbed under a file name and are made by that name without ".xml";
 * a template reaches the test classes below through its extend attribute and the class registry.
 * Those classes log their handler calls, so a test can compare the order with the priority index.
 */
#include <gtest/gtest.h>

#include "orvex/factory/ClassRegistry.h"
#include "orvex/ui/OrvexTestbed.h"
#include "orvex/ui/elements/property/Property.h"

namespace orvex::ui {
namespace {

using elements::element::Element;
using test::Testbed;

// Logs the order in which its attribute handlers run, like a text input.
class Field : public Element {
public:
    Field() {
        for (const char* name : {"text", "width", "size", "goto", "span", "clipping", "x"}) {
            std::string key = name;
            signProperty(key, [this, key](const std::string&) {
                applied.push_back(key);
                if (key == "text")
                    textSawWidth = getProperty("width").value_or("none");
            });
        }
        // Signed after Element's own handler, so it has to call setName itself or name() would not
        // follow the attribute.
        signProperty("name", [this](const std::string& value) {
            applied.push_back("name");
            setName(value);
        });
    }
    std::vector<std::string> applied;
    std::string textSawWidth;
};

// Takes the "text" attribute over from its base.
class NarrowField : public Field {
public:
    NarrowField() {
        // Base constructors run first, so this signing comes after Field's and replaces it:
        // text="hi" logs "narrow text hi" and no plain "text".
        signProperty("text", [this](const std::string& value) { applied.push_back("narrow text " + value); });
    }
};

class Properties : public ::testing::Test {
protected:
    void SetUp() override {
        factory::ClassRegistry::instance().add<Field>("test.Field");
        factory::ClassRegistry::instance().add<NarrowField>("test.NarrowField");
    }
    Testbed bed;
};

TEST(PropertyPriority, FixedByName) {
    struct Case {
        const char* name;
        int index;
    };
    // A lower index runs earlier, and several names may share one. The empty name, like span and
    // effects, gets 100 and so goes last.
    for (const Case& c : {Case{"name", 1}, Case{"stage", 1}, Case{"clipping", 1}, Case{"x", 2},
                          Case{"direction", 2}, Case{"height", 3}, Case{"valign", 4}, Case{"font", 4},
                          Case{"content", 5}, Case{"text", 5}, Case{"goto", 6}, Case{"html", 6},
                          Case{"selected", 6}, Case{"span", 100}, Case{"effects", 100}, Case{"", 100}}) {
        EXPECT_EQ(elements::property::Property::indexOf(c.name), c.index) << c.name;
    }
}

TEST_F(Properties, HandlersRunByPriorityAfterEveryValueIsStored) {
    // The markup gives span (100), goto (6) and text (5) first, yet they run last. The two names
    // with index 1 run as clipping, then name. An empty value, as in clipping="", still reaches
    // its handler.
    bed.add("F.xml", R"(<Element extend="test.Field" span="2" goto="3" text="hello" size="20"
                                 width="340" x="0" clipping="" name="field" y="0" height=""/>)");
    auto* field = dynamic_cast<Field*>(bed.make("F"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->applied,
              (std::vector<std::string>{"clipping", "name", "x", "width", "size", "text", "goto", "span"}));
    EXPECT_EQ(field->textSawWidth, "340");
    EXPECT_EQ(field->name(), "field");
    // Eleven attributes are written in the template, extend among them; y and height count here
    // although Field does not log them.
    EXPECT_EQ(field->suppliedProperties().size(), 11u);
}

TEST_F(Properties, ASubclassTakesAnAttributeOver) {
    bed.add("N.xml", R"(<Element extend="test.NarrowField" text="hi" x="0" y="0" width="" height=""/>)");
    auto* field = dynamic_cast<Field*>(bed.make("N"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->applied, (std::vector<std::string>{"x", "width", "narrow text hi"}));
}

TEST_F(Properties, GetAndSetPropertyReadAndStoreTexts) {
    bed.add("E.xml", R"(<Element name="e" x="10" y="0" width="" height="" editable="yes"/>)");
    Element* e = bed.make("E");
    ASSERT_NE(e, nullptr);
    // An attribute without a handler is traced and dropped, but the element is still made. An
    // empty text, as for width below, counts as a value and differs from nullopt.
    EXPECT_EQ(bed.traces,
              (std::vector<std::string>{"There is no handler for property \"editable\"=\"yes\""}));
    EXPECT_EQ(e->getProperty("width"), "");
    EXPECT_EQ(e->getProperty("goto"), std::nullopt) << "no handler";
    EXPECT_EQ(e->getProperty("mask"), std::nullopt) << "handler, but no value";
    EXPECT_EQ(e->getProperty("editable"), std::nullopt);

    e->setProperty("name", "a");
    EXPECT_EQ(e->getProperty("name"), "a");
    EXPECT_EQ(e->name(), "e") << "the name handler does not run again";

    // Half of 1000 is 500, plus 20 gives 520. Unlike name above, x acts as soon as it is set.
    e->setProperty("x", "50%+20");
    EXPECT_DOUBLE_EQ(e->DisplayObject::x(), 520) << "moved at once (stage 1000 wide)";
    e->setProperty("visible", "no");
    EXPECT_FALSE(e->visible());
    e->setProperty("visible", "true");
    EXPECT_TRUE(e->visible());
    e->setProperty("unknown", "1");
    EXPECT_EQ(e->getProperty("unknown"), std::nullopt);
}

TEST_F(Properties, CommonAttributesNameQuietMaskVisibleBitmap) {
    bed.add("C.xml", R"(
        <Element name="holder" x="0" y="0" width="" height="">
            <Element name="shape" x="0" y="0" width="" height=""/>
            <Element x="0" y="0" width="" height="" quiet="true" mask="shape" visible="false" bitmap="true"/>
            <Element name="" x="0" y="0" width="" height="" mask="nothing" visible="maybe" quiet="maybe"/>
        </Element>)");
    Element* holder = bed.make("C");
    ASSERT_NE(holder, nullptr);
    // Child 1 has no name attribute and gets a generated one beginning with "instance"; child 2
    // has an empty name and keeps it.
    auto* masked = dynamic_cast<Element*>(holder->getChildAt(1));
    auto* plain = dynamic_cast<Element*>(holder->getChildAt(2));
    EXPECT_EQ(masked->name().rfind("instance", 0), 0u) << masked->name();
    EXPECT_NE(masked->name(), holder->findChild("shape")->name());
    EXPECT_EQ(plain->name(), "");
    EXPECT_FALSE(masked->mouseEnabled());
    EXPECT_FALSE(masked->mouseChildren());
    EXPECT_EQ(masked->mask(), holder->findChild("shape"));
    EXPECT_FALSE(masked->visible());
    EXPECT_TRUE(masked->cacheAsBitmap());
    EXPECT_EQ(plain->mask(), nullptr);
    EXPECT_TRUE(plain->visible());
    EXPECT_TRUE(plain->mouseEnabled());
}

TEST_F(Properties, GeneratedNamesAreUniqueInTheProcess) {
    // Built back to back without a template; an Element constructed in between would break the
    // step of one in ID.
    Element a, b;
    EXPECT_NE(a.name(), b.name());
    EXPECT_EQ(b.ID(), a.ID() + 1);
}

class Children : public ::testing::Test {
protected:
    void SetUp() override {
        // Three descendants are called target, and their effects text serves to tell them apart.
        // The child named "0" sits at index 1, so a lookup of "0" shows whether index or name
        // wins.
        bed.add("T.xml", R"(
            <Element name="top" x="0" y="0" width="" height="">
                <Element name="first" x="0" y="0" width="" height="">
                    <Element name="target" x="0" y="0" width="" height="" effects="grandchild"/>
                </Element>
                <Element name="0" x="0" y="0" width="" height=""/>
                <Element name="target" x="0" y="0" width="" height="" effects="child"/>
                <Element name="content" x="0" y="0" width="" height="">
                    <Element name="name" x="0" y="0" width="" height=""/>
                </Element>
                <Element name="target" x="0" y="0" width="" height="" effects="later child"/>
            </Element>)");
        top = bed.make("T");
        // A fatal failure in SetUp keeps the test body from running with a null top.
        ASSERT_NE(top, nullptr);
    }
    Testbed bed;
    Element* top = nullptr;
};

TEST_F(Children, FindChildByIndexNameAndPath) {
    EXPECT_EQ(top->findChild("0")->name(), "first") << "an index before a name";
    EXPECT_EQ(top->findChild("")->name(), "first");
    EXPECT_EQ(top->findChild("3")->name(), "content");
    EXPECT_EQ(top->findChild("5"), nullptr) << "out of range, and no child has that name";
    EXPECT_EQ(top->findChild("content/name")->name(), "name");
    EXPECT_EQ(top->findChild("0/0")->getProperty("effects"), "grandchild");
    EXPECT_EQ(top->findChild("target")->getProperty("effects"), "later child") << "the last of that name";
    EXPECT_EQ(top->findChild("content/missing"), nullptr);
    EXPECT_EQ(top->findChild("missing/name"), nullptr);
}

TEST_F(Children, FindChildDeeplyIsDepthFirstPreOrder) {
    // Pre-order enters first before it reaches the later siblings, so the nested target is found
    // ahead of the two direct children.
    EXPECT_EQ(top->findChildDeeply("target")->getProperty("effects"), "grandchild");
    EXPECT_EQ(top->findChildDeeply("name")->name(), "name");
    EXPECT_EQ(top->findChildDeeply("top"), nullptr) << "descendants only";
    EXPECT_EQ(top->findChildDeeply("nobody"), nullptr);
}

TEST_F(Children, ChildrenThatAreNotElementsAreSkipped) {
    auto* content = top->findChild("content");
    auto bitmap = std::make_unique<platform::display::Container>();
    bitmap->setName("name");
    content->addChild(std::move(bitmap));
    // findChild settles on the last child of that name before it looks at the type, so it does not
    // fall back to the earlier Element; the deep search passes over the container.
    EXPECT_EQ(content->findChild("name"), nullptr) << "the last of that name is no element";
    EXPECT_EQ(content->findChildDeeply("name")->name(), "name");
    EXPECT_NE(dynamic_cast<Element*>(content->findChildDeeply("name")), nullptr);
}

}  // namespace
}  // namespace orvex::ui
