#pragma once

#include <string_view>

namespace events {

// The course catalogue's events.
//   UPDATE_INFORMATION ... sent bubbling by the course table after every filtering;
//                          dataA: the number of courses listed
class CourseEventType {
public:
    static constexpr std::string_view UPDATE_INFORMATION = "cosr1";
};

}  // namespace events
