/*
 * Feeds the player's notifications into a counter and turns its totals into study records. The
 * playback handlers pass on the loop time and, where the event has one, the media time; flush()
 * takes the totals and labels them with the course, topic and video remembered from the last video
 * start. Handlers that end a stretch tell the counter first and flush afterwards, so its last
 * moments are included. The remembered IDs may change only once the old video's totals are taken.
 */
#include "pages/theater/record/Recorder.h"

#include "app/data/ConfigTable.h"
#include "app/data/LastViewing.h"
#include "app/record/Uploader.h"
#include "events/PageEventType.h"
#include "events/VideoEventType.h"
#include "orvex/data/cache/DataCache.h"
#include "orvex/events/EventTarget.h"
#include "pages/theater/data/TopicTable.h"

namespace pages::theater::record {

using events::VideoEventType;
using orvex::events::EventTarget;
using orvex::events::OVEvent;

namespace {

platform::Millis loopNow() {
    auto* loop = platform::Loop::current();
    return loop ? loop->now() : 0;
}

double timeOf(const OVEvent& event) {
    return event.dataA.toNumber();
}

}  // namespace

Recorder::Recorder() {
    attachEvent(VideoEventType::PLAY_VIDEO, this, &Recorder::videoStarted, EventTarget::STAGE);
    attachEvent(VideoEventType::VIDEO_STARTED, this, &Recorder::streamStarted, EventTarget::STAGE);
    for (auto type : {VideoEventType::VIDEO_START_SEEK, VideoEventType::VIDEO_SEEKING,
                      VideoEventType::VIDEO_BUFFER_EMPTIED})
        attachEvent(type, this, &Recorder::buffering, EventTarget::STAGE);
    attachEvent(VideoEventType::VIDEO_BUFFER_FULLED, this, &Recorder::bufferFull, EventTarget::STAGE);
    attachEvent(VideoEventType::VIDEO_PAUSED, this, &Recorder::paused, EventTarget::STAGE);
    attachEvent(VideoEventType::VIDEO_RESUMED, this, &Recorder::resumed, EventTarget::STAGE);
    attachEvent(VideoEventType::PLAYING_VIDEO, this, &Recorder::ticked, EventTarget::STAGE);
    attachEvent(VideoEventType::RATE_CHANGED, this, &Recorder::rateChanged, EventTarget::STAGE);
    attachEvent(events::PageEventType::TURN_PAGE_OUT, this, &Recorder::leaving, EventTarget::PARENT);
    // The capture listeners need the stage itself, which is looked up once this element has been
    // added to it.
    onAddedToStage(this, &Recorder::joined);
    onDestroy(this, &Recorder::leaving);
}

void Recorder::joined(OVEvent&) {
    // The end of a video is heard before the player, which starts the next video while
    // it handles it: the last moments still belong to the video that ended. The listeners
    // go with this element (it owns them).
    auto* stage = stageReference();
    if (!stage)
        return;
    for (auto type : {VideoEventType::VIDEO_STOPED, VideoEventType::PLAY_VIDEO_COMPLETED})
        stage->addEventListener(type, this, &Recorder::stopped, 0, platform::display::ListenerPhase::Capture);
}

void Recorder::videoStarted(OVEvent& event) {
    // The order matters: the counter closes the old stretch, flush() books it under the old IDs,
    // and only then are the IDs replaced. Setting videoID_ earlier would credit the old video's
    // seconds to the new one.
    counter_.starting(loopNow());
    flush();
    videoID_ = event.dataA.toText();
    auto& cache = orvex::data::cache::DataCache::instance();
    auto* config = cache.getTable<app::data::ConfigTable>(app::data::ConfigTable::NAME);
    // Remembered for the records made until the next video start, so a course change in between
    // does not relabel them. Without a table the ID is 0.
    courseID_ = config ? config->getConfig()->currentCourseID : 0;
    topicID_ = 0;
    if (auto* topics = cache.getTable<data::TopicTable>(data::TopicTable::NAME)) {
        // The current topic, unless another one holds the video.
        auto topic = topics->getCurrentTopic();
        // A video that no topic holds stays with the current topic; with neither a current topic
        // nor a holder, topicID_ remains 0.
        if (!topic || !topic->videos->findVideo(videoID_))
            if (auto holder = topics->findTopicByVideo(videoID_))
                topic = holder;
        if (topic)
            topicID_ = topic->ID;
    }
}

void Recorder::streamStarted(OVEvent&) {
    counter_.starting(loopNow());
}

void Recorder::buffering(OVEvent& event) {
    counter_.buffering(timeOf(event), loopNow());
}

void Recorder::bufferFull(OVEvent& event) {
    counter_.bufferFull(timeOf(event), loopNow());
}

void Recorder::paused(OVEvent& event) {
    counter_.paused(timeOf(event), loopNow());
    // Follows the counter's pause, which has closed the segment, so the record reaches up to the
    // pause and the next span starts when the video runs again.
    flush();
}

void Recorder::resumed(OVEvent& event) {
    counter_.resumed(timeOf(event), loopNow());
}

void Recorder::stopped(OVEvent& event) {
    counter_.stopped(timeOf(event), loopNow());
    flush();
}

void Recorder::ticked(OVEvent& event) {
    const platform::Millis now = loopNow();
    counter_.tick(timeOf(event), now);
    // This is running time, not time since the last record: 20 s played, a 5 s stall and 10 s more
    // reach the 30000 ms limit, with the stall left out.
    if (counter_.playingMs(now) >= FLUSH_MS)
        flush();
}

void Recorder::rateChanged(OVEvent& event) {
    counter_.setRate(event.dataA.toNumber());
}

void Recorder::leaving(OVEvent&) {
    // Runs both when the page turns out and on destruction; if nothing was played in between, the
    // second flush makes no record.
    flush();
}

void Recorder::flush() {
    const platform::Millis now = loopNow();
    // Taken before the check below, so running time that brought no played seconds is dropped too
    // and does not count towards the next FLUSH_MS.
    PlayCounter::Counted counted = counter_.take(now);
    if (counted.playedSeconds <= 0 || videoID_.empty())
        return;
    auto* loop = platform::Loop::current();
    const std::int64_t wallNow = loop ? loop->wallClockMs() : 0;
    app::record::StudyRecord record;
    record.recordID = app::record::StudyRecord::newRecordID();
    record.courseID = courseID_;
    record.topicID = topicID_;
    record.videoID = videoID_;
    record.playedSeconds = counted.playedSeconds;
    record.covered = std::move(counted.covered);
    record.position = counted.position;
    // Converts the span's start from loop time to wall-clock time by its age: with since 5000, now
    // 35000 and a wall clock of 1000000, the span starts at 970000. Stalls inside the span
    // lengthen it but add nothing to playedSeconds.
    record.spanStart = wallNow - (now - counted.since);
    record.spanEnd = wallNow;
    // The position is also where the pupil resumes (the guest's on this device).
    auto* settings = orvex::data::cache::DataCache::instance().getTable<app::data::ConfigTable>(
        app::data::ConfigTable::NAME);
    // Without a configuration the last viewing is left as it is, but the record is still handed
    // over. This step reads record.position, so it stays ahead of the move below.
    if (auto config = settings ? settings->getConfig() : nullptr)
        app::data::LastViewing::played(*config, courseID_, topicID_, videoID_, record.position);
    app::record::Uploader::instance().record(std::move(record));
}

}  // namespace pages::theater::record
