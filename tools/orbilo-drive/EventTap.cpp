/*
 * Forwards the application's own events to an observer and formats them as single lines of text.
 * The hook is static on the dispatcher, so it covers the whole process: the constructor installs
 * it and the destructor clears it.
 */
#include "EventTap.h"

#include <string_view>

#include "Output.h"
#include "platform/display/DisplayObject.h"

namespace drive {

namespace {

constexpr std::size_t MAX_VALUE_BYTES = 200;

std::string cut(std::string text) {
    if (text.size() <= MAX_VALUE_BYTES)
        return text;
    // text[end] is the first byte dropped. If a three-byte character starts at byte 199, byte 200
    // continues it, so the cut moves back to 199 and drops it whole.
    std::size_t end = MAX_VALUE_BYTES;
    // Never cut inside a UTF-8 sequence.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text + "…";
}

std::string valueText(const orvex::Value& value) {
    // Cutting before quoting keeps the closing quote in place.
    if (const std::string* text = value.text())
        return quotedText(cut(*text));
    return cut(value.describe());
}

}  // namespace

EventTap::EventTap(platform::display::Stage&, Observer observer) : observer_(std::move(observer)) {
    // The callback captures this, so the tap must stay at its address until it is destroyed.
    platform::display::EventDispatcher::setDispatchObserver([this](platform::display::Event& event) {
        if (auto* ov = dynamic_cast<orvex::events::OVEvent*>(&event))
            observer_(*ov);
    });
}

EventTap::~EventTap() {
    platform::display::EventDispatcher::setDispatchObserver({});
}

std::string EventTap::describe(const orvex::events::OVEvent& event) {
    std::string origin = "none";
    // An origin without a name prints as a pair of quotes, which keeps it apart from "none", the
    // absence of an origin.
    if (auto* object = event.origin())
        origin = object->name().empty() ? std::string("\"\"") : object->name();
    return "event " + event.type() + " origin=" + origin + " dataA=" + valueText(event.dataA) +
           " dataB=" + valueText(event.dataB);
}

}  // namespace drive
