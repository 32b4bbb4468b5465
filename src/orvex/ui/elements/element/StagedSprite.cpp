#include "orvex/ui/elements/element/StagedSprite.h"

#include "orvex/events/ElementEventType.h"
#include "orvex/events/OVEvent.h"
#include "orvex/ui/elements/element/Element.h"

namespace orvex::ui::elements::element {

using platform::display::Event;

StagedSprite::StagedSprite() {
    addEventListener(Event::ADDED_TO_STAGE, this, &StagedSprite::joinedStage);
}

StagedSprite::~StagedSprite() = default;

void StagedSprite::joinedStage(Event&) {
    if (!stage_)
        stage_ = stage();
}

bool StagedSprite::sendEvent(std::string_view type, bool bubbles, core::Value dataA, core::Value dataB,
                             core::Value dataC) {
    events::OVEvent event(std::string(type), bubbles, std::move(dataA), std::move(dataB), std::move(dataC));
    dispatchEvent(event);
    return true;
}

void StagedSprite::removeFromStage() {
    if (auto* p = parent())
        p->removeChild(this);
}

Element* StagedSprite::parentElement() const {
    return dynamic_cast<Element*>(parent());
}

void StagedSprite::replaceContent(std::unique_ptr<platform::display::DisplayObject> content) {
    int index = 0;
    if (auto* old = content_.get(); old && old->parent() == this) {
        index = getChildIndex(old);
        removeChild(old);
    }
    content_.reset();
    if (!content)
        return;
    content_ = content.get();
    addChildAt(std::move(content), index);
}

void StagedSprite::clearContent() {
    replaceContent(nullptr);
}

void StagedSprite::onDestroy() {
    // NOTE: the platform calls this for every object of a removed subtree; an element
    // that never was in the display tree has nothing to tear down.
    if (!stage_)
        return;
    sendEvent(events::ElementEventType::DESTROY);
    content_.reset();
    removeEventListener(Event::ADDED_TO_STAGE, this, &StagedSprite::joinedStage);
    // The platform destroys the children right after this returns.
    stage_ = nullptr;
}

}  // namespace orvex::ui::elements::element
