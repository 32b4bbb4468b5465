#pragma once

#include <cstdint>
#include <string>

namespace server::store {

struct CourseRecord {
    std::int64_t id = 0;
    std::string name;
    std::string picture;  // media path of the cover
    std::string version;  // textbook version, e.g. "人教版"
    int grade = 0;
    std::string gradeName;
    int subject = 0;
    std::string subjectName;
    std::string teacher;
    int semester = 0;           // 0 first, 1 second
    std::int64_t planTime = 0;  // seconds
    int star = 0;
    int position = 0;

    // Derived when read.
    double totalTime = 0;  // seconds of all videos of all topics
    int topicCount = 0;
    std::int64_t studiedTime = 0;  // of the asking pupil, 0 for a guest
    int watchCount = 0;            // lessons attended by the asking pupil
};

}  // namespace server::store
