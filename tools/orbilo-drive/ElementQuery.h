#pragma once
// What the driver asks of the element tree: elements by name, whether one is
// shown, where it stands in stage units, and what it shows.
//
//   stage units ... the design stage of the document (its logical coordinates);
//                   window pixels while there is no document
//   shown ......... the element and all its ancestors visible, on the stage
//   shown text .... a label's text; an input's text, which is its hint while the
//                   hint shows and its mask ("•" per character) when masked

#include <optional>
#include <string>
#include <string_view>

#include "orvex/ui/elements/element/Element.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Geometry.h"

namespace orvex::ui::elements::document {
class Document;
}

namespace drive {

using Element = orvex::ui::elements::element::Element;
using orvex::ui::elements::document::Document;

// The first element of that name in depth-first pre-order from `root` (itself included).
Element* findElement(platform::display::DisplayObject* root, std::string_view name);

bool isShown(const platform::display::DisplayObject& object);

class StageUnits {
public:
    explicit StageUnits(const Document* document);

    platform::display::Point toPixels(platform::display::Point units) const;
    // The element's box (x, y, width, height) in stage units.
    platform::display::Rect boxOf(const Element& element) const;
    // Where a click on the element lands, in stage units: the middle of what it
    // draws (a centred label's text lies left of its x), else of its box.
    platform::display::Point clickPointOf(const Element& element) const;

private:
    const Document* document_ = nullptr;
    platform::display::Transform pixelsToUnits_;
    platform::display::Transform unitsToPixels_;
};

// None for an element that shows no text.
std::optional<std::string> shownText(const Element& element);

// The element's dotted class name (its registered name, else the C++ one).
std::string classNameOf(const Element& element);

}  // namespace drive
