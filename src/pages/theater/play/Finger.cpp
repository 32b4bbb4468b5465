/*
 * Turns a horizontal drag into a seek. A notice supplies time and duration, each drag step an
 * offset in seconds, and the label shows their sum; the release sends that sum as a fraction of
 * the duration. Time and offset are kept apart, so a notice during a drag moves the base without
 * losing the travel.
 */
#include "pages/theater/play/Finger.h"

#include <algorithm>
#include <cmath>

#include "common/date/DatePrinter.h"
#include "events/FingerEventType.h"
#include "events/VideoEventType.h"
#include "orvex/events/EventTarget.h"
#include "orvex/ui/elements/label/Label.h"

namespace pages::theater::play {

using events::FingerEventType;
using orvex::events::EventTarget;
using orvex::events::OVEvent;
using orvex::ui::elements::label::Label;

Finger::Finger() {
    attachEvent(FingerEventType::NOTIFY, this, &Finger::notified, EventTarget::PARENT);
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
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires.
    const int shown = std::clamp(seconds, 0, std::max(duration_, 0));
    label->setText(printer.printLongText(shown) + " / " + printer.printLongText(duration_));
}

void Finger::dragged(const platform::display::Point& pointer, const platform::display::Point& start,
                     double documentWidth, double) {
    // Measured from the start point, so each step replaces the offset. With a duration of 600, 200
    // pixels right in a document 800 wide give 150; leftward travel is negative.
    offset_ = static_cast<int>(std::trunc(duration_ * (pointer.x - start.x) / documentWidth));
    show(time_ + offset_);
}

void Finger::released() {
    // The offset itself is not limited: 580 + 150 is held to 600 here, which sends 1.
    const int target = std::clamp(time_ + offset_, 0, std::max(duration_, 0));
    const double fraction = duration_ > 0 ? static_cast<double>(target) / duration_ : 0.0;
    sendEvent(events::VideoEventType::SEEK_VIDEO, true, fraction);
}

}  // namespace pages::theater::play
