#pragma once

#include <string_view>

namespace events {

// Between the player's gesture level and the overlay it shows; sent on the player, not
// bubbling (the overlay, a child of the player, listens on its parent).
class FingerEventType {
public:
    // Sent by nothing.
    static constexpr std::string_view CREATE = "figr1";
    static constexpr std::string_view REMOVE = "figr2";
    // Seek overlay: dataA the time, dataB the duration (seconds). Volume overlay: dataA the
    // volume 0 to 1. The overlay shows the value.
    static constexpr std::string_view NOTIFY = "figr3";
    // Right after a gesture created the overlay: it follows the pointer from now on and
    // ends the gesture on release.
    static constexpr std::string_view LOCK = "figr4";
};

}  // namespace events
