/*
 * Turns a vertical drag into a volume. A notice supplies the volume, each drag step an offset as a
 * share of the document height, and the label shows the difference; the release sends that same
 * difference.
 */
#include "pages/theater/sound/Finger.h"

#include <algorithm>
#include <cmath>

#include "events/FingerEventType.h"
#include "events/SoundEventType.h"
#include "orvex/events/EventTarget.h"
#include "orvex/ui/elements/label/Label.h"

namespace pages::theater::sound {

using events::FingerEventType;
using orvex::events::EventTarget;
using orvex::events::OVEvent;
using orvex::ui::elements::label::Label;

Finger::Finger() {
    attachEvent(FingerEventType::NOTIFY, this, &Finger::notified, EventTarget::PARENT);
}

std::string Finger::percentText(double volume) {
    // A hair above the product, so that 0.29 reads 29 and not 28.999...
    const double percent = std::clamp(volume, 0.0, 1.0) * 100 + 1e-9;
    return std::to_string(static_cast<int>(std::trunc(percent))) + "%";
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

void Finger::dragged(const platform::display::Point& pointer, const platform::display::Point& start, double,
                     double documentHeight) {
    // Upward travel is negative, and subtracting it raises the volume: from y 400 to 300 in a
    // height of 500 gives -0.2, so 0.5 becomes 0.7.
    offset_ = (pointer.y - start.y) / documentHeight;
    show(volume_ - offset_);
}

void Finger::released() {
    // The offset keeps the full travel, so the limit is applied here: 0.9 with an offset of -0.2
    // sends 1.
    sendEvent(events::SoundEventType::SEEK_VOLUMN, true, std::clamp(volume_ - offset_, 0.0, 1.0));
}

}  // namespace pages::theater::sound
