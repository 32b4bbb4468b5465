#include "pages/theater/movie/CaptionPlayer.h"

#include <algorithm>
#include <cmath>

#include "events/VideoEventType.h"
#include "orvex/events/EventTarget.h"
#include "orvex/factory/Factory.h"
#include "pages/theater/movie/CaptionChoice.h"
#include "pages/theater/movie/Captions.h"
#include "platform/system/Trace.h"

namespace pages::theater::movie {

using events::VideoEventType;
using orvex::events::EventTarget;
using orvex::events::OVEvent;

namespace {

const std::vector<std::string> NO_LINES;

}  // namespace

CaptionPlayer::CaptionPlayer() : shown_(CaptionChoice::shown()) {
    attachEvent(VideoEventType::PLAY_VIDEO, this, &CaptionPlayer::videoStarted);
    attachEvent(VideoEventType::TOGGLE_CAPTIONS, this, &CaptionPlayer::toggleRequested, EventTarget::PARENT);
    onAfterCreateChildren(this, &CaptionPlayer::childrenCreated);
    // Frames are followed only while the media time can move the captions: listening to every
    // frame would keep an idle theater (paused, stopped, failed) waking 60 times a second.
    for (auto type :
         {VideoEventType::PLAY_VIDEO, VideoEventType::VIDEO_STARTED, VideoEventType::VIDEO_STOPED,
          VideoEventType::PLAY_VIDEO_COMPLETED, VideoEventType::VIDEO_PAUSED, VideoEventType::VIDEO_RESUMED,
          VideoEventType::VIDEO_SEEKING, VideoEventType::PLAYING_VIDEO, VideoEventType::VIDEO_BUFFER_FULLED,
          VideoEventType::VIDEO_BUFFER_EMPTIED})
        attachEvent(type, this, &CaptionPlayer::followFrames);
}

void CaptionPlayer::followFrames(OVEvent& event) {
    if (event.origin() == this)
        followFrames();
}

void CaptionPlayer::followFrames() {
    if (following_)
        return;
    following_ = true;
    addEventListener(platform::display::Event::ENTER_FRAME, this, &CaptionPlayer::frame);
}

Captions* CaptionPlayer::captions() const {
    return dynamic_cast<Captions*>(findChild(Captions::NAME));
}

bool CaptionPlayer::covered() const {
    const auto* page = parent();
    return page && page->numChildren() > 0 && page->getChildAt(page->numChildren() - 1) != this;
}

void CaptionPlayer::childrenCreated(OVEvent&) {
    auto* source = orvex::factory::Factory::instance().findTemplate(Captions::TEMPLATE);
    if (!source) {
        platform::system::trace("Can't find template named \"" + std::string(Captions::TEMPLATE) + "\"");
        return;
    }
    source->createElement(this);
}

void CaptionPlayer::createdStream() {
    FingerChecker::createdStream();
    tellState();
}

void CaptionPlayer::closingStream() {
    loader_.cancel();
    track_.reset();
    trackAddress_.clear();
    showing_.clear();  // they belong to the track that goes
    if (auto* shown = captions())
        shown->show(NO_LINES);
    FingerChecker::closingStream();
}

void CaptionPlayer::videoStarted(OVEvent& event) {
    if (event.origin() != this)
        return;
    auto* table = topics();
    auto video = table ? table->getCurrentVideo() : nullptr;
    const std::string address = video ? video->captions : std::string();
    if (address == trackAddress_ && !address.empty())
        return;
    const bool had = track_ != nullptr;
    loader_.cancel();
    track_.reset();
    trackAddress_ = address;
    showing_.clear();  // they belong to the track that goes
    if (auto* shown = captions())
        shown->show(NO_LINES);
    if (had)
        tellState();
    if (address.empty())
        return;
    loader_.load(address, [this](CaptionLoader::Track track) {
        track_ = std::move(track);
        if (!track_)
            trackAddress_.clear();
        tellState();
        followFrames();
    });
}

void CaptionPlayer::toggleRequested(OVEvent& event) {
    shown_ = event.dataA.toBool();
    CaptionChoice::choose(shown_);
    tellState();
    followFrames();
}

void CaptionPlayer::tellState() {
    sendEvent(VideoEventType::CAPTIONS_CHANGED, true, shown_, captionsAvailable());
}

void CaptionPlayer::frame(platform::display::Event&) {
    const double before = previousFrameTime_;
    showCues();
    // Once the media time stands still (paused, stopped, waiting for data) the captions shown
    // are final until the player says otherwise. A stream whose data has all arrived reports
    // itself stopped while the rest still plays out, so the time is asked, not the status.
    if (previousFrameTime_ == before && playing() != PlayingStatus::PLAYING) {
        following_ = false;
        removeEventListener(platform::display::Event::ENTER_FRAME, this, &CaptionPlayer::frame);
    }
}

void CaptionPlayer::showCues() {
    auto* shown = captions();
    if (!shown)
        return;
    const double now = time();
    const double previous = previousFrameTime_;
    previousFrameTime_ = now;
    std::vector<const platform::media::CaptionCue*> cues;
    if (shown_ && track_ && stream() && !covered())
        cues = track_->at(now);
    else if (showing_.empty())
        return;
    if (cues == showing_)
        return;
    // When the change was due: the latest start among the cues that came, the latest end among
    // those that went; the media time itself when the captions were hidden.
    double due = cues.empty() && (!shown_ || !track_ || covered()) ? now : -1;
    for (const auto* cue : cues)
        if (std::find(showing_.begin(), showing_.end(), cue) == showing_.end())
            due = std::max(due, cue->start);
    for (const auto* cue : showing_)
        if (std::find(cues.begin(), cues.end(), cue) == cues.end() && cue->end <= now)
            due = std::max(due, cue->end);
    showing_ = std::move(cues);
    std::vector<std::string> lines;
    for (const auto* cue : showing_) lines.insert(lines.end(), cue->lines.begin(), cue->lines.end());
    shown->show(lines);
    // In time when this is the first frame since its moment: the frame before stood before it.
    const bool inTime = due < 0 || due > previous;
    sendEvent(VideoEventType::CAPTIONS_SHOWN, true, shown->shownText(), inTime, due < 0 ? now : due);
}

}  // namespace pages::theater::movie
