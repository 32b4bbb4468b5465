#pragma once

#include <string_view>

namespace events {

// The theater's control events. The path bar, both boards and the chapter panel hear
// them on their parent, the theater page.
class PlayEventType {
public:
    // The page on a background tap (not bubbling, on the page); the chapter panel when it starts
    // opening or closing (bubbling; the panel ignores its own): toggle the controls; no payload.
    static constexpr std::string_view TOGGLE_CONTROL_VISIBLE = "plyt1";
    // Sent by nothing: the controls fade out; no payload.
    static constexpr std::string_view INVISIBLE_CONTROL = "plyt2";
    // The page on a background tap, not bubbling, sent on the chapter panel: the panel closes; no payload.
    static constexpr std::string_view RETRACT_CHAPTER_TABLE = "plyt3";
    // The example schedule after rebuilding it (bubbling); dataA the ExampleTable.
    static constexpr std::string_view EXAMPLE_PARSED = "plyt4";
};

}  // namespace events
