/*
 * Counts down in seconds once the parent reports its first picture as loaded or failed, then sends
 * the time-out event. A flag keeps later loads from starting the timer again.
 */
#include "pages/theater/example/TimeCounter.h"

#include <string>

#include "events/ExampleEventType.h"
#include "orvex/events/EventTarget.h"
#include "orvex/events/FileEventType.h"
#include "orvex/ui/elements/label/Label.h"

namespace pages::theater::example {

TimeCounter::TimeCounter() {
    onAfterCreateChildren(this, &TimeCounter::childrenCreated);
    attachEvent(orvex::events::FileEventType::LOAD_FILE_COMPLETE, this, &TimeCounter::pictureLoaded,
                orvex::events::EventTarget::PARENT);
    attachEvent(orvex::events::FileEventType::LOAD_FILE_ERROR, this, &TimeCounter::pictureLoaded,
                orvex::events::EventTarget::PARENT);
    onDestroy(this, &TimeCounter::stop);
}

void TimeCounter::childrenCreated(orvex::events::OVEvent&) {
    print();
}

void TimeCounter::pictureLoaded(orvex::events::OVEvent&) {
    if (started_)
        return;
    started_ = true;
    timer_.start(TICK_MS, platform::TimerRepeat::Repeat, [this] { tick(); });
}

void TimeCounter::tick() {
    --seconds_;
    // From 10, the tenth tick prints 0 and the eleventh makes it -1 and ends the count.
    if (seconds_ >= 0) {
        print();
        return;
    }
    // Stopped before sending, because the example page removes this element while handling the
    // event.
    timer_.stop();
    sendEvent(events::ExampleEventType::TIME_OUT, true);
}

void TimeCounter::print() {
    if (auto* label = dynamic_cast<orvex::ui::elements::label::Label*>(findChild(LABEL)))
        label->setText(std::to_string(seconds_));
}

void TimeCounter::stop(orvex::events::OVEvent&) {
    timer_.stop();
}

}  // namespace pages::theater::example
