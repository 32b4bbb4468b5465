#include "pages/theater/play/Finger.h"

#include <algorithm>
#include <cmath>

#include "common/date/DatePrinter.h"
#include "events/FingerEventType.h"
#include "events/VideoEventType.h"
#include "orvex/events/EventTarget.h"
#include "orvex/factory/Factory.h"
#include "orvex/ui/elements/document/Document.h"
#include "orvex/ui/elements/label/Label.h"
#include "platform/display/Stage.h"

namespace pages::theater::play {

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

void Finger::childrenCreated(OVEvent&) {
    if (auto* stage = stageReference())
        start_ = stage->pointerPosition();
    setAlpha(0);
    fadeIn();
}

std::string Finger::text() const {
    auto* label = dynamic_cast<Label*>(findChild("time"));
    return label ? label->getText() : std::string();
}

void Finger::notified(OVEvent& event) {
    time_ = static_cast<int>(std::trunc(event.dataA.toNumber()));
    duration_ = static_cast<int>(std::trunc(event.dataB.toNumber()));
    show(time_ + offset_);
}

void Finger::show(int seconds) {
    auto* label = dynamic_cast<Label*>(findChild("time"));
    if (!label)
        return;
    auto& printer = common::date::DatePrinter::instance();
    const int shown = std::clamp(seconds, 0, std::max(duration_, 0));
    label->setText(printer.printLongText(shown) + " / " + printer.printLongText(duration_));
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
    const double width = document ? document->width() : 0;
    if (!(width > 0))
        return;
    offset_ = static_cast<int>(std::trunc(duration_ * (event.stageX - start_.x) / width));
    show(time_ + offset_);
}

void Finger::released(PointerEvent&) {
    stopWatching();
    const int target = std::clamp(time_ + offset_, 0, std::max(duration_, 0));
    const double fraction = duration_ > 0 ? static_cast<double>(target) / duration_ : 0.0;
    sendEvent(events::VideoEventType::SEEK_VIDEO, true, fraction);
}

void Finger::stopWatching() {
    if (!watching_)
        return;
    detachEvent(PointerEvent::POINTER_MOVE, this, &Finger::moved, watching_);
    detachEvent(PointerEvent::POINTER_UP, this, &Finger::released, watching_);
    watching_ = nullptr;
}

}  // namespace pages::theater::play
