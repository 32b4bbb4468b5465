#pragma once
// What the framework's tests share: a virtual-clock loop, a bare stage of a
// given window size, a factory of their own, captured traces, and an element
// class that logs its lifecycle.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "orvex/core/Value.h"
#include "orvex/events/OVEvent.h"
#include "orvex/factory/Factory.h"
#include "orvex/ui/elements/element/Element.h"
#include "platform/display/Stage.h"
#include "platform/loop/Loop.h"
#include "platform/system/Trace.h"

namespace orvex::test {

using ui::elements::element::Element;

// Appends "<name> <code>" to a shared log for each of its lifecycle events
// (the "elm1" entry is named when "elm2" shows the node).
class Recorder : public Element {
public:
    Recorder();

    static std::vector<std::string>& log();

    bool wasInDisplayTreeAtAdded = false;

private:
    void record(events::OVEvent& event);

    std::size_t addedEntry_ = ~std::size_t(0);
};

class Testbed {
public:
    explicit Testbed(int windowWidth = 1000, int windowHeight = 600);
    ~Testbed();

    platform::Loop loop{platform::ClockKind::Virtual};
    platform::display::Stage stage{&loop};
    factory::Factory factory;
    std::vector<std::string> traces;

    factory::Template& add(std::string url, std::string_view xml);
    // Instantiates a template added before (parent: the stage by default).
    Element* make(std::string_view name, platform::display::Container* parent = nullptr,
                  const core::Value& data = {});
    bool traced(std::string_view line) const;

private:
    platform::system::TraceSink previousSink_;
};

}  // namespace orvex::test
