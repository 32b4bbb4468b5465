#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace server::study {

// One upload of the learning record as the pupil's application sends it ("Course/UploadStudyRecord"):
// what was played of one video during one span of wall time.
struct StudyUpload {
    std::string recordId;  // 32 hex digits; the same upload sent again carries the same
    std::int64_t courseId = 0;
    std::int64_t topicId = 0;
    std::int64_t videoId = 0;
    double playedSeconds = 0;
    std::vector<std::array<double, 2>> covered;  // media seconds [start, end] played at least once
    double position = 0;                         // media seconds where the span left the video
    std::int64_t spanStart = 0;                  // milliseconds since 1970, the application's clock
    std::int64_t spanEnd = 0;
};

}  // namespace server::study
