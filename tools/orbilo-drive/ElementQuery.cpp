/*
 * Answers the driver's questions about the display tree: it finds elements by name, tests whether
 * they are shown, converts between window pixels and the document's stage units, and reads text
 * and class names. The searches and tests read the live tree, whereas StageUnits works with
 * transforms taken when it was constructed.
 */
#include "ElementQuery.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "orvex/factory/ClassRegistry.h"
#include "orvex/ui/elements/document/Document.h"
#include "platform/display/Container.h"
#include "platform/text/TextField.h"
#include "platform/text/Utf8.h"

namespace drive {

using platform::display::Container;
using platform::display::DisplayObject;
using platform::display::Point;
using platform::display::Rect;
using platform::display::Transform;

Element* findElement(DisplayObject* root, std::string_view name) {
    if (!root)
        return nullptr;
    // Iterative pre-order: trees of pages can be deep.
    std::vector<DisplayObject*> pending{root};
    while (!pending.empty()) {
        DisplayObject* object = pending.back();
        pending.pop_back();
        // Objects that are not elements cannot match, but their children are still searched when
        // they are containers.
        auto* element = dynamic_cast<Element*>(object);
        if (element && element->name() == name)
            return element;
        if (auto* container = dynamic_cast<Container*>(object)) {
            const auto& children = container->children();
            // The last entry pushed is the first one popped, so children go in backwards: for A
            // and B, B is pushed first and A with its whole subtree is visited before B.
            for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(it->get());
        }
    }
    return nullptr;
}

bool isShown(const DisplayObject& object) {
    // Visible flags alone are not enough, since a detached tree can have them all set.
    if (!object.stage())
        return false;
    for (const DisplayObject* o = &object; o; o = o->parent())
        if (!o->visible())
            return false;
    return true;
}

// Both transforms are computed once here, so a StageUnits built before the document is moved or
// scaled gives outdated positions.
StageUnits::StageUnits(const Document* document) : document_(document) {
    if (document) {
        unitsToPixels_ = document->globalTransform();
        pixelsToUnits_ = unitsToPixels_.inverted();
    }
}

Point StageUnits::toPixels(Point units) const {
    return unitsToPixels_.apply(units);
}

Rect StageUnits::boxOf(const Element& element) const {
    // The right-hand transform applies first: from the element's own coordinates to window pixels,
    // then to stage units. With the document drawn at half size, 100 pixels become 200 units.
    const Transform toUnits = pixelsToUnits_ * element.globalTransform();
    return toUnits.apply(Rect{0, 0, element.width(), element.height()});
}

Point StageUnits::clickPointOf(const Element& element) const {
    Rect area = boxOf(element);
    if (document_) {
        // Bounds are asked for in the document's coordinates, which are the stage units. An
        // element that draws nothing has empty bounds and keeps its box.
        const Rect drawn = element.getBounds(document_);
        if (!drawn.empty())
            area = drawn;
    }
    return {area.x + area.width / 2, area.y + area.height / 2};
}

std::optional<std::string> shownText(const Element& element) {
    auto* field = dynamic_cast<const platform::text::TextField*>(element.content());
    if (!field)
        return std::nullopt;
    if (!field->displayAsPassword())
        return field->text();
    std::string masked;
    const std::string& plain = field->text();
    std::size_t pos = 0;
    while (pos < plain.size()) {
        // next() moves pos past a whole character, so a two-byte letter yields one mask character.
        // Line breaks are kept, which preserves the number of lines.
        const char32_t c = platform::text::Utf8::next(plain, pos);
        masked += c == U'\n' ? std::string("\n") : std::string(platform::text::TextField::MASK_CHARACTER);
    }
    return masked;
}

std::string classNameOf(const Element& element) {
    std::string name = orvex::factory::ClassRegistry::instance().nameOf(element);
    if (!name.empty())
        return name;
    int status = 0;
    // The demangler returns memory from malloc, so it has to be released with free rather than
    // delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(element).name(), nullptr, nullptr, &status), std::free);
    const std::string cpp = status == 0 && demangled ? demangled.get() : typeid(element).name();
    // name is still empty here and receives the C++ name with each "::" turned into one dot, so
    // "a::B" becomes "a.B". The extra step of i skips the second colon.
    for (std::size_t i = 0; i < cpp.size(); ++i) {
        if (cpp.compare(i, 2, "::") == 0) {
            name.push_back('.');
            ++i;
        } else {
            name.push_back(cpp[i]);
        }
    }
    return name;
}

}  // namespace drive
