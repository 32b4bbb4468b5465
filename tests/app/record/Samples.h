#pragma once
// A study record of `seconds` played from the start of a video, for the record tests.

#include <string>

#include "app/record/StudyRecord.h"

namespace record_test {

inline app::record::StudyRecord played(const std::string& video, double seconds) {
    app::record::StudyRecord record;
    record.recordID = app::record::StudyRecord::newRecordID();
    record.courseID = 3;
    record.topicID = 4;
    record.videoID = video;
    record.playedSeconds = seconds;
    record.covered.add(0, seconds);
    record.position = seconds;
    record.spanStart = 1700000000000;
    record.spanEnd = record.spanStart + static_cast<std::int64_t>(seconds * 1000);
    return record;
}

}  // namespace record_test
