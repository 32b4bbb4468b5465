/*
 * Checks how elements pass their Data tags and bindings to an installed data layer, and what they
 * do without one. Providers records the calls it gets in order, while Screen binds one declared
 * and one undeclared name from its constructor. Building the template therefore has to declare the
 * tags before the waiting bindings reach the layer. The layer is installed through a static
 * setter, so a test that sets it must clear it before its Providers object dies.
 */
#include <gtest/gtest.h>

#include "orvex/factory/ClassRegistry.h"
#include "orvex/ui/OrvexTestbed.h"
#include "orvex/ui/elements/element/DataBinding.h"

namespace orvex::ui {
namespace {

using elements::element::DataBindedSprite;
using elements::element::DataBinding;
using elements::element::Element;

// A data layer with one provider per declared name, delivering answers at once.
class Providers : public DataBinding {
public:
    // Reads the name of the tag's parent too, so the tag must still hang in its element's node
    // when it is declared. The names gathered here decide what bind and output accept.
    void declare(DataBindedSprite& element, pugi::xml_node tag) override {
        log.push_back("declare " + std::string(tag.attribute("name").value()) + " for " +
                      std::string(tag.parent().attribute("name").value()));
        names.push_back(tag.attribute("name").value());
        (void)element;
    }
    // An undeclared name is refused before anything is logged, so "nowhere" shows up in the traces
    // and not in this log.
    bool bind(DataBindedSprite& element, const std::string& name, Callback callback) override {
        if (std::find(names.begin(), names.end(), name) == names.end())
            return false;
        bound.emplace_back(&element, std::move(callback));
        log.push_back("bind " + name);
        return true;
    }
    std::optional<bool> output(DataBindedSprite&, const nlohmann::ordered_json& parameter,
                               const std::string& name, bool, bool) override {
        if (std::find(names.begin(), names.end(), name) == names.end())
            return std::nullopt;
        // The parameter itself becomes the answer, so {"ID": 3} comes back to Screen as the entry
        // getCourse {"ID":3}.
        auto answer = std::make_shared<const nlohmann::ordered_json>(parameter);
        for (auto& [element, callback] : bound) callback(answer, name);
        return true;
    }
    void detach(DataBindedSprite& element) override {
        log.push_back("detach");
        // The element's address is the key, so all of its bindings go at once and those of other
        // elements stay.
        std::erase_if(bound, [&](const auto& b) { return b.first == &element; });
    }
    std::vector<std::string> log, names;
    std::vector<std::pair<DataBindedSprite*, Callback>> bound;
};

// Binds in its constructor, before its template has been formatted.
class Screen : public Element {
public:
    Screen() {
        bindDataInput("getCourse", [this](const DataBinding::Answer& a, const std::string& name) {
            answers.push_back(name + " " + a->dump());
        });
        bindDataInput("nowhere", [](const DataBinding::Answer&, const std::string&) {});
        onFormatTemplate([this](events::OVEvent& e) {
            dataTagsLeft = int(std::distance(e.dataA.xmlNode().children("Data").begin(),
                                             e.dataA.xmlNode().children("Data").end()));
        });
    }
    std::vector<std::string> answers;
    // Stays -1 if the format handler never runs, so a 0 proves both that it ran and that it found
    // no Data tag.
    int dataTagsLeft = -1;
};

TEST(DataLevel, DataTagsGoToTheDataLayerFirstAndBindingsWaitForThem) {
    test::Testbed bed;
    Providers providers;
    DataBindedSprite::setDataBinding(&providers);
    factory::ClassRegistry::instance().add<Screen>("test.Screen");
    bed.add("S.xml", R"(
        <Element name="screen" extend="test.Screen" x="0" y="0" width="" height="">
            <Data name="getCourse" method="Course/GetCourse"/>
            <Element name="child" x="0" y="0" width="" height=""/>
            <Data name="getRange" method="Course/GetErrorCourseInfo"/>
        </Element>)");
    auto* screen = dynamic_cast<Screen*>(bed.make("S"));
    ASSERT_NE(screen, nullptr);
    // Both tags are declared before the first bind, although the second one stands after a child
    // element in the template.
    EXPECT_EQ(providers.log, (std::vector<std::string>{"declare getCourse for screen",
                                                       "declare getRange for screen", "bind getCourse"}));
    EXPECT_EQ(screen->dataTagsLeft, 0) << "removed before the element's own format handlers";
    EXPECT_EQ(screen->numChildren(), 1);
    EXPECT_TRUE(screen->providersCreated());
    EXPECT_EQ(bed.traces,
              (std::vector<std::string>{"Can't find data provider named \"nowhere\" in binding"}));

    // Providers calls back inside output, so the answer can be checked without running a frame.
    EXPECT_TRUE(screen->outputData({{"ID", 3}}, "getCourse"));
    EXPECT_EQ(screen->answers, (std::vector<std::string>{R"(getCourse {"ID":3})"}));
    // Providers returns nullopt for the undeclared name, which the element turns into false and a
    // trace.
    EXPECT_FALSE(screen->outputData(nullptr, "getNothing"));
    EXPECT_TRUE(bed.traced("Can't find data provider named \"getNothing\" in outputing"));

    screen->removeFromStage();
    EXPECT_EQ(providers.log.back(), "detach");
    EXPECT_TRUE(providers.bound.empty());
    // providers is declared after bed and so dies first, while bed's destructor still clears the
    // stage; the static pointer must not outlive it.
    DataBindedSprite::setDataBinding(nullptr);
}

TEST(DataLevel, WithoutADataLayerDataTagsAreStillNeverElements) {
    test::Testbed bed;
    // The Data tag has the full set of geometry attributes here, so only its tag name sets it
    // apart from an element.
    bed.add("S.xml", R"(
        <Element name="screen" x="0" y="0" width="" height="">
            <Data name="getCourse" method="Course/GetCourse" x="0" y="0" width="" height=""/>
        </Element>)");
    Element* screen = bed.make("S");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->numChildren(), 0);
    EXPECT_TRUE(bed.traces.empty());
}

}  // namespace
}  // namespace orvex::ui
