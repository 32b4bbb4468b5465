#pragma once

#include <string_view>

namespace events {

// The volume board's requests and its pointer's drag, all bubbling; the player hears them on
// the theater page, the volume pointer and the gesture level at the stage or on the page.
class SoundEventType {
public:
    // Sent by nothing.
    static constexpr std::string_view ENABLE_SOUND = "sond1";
    static constexpr std::string_view DISABLE_SOUND = "sond2";
    // dataA the volume 0 to 1: the volume pointer or the volume overlay on release (and the
    // keyboard's Up and Down); the player sets it, the pointer moves there and leaves muting.
    static constexpr std::string_view SEEK_VOLUMN = "sond3";
    // The mute pin was selected (or M pressed): volume 0.
    static constexpr std::string_view MUTE_SOUND = "sond4";
    // dataA the volume 0 to 1: the mute pin was unselected (or M pressed again).
    static constexpr std::string_view UNMUTE_SOUND = "sond5";
    // The volume pointer was pressed: the volume overlay shows the stream's volume.
    static constexpr std::string_view POINTER_BEGIN_SEEK = "sond6";
    // dataA the volume 0 to 1 while the volume pointer is dragged.
    static constexpr std::string_view POINTER_SEEKING = "sond7";
};

}  // namespace events
