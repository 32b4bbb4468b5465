#pragma once
// What attachEvent is told to listen on: an event source object, or a text
// ("*", "s", "p", or a descendant's name). Anything else (none, a number) is
// kept as its description for the "Can't find event target" trace.

#include <string>
#include <string_view>
#include <type_traits>

#include "orvex/core/Value.h"
#include "orvex/events/EventTarget.h"
#include "platform/display/EventDispatcher.h"

namespace orvex::events {

class EventTargetRef {
public:
    enum class Kind { Object, Name, Invalid };

    EventTargetRef() : kind_(Kind::Name), text_(EventTarget::ANY) {}
    EventTargetRef(const char* name) : EventTargetRef(std::string_view(name ? name : "")) {}  // NOLINT
    EventTargetRef(std::string_view name) : kind_(Kind::Name), text_(name) {}                  // NOLINT
    EventTargetRef(const std::string& name) : kind_(Kind::Name), text_(name) {}                // NOLINT
    EventTargetRef(std::nullptr_t) : kind_(Kind::Invalid), text_("null") {}                    // NOLINT
    template <class T>
    requires std::is_base_of_v<platform::display::EventDispatcher, T> EventTargetRef(
        T* object)  // NOLINT: any event source
        : kind_(object ? Kind::Object : Kind::Invalid), text_(object ? "" : "null"), object_(object) {}
    // A text names a target, an element is one; any other value is invalid.
    EventTargetRef(const core::Value& value);  // NOLINT

    Kind kind() const { return kind_; }
    bool isName() const { return kind_ == Kind::Name; }
    const std::string& name() const { return text_; }
    platform::display::EventDispatcher* object() const { return object_; }
    // For the trace of an invalid target.
    const std::string& description() const { return text_; }

private:
    Kind kind_;
    std::string text_;
    platform::display::EventDispatcher* object_ = nullptr;
};

}  // namespace orvex::events
