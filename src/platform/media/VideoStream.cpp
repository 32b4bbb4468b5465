/*
 * Plays one address at a time by owning a StreamSession and replacing it on each play(). Volume
 * and rate are kept here, so they outlive a session and are handed to the next. A frame callback
 * on the loop passes the due picture from the session to the attached plane. Session events go
 * through onEvent(), which updates the started and stopped flags and the hold on the loop's frames
 * before the listener hears of them.
 */
#include "platform/media/VideoStream.h"

#include <SDL.h>

#include <algorithm>

#include "platform/display/VideoPlane.h"
#include "platform/media/StreamSession.h"

namespace platform::media {

VideoStream::VideoStream(Loop& loop, VideoStreamOptions options) : loop_(loop), options_(options) {
    // Reference-counted by SDL, so the window's own SDL use is unaffected.
    if (options_.audio) {
        // When audio cannot be initialised, sessions are created with the audio option off, and
        // the destructor skips the matching quit.
        audioSubsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        options_.audio = audioSubsystem_;
    }
}

VideoStream::~VideoStream() {
    // Cleared first so that close() cannot report PlaybackStopped to the listener during
    // destruction.
    listener_ = nullptr;
    close();
    if (audioSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void VideoStream::setListener(Listener listener) {
    listener_ = std::move(listener);
}

void VideoStream::attachPlane(display::VideoPlane* plane) {
    plane_ = plane;
}

void VideoStream::play(const std::string& address) {
    // Unlike close(), this keeps the frame callback and the plane's last picture, and delivers no
    // PlaybackStopped for the replaced session.
    if (session_) {
        session_->close();
        session_.reset();
    }
    startedDelivered_ = false;
    stoppedDelivered_ = false;
    session_ = std::make_shared<StreamSession>(loop_, address, options_,
                                               [this](VideoStreamEvent event) { onEvent(event); });
    // Set before start(), so the new threads begin with these values.
    session_->setVolume(volume_);
    session_->setRate(rate_);
    session_->start();
    if (frameCallback_ == 0) {
        frameCallback_ = loop_.addFrameCallback([this] { presentFrame(); });
    }
    holdFrames(true);
}

void VideoStream::close() {
    if (!session_) {
        return;
    }
    // Read before the session goes: a closed session drops its notifications, so close() must
    // deliver the stop itself, and only if a start was delivered without a stop.
    const bool wasPlaying = startedDelivered_ && !stoppedDelivered_;
    session_->close();
    session_.reset();
    holdFrames(false);
    if (frameCallback_ != 0) {
        loop_.removeFrameCallback(frameCallback_);
        frameCallback_ = 0;
    }
    if (plane_ != nullptr) {
        plane_->clear();
    }
    if (wasPlaying) {
        stoppedDelivered_ = true;
        // Called last, with the state already settled, so the listener may start another play()
        // from here.
        if (Listener listener = listener_) {
            listener(VideoStreamEvent::PlaybackStopped);
        }
    }
}

void VideoStream::pause() {
    if (session_) {
        session_->setPaused(true);
    }
}

void VideoStream::resume() {
    if (session_) {
        session_->setPaused(false);
    }
}

void VideoStream::seek(double seconds) {
    if (session_) {
        holdFrames(true);  // also after the end: the new position plays
        session_->seek(seconds);
    }
}

void VideoStream::setRate(double rate) {
    rate_ = std::clamp(rate, 0.5, 2.0);
    if (session_) {
        session_->setRate(rate_);
    }
}

void VideoStream::setVolume(double volume) {
    volume_ = std::clamp(volume, 0.0, 1.0);
    if (session_) {
        session_->setVolume(volume_);
    }
}

double VideoStream::currentTime() const {
    return session_ ? session_->currentTime() : 0.0;
}

std::int64_t VideoStream::bytesLoaded() const {
    return session_ ? session_->bytesLoaded() : 0;
}

std::int64_t VideoStream::bytesTotal() const {
    return session_ ? session_->bytesTotal() : 0;
}

double VideoStream::length() const {
    return session_ ? session_->metadata().length : 0.0;
}

VideoMetadata VideoStream::metadata() const {
    return session_ ? session_->metadata() : VideoMetadata{};
}

bool VideoStream::dataLost() const {
    return session_ && session_->dataLost();
}

double VideoStream::pictureTime() const {
    return session_ ? session_->shownTime() : -1.0;
}

bool VideoStream::isPaused() const {
    return session_ && session_->paused();
}

void VideoStream::onEvent(VideoStreamEvent event) {
    switch (event) {
        case VideoStreamEvent::PlaybackStarted:
            startedDelivered_ = true;
            stoppedDelivered_ = false;
            break;
        case VideoStreamEvent::PlaybackStopped:
            stoppedDelivered_ = true;
            // Nothing more is due after the end, so the loop is let go; seek() takes the hold
            // again.
            holdFrames(false);
            break;
        case VideoStreamEvent::SeekDone:
            stoppedDelivered_ = false;  // a seek after the end plays again
            break;
        case VideoStreamEvent::NotFound:
            holdFrames(false);
            break;
        default:
            break;
    }
    // A copy: the listener may replace itself or close the stream.
    if (Listener listener = listener_) {
        listener(event);
    }
}

// Keeps the loop's hold and release calls paired: play() followed by seek() asks twice but holds
// once, so a single release undoes it.
void VideoStream::holdFrames(bool hold) {
    if (hold == holding_) {
        return;
    }
    holding_ = hold;
    if (hold) {
        loop_.holdFrames();
    } else {
        loop_.releaseFrames();
    }
}

void VideoStream::presentFrame() {
    if (!session_) {
        return;
    }
    // Runs even without a plane, because present() also judges the session's buffer.
    session_->present([this](const AVFrame& picture) {
        if (plane_ != nullptr) {
            plane_->setFrame(picture.data, picture.linesize, picture.width, picture.height);
        }
    });
}

}  // namespace platform::media
