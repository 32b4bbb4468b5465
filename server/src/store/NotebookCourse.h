/*
 * Pairs a course's id and name with a number of entries.
 */
#pragma once

#include <cstdint>
#include <string>

namespace server::store {

struct NotebookCourse {
    std::int64_t courseId = 0;
    std::string courseName;
    int entryCount = 0;
};

}  // namespace server::store
