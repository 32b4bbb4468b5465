/*
 * Owns the video stream from page turn-in until page turn-out or destruction, and translates its
 * callbacks into bubbling events. Each callback goes through streamEvent, which updates playing_,
 * paused_ or duration_ before sending, because notify reads these values at the moment of the
 * call. Two repeating timers report position and download progress between callbacks. Derived
 * levels join in through the hooks for a created, closing or failed stream.
 */
#include "pages/theater/movie/StreamCreator.h"

#include <cmath>

#include "app/data/PlaybackRate.h"
#include "events/PageEventType.h"
#include "events/VideoEventType.h"
#include "orvex/events/EventTarget.h"
#include "platform/loop/Loop.h"

namespace pages::theater::movie {

using events::PageEventType;
using events::VideoEventType;
using orvex::events::EventTarget;
using orvex::events::OVEvent;
using platform::media::VideoStreamEvent;

StreamCreator::StreamCreator() {
    attachEvent(PageEventType::TURN_PAGE_IN_COMPLETED, this, &StreamCreator::turnedIn, EventTarget::PARENT);
    attachEvent(PageEventType::TURN_PAGE_OUT, this, &StreamCreator::turnedOut, EventTarget::PARENT);
    attachEvent(VideoEventType::PLAY_VIDEO, this, &StreamCreator::videoStarted);
    onDestroy(this, &StreamCreator::destroyed);
}

double StreamCreator::time() const {
    return stream_ ? stream_->currentTime() : 0.0;
}

double StreamCreator::volume() const {
    return stream_ ? stream_->volume() : 1.0;
}

double StreamCreator::rate() const {
    return stream_ ? stream_->rate() : app::data::PlaybackRate::current();
}

// Without a stream the value is dropped; a stream created later starts from
// PlaybackRate::current().
void StreamCreator::setStreamRate(double rate) {
    if (stream_)
        stream_->setRate(rate);
}

void StreamCreator::setStreamVolume(double volume) {
    if (stream_)
        stream_->setVolume(volume);
}

void StreamCreator::notify(std::string_view type) {
    sendEvent(type, true, time(), duration_, playing_);
}

void StreamCreator::turnedIn(OVEvent&) {
    // A repeated turn-in keeps the existing stream and its playback.
    if (stream_)
        return;
    platform::Loop* loop = platform::Loop::current();
    if (!loop)
        return;
    // Plain web addresses by progressive download: no media server in between.
    stream_ = std::make_unique<platform::media::VideoStream>(*loop);
    stream_->setVolume(1.0);
    stream_->setRate(app::data::PlaybackRate::current());
    stream_->setListener([this](VideoStreamEvent event) { streamEvent(event); });
    // The hook runs before the rate is announced, so derived levels have done their setup by the
    // time listeners react.
    createdStream();
    sendEvent(VideoEventType::RATE_CHANGED, true, stream_->rate());
}

void StreamCreator::turnedOut(OVEvent&) {
    closeStream();
}

void StreamCreator::destroyed(OVEvent&) {
    closeStream();
}

void StreamCreator::closeStream() {
    // The timers stop first and regardless of a stream, as their callbacks use this object.
    stopTicks();
    if (!stream_)
        return;
    // Derived levels let go while stream_ is still valid.
    closingStream();
    // The listener captures this; detaching it before close() keeps closing from calling back into
    // streamEvent.
    stream_->setListener(nullptr);
    stream_->close();
    stream_.reset();
    playing_ = PlayingStatus::STOPPED;
}

void StreamCreator::videoStarted(OVEvent& event) {
    // Events bubble, so one that began at another element must not clear the pause.
    if (event.origin() == this)
        paused_ = false;
}

void StreamCreator::streamEvent(VideoStreamEvent event) {
    switch (event) {
        case VideoStreamEvent::PlaybackStarted:
            startTicks();
            playing_ = PlayingStatus::BUFFERING;
            sendEvent(VideoEventType::VIDEO_STARTED, true);
            break;
        case VideoStreamEvent::Metadata:
            // Cut to whole seconds: a length of 83.7 gives 83.
            duration_ = static_cast<int>(std::trunc(stream_ ? stream_->length() : 0.0));
            sendEvent(VideoEventType::VIDEO_DURATION_SET, true, duration_);
            break;
        case VideoStreamEvent::BufferFull:
            // A pause made while buffering takes effect in playing_ here, since the Paused case
            // leaves BUFFERING as it is.
            playing_ = paused_ ? PlayingStatus::PAUSED : PlayingStatus::PLAYING;
            notify(VideoEventType::VIDEO_BUFFER_FULLED);
            break;
        case VideoStreamEvent::BufferFlushed:
            playing_ = PlayingStatus::STOPPED;
            notify(VideoEventType::VIDEO_BUFFER_FLUSHED);
            // The flush is announced before the failure, so listeners see STOPPED first.
            if (stream_ && stream_->dataLost())
                streamFailed();
            break;
        case VideoStreamEvent::BufferEmpty:
            playing_ = PlayingStatus::BUFFERING;
            notify(VideoEventType::VIDEO_BUFFER_EMPTIED);
            break;
        case VideoStreamEvent::Paused:
            paused_ = true;
            // Only a running video becomes PAUSED; during BUFFERING or STOPPED just paused_
            // records it.
            if (playing_ == PlayingStatus::PLAYING)
                playing_ = PlayingStatus::PAUSED;
            notify(VideoEventType::VIDEO_PAUSED);
            break;
        case VideoStreamEvent::Unpaused:
            paused_ = false;
            if (playing_ == PlayingStatus::PAUSED)
                playing_ = PlayingStatus::PLAYING;
            notify(VideoEventType::VIDEO_RESUMED);
            break;
        case VideoStreamEvent::SeekStarted:
            notify(VideoEventType::VIDEO_START_SEEK);
            break;
        case VideoStreamEvent::SeekDone:
            // Stays BUFFERING until the next BufferFull decides between PLAYING and PAUSED.
            playing_ = PlayingStatus::BUFFERING;
            notify(VideoEventType::VIDEO_SEEKING);
            break;
        case VideoStreamEvent::PlaybackStopped:
            playing_ = PlayingStatus::STOPPED;
            // Because duration_ is cut down, stopping at 83.2 of 83.7 s counts as completed, while
            // 40 s counts as stopped.
            notify(time() >= duration_ ? VideoEventType::PLAY_VIDEO_COMPLETED : VideoEventType::VIDEO_STOPED);
            stopTicks();
            break;
        case VideoStreamEvent::NotFound:
            // Nothing of this address will play: no ticks for it, and the controls show it stopped.
            playing_ = PlayingStatus::STOPPED;
            // State and timers are settled before the event and the hook, so handlers find a
            // player already at rest.
            stopTicks();
            notify(VideoEventType::VIDEO_STOPED);
            streamFailed();
            break;
    }
}

void StreamCreator::startTicks() {
    // The reset belongs to a fresh start only; a timer still running means one video followed
    // another without a stop.
    if (!timeTick_.active()) {
        duration_ = 0;
        timeTick_.start(TIME_TICK_MS, platform::TimerRepeat::Repeat, [this] { timeTicked(); });
    }
    if (!bufferTick_.active())
        bufferTick_.start(BUFFER_TICK_MS, platform::TimerRepeat::Repeat, [this] { bufferTicked(); });
}

void StreamCreator::stopTicks() {
    timeTick_.stop();
    bufferTick_.stop();
}

void StreamCreator::timeTicked() {
    // After a fresh start this holds back position events until the metadata has set a duration of
    // at least one second.
    if (duration_ > 0)
        notify(VideoEventType::PLAYING_VIDEO);
}

void StreamCreator::bufferTicked() {
    // A total of 0 would give listeners no usable share of bytes loaded.
    if (stream_ && stream_->bytesTotal() > 0)
        sendEvent(VideoEventType::BUFFERING_VIDEO, true, stream_->bytesLoaded(), stream_->bytesTotal());
}

}  // namespace pages::theater::movie
