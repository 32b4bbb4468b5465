/*
 * Applies an element's basic attributes and looks up its descendants by path or by name. The
 * constructor sets a generated name and signs the attribute handlers; they run later, when the
 * properties are loaded, and turn attribute text into display state. The lookups keep no state of
 * their own: they read the display tree as it is at the call and return null when nothing fits.
 */
#include "orvex/ui/elements/element/ElementedSprite.h"

#include <cmath>

#include "orvex/core/Value.h"
#include "orvex/ui/elements/element/Element.h"
#include "orvex/ui/elements/property/PropertyName.h"
#include "orvex/ui/elements/property/PropertyValue.h"

namespace orvex::ui::elements::element {

using property::PropertyName;
using property::PropertyValue;

namespace {

std::string generatedName() {
    static std::uint64_t counter = 0;
    return "instance" + std::to_string(++counter);
}

// Tests a child before descending into it, which gives the pre-order. A child that is not an
// Element is skipped together with its subtree, and the container itself is never a match.
Element* deepSearch(const platform::display::Container& container, std::string_view name) {
    for (const auto& child : container.children()) {
        auto* element = dynamic_cast<Element*>(child.get());
        if (!element)
            continue;
        if (element->name() == name)
            return element;
        if (Element* found = deepSearch(*element, name))
            return found;
    }
    return nullptr;
}

}  // namespace

ElementedSprite::ElementedSprite() {
    setName(generatedName());
    signProperty(PropertyName::NAME, this, &ElementedSprite::applyName);
    signProperty(PropertyName::BITMAP, this, &ElementedSprite::applyBitmap);
    signProperty(PropertyName::QUIET, this, &ElementedSprite::applyQuiet);
    signProperty(PropertyName::MASK, this, &ElementedSprite::applyMask);
    signProperty(PropertyName::VISIBLE, this, &ElementedSprite::applyVisible);
}

void ElementedSprite::applyName(const std::string& value) {
    setName(value);
}

// Text other than the two constants leaves the current setting as it is.
void ElementedSprite::applyBitmap(const std::string& value) {
    if (value == PropertyValue::TRUE)
        setCacheAsBitmap(true);
    if (value == PropertyValue::FALSE)
        setCacheAsBitmap(false);
}

void ElementedSprite::applyQuiet(const std::string& value) {
    if (value == PropertyValue::TRUE) {
        setMouseEnabled(false);
        setMouseChildren(false);
    } else if (value == PropertyValue::FALSE) {
        setMouseEnabled(true);
        setMouseChildren(true);
    }
}

// The name is looked up once, among the parent's current children, so the mask has to be there
// already when this runs. Without a parent, or when the element names itself, the mask is set to
// null.
void ElementedSprite::applyMask(const std::string& value) {
    platform::display::DisplayObject* sibling = nullptr;
    if (auto* p = parent())
        sibling = p->getChildByName(value);
    setMask(sibling == this ? nullptr : sibling);
}

void ElementedSprite::applyVisible(const std::string& value) {
    if (value == PropertyValue::TRUE)
        setVisible(true);
    if (value == PropertyValue::FALSE)
        setVisible(false);
}

Element* ElementedSprite::findChild(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    bool hasRest = slash != std::string_view::npos;

    Element* found = nullptr;
    // A number in range is tried as a position first: with three children "2" picks the third,
    // while "3" is out of range and is searched as a name. A position holding something other than
    // an Element also falls through to the name search.
    double index = core::Value::parseNumber(head);
    if (std::isfinite(index) && index >= 0 && index < numChildren())
        found = dynamic_cast<Element*>(getChildAt(int(index)));
    if (!found) {
        for (int i = numChildren() - 1; i >= 0; --i) {
            auto* child = getChildAt(i);
            if (child->name() != head)
                continue;
            found = dynamic_cast<Element*>(child);
            // The topmost child of that name decides, even when it is not an Element; lower ones
            // of the same name are not tried.
            if (!found)
                return nullptr;
            break;
        }
    }
    if (!found)
        return nullptr;
    return hasRest ? found->findChild(rest) : found;
}

Element* ElementedSprite::findChildDeeply(std::string_view name) const {
    return deepSearch(*this, name);
}

}  // namespace orvex::ui::elements::element
