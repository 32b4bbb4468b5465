#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvex/factory/ClassRegistry.h"
#include "orvex/ui/OrvexTestbed.h"

namespace orvex::factory {
namespace {

using test::Testbed;
using ui::elements::element::Element;

std::string selfUse(const std::string& name, const std::string& chain) {
    return "Can't instantiate template \"" + name + "\" inside itself: " + chain + ".";
}

// The names of the element's subtree in depth-first order, children in brackets.
std::string shape(const platform::display::DisplayObject& object) {
    std::string text = object.name();
    const auto* element = dynamic_cast<const Element*>(&object);
    if (!element || element->numChildren() == 0)
        return text;
    char separator = '[';
    for (const auto& child : element->children()) {
        text += separator;
        text += shape(*child);
        separator = ' ';
    }
    return text + "]";
}

// Builds its own template again below itself, from code, while its data says so: code
// bounded by its data may nest a template in itself.
class Nester : public Element {
public:
    static inline Factory* factory = nullptr;

    Nester() {
        onFormatTemplate([this](events::OVEvent& e) { depth_ = e.dataB.toInt(); });
        onAfterCreateChildren([this](events::OVEvent&) {
            if (depth_ < 2)
                factory->findTemplate("Nest")->createElement(this, core::Value(depth_ + 1));
        });
    }

private:
    std::int64_t depth_ = 0;
};

class TemplateCycle : public ::testing::Test {
protected:
    void SetUp() override {
        ClassRegistry::instance().add<Nester>("test.Nester");
        Nester::factory = &bed.factory;
    }
    Testbed bed;
};

TEST_F(TemplateCycle, ATagNamingATemplateBeingMadeIsSkippedAndTheRestBuilds) {
    bed.add("Self.xml", R"(
        <Element name="self" x="0" y="0" width="" height="">
            <Element name="before" x="0" y="0" width="" height=""/>
            <Self name="again" x="0" y="0" width="" height=""/>
            <Element name="after" x="0" y="0" width="" height=""/>
        </Element>)");
    bed.add("cycle/A.xml", R"(
        <Element name="a" x="0" y="0" width="" height="">
            <Element name="box" x="0" y="0" width="" height=""><cycle.B/></Element>
            <Element name="tail" x="0" y="0" width="" height=""/>
        </Element>)");
    bed.add("cycle/B.xml", R"(
        <Element name="b" x="0" y="0" width="" height="">
            <cycle.A/>
            <Element name="leaf" x="0" y="0" width="" height=""/>
        </Element>)");

    Element* self = bed.make("Self");
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(shape(*self), "self[before after]");
    Element* a = bed.make("cycle.A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(shape(*a), "a[box[b[leaf]] tail]");
    // Entered from the other template, the cycle is cut one step later.
    Element* b = bed.make("cycle.B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(shape(*b), "b[a[box tail] leaf]");
    EXPECT_EQ(bed.traces, (std::vector<std::string>{selfUse("Self", "Self > Self"),
                                                    selfUse("cycle.A", "cycle.A > cycle.B > cycle.A"),
                                                    selfUse("cycle.B", "cycle.B > cycle.A > cycle.B")}));
}

TEST_F(TemplateCycle, RootsMergedOntoThemselvesEndWithATrace) {
    bed.add("Mirror.xml", R"(<Mirror name="mirror" x="0" y="0" width="" height=""/>)");
    bed.add("Ping.xml", R"(<Pong name="ping" x="0" y="0" width="" height=""/>)");
    bed.add("Pong.xml", R"(<Ping name="pong"/>)");
    bed.add("Holder.xml", R"(
        <Element name="holder" x="0" y="0" width="" height="">
            <Mirror/>
            <Ping/>
            <Element name="fine" x="0" y="0" width="" height=""/>
        </Element>)");

    Element* holder = bed.make("Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(shape(*holder), "holder[fine]");
    EXPECT_EQ(bed.traces, (std::vector<std::string>{selfUse("Mirror", "Mirror > Mirror"),
                                                    selfUse("Ping", "Ping > Pong > Ping")}));
}

TEST_F(TemplateCycle, TheSameTemplateSideBySideAndInSiblingsIsNoCycle) {
    bed.add("Leaf.xml", R"(<Element name="leaf" x="0" y="0" width="10" height="10"/>)");
    bed.add("Branch.xml", R"(
        <Element name="branch" x="0" y="0" width="" height="">
            <Leaf/>
            <Element name="fork" x="0" y="0" width="" height=""><Leaf/><Leaf/></Element>
        </Element>)");
    bed.add("Tree.xml", R"(
        <Element name="tree" x="0" y="0" width="" height="">
            <Leaf/>
            <Leaf/>
            <Branch/>
            <Element name="side" x="0" y="0" width="" height=""><Branch/></Element>
        </Element>)");

    Element* tree = bed.make("Tree");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(shape(*tree),
              "tree[leaf leaf branch[leaf fork[leaf leaf]] side[branch[leaf fork[leaf leaf]]]]");
    EXPECT_TRUE(bed.traces.empty());
    EXPECT_EQ(tree->findChildDeeply("leaf")->getTemplate(), bed.factory.findTemplate("Leaf"));
}

TEST_F(TemplateCycle, CodeNestingATemplateInItselfStartsAChainOfItsOwn) {
    bed.add("Nest.xml", R"(
        <Element name="nest" x="0" y="0" width="" height="">
            <Element name="maker" extend="test.Nester" x="0" y="0" width="" height=""/>
            <Nest x="0" y="0" width="" height=""/>
            <Element name="after" x="0" y="0" width="" height=""/>
        </Element>)");

    Element* nest = bed.make("Nest", nullptr, core::Value(0));
    ASSERT_NE(nest, nullptr);
    EXPECT_EQ(shape(*nest), "nest[maker[nest[maker[nest[maker after]] after]] after]");
    // The tag inside is still cut at every level, also after the code's own chain ended.
    EXPECT_EQ(bed.traces, std::vector<std::string>(3, selfUse("Nest", "Nest > Nest")));
}

}  // namespace
}  // namespace orvex::factory
