#pragma once

#include <cstdint>
#include <string>

namespace server::store {

// One upload of the learning record, as it was applied: what a pupil played of one video in one
// span of wall time. Times are milliseconds: of the video (played, position) and since 1970 (the
// span, received).
struct StudyRecord {
    std::int64_t userId = 0;
    std::string recordId;  // 32 lower-case hex digits, chosen by the application; unique per pupil
    std::int64_t courseId = 0;
    std::int64_t topicId = 0;
    std::int64_t videoId = 0;
    std::int64_t playedMs = 0;
    std::int64_t positionMs = 0;
    std::int64_t spanStart = 0;
    std::int64_t spanEnd = 0;
    std::int64_t received = 0;
};

// Media milliseconds [startMs, endMs] of a video that a pupil has played at least once.
struct CoveredRange {
    std::int64_t startMs = 0;
    std::int64_t endMs = 0;
    bool operator==(const CoveredRange&) const = default;
};

// A pupil's figures of one video.
struct VideoStudy {
    std::int64_t playedMs = 0;   // every upload's played time, repeats included
    std::int64_t coveredMs = 0;  // the length of the union of the covered ranges
    std::int64_t positionMs = 0;
    std::int64_t seenAt = 0;  // the end of the span the position comes from
};

// Where a pupil last watched: the upload whose span ended last.
struct LastViewing {
    std::int64_t courseId = 0;
    std::int64_t topicId = 0;
    std::int64_t videoId = 0;
    std::int64_t positionMs = 0;
    std::int64_t seenAt = 0;
};

}  // namespace server::store
