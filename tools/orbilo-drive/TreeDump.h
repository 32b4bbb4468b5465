#pragma once
// The element tree as text, one element a line, two blanks of indent per level:
//
//   NAME CLASS X Y WIDTH HEIGHT visible|hidden [text="…"] [state=S/N [frame=F/T]]
//        [disabled] [selected]
//
// X Y WIDTH HEIGHT are the element's box in stage units (rounded to 0.01); the
// text is what a label or an input shows; state is a picture's state from 1 of
// its N states, with the frame of an animated one; disabled and selected are
// those of buttons, radios and pins. Display objects that are not elements (an
// element's own graphic or text) are not listed.

#include <string>
#include <vector>

#include "ElementQuery.h"

namespace drive {

class TreeDump {
public:
    static std::vector<std::string> lines(const Element& root, const StageUnits& units);
    // One element, without indent.
    static std::string describe(const Element& element, const StageUnits& units);
    // 12.5, 200, -3 (0.01 steps, no trailing zeros).
    static std::string number(double value);
};

}  // namespace drive
