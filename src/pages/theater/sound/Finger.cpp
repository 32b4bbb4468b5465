#include "pages/theater/sound/Finger.h"

#include <algorithm>
#include <cmath>

#include "events/FingerEventType.h"
#include "events/SoundEventType.h"
#include "orvex/events/EventTarget.h"
#include "orvex/factory/Factory.h"
#include "orvex/ui/elements/document/Document.h"
#include "orvex/ui/elements/label/Label.h"
#include "platform/display/Stage.h"

namespace pages::theater::sound {

using events::FingerEventType;
using orvex::events::EventTarget;
using orvex::events::OVEvent;
using orvex::ui::elements::label::Label;
using platform::display::PointerEvent;

Finger::Finger() {
    setAlpha(0);
    onAfterCreateChildren(this, &Finger::childrenCreated);
    attachEvent(FingerEventType::NOTIFY, this, &Finger::notified, EventTarget::PARENT);
    attachEvent(FingerEventType::LOCK, this, &Finger::locked, EventTarget::PARENT);
}

std::string Finger::percentText(double volume) {
    // A hair above the product, so that 0.29 reads 29 and not 28.999...
    const double percent = std::clamp(volume, 0.0, 1.0) * 100 + 1e-9;
    return std::to_string(static_cast<int>(std::trunc(percent))) + "%";
}

void Finger::childrenCreated(OVEvent&) {
    if (auto* stage = stageReference())
        start_ = stage->pointerPosition();
    setAlpha(0);
    fadeIn();
}

std::string Finger::text() const {
    auto* label = dynamic_cast<Label*>(findChild("volume"));
    return label ? label->getText() : std::string();
}

void Finger::notified(OVEvent& event) {
    volume_ = event.dataA.toNumber();
    show(volume_ - offset_);
}

void Finger::show(double volume) {
    if (auto* label = dynamic_cast<Label*>(findChild("volume")))
        label->setText(percentText(volume));
}

void Finger::locked(OVEvent&) {
    auto* stage = stageReference();
    if (!stage || watching_)
        return;
    watching_ = stage;
    attachEvent(PointerEvent::POINTER_MOVE, this, &Finger::moved, stage);
    attachEvent(PointerEvent::POINTER_UP, this, &Finger::released, stage);
}

void Finger::moved(PointerEvent& event) {
    auto* document = orvex::factory::Factory::instance().document();
    const double height = document ? document->height() : 0;
    if (!(height > 0))
        return;
    offset_ = (event.stageY - start_.y) / height;
    show(volume_ - offset_);
}

void Finger::released(PointerEvent&) {
    stopWatching();
    sendEvent(events::SoundEventType::SEEK_VOLUMN, true, std::clamp(volume_ - offset_, 0.0, 1.0));
}

void Finger::stopWatching() {
    if (!watching_)
        return;
    detachEvent(PointerEvent::POINTER_MOVE, this, &Finger::moved, watching_);
    detachEvent(PointerEvent::POINTER_UP, this, &Finger::released, watching_);
    watching_ = nullptr;
}

}  // namespace pages::theater::sound
