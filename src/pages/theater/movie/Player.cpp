/*
 * Turns topic requests and key presses into playback, and keeps the busy icon and the mute state
 * current. Apart from starting a topic's video, it does not touch the stream here: keys send the
 * same bubbling request events as the controls. Mute and volume are learned by listening for those
 * events on the parent, so a key press and a click on a control leave the same state behind.
 */
#include "pages/theater/movie/Player.h"

#include <algorithm>
#include <cmath>

#include "app/data/PlaybackRate.h"
#include "common/popup/Popup.h"
#include "events/SoundEventType.h"
#include "events/VideoEventType.h"
#include "orvex/events/EventTarget.h"
#include "orvex/factory/Factory.h"
#include "platform/system/Trace.h"

namespace pages::theater::movie {

using events::SoundEventType;
using events::VideoEventType;
using orvex::events::EventTarget;
using orvex::events::OVEvent;
using platform::display::KeyboardEvent;
namespace keys = platform::display::keys;

Player::Player() {
    attachEvent(VideoEventType::PLAY_TOPIC, this, &Player::playTopic, EventTarget::STAGE);
    for (auto type : {VideoEventType::PLAY_TOPIC, VideoEventType::VIDEO_STARTED,
                      VideoEventType::VIDEO_BUFFER_EMPTIED, VideoEventType::VIDEO_START_SEEK})
        attachEvent(type, this, &Player::showLoading, EventTarget::STAGE);
    attachEvent(SoundEventType::SEEK_VOLUMN, this, &Player::volumeSet, EventTarget::PARENT);
    attachEvent(SoundEventType::UNMUTE_SOUND, this, &Player::volumeSet, EventTarget::PARENT);
    attachEvent(SoundEventType::MUTE_SOUND, this, &Player::mutedBySomeone, EventTarget::PARENT);
    attachEvent(KeyboardEvent::KEY_DOWN, this, &Player::keyPressed, EventTarget::STAGE);
}

// Without a current topic, or when the topic holds no video matching the first payload, the
// request is dropped silently.
void Player::playTopic(OVEvent& event) {
    auto* table = topics();
    auto topic = table ? table->getCurrentTopic() : nullptr;
    if (!topic)
        return;
    if (auto video = topic->videos->findVideo(event.dataA.toText()))
        playVideo(video, event.dataB.toNumber());
}

void Player::showLoading(OVEvent&) {
    createLoading();
}

void Player::createLoading() {
    // Several of the events that lead here can follow one another for a single video, so an icon
    // already present is kept.
    if (findChild(LOADING_NAME))
        return;
    auto* source = orvex::factory::Factory::instance().findTemplate(LOADING_TEMPLATE);
    if (!source) {
        platform::system::trace("Can't find template named \"" + std::string(LOADING_TEMPLATE) + "\"");
        return;
    }
    source->createElement(this);
}

void Player::streamFailed() {
    CaptionPlayer::streamFailed();
    if (auto* loading = findChild(LOADING_NAME))
        loading->removeFromStage();
    common::popup::Popup::pop(std::string(LOAD_FAILED));
}

void Player::volumeSet(OVEvent& event) {
    // Setting a volume ends the mute, even when the volume is 0.
    muted_ = false;
    const double volume = std::clamp(event.dataA.toNumber(), 0.0, 1.0);
    // Zero is not remembered, so unmuting has an audible level to return to: after 0.6 and then 0,
    // unmutedVolume_ is still 0.6.
    if (volume > 0)
        unmutedVolume_ = volume;
}

void Player::mutedBySomeone(OVEvent&) {
    muted_ = true;
}

void Player::keyPressed(KeyboardEvent& event) {
    // Combinations with a modifier are left alone, as they may be shortcuts of the system.
    if (covered() || event.ctrl() || event.alt() || event.meta())
        return;
    switch (event.keyCode) {
        case keys::Space:
            // Toggles ignore auto-repeat, otherwise a held key would flip the state back and
            // forth; seeking, volume and rate keys do repeat.
            if (!event.repeat)
                sendEvent(paused() ? VideoEventType::RESUME_VIDEO : VideoEventType::PAUSE_VIDEO, true);
            break;
        case keys::Left:
        case keys::Right: {
            // The request carries a fraction of the duration, so a duration of 0 would divide by
            // zero.
            if (duration() <= 0)
                break;
            const double step = event.keyCode == keys::Right ? KEY_SEEK_SECONDS : -KEY_SEEK_SECONDS;
            const double target = std::clamp(time() + step, 0.0, static_cast<double>(duration()));
            // At 30 s of 60 the right key sends 35 / 60, about 0.58; at 58 s the target is clamped
            // to 60 and 1 is sent.
            sendEvent(VideoEventType::SEEK_VIDEO, true, target / duration());
            break;
        }
        case keys::Up:
        case keys::Down: {
            const double step = event.keyCode == keys::Up ? KEY_VOLUME_STEP : -KEY_VOLUME_STEP;
            // Whole percents: ten steps from 0 always reach exactly 1.
            const double target = std::clamp(std::round((volume() + step) * 100) / 100, 0.0, 1.0);
            sendEvent(SoundEventType::SEEK_VOLUMN, true, target);
            break;
        }
        case 'm':
            if (event.repeat)
                break;
            // muted_ is not changed here; it follows when the event sent reaches the parent.
            if (muted_)
                sendEvent(SoundEventType::UNMUTE_SOUND, true, unmutedVolume_);
            else
                sendEvent(SoundEventType::MUTE_SOUND, true);
            break;
        case 'c':
            if (!event.repeat)
                sendEvent(VideoEventType::TOGGLE_CAPTIONS, true, !captionsShown());
            break;
        case '[':
        case ']': {
            const double now = rate();
            const auto next = event.keyCode == '[' ? app::data::PlaybackRate::slower(now)
                                                   : app::data::PlaybackRate::faster(now);
            // Empty when there is no further rate in that direction, and then nothing is sent.
            if (next)
                sendEvent(VideoEventType::CHANGE_RATE, true, *next);
            break;
        }
        default:
            break;
    }
}

}  // namespace pages::theater::movie
