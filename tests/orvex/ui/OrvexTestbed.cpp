/*
 * Gives the framework's tests a controlled stage and a record of element lifecycles. Testbed fixes
 * window size and dpi, captures trace lines and builds elements from templates added by the test;
 * Recorder listens to its own lifecycle events and writes them to one static log. Each new Testbed
 * clears that log and redirects the traces, and its destructor undoes the redirection.
 */
#include "orvex/ui/OrvexTestbed.h"

#include <algorithm>

#include "orvex/events/ElementEventType.h"
#include "orvex/factory/ClassRegistry.h"

namespace orvex::test {

using events::ElementEventType;

Recorder::Recorder() {
    for (auto type : {ElementEventType::ADDED_TO_STAGE, ElementEventType::FORMAT_TEMPLATE,
                      ElementEventType::LOAD_PROPERTY, ElementEventType::BEFOR_CREATE_CHILDREN,
                      ElementEventType::AFTER_CREATE_CHILDREN, ElementEventType::DESTROY})
        attachEvent(type, this, &Recorder::record);
}

std::vector<std::string>& Recorder::log() {
    static std::vector<std::string> entries;
    return entries;
}

void Recorder::record(events::OVEvent& event) {
    if (event.type() == ElementEventType::ADDED_TO_STAGE) {
        wasInDisplayTreeAtAdded = stage() != nullptr;
        // Named at "elm2", when the node shows the name.
        addedEntry_ = log().size();
        // Reserves the entry so that the order of events is kept; its text is filled in once the
        // name is known.
        log().push_back(std::string());
        return;
    }
    if (event.type() == ElementEventType::FORMAT_TEMPLATE) {
        std::string label = event.dataA.xmlNode().attribute("name").value();
        // The index starts at the largest size_t, so nothing is overwritten if no added event came
        // before. The check also covers a log cleared in between.
        if (addedEntry_ < log().size())
            log()[addedEntry_] = label + " elm1";
        log().push_back(label + " elm2");
        return;
    }
    log().push_back(name() + " " + event.type());
}

Testbed::Testbed(int windowWidth, int windowHeight) {
    stage.setSize(windowWidth, windowHeight);
    // 72 dpi makes the dpi / 72 factor 1, so lengths in tests need no conversion.
    stage.setDpi(72);
    previousSink_ =
        platform::system::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
    factory::ClassRegistry::instance().add<Recorder>("test.Recorder");
    Recorder::log().clear();
    // The first frames of a fresh loop include one at time 0 that the stage asked
    // for; settle it so that each runFrames(n) below is exactly n frames.
    loop.runFrames(1);
}

Testbed::~Testbed() {
    // Elements are removed and released while the stage, loop and trace sink still exist, so their
    // destroy handlers can use them. The sink captures this object and has to be replaced last.
    stage.removeChildren();
    platform::display::DisplayObject::releaseDestroyed();
    platform::system::setTraceSink(previousSink_);
}

factory::Template& Testbed::add(std::string url, std::string_view xml) {
    return factory.addTemplate(std::move(url), xml);
}

Element* Testbed::make(std::string_view name, platform::display::Container* parent, const core::Value& data) {
    auto* source = factory.findTemplate(name);
    // An unknown template name gives null, which the tests check with ASSERT_NE.
    if (!source)
        return nullptr;
    return source->createElement(parent ? parent : &stage, data);
}

bool Testbed::traced(std::string_view line) const {
    // Matches whole lines only; part of a message is not found.
    return std::find(traces.begin(), traces.end(), line) != traces.end();
}

}  // namespace orvex::test
