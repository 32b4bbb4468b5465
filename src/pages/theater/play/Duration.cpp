/*
 * Shows how much of a video has arrived and played as two parts of a track, and marks its examples
 * with points. Both amounts are kept as fractions, so a new track width only needs them applied
 * again. A point needs the video's ID, its length and the example table, which come in separate
 * events; the last two each call drawPoints, which waits until all three are there.
 */
#include "pages/theater/play/Duration.h"

#include <algorithm>
#include <cmath>

#include "events/PlayEventType.h"
#include "events/VideoEventType.h"
#include "orvex/events/EventTarget.h"
#include "orvex/factory/Factory.h"
#include "pages/theater/play/Pointer.h"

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

void Duration::updateChildrenWidth() {
    Element::updateChildrenWidth();
    // The track has its new width now; what was measured or placed against the old one follows.
    if (auto* knob = dynamic_cast<Pointer*>(findChild(KNOB_NAME)))
        knob->measureTrack();
    // Passes the stored fraction back in to apply it to the new width: 0.4 is 200 on a track of
    // 500 and 320 on one of 800.
    showPart("duration2", played_, played_);
    showPart("duration3", buffered_, buffered_);
    drawPoints();
}

void Duration::showPart(std::string_view name, double& shown, double fraction) {
    // NaN has to be stopped here, as clamp would let it through to the width.
    if (!std::isfinite(fraction))
        return;
    shown = std::clamp(fraction, 0.0, 1.0);
    if (auto* part = findChild(name))
        part->setWidth(width() * shown);
}

void Duration::buffered(OVEvent& event) {
    const double total = event.dataB.toNumber();
    if (total > 0)
        showPart("duration3", buffered_, event.dataA.toNumber() / total);
}

void Duration::played(OVEvent& event) {
    const double duration = event.dataB.toNumber();
    if (duration > 0)
        showPart("duration2", played_, event.dataA.toNumber() / duration);
}

// Clears the old length and examples together, so the new video's points are not placed by the old
// length. This event must therefore come before the new video's length and examples, or it would
// wipe them.
void Duration::videoStarted(OVEvent& event) {
    videoID_ = event.dataA.toText();
    length_ = 0;
    examples_ = {};
    removePoints();
    // A new video has neither arrived nor played yet.
    showPart("duration2", played_, 0);
    showPart("duration3", buffered_, 0);
}

void Duration::lengthKnown(OVEvent& event) {
    length_ = event.dataA.toNumber();
    drawPoints();
}

void Duration::examplesParsed(OVEvent& event) {
    auto shared = event.dataA.object<data::ExampleTable>();
    // An event that carries no table falls back to the shared instance.
    examples_ = shared ? shared.get() : data::ExampleTable::instance();
    drawPoints();
}

// Ends when no child of that name is left, so it relies on removeFromStage taking the point out of
// this element at once.
void Duration::removePoints() {
    while (auto* point = findChild(POINT_NAME)) point->removeFromStage();
}

void Duration::drawPoints() {
    data::ExampleTable* table = examples_.get();
    // Written as !(length_ > 0) so that NaN is turned away along with 0, ahead of the division
    // below.
    if (videoID_.empty() || !(length_ > 0) || !table)
        return;
    // Points are redrawn on each width change, so the old ones go first or they would pile up.
    removePoints();
    auto* source = orvex::factory::Factory::instance().findTemplate(POINT_TEMPLATE);
    if (!source)
        return;
    const double barWidth = width();
    for (const auto& example : table->gatherExamples(videoID_)) {
        // An example at 30 seconds of 120 on a track 600 wide lands at x = 150.
        if (auto* point = source->createElement(this))
            point->setX(barWidth * example->time / length_);
    }
}

}  // namespace pages::theater::play
