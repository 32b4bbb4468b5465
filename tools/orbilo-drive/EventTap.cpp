#include "EventTap.h"

#include <array>
#include <climits>
#include <string_view>

#include "Output.h"
#include "platform/display/DisplayObject.h"

namespace drive {

namespace {

// The prefixes of the framework's and the application's event tables.
constexpr std::array<std::string_view, 27> PREFIXES = {
    "elm", "lyo", "eefc", "dat",  "nterr", "btn",   "rdo",  "pin",  "fl",
    "ms",  "pag", "thtr", "sond", "exsin", "plyt",  "figr", "exma", "dlod",
    "ntp", "lgn", "exer", "tpic", "expt",  "fadin", "dptb", "cosr", "duration"};

constexpr std::size_t MAX_VALUE_BYTES = 200;

std::string cut(std::string text) {
    if (text.size() <= MAX_VALUE_BYTES)
        return text;
    std::size_t end = MAX_VALUE_BYTES;
    // Never cut inside a UTF-8 sequence.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text + "…";
}

std::string valueText(const orvex::Value& value) {
    if (const std::string* text = value.text())
        return quotedText(cut(*text));
    return cut(value.describe());
}

}  // namespace

std::vector<std::string> EventTap::types() {
    std::vector<std::string> all;
    for (std::string_view prefix : PREFIXES)
        for (int n = 1; n <= MAX_NUMBER; ++n) all.push_back(std::string(prefix) + std::to_string(n));
    return all;
}

EventTap::EventTap(platform::display::Stage& stage, Observer observer)
    : stage_(stage), observer_(std::move(observer)) {
    platform::display::ListenerOptions options;
    options.priority = INT_MAX;
    options.phase = platform::display::ListenerPhase::Capture;
    std::uint64_t tag = 0;
    for (const std::string& type : types()) {
        options.key = platform::display::ListenerKey{this, ++tag};
        stage_.addEventListener(
            type,
            [this](platform::display::Event& event) {
                if (auto* ov = dynamic_cast<orvex::events::OVEvent*>(&event))
                    observer_(*ov);
            },
            options);
    }
}

EventTap::~EventTap() {
    platform::display::EventDispatcher::removeEventListeners(this);
}

std::string EventTap::describe(const orvex::events::OVEvent& event) {
    std::string origin = "none";
    if (auto* object = event.origin())
        origin = object->name().empty() ? std::string("\"\"") : object->name();
    return "event " + event.type() + " origin=" + origin + " dataA=" + valueText(event.dataA) +
           " dataB=" + valueText(event.dataB);
}

}  // namespace drive
