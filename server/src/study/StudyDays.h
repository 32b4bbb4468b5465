#pragma once

#include <cstdint>
#include <vector>

#include "util/Calendar.h"

namespace server::study {

// Which calendar days (of the server's zone) a span of study falls on.
class StudyDays {
public:
    struct Share {
        std::int64_t day = 0;
        std::int64_t playedMs = 0;
        bool operator==(const Share&) const = default;
    };

    // The played time of the span [startMs, endMs) (milliseconds since 1970) shared among the days
    // it covers in proportion to its wall time on each; the shares add up to playedMs exactly. A
    // span without length gives everything to the day it lies on.
    static std::vector<Share> share(std::int64_t startMs, std::int64_t endMs, std::int64_t playedMs,
                                    const util::Calendar& calendar);
};

}  // namespace server::study
