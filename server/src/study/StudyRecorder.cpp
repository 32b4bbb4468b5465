/*
 * Turns one upload into changes to the pupil's stored figures. The record id, the course, topic
 * and video, and the figures are checked first, so a refusal comes before the transaction begins.
 * Seconds then become whole milliseconds, and one transaction claims the record id and updates
 * covered ranges, video totals, study days and the last viewing.
 */
#include "study/StudyRecorder.h"

#include <cmath>

#include "study/Coverage.h"
#include "study/StudyDays.h"
#include "study/UploadCheck.h"
#include "util/Refusal.h"

namespace server::study {

namespace {

constexpr const char* NO_COURSE = "课程不存在";
constexpr const char* NO_TOPIC = "课时不存在";
constexpr const char* NO_VIDEO = "视频不存在";

// Rounds to the nearest millisecond: 1.2346 gives 1235. llround has no dependable result for NaN
// or huge values, so upload converts only after UploadCheck::check has passed.
std::int64_t milliseconds(double seconds) {
    return static_cast<std::int64_t>(std::llround(seconds * 1000));
}

}  // namespace

double StudyRecorder::videoLength(const StudyUpload& upload) {
    if (!store_.course(upload.courseId, std::nullopt)) {
        throw util::Refusal(NO_COURSE);
    }
    if (!store_.topic(upload.courseId, upload.topicId)) {
        throw util::Refusal(NO_TOPIC);
    }
    // Searching only this topic's videos also refuses a video that exists under another topic.
    for (const store::VideoRecord& video : store_.videos(upload.topicId)) {
        if (video.id == upload.videoId) {
            return video.duration;
        }
    }
    throw util::Refusal(NO_VIDEO);
}

bool StudyRecorder::upload(std::int64_t userId, const StudyUpload& upload) {
    store::StudyRecord record;
    record.userId = userId;
    record.recordId = UploadCheck::recordId(upload.recordId);
    std::int64_t now = clock_.now();
    UploadCheck::check(upload, videoLength(upload), now);
    record.courseId = upload.courseId;
    record.topicId = upload.topicId;
    record.videoId = upload.videoId;
    record.playedMs = milliseconds(upload.playedSeconds);
    record.positionMs = milliseconds(upload.position);
    record.spanStart = upload.spanStart;
    record.spanEnd = upload.spanEnd;
    record.received = now;
    std::vector<store::CoveredRange> covered;
    for (const auto& [start, end] : upload.covered) {
        covered.push_back({milliseconds(start), milliseconds(end)});
    }

    bool applied = false;
    // The key and the sums in one transaction: a repeat, also one arriving at another server
    // process at the same moment, finds the key and adds nothing. (Run again whole when PostgreSQL
    // asks for it, so nothing is carried over from a failed attempt.)
    store_.inTransaction([&] {
        applied = store_.addStudyRecord(record);
        if (!applied) {
            return;
        }
        std::vector<store::CoveredRange> ranges = store_.coveredRanges(userId, record.videoId);
        // Copied rather than moved, because a rerun of the transaction needs covered intact.
        ranges.insert(ranges.end(), covered.begin(), covered.end());
        ranges = Coverage::unite(std::move(ranges));
        store_.putCoveredRanges(userId, record.videoId, ranges);
        // playedMs is this upload's share alone, while the covered length is that of the whole
        // union, earlier uploads included.
        store_.addVideoStudy(userId, record.videoId, record.playedMs, Coverage::length(ranges),
                             record.positionMs, record.spanEnd);
        for (const StudyDays::Share& share :
             StudyDays::share(record.spanStart, record.spanEnd, record.playedMs, calendar_)) {
            // A span can touch a day with a share that rounds down to 0; such a day gets no entry.
            if (share.playedMs > 0) {
                store_.addStudyDay(userId, record.courseId, share.day, share.playedMs);
            }
        }
        store_.putLastViewing(
            userId, {record.courseId, record.topicId, record.videoId, record.positionMs, record.spanEnd});
    });
    return applied;
}

}  // namespace server::study
