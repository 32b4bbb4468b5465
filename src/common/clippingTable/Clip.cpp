/*
 * Builds an entry's element when its rectangle meets the window, and afterwards only switches its
 * visibility. The element and its container are held by weak references, so the element is looked
 * up at each use, and one that has vanished counts as not created and is built again at the next
 * overlapping check().
 */
#include "common/clippingTable/Clip.h"

#include <pugixml.hpp>

#include "orvex/factory/Template.h"

namespace common::clippingTable {

namespace {
// Counts successful creations only; destroying an element does not lower it.
long long created = 0;
}

Clip::Clip(orvex::Value data, platform::display::Rect rectangle, const orvex::factory::Template* source,
           platform::display::Container* container)
    : data_(std::move(data)), rectangle_(rectangle), source_(source), container_(container) {}

Clip::~Clip() {
    destroy();
}

long long Clip::createdCount() {
    return created;
}

Clip::State Clip::state() const {
    auto* element = object_.get();
    if (!element)
        return State::NotCreated;
    return element->visible() ? State::Shown : State::Hidden;
}

void Clip::setX(double x) {
    rectangle_.x = x;
    if (auto* element = object_.get())
        element->setX(x);
}

void Clip::setY(double y) {
    rectangle_.y = y;
    if (auto* element = object_.get())
        element->setY(y);
}

bool Clip::overlaps(const platform::display::Rect& a, const platform::display::Rect& b) {
    // Strict comparisons leave out touching edges: for 0 to 10 against 10 to 20, 10 < 10 fails.
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

void Clip::check(const platform::display::Rect& window) {
    auto* element = object_.get();
    if (overlaps(rectangle_, window)) {
        if (!element)
            create();
        else if (!element->visible())
            element->setVisible(true);
    } else if (element && element->visible()) {
        element->setVisible(false);
    }
}

void Clip::create() {
    auto* container = container_.get();
    if (!container || !source_)
        return;
    // Carries the current position into the template, so a clip moved before its creation appears
    // at its new place.
    pugi::xml_document holder;
    auto extension = holder.append_child("Extension");
    extension.append_attribute("x") = orvex::Value::formatNumber(rectangle_.x).c_str();
    extension.append_attribute("y") = orvex::Value::formatNumber(rectangle_.y).c_str();
    object_ = source_->createElement(container, data_, extension);
    if (object_)
        ++created;
}

// Repeating this is harmless, which lets the destructor run after an explicit call. With the
// container and template dropped, a later check() cannot build the element again.
void Clip::destroy() {
    if (auto* element = object_.get())
        element->removeFromStage();
    object_.reset();
    container_.reset();
    source_ = nullptr;
    data_ = orvex::Value();
}

}  // namespace common::clippingTable
