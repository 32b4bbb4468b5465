#pragma once
// Level 1 of the element chain: a container of the display tree that knows its
// stage, owns one content object, sends framework events and runs the destroy
// sequence.
//
//   Stage ......... remembered when the element joins the display tree (directly
//                   or through an ancestor); an element that never joined it is
//                   never destroyed (no "elm9").
//   Content ....... the element's own graphic, text field or video surface; a
//                   child of the element, measured and stretched by the geometry
//                   level.
//   Destroy ....... removing the element from the tree (removeFromStage) destroys
//                   it once: "elm9" (destroy handlers, most derived first), then
//                   the content goes and the children follow, each subtree before
//                   the next sibling. Memory is released after the current dispatch.
//
// NOTE: loop thread only.

#include <memory>
#include <string>
#include <string_view>

#include "orvex/core/Value.h"
#include "platform/WeakRef.h"
#include "platform/display/Container.h"
#include "platform/display/Event.h"
#include "platform/display/Stage.h"

namespace orvex::ui::elements::element {

class Element;

class StagedSprite : public platform::display::Container {
public:
    ~StagedSprite() override;

    // Sends an OVEvent from this element: its own listeners first, then, when it
    // bubbles, each ancestor up to the stage. Always true: events cannot be cancelled.
    bool sendEvent(std::string_view type, bool bubbles = false, core::Value dataA = {},
                   core::Value dataB = {}, core::Value dataC = {});

    // Takes the element out of its parent, which destroys it and its subtree.
    void removeFromStage();

    // The display root the element belongs to; null while detached and after destruction.
    platform::display::Stage* stageReference() const { return stage_; }
    // The parent seen as an element (null for the root element, whose parent is the stage).
    Element* parentElement() const;

    platform::display::DisplayObject* content() const { return content_.get(); }
    // Replaces the content object (the old one is removed and destroyed); the new one
    // takes the old one's place among the children, or the bottom.
    template <class T>
    T* setContent(std::unique_ptr<T> content) {
        T* raw = content.get();
        replaceContent(std::unique_ptr<platform::display::DisplayObject>(std::move(content)));
        return raw;
    }
    void clearContent();

protected:
    StagedSprite();

    // The destroy sequence; subclasses hook in with onDestroy(callback).
    void onDestroy() final;

private:
    void replaceContent(std::unique_ptr<platform::display::DisplayObject> content);
    void joinedStage(platform::display::Event& event);

    platform::display::Stage* stage_ = nullptr;
    platform::WeakRef<platform::display::DisplayObject> content_;
};

}  // namespace orvex::ui::elements::element
