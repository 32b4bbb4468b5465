#pragma once
// The looks an element switches between (a picture's states, a radio's or a
// pin's two looks): one of them is the element's content, the others wait here,
// owned by the shelf and out of the display tree.
//
// An empty slot (an asset the library lacks) shows nothing. The content stays
// the element's while shown: when the element is destroyed, the tree takes the
// shown look with it and clear() drops the rest.

#include <memory>
#include <vector>

#include "platform/WeakRef.h"
#include "platform/display/DisplayObject.h"

namespace orvex::ui::elements::element {
class Element;
}

namespace orvex::ui::elements::picture {

class ContentShelf {
public:
    explicit ContentShelf(element::Element& owner) : owner_(&owner) {}
    ~ContentShelf();
    ContentShelf(const ContentShelf&) = delete;
    ContentShelf& operator=(const ContentShelf&) = delete;

    // Appends a look (null: an empty one); returns its index.
    int add(std::unique_ptr<platform::display::DisplayObject> look);
    int size() const { return int(looks_.size()); }
    // The index shown, -1 when none.
    int shown() const { return shown_; }
    // The look at the index (shown or not), null for an empty one or out of range.
    platform::display::DisplayObject* at(int index) const;

    // Makes the look at the index the owner's content; the one shown before goes
    // back to the shelf. Returns false when it was already shown.
    bool show(int index);
    // Takes the shown look off the owner.
    void hide();
    // Drops every look; the shown one is removed from the owner.
    void clear();
    // Forgets every look without touching the owner (its destruction takes the shown one).
    void drop();

private:
    struct Look {
        std::unique_ptr<platform::display::DisplayObject> owned;  // null while shown
        platform::WeakRef<platform::display::DisplayObject> object;
    };

    element::Element* owner_;
    std::vector<Look> looks_;
    int shown_ = -1;
};

}  // namespace orvex::ui::elements::picture
