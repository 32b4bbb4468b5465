/*
 * Turns a display tree into text lines by a depth-first walk, parent before children. Containers
 * are searched whether or not they are elements themselves, so an element buried in a plain
 * container is still found. Each element's line is built by describe(), which probes the concrete
 * type with dynamic_cast and appends only the fields that type has. No state is kept between
 * calls.
 */
#include "TreeDump.h"

#include <cmath>

#include "Output.h"
#include "orvex/core/Value.h"
#include "orvex/ui/elements/button/Button.h"
#include "orvex/ui/elements/picture/Picture.h"
#include "orvex/ui/elements/pin/Pin.h"
#include "orvex/ui/elements/radio/Radio.h"
#include "platform/display/AnimatedBitmap.h"
#include "platform/display/Container.h"

namespace drive {

namespace {

namespace elements = orvex::ui::elements;
using platform::display::Container;
using platform::display::DisplayObject;

void walk(const DisplayObject& object, int depth, const StageUnits& units, std::vector<std::string>& out) {
    // Stays at the parent's depth when the object is not an element: an element inside a plain
    // container inside the root gets depth 1, so two blanks, not four.
    int childDepth = depth;
    if (auto* element = dynamic_cast<const Element*>(&object)) {
        out.push_back(std::string(std::size_t(depth) * 2, ' ') + TreeDump::describe(*element, units));
        childDepth = depth + 1;
    }
    if (auto* container = dynamic_cast<const Container*>(&object))
        for (const auto& child : container->children()) walk(*child, childDepth, units, out);
}

}  // namespace

std::vector<std::string> TreeDump::lines(const Element& root, const StageUnits& units) {
    std::vector<std::string> out;
    walk(root, 0, units, out);
    return out;
}

std::string TreeDump::number(double value) {
    double rounded = std::round(value * 100) / 100;
    // -0.004 becomes -0.4, rounds to -0 and stays -0 after the division; it compares equal to 0,
    // so the assignment drops the sign.
    if (rounded == 0)
        rounded = 0;  // no "-0"
    return orvex::Value::formatNumber(rounded);
}

std::string TreeDump::describe(const Element& element, const StageUnits& units) {
    const auto box = units.boxOf(element);
    // An unnamed element prints a pair of quotes, so the class stays the second column.
    std::string line = element.name().empty() ? std::string("\"\"") : element.name();
    line += ' ' + classNameOf(element);
    for (double v : {box.x, box.y, box.width, box.height}) line += ' ' + number(v);
    line += element.visible() ? " visible" : " hidden";
    if (auto text = shownText(element))
        line += " text=" + quotedText(*text);
    if (auto* picture = dynamic_cast<const elements::picture::Picture*>(&element)) {
        line +=
            " state=" + std::to_string(picture->currentState()) + "/" + std::to_string(picture->numStates());
        // The cast gives null for a state that is not animated, and the frame part is then left
        // out. An animated one reads like "state=2/3 frame=5/12".
        if (auto* animated = dynamic_cast<const platform::display::AnimatedBitmap*>(
                picture->stateAt(picture->currentState())))
            line += " frame=" + std::to_string(animated->currentFrame()) + "/" +
                    std::to_string(animated->totalFrames());
    }
    // These defaults stand for every other element type, which therefore prints neither word.
    bool enabled = true;
    bool selected = false;
    if (auto* button = dynamic_cast<const elements::button::Button*>(&element)) {
        enabled = button->enabled();
    } else if (auto* radio = dynamic_cast<const elements::radio::Radio*>(&element)) {
        enabled = radio->enabled();
        selected = radio->selected();
    } else if (auto* pin = dynamic_cast<const elements::pin::Pin*>(&element)) {
        enabled = pin->enabled();
        selected = pin->selected();
    }
    if (!enabled)
        line += " disabled";
    if (selected)
        line += " selected";
    return line;
}

}  // namespace drive
