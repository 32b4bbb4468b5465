/*
 * Moves ownership of looks between a list and the owner element, so that at most one is the
 * element's content. Each entry keeps a weak reference besides the owning pointer, which lets the
 * shelf find a look while the element owns it.
 */
#include "orvex/ui/elements/picture/ContentShelf.h"

#include "orvex/ui/elements/element/Element.h"
#include "platform/display/AnimatedBitmap.h"

namespace orvex::ui::elements::picture {

using platform::display::DisplayObject;

ContentShelf::~ContentShelf() = default;

int ContentShelf::add(std::unique_ptr<DisplayObject> look) {
    Look entry;
    // The reference is taken first, since the move empties the pointer.
    entry.object = look.get();
    entry.owned = std::move(look);
    looks_.push_back(std::move(entry));
    return int(looks_.size()) - 1;
}

DisplayObject* ContentShelf::at(int index) const {
    if (index < 0 || index >= size())
        return nullptr;
    return looks_[std::size_t(index)].object.get();
}

void ContentShelf::hide() {
    if (shown_ < 0)
        return;
    Look& look = looks_[std::size_t(shown_)];
    shown_ = -1;
    DisplayObject* object = look.object.get();
    // A look that was destroyed or moved to another parent is no longer the shelf's to take back.
    if (object == nullptr || object->parent() != owner_)
        return;
    // NOTE: an animation resting on the shelf would keep its timer; it resumes from its frame.
    if (auto* animation = dynamic_cast<platform::display::AnimatedBitmap*>(object))
        animation->stop();
    look.owned = owner_->takeChild(object);
    if (owner_->content() == object)
        owner_->clearContent();
}

bool ContentShelf::show(int index) {
    if (index < 0 || index >= size() || index == shown_)
        return false;
    hide();
    shown_ = index;
    Look& look = looks_[std::size_t(index)];
    // An empty slot still counts as shown: the previous look is gone and the result is true.
    if (look.owned)
        owner_->setContent(std::move(look.owned));
    return true;
}

void ContentShelf::clear() {
    if (shown_ >= 0) {
        DisplayObject* object = looks_[std::size_t(shown_)].object.get();
        if (object != nullptr && object->parent() == owner_ && owner_->content() == object)
            owner_->clearContent();
    }
    shown_ = -1;
    looks_.clear();
}

void ContentShelf::drop() {
    // The shown look's owning pointer was moved to the element, so clearing the list destroys just
    // the waiting ones.
    shown_ = -1;
    looks_.clear();
}

}  // namespace orvex::ui::elements::picture
