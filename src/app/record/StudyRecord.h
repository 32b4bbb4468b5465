#pragma once
// One upload of the learning record: what was played of one video during one span of
// wall-clock time. It is also what the journal keeps until the server has taken it.
//
// Its request fields ("Course/UploadStudyRecord"; docs/learning-record.md):
//
//   RecordID ........ 32 hex digits (128 random bits): the server applies a record once,
//                     however often it arrives
//   CourseID, TopicID, VideoID (text)
//   PlayedSeconds ... media seconds actually played, at any rate
//   CoveredRanges ... [[start, end], ...] media seconds played during the span
//   Position ........ where the video stood at the end of the span
//   SpanStart, SpanEnd  wall clock, milliseconds since the Unix epoch

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/record/CoveredRanges.h"

namespace app::record {

struct StudyRecord {
    std::string recordID;
    int courseID = 0;
    int topicID = 0;
    std::string videoID;
    double playedSeconds = 0;
    CoveredRanges covered;
    double position = 0;
    std::int64_t spanStart = 0;
    std::int64_t spanEnd = 0;

    // 128 random bits as 32 lowercase hex digits.
    static std::string newRecordID();

    // The request body, keys in the order above.
    nlohmann::ordered_json parameters() const;
    // None when a field is missing or of another type.
    static std::optional<StudyRecord> fromParameters(const nlohmann::ordered_json& json);

    bool sameVideo(const StudyRecord& other) const;
    // Adds a later record of the same video: seconds added, ranges united, its position,
    // the span from the earlier start to the later end. The identifier stays this one's.
    void merge(const StudyRecord& later);
};

}  // namespace app::record
