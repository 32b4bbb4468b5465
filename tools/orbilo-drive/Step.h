#pragma once
// One step of a drive script, as parsed. Coordinates are stage units (the
// design stage of the document; window pixels while there is no document).

#include <cstdint>
#include <string>

#include "KeyNames.h"

namespace drive {

struct Step {
    enum class Kind {
        WaitEvent,      // name: the event type; count: the time-out in ms
        WaitElement,    // name; count: the time-out in ms
        Click,          // name
        ClickAt,        // x, y
        Press,          // x, y
        Move,           // x, y
        Release,        // x, y
        Wheel,          // x, y, delta
        Type,           // text
        Key,            // key
        Hold,           // key.modifiers: held for the pointer steps that follow
        Frames,         // count
        Sleep,          // count: ms
        Dump,           // name ("" for the whole tree)
        Screenshot,     // name: the file
        ExpectText,     // name, text
        ExpectVisible,  // name
        ExpectAbsent,   // name
    };

    static constexpr std::int64_t DEFAULT_WAIT_MS = 10000;

    Kind kind = Kind::Frames;
    int line = 0;        // 1-based line of the script
    std::string source;  // the step as written, without its comment
    std::string name;
    std::string text;
    double x = 0;
    double y = 0;
    double delta = 0;
    std::int64_t count = 0;
    KeyStroke key;
};

}  // namespace drive
