#pragma once

#include <cstdint>
#include <vector>

#include "store/StudyRecord.h"

namespace server::study {

// The parts of a video a pupil has played at least once, as ranges of media milliseconds.
class Coverage {
public:
    // The union of the ranges: in order, apart from each other (ranges that touch or overlap are
    // joined), none empty.
    static std::vector<store::CoveredRange> unite(std::vector<store::CoveredRange> ranges);
    // The milliseconds that ranges apart from each other cover.
    static std::int64_t length(const std::vector<store::CoveredRange>& ranges);
};

}  // namespace server::study
