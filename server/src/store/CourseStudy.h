#pragma once

#include <cstdint>

namespace server::store {

// What one pupil did in one course, summed over its topics.
struct CourseStudy {
    std::int64_t courseId = 0;
    std::int64_t seconds = 0;
    int visits = 0;
};

}  // namespace server::store
