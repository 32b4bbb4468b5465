#pragma once
// What a Stage asks of the window it is shown in. The window implements it;
// a bare stage (no window) does without.

#include "platform/display/Geometry.h"

namespace platform::display {

class StageHost {
public:
    virtual ~StageHost() = default;
    // Pointer capture at the platform while a button is held.
    virtual void setPointerCapture(bool captured) = 0;
    // Text input (on-screen keyboard, IME) on or off; `area` is the edited field in stage pixels.
    virtual void setTextInput(bool active, const Rect& area) = 0;
};

}  // namespace platform::display
