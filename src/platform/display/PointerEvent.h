#pragma once
// Mouse, touch and pen input, after hit testing. Touch arrives as pointer input
// (isTouch set). Positions are in stage pixels; local ones in the target's space.
// `modifiers` are the keys held with the input (KeyModifier bits), as keys carry them.

#include <string_view>

#include "platform/display/Event.h"
#include "platform/display/Geometry.h"
#include "platform/display/KeyboardEvent.h"

namespace platform::display {

enum class PointerButton { None = -1, Primary = 0, Middle = 1, Secondary = 2 };

class PointerEvent : public Event {
public:
    // All of them bubble.
    static constexpr std::string_view POINTER_OVER = "pointerOver";  // the hit object changed to target
    static constexpr std::string_view POINTER_OUT = "pointerOut";    // the hit object was target
    static constexpr std::string_view ROLL_OVER = "rollOver";        // no bubbling: each entered ancestor
    static constexpr std::string_view ROLL_OUT = "rollOut";          // no bubbling: each left ancestor
    static constexpr std::string_view POINTER_DOWN = "pointerDown";
    static constexpr std::string_view POINTER_UP = "pointerUp";
    static constexpr std::string_view POINTER_MOVE = "pointerMove";  // at most one per frame
    static constexpr std::string_view CLICK = "click";               // primary press and release on target
    static constexpr std::string_view RELEASE_OUTSIDE =
        "releaseOutside";  // pressed target; released elsewhere
    static constexpr std::string_view WHEEL = "wheel";

    PointerEvent(std::string type, bool bubbles = true) : Event(std::move(type), bubbles) {}

    double stageX = 0;
    double stageY = 0;
    double localX = 0;  // in the target's space
    double localY = 0;
    PointerButton button = PointerButton::None;  // the button of down/up/click
    unsigned buttonsDown = 0;                    // bit i set: PointerButton(i) is held
    double wheelDeltaX = 0;                      // wheel steps, positive right
    double wheelDeltaY = 0;                      // wheel steps, positive away from the user (scroll up)
    bool isTouch = false;
    unsigned modifiers = 0;                  // KeyModifier bits held with this input
    DisplayObject* relatedObject = nullptr;  // over/out: the object left or entered

    bool shift() const { return modifiers & ModShift; }
    bool ctrl() const { return modifiers & ModCtrl; }
    bool alt() const { return modifiers & ModAlt; }
    bool meta() const { return modifiers & ModMeta; }

    Point stagePosition() const { return {stageX, stageY}; }
    // The position in `space`'s local coordinates.
    Point localPositionIn(const DisplayObject& space) const;
};

}  // namespace platform::display
