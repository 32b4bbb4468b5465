/*
 * Turns page requests and stream events into calls on one stream, and keeps the picture fitted to
 * the window. Each way of choosing a video ends in startVideo, which records the video and a
 * pending position, starts the stream and announces the ID. The stream's started event then
 * carries out the pending seek, and its completed event leads to the next video or to the
 * exercise. The plane and its stage are borrowed from createdStream until closingStream; outside
 * that span both pointers are null and fitting does nothing.
 */
#include "pages/theater/movie/VideoPlayer.h"

#include <cmath>
#include <utility>

#include "app/data/PlaybackRate.h"
#include "events/ChallengeEventType.h"
#include "events/ExampleEventType.h"
#include "events/SoundEventType.h"
#include "events/VideoEventType.h"
#include "orvex/events/EventTarget.h"
#include "orvex/events/RadioEventType.h"
#include "pages/download/director/LocalVideo.h"
#include "platform/display/Stage.h"
#include "platform/display/VideoPlane.h"

namespace pages::theater::movie {

using events::ChallengeEventType;
using events::ExampleEventType;
using events::SoundEventType;
using events::VideoEventType;
using orvex::events::EventTarget;
using orvex::events::OVEvent;
using platform::display::ResizeEvent;

// The first two handlers name no target and compare origin() with this, so the same event type
// from another element does not move this player on. The requests are heard at the parent, where
// other controls of the page send them.
VideoPlayer::VideoPlayer() {
    attachEvent(VideoEventType::VIDEO_STARTED, this, &VideoPlayer::videoStartedPlaying);
    attachEvent(VideoEventType::PLAY_VIDEO_COMPLETED, this, &VideoPlayer::completePlay);
    const auto page = EventTarget::PARENT;
    attachEvent(VideoEventType::PAUSE_VIDEO, this, &VideoPlayer::pauseRequested, page);
    attachEvent(VideoEventType::RESUME_VIDEO, this, &VideoPlayer::resumeRequested, page);
    attachEvent(VideoEventType::SEEK_VIDEO, this, &VideoPlayer::seekRequested, page);
    attachEvent(VideoEventType::JUMP_TO_FIRST_VIDEO, this, &VideoPlayer::firstRequested, page);
    attachEvent(VideoEventType::JUMP_TO_NEXT_VIDEO, this, &VideoPlayer::nextRequested, page);
    attachEvent(VideoEventType::JUMP_TO_PREV_VIDEO, this, &VideoPlayer::prevRequested, page);
    attachEvent(orvex::events::RadioEventType::CLICK, this, &VideoPlayer::toggleVideoQuality, page);
    attachEvent(SoundEventType::SEEK_VOLUMN, this, &VideoPlayer::volumeRequested, page);
    attachEvent(SoundEventType::UNMUTE_SOUND, this, &VideoPlayer::volumeRequested, page);
    attachEvent(SoundEventType::MUTE_SOUND, this, &VideoPlayer::muteRequested, page);
    attachEvent(VideoEventType::CHANGE_RATE, this, &VideoPlayer::rateRequested, page);
    attachEvent(ExampleEventType::OPEN, this, &VideoPlayer::pauseRequested, page);
    attachEvent(ExampleEventType::CLOSED, this, &VideoPlayer::resumeRequested, page);
}

platform::display::Rect VideoPlayer::scaleVideoPlayer(int windowWidth, int windowHeight) {
    // 0.5625 is 9 / 16. A 1000 x 800 window gives a height of 562 (562.5 cut) and y = 119; a 1600
    // x 800 window gives 900 and y = -50, so 50 pixels fall outside at the top and at the bottom.
    const int height = static_cast<int>(windowWidth * 0.5625);
    // Truncated toward zero, also when the window is wider than 16:9 and y is negative.
    const int y = (windowHeight - height) / 2;
    return {0, static_cast<double>(y), static_cast<double>(windowWidth), static_cast<double>(height)};
}

data::TopicTable* VideoPlayer::topics() const {
    return data::TopicTable::instance();
}

// Without a stage both pointers stay null and the stream gets no plane. The stage is remembered
// because closingStream has to detach the resize handler from the same one.
void VideoPlayer::createdStream() {
    platform::display::Stage* stage = stageReference();
    if (!stage)
        return;
    plane_ = &stage->videoPlane();
    planeStage_ = stage;
    stream()->attachPlane(plane_);
    attachEvent(ResizeEvent::RESIZE, this, &VideoPlayer::windowResized, stage);
    // Fitted once by hand, as a resize event comes only when the window changes.
    fitPlane();
}

// Undoes createdStream, and copes with one that returned early, since each step tests its own
// pointer. The stream lets go of the plane before the plane is cleared, so it has nothing left to
// draw into afterwards.
void VideoPlayer::closingStream() {
    if (planeStage_)
        detachEvent(ResizeEvent::RESIZE, this, &VideoPlayer::windowResized, planeStage_);
    if (stream())
        stream()->attachPlane(nullptr);
    if (plane_)
        plane_->clear();
    plane_ = nullptr;
    planeStage_ = nullptr;
}

void VideoPlayer::windowResized(ResizeEvent&) {
    fitPlane();
}

void VideoPlayer::fitPlane() {
    if (plane_ && planeStage_)
        plane_->setViewport(scaleVideoPlayer(planeStage_->stageWidth(), planeStage_->stageHeight()));
}

void VideoPlayer::playVideo(const Video& video, double from) {
    startVideo(video, from > 0 ? from : 0);
}

// A null video, no table or no stream returns before a field changes or an event goes out, so
// callers can pass on whatever their lookup gave them.
void VideoPlayer::startVideo(const Video& video, double position) {
    auto* table = topics();
    if (!video || !table || !stream())
        return;
    // Before "thtr2": a video started while it goes out drops the position again.
    video_ = video;
    // Both fields are set ahead of play(), so a started event sent while play() is still running
    // already finds them.
    pendingPosition_ = position;
    starting_ = true;
    // The table has to hold the new video before PLAY_VIDEO goes out: the path bar reads the
    // current video from the table when it hears that event.
    table->setCurrentVideo(video);
    const std::string& address = quality_ == 3 ? video->URL3 : quality_ == 2 ? video->URL2 : video->URL1;
    // A video downloaded whole plays from its file, without the network.
    stream()->play(pages::download::director::LocalVideo::addressOf(address));
    sendEvent(VideoEventType::PLAY_VIDEO, true, video->ID);
}

void VideoPlayer::videoStartedPlaying(OVEvent& event) {
    if (event.origin() != this)
        return;
    starting_ = false;
    // Read and cleared in one step, so one start seeks at most once: a pending 73 leads to
    // seek(73) and leaves 0 for the next start.
    const double position = std::exchange(pendingPosition_, 0.0);
    if (position > 0 && stream())
        stream()->seek(position);
}

// starting_ keeps its value, so after a failure before the start a quality switch begins again at
// 0.
void VideoPlayer::streamFailed() {
    pendingPosition_ = 0;
}

void VideoPlayer::completePlay(OVEvent& event) {
    if (event.origin() != this)
        return;
    auto* table = topics();
    auto topic = table ? table->getCurrentTopic() : nullptr;
    if (!topic || !video_)
        return;
    // Tested before playNext because the video after the last one is the first again; without this
    // the topic would start over instead of opening its exercise.
    if (topic->videos->isLastVideo(video_->ID)) {
        sendEvent(ChallengeEventType::OPEN, true, topic->ID);
        return;
    }
    playNext();
}

void VideoPlayer::playNext() {
    auto* table = topics();
    auto topic = table ? table->getCurrentTopic() : nullptr;
    if (topic && video_)
        playVideo(topic->videos->findNextVideo(video_->ID));
}

void VideoPlayer::pauseRequested(OVEvent&) {
    if (stream())
        stream()->pause();
}

void VideoPlayer::resumeRequested(OVEvent&) {
    if (stream())
        stream()->resume();
}

void VideoPlayer::seekRequested(OVEvent& event) {
    // dataA is a fraction of the whole: 0.25 in a video of 600 seconds seeks to 150.
    if (stream())
        stream()->seek(event.dataA.toNumber() * duration());
}

// Needs no video_, unlike next and previous, so it also works before this player has started
// anything.
void VideoPlayer::firstRequested(OVEvent&) {
    auto* table = topics();
    auto topic = table ? table->getCurrentTopic() : nullptr;
    if (topic)
        playVideo(topic->videos->getFirstVideo());
}

void VideoPlayer::nextRequested(OVEvent&) {
    playNext();
}

void VideoPlayer::prevRequested(OVEvent&) {
    auto* table = topics();
    auto topic = table ? table->getCurrentTopic() : nullptr;
    if (topic && video_)
        playVideo(topic->videos->findPrevVideo(video_->ID));
}

// Other radios use the same event type; a name such as "speed_125" leaves wanted at 0 and is
// ignored. Switching from 3 to 2 at 73.8 seconds restarts the video at 73, and a second switch
// before that stream has started passes the pending 73 on.
void VideoPlayer::toggleVideoQuality(OVEvent& event) {
    const std::string name = event.dataA.toText();
    int wanted = 0;
    if (name == "quality_1")
        wanted = 1;
    else if (name == "quality_2")
        wanted = 2;
    else if (name == "quality_3")
        wanted = 3;
    if (wanted == 0 || wanted == quality_)
        return;
    quality_ = wanted;
    if (!video_)
        return;  // the first video of this visit will use it
    // A stream that has not started yet stands at 0: the earlier switch's position still holds.
    startVideo(video_, starting_ ? pendingPosition_ : std::trunc(time()));
}

void VideoPlayer::volumeRequested(OVEvent& event) {
    setStreamVolume(event.dataA.toNumber());
}

void VideoPlayer::muteRequested(OVEvent&) {
    setStreamVolume(0);
}

void VideoPlayer::rateRequested(OVEvent& event) {
    const double wanted = event.dataA.toNumber();
    if (!app::data::PlaybackRate::isRate(wanted) || wanted == rate())
        return;
    setStreamRate(wanted);
    // A rate that cannot be written to disk still holds for this run.
    (void)app::data::PlaybackRate::choose(wanted);
    // Sent even when storing the rate failed, since the stream already plays at it; the board
    // selects the matching radio on hearing it.
    sendEvent(VideoEventType::RATE_CHANGED, true, wanted);
}

}  // namespace pages::theater::movie
