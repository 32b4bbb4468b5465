/*
 * Follows templates from XML text to live elements: how attributes of a usage or extension node
 * merge with a template's root, in which order lifecycle events arrive, and what happens to faulty
 * nodes. Each test adds templates to a Testbed, instantiates one by name and inspects the tree,
 * the Recorder log and the traces. A faulty node costs only itself and its subtree: it leaves a
 * trace while the element around it is still made. Classes named by extend must be in the registry
 * before the template is instantiated, which the fixture's SetUp sees to.
 */
#include <gtest/gtest.h>

#include "orvex/events/ElementEventType.h"
#include "orvex/factory/ClassRegistry.h"
#include "orvex/ui/OrvexTestbed.h"
#include "orvex/ui/elements/layout/Layout.h"

namespace orvex::factory {
namespace {

using test::Recorder;
using test::Testbed;
using ui::elements::element::Element;

// An element that, at "elm2", drops its node's child named "drop" and appends a
// card node, as list elements do.
class Editor : public Element {
public:
    Editor() {
        // The handler is attached in the constructor because the event comes while the element is
        // still being made. It runs before the children are created, so editing the node here
        // decides which children there will be. The event carries the node in dataA and the
        // caller's data object in dataB.
        onFormatTemplate([this](events::OVEvent& e) {
            pugi::xml_node node = e.dataA.xmlNode();
            // A template without a child named "drop" gives a null node here, which pugixml's
            // remove_child ignores.
            node.remove_child(node.find_child_by_attribute("name", "drop"));
            pugi::xml_node card = node.append_child("Element");
            // All four geometry attributes must be present or the card would be rejected; an empty
            // width or height counts as present.
            for (auto [k, v] :
                 {std::pair{"name", "appended"}, {"x", "0"}, {"y", "0"}, {"width", ""}, {"height", ""}})
                card.append_attribute(k).set_value(v);
            seenData = e.dataB;
        });
    }
    core::Value seenData;
};

// Can be registered and made by name, but is no Element, so it reaches the check of the class
// against the tag.
class NotAnElementTag : public platform::WeakReferenceable {};

class Instantiation : public ::testing::Test {
protected:
    void SetUp() override {
        ClassRegistry::instance().add<Editor>("test.Editor");
        ClassRegistry::instance().add<NotAnElementTag>("test.NotAnElement");
        ClassRegistry::instance().add<ui::elements::layout::Layout>("test.LayoutClass");
    }
    Testbed bed;
};

TEST_F(Instantiation, NestedTreeSendsTheLifecycleInOrderAndChildrenJoinTheDisplayTreeAtOnce) {
    bed.add("R.xml", R"(
        <Element name="R" extend="test.Recorder" x="0" y="0" width="" height="">
            <Element name="A" extend="test.Recorder" x="0" y="0" width="" height="">
                <Element name="A1" extend="test.Recorder" x="0" y="0" width="" height=""/>
            </Element>
            <Element name="B" extend="test.Recorder" x="0" y="0" width="" height=""/>
        </Element>)");
    Element* root = bed.make("R");
    ASSERT_NE(root, nullptr);
    // An element gets elm1 to elm5 before its first child starts, and elm6 only after its whole
    // subtree is done. So A1 runs completely inside A, B starts after "A elm6", and "R elm6"
    // closes the log.
    EXPECT_EQ(Recorder::log(), (std::vector<std::string>{
                                   "R elm1", "R elm2",  "R elm4",  "R elm5",  "A elm1",  "A elm2",  "A elm4",
                                   "A elm5", "A1 elm1", "A1 elm2", "A1 elm4", "A1 elm5", "A1 elm6", "A elm6",
                                   "B elm1", "B elm2",  "B elm4",  "B elm5",  "B elm6",  "R elm6"}));
    auto* a1 = dynamic_cast<Recorder*>(root->findChildDeeply("A1"));
    ASSERT_NE(a1, nullptr);
    EXPECT_TRUE(a1->wasInDisplayTreeAtAdded);
    // Only the root of a file knows its template.
    EXPECT_EQ(root->getTemplate(), bed.factory.findTemplate("R"));
    EXPECT_EQ(a1->getTemplate(), nullptr);
}

TEST_F(Instantiation, UsageNodeGivesMissingGeometryAndOverridesEverythingElse) {
    bed.add("parts/Search.xml", R"(<Element name="own" extend="test.Recorder" width="652" height="40"/>)");
    bed.add("Page.xml", R"(
        <Element name="page" x="0" y="0" width="1000" height="600">
            <parts.Search x="20" y="130" width="100" name="search" extend="test.LayoutClass" direction="-"/>
        </Element>)");
    Element* page = bed.make("Page");
    ASSERT_NE(page, nullptr);
    auto* search = page->findChild("search");
    ASSERT_NE(search, nullptr);
    EXPECT_DOUBLE_EQ(search->x(), 20);
    EXPECT_DOUBLE_EQ(search->y(), 130);
    // Both nodes give a width, 652 on the root and 100 on the usage node. For geometry the root
    // wins and the clash is traced, while x and y, absent from the root, come from the usage node.
    EXPECT_DOUBLE_EQ(search->width(), 652);
    auto* layout = dynamic_cast<ui::elements::layout::Layout*>(search);
    ASSERT_NE(layout, nullptr) << "the usage node's extend replaces the root's";
    EXPECT_EQ(layout->direction(), ui::elements::layout::Layout::DIRECTION_HORIZONTAL);
    // Name and extend clash too, yet they are replaced without a trace; width is the only entry.
    EXPECT_EQ(bed.traces,
              (std::vector<std::string>{
                  "Can't merge properties. There are properties with same name \"width\" in \"Element\"."}));
    // The nested root knows its own template; the usage node's children are not used.
    EXPECT_EQ(search->getTemplate(), bed.factory.findTemplate("parts.Search"));
}

TEST_F(Instantiation, ExtensionNodeOfCreateElementMergesOntoTheRoot) {
    bed.add("Card.xml", R"(<Element name="card" width="10" height="10"/>)");
    pugi::xml_document extension;
    // The node is only a handle into the extension document, which therefore has to outlive the
    // createElement call.
    auto node = extension.append_child("Element");
    node.append_attribute("x").set_value("50%-475");
    node.append_attribute("y").set_value("0");
    Element* card = bed.factory.findTemplate("Card")->createElement(&bed.stage, {}, node);
    ASSERT_NE(card, nullptr);
    // The percentage is taken of the parent's width: half of 1000 is 500, and less 475 leaves 25.
    EXPECT_DOUBLE_EQ(card->x(), 500 - 475);
    EXPECT_TRUE(bed.traces.empty());
}

TEST_F(Instantiation, MissingGeometryIsTracedByNameAndTheElementNeverJoinsOrInitialises) {
    struct Case {
        const char* attributes;
        const char* missing;
    };
    // The last case lacks all four attributes but expects a trace for x alone, so checking ends at
    // the first one missing.
    for (const Case& c : {Case{R"(y="0" width="" height="")", "x"}, Case{R"(x="0" width="" height="")", "y"},
                          Case{R"(x="0" y="0" height="")", "width"},
                          Case{R"(x="0" y="0" width="")", "height"}, Case{"", "x"}}) {
        // A bed of its own for each case keeps the templates and traces of one case out of the
        // next.
        Testbed local;
        local.add("Holder.xml",
                  std::string(R"(<Element name="holder" x="0" y="0" width="" height="">)") +
                      R"(<Element name="bad" extend="test.Recorder" )" + c.attributes + ">" +
                      R"(<Element name="inner" extend="test.Recorder" x="0" y="0" width="" height=""/>)" +
                      "</Element></Element>");
        Element* holder = local.make("Holder");
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->numChildren(), 0) << c.missing;
        // The inner element is complete in itself, so an empty log shows that children of a
        // rejected element are not made either.
        EXPECT_TRUE(Recorder::log().empty()) << c.missing;
        EXPECT_EQ(local.traces, (std::vector<std::string>{std::string("Can't find property ") + c.missing +
                                                          " in \"Element\"."}));
    }
}

TEST_F(Instantiation, FormatHandlersChangeWhichChildrenAreMadeAndDataTagsNeverAre) {
    bed.add("List.xml", R"(
        <Element name="list" extend="test.Editor" x="0" y="0" width="" height="">
            <Data name="getCourse" method="Course/GetCourse"/>
            <Element name="keep" x="0" y="0" width="" height=""/>
            <Element name="drop" x="0" y="0" width="" height=""/>
        </Element>)");
    Element* list = bed.make("List", nullptr, core::Value("payload"));
    ASSERT_NE(list, nullptr);
    std::vector<std::string> children;
    for (const auto& child : list->children()) children.push_back(child->name());
    // Data yields no child, "drop" was removed before children were made, and the appended card
    // comes last, in node order.
    EXPECT_EQ(children, (std::vector<std::string>{"keep", "appended"}));
    EXPECT_EQ(dynamic_cast<Editor*>(list)->seenData, core::Value("payload"));
}

TEST_F(Instantiation, FaultyClassNamesAndTagsAreTracedAndSkipped) {
    // Four different faults stand before one good element: an unregistered class, a registered
    // class that is no Element, an Element class that is no Layout under a Layout tag, and an
    // unknown template. The good one comes last to show that creation goes on after each fault.
    bed.add("Faults.xml", R"(
        <Element name="faults" x="0" y="0" width="" height="">
            <Element name="unknown" extend="pages.Nowhere" x="0" y="0" width="" height=""/>
            <Element name="wrong" extend="test.NotAnElement" x="0" y="0" width="" height=""/>
            <Layout name="narrow" extend="test.Editor" x="0" y="0" width="" height=""/>
            <no.Such x="0" y="0" width="" height=""/>
            <Element name="fine" x="0" y="0" width="" height=""/>
        </Element>)");
    Element* faults = bed.make("Faults");
    ASSERT_NE(faults, nullptr);
    // This check stops the test on failure because the next line reads child 0.
    ASSERT_EQ(faults->numChildren(), 1);
    EXPECT_EQ(faults->getChildAt(0)->name(), "fine");
    EXPECT_EQ(bed.traces, (std::vector<std::string>{"Can't find definition named \"pages.Nowhere\"",
                                                    "Class \"test.NotAnElement\" does not extend \"Element\"",
                                                    "Class \"test.Editor\" does not extend \"Layout\"",
                                                    "Can't find template named \"no.Such\""}));
}

TEST_F(Instantiation, TheDataObjectReachesEveryElementOfTheTreeAndOfNestedTemplates) {
    bed.add("Inner.xml", R"(<Element name="inner" extend="test.Editor" x="0" y="0" width="" height=""/>)");
    bed.add("Outer.xml", R"(
        <Element name="outer" extend="test.Editor" x="0" y="0" width="" height="">
            <Inner/>
        </Element>)");
    auto record = std::make_shared<std::string>("record");
    Element* outer = bed.make("Outer", nullptr, core::Value::object(record));
    ASSERT_NE(outer, nullptr);
    auto* inner = dynamic_cast<Editor*>(outer->findChildDeeply("inner"));
    ASSERT_NE(inner, nullptr);
    // Comparing the shared pointers shows that both elements received the very same object, not an
    // equal copy.
    EXPECT_EQ(inner->seenData.object<std::string>(), record);
    EXPECT_EQ(dynamic_cast<Editor*>(outer)->seenData.object<std::string>(), record);
}

}  // namespace
}  // namespace orvex::factory
