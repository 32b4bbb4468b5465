/*
 * Keeps the speed radios and the captions pin in step with the player. A click goes out as a
 * request, and the resulting change is heard at the stage and shown on the control, whoever asked
 * for it. shown_ keeps this from going in circles: a rate equal to it sends no request.
 */
#include "pages/theater/play/Board.h"

#include <cmath>

#include "app/data/PlaybackRate.h"
#include "events/PlayEventType.h"
#include "events/VideoEventType.h"
#include "orvex/events/EventTarget.h"
#include "orvex/events/PinEventType.h"
#include "orvex/events/RadioEventType.h"
#include "orvex/ui/elements/pin/Pin.h"
#include "orvex/ui/elements/radio/Radio.h"
#include "pages/theater/movie/CaptionChoice.h"
#include "platform/display/PointerEvent.h"

namespace pages::theater::play {

using app::data::PlaybackRate;
using events::PlayEventType;
using events::VideoEventType;
using orvex::events::EventTarget;

Board::Board() {
    attachEvent(PlayEventType::TOGGLE_CONTROL_VISIBLE, this, &Board::toggle, EventTarget::PARENT);
    attachEvent(PlayEventType::INVISIBLE_CONTROL, this, &Board::hide, EventTarget::PARENT);
    attachEvent(orvex::events::RadioEventType::CLICK, this, &Board::radioSelected);
    attachEvent(VideoEventType::RATE_CHANGED, this, &Board::rateChanged, EventTarget::STAGE);
    attachEvent(orvex::events::PinEventType::SELECT, this, &Board::captionsPinned);
    attachEvent(orvex::events::PinEventType::UNSELECT, this, &Board::captionsPinned);
    attachEvent(VideoEventType::CAPTIONS_CHANGED, this, &Board::captionsChanged, EventTarget::STAGE);
    onAfterCreateChildren(this, &Board::childrenCreated);
}

std::string Board::speedName(double rate) {
    // Rounded rather than cut, since a product can fall just short: 1.15 * 100 comes out slightly
    // below 115 and would be cut to 114.
    return "speed_" + std::to_string(std::lround(rate * 100));
}

void Board::toggle(orvex::events::OVEvent&) {
    if (visiblity() == 1)
        fadeOut();
    else
        fadeIn();
}

void Board::hide(orvex::events::OVEvent&) {
    fadeOut();
}

// The controls exist only from here on, so the kept rate and captions choice are shown now and not
// in the constructor.
void Board::childrenCreated(orvex::events::OVEvent&) {
    showRate(PlaybackRate::current());
    showCaptions(pages::theater::movie::CaptionChoice::shown());
}

// Compares the clicked name with the one built for each listed rate instead of reading a number
// out of it, so a name without a listed rate sends nothing.
void Board::radioSelected(orvex::events::OVEvent& event) {
    if (event.dataB.toText() != SPEED_GROUP)
        return;
    for (double rate : PlaybackRate::RATES) {
        if (event.dataA.toText() != speedName(rate))
            continue;
        if (rate != shown_) {
            // Stored before the request goes out, because the answering RATE_CHANGED may arrive
            // while sendEvent is still running.
            shown_ = rate;
            sendEvent(VideoEventType::CHANGE_RATE, true, rate);
        }
        return;
    }
}

void Board::rateChanged(orvex::events::OVEvent& event) {
    const double rate = event.dataA.toNumber();
    if (PlaybackRate::isRate(rate))
        showRate(rate);
}

void Board::showRate(double rate) {
    // Must come before the click below: the click leads back to radioSelected, which would take a
    // rate differing from shown_ for the pupil's choice and request it.
    shown_ = rate;
    auto* radio = dynamic_cast<orvex::ui::elements::radio::Radio*>(findChild(speedName(rate)));
    if (!radio || radio->selected())
        return;
    platform::display::PointerEvent click(std::string(platform::display::PointerEvent::CLICK), false);
    radio->dispatchEvent(click);
}

void Board::captionsPinned(orvex::events::OVEvent& event) {
    if (event.dataA.toText() != CAPTIONS_PIN)
        return;
    sendEvent(VideoEventType::TOGGLE_CAPTIONS, true, event.type() == orvex::events::PinEventType::SELECT);
}

// dataA is the choice and dataB tells whether the video has captions, so a pin can be selected and
// dimmed at once.
void Board::captionsChanged(orvex::events::OVEvent& event) {
    showCaptions(event.dataA.toBool());
    if (auto* pin = findChild(CAPTIONS_PIN))
        pin->setAlpha(event.dataB.toBool() ? 1.0 : DIMMED);
}

void Board::showCaptions(bool shown) {
    auto* pin = dynamic_cast<orvex::ui::elements::pin::Pin*>(findChild(CAPTIONS_PIN));
    if (!pin)
        return;
    if (shown)
        pin->select();
    else
        pin->unSelect();
}

}  // namespace pages::theater::play
