/*
 * Shows a video's progress as the widths of two parts and marks its examples along the bar.
 * Buffering and playing events set the widths directly, while the marks need facts from separate
 * events: the video, its length and the example table. The length and table handlers each store
 * their fact and call drawPoints, which waits until all are known, so those two may come in either
 * order, but after the start of the video, which clears both.
 */
#include "pages/theater/play/Duration.h"

#include <algorithm>
#include <cmath>

#include "events/PlayEventType.h"
#include "events/VideoEventType.h"
#include "orvex/events/EventTarget.h"
#include "orvex/factory/Factory.h"

namespace pages::theater::play {

using events::PlayEventType;
using events::VideoEventType;
using orvex::events::EventTarget;
using orvex::events::OVEvent;

Duration::Duration() {
    attachEvent(VideoEventType::BUFFERING_VIDEO, this, &Duration::buffered, EventTarget::STAGE);
    attachEvent(VideoEventType::PLAYING_VIDEO, this, &Duration::played, EventTarget::STAGE);
    attachEvent(VideoEventType::PLAY_VIDEO, this, &Duration::videoStarted, EventTarget::STAGE);
    attachEvent(VideoEventType::VIDEO_DURATION_SET, this, &Duration::lengthKnown, EventTarget::STAGE);
    attachEvent(PlayEventType::EXAMPLE_PARSED, this, &Duration::examplesParsed, EventTarget::STAGE);
}

void Duration::setPartWidth(std::string_view name, double fraction) {
    auto* part = findChild(name);
    // std::clamp lets a NaN through, so it is refused here. Finite values outside the range are
    // held: 1.2 fills the whole bar.
    if (!part || !std::isfinite(fraction))
        return;
    part->setWidth(width() * std::clamp(fraction, 0.0, 1.0));
}

void Duration::buffered(OVEvent& event) {
    const double total = event.dataB.toNumber();
    if (total > 0)
        setPartWidth("duration3", event.dataA.toNumber() / total);
}

void Duration::played(OVEvent& event) {
    const double duration = event.dataB.toNumber();
    if (duration > 0)
        setPartWidth("duration2", event.dataA.toNumber() / duration);
}

void Duration::videoStarted(OVEvent& event) {
    videoID_ = event.dataA.toText();
    // Length and table belong to the previous video. If either stayed, the next event could draw
    // the new video's points with old values.
    length_ = 0;
    examples_ = {};
    removePoints();
    // A new video has neither arrived nor played yet.
    setPartWidth("duration2", 0);
    setPartWidth("duration3", 0);
}

void Duration::lengthKnown(OVEvent& event) {
    length_ = event.dataA.toNumber();
    drawPoints();
}

void Duration::examplesParsed(OVEvent& event) {
    auto shared = event.dataA.object<data::ExampleTable>();
    // An event without a table falls back to the shared instance, which may be missing too;
    // drawPoints then does nothing.
    examples_ = shared ? shared.get() : data::ExampleTable::instance();
    drawPoints();
}

void Duration::removePoints() {
    while (auto* point = findChild(POINT_NAME)) point->removeFromStage();
}

void Duration::drawPoints() {
    data::ExampleTable* table = examples_.get();
    // Written as a negated comparison so that a NaN length is refused along with zero and negative
    // ones.
    if (videoID_.empty() || !(length_ > 0) || !table)
        return;
    // This runs again at later length or table events, so the earlier points go first; otherwise
    // they would pile up.
    removePoints();
    auto* source = orvex::factory::Factory::instance().findTemplate(POINT_TEMPLATE);
    if (!source)
        return;
    const double barWidth = width();
    for (const auto& example : table->gatherExamples(videoID_)) {
        // On a bar 400 wide, an example at 30 in a video of length 120 stands at x = 100.
        if (auto* point = source->createElement(this))
            point->setX(barWidth * example->time / length_);
    }
}

}  // namespace pages::theater::play
