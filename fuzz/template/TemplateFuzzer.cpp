// Templates: up to four template texts, separated by lines "====", are loaded as A.xml,
// B.xml, C.xml and D.xml (so each may use the others as tags) and A is instantiated on a
// headless 1600 by 900 stage (as the document root when it is a Document), a few frames
// run, a click and a wheel turn arrive, and the tree is removed again.
//
// Only the framework's own classes (the built-in tags and extend names under "orvex.")
// are created: the application's pages reach for the server, the keyring and the
// download director, which are not what this program fuzzes. Inputs naming other
// classes are refused (-1, not kept in the corpus).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "app/Reference.h"
#include "orvex/data/provider/ProviderBinding.h"
#include "orvex/factory/Factory.h"
#include "orvex/factory/Template.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"
#include "platform/loop/Loop.h"
#include "support/FuzzEnvironment.h"

namespace {

using orvex::factory::Factory;

constexpr std::size_t MOST_INPUT = 64 * 1024;
constexpr std::array<std::string_view, 4> NAMES = {"A", "B", "C", "D"};

struct Bed {
    platform::Loop loop{platform::ClockKind::Virtual};
    platform::display::Stage stage{&loop};

    Bed() {
        stage.setSize(1600, 900);
        stage.setDpi(72);
        loop.runFrames(1);
    }
};

// NOTE: never destroyed: elements may still be released after LLVMFuzzerTestOneInput, and
// libFuzzer ends the process with exit().
Bed& bed() {
    static Bed* instance = new Bed();
    return *instance;
}

bool frameworkName(std::string_view name) {
    return name.empty() || name.starts_with("orvex.");
}

bool onlyFrameworkClasses(pugi::xml_node node) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        if (!frameworkName(child.attribute("extend").value()))
            return false;
        if (!onlyFrameworkClasses(child))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::support::prepareProcess();
    fuzz::support::prepareFonts();
    app::Reference::registerClasses();
    orvex::data::provider::ProviderBinding::install();
    bed();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > MOST_INPUT)
        return -1;
    const auto parts = fuzz::support::splitParts(fuzz::support::asText(data, size), NAMES.size());
    Factory& factory = Factory::instance();
    Bed& b = bed();
    bool allowed = true;
    for (std::size_t i = 0; i < parts.size() && allowed; ++i) {
        orvex::factory::Template& source = factory.addTemplate(std::string(NAMES[i]) + ".xml", parts[i]);
        if (source.source() && !onlyFrameworkClasses(*source.source()))
            allowed = false;
    }
    if (allowed && factory.findTemplate("A")->source()) {
        factory.createDocument("A", &b.stage);
        b.loop.runFrames(2);
        b.stage.injectClick(800, 450);
        b.stage.injectWheel(800, 450, 0, -3);
        b.loop.runFrames(3);
    }
    b.stage.removeChildren();
    platform::display::DisplayObject::releaseDestroyed();
    factory.reset();
    b.loop.runFrames(1);
    return allowed ? 0 : -1;
}
