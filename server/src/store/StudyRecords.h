#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "store/StudyRecord.h"

namespace server::store {

// The learning record's part of the store: the uploads themselves and the sums kept beside them,
// written together in one transaction (study::StudyRecorder). The sums feed the study figures that
// courses(), course(), courseStudies() and topics() give a pupil.
class StudyRecords {
public:
    virtual ~StudyRecords() = default;

    // Adds the upload; false (and nothing written) when the pupil has one of that recordId already.
    virtual bool addStudyRecord(const StudyRecord& record) = 0;

    // The pupil's covered ranges of the video, in order and apart from each other.
    virtual std::vector<CoveredRange> coveredRanges(std::int64_t userId, std::int64_t videoId) = 0;
    virtual void putCoveredRanges(std::int64_t userId, std::int64_t videoId,
                                  const std::vector<CoveredRange>& ranges) = 0;

    // Adds playedMs to the video's played time, sets its covered length, and its position when
    // seenAt is not earlier than that of the position it holds.
    virtual void addVideoStudy(std::int64_t userId, std::int64_t videoId, std::int64_t playedMs,
                               std::int64_t coveredMs, std::int64_t positionMs, std::int64_t seenAt) = 0;
    virtual std::optional<VideoStudy> videoStudy(std::int64_t userId, std::int64_t videoId) = 0;

    // Adds played time to the pupil's day (of the server's calendar) in the course.
    virtual void addStudyDay(std::int64_t userId, std::int64_t courseId, std::int64_t day,
                             std::int64_t playedMs) = 0;

    // Replaces the last viewing unless the one held was seen later.
    virtual void putLastViewing(std::int64_t userId, const LastViewing& viewing) = 0;
    virtual std::optional<LastViewing> lastViewing(std::int64_t userId) = 0;
};

}  // namespace server::store
