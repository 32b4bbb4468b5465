/*
 * Merges time ranges into the stretches they cover together and sums their lengths. The sum counts
 * overlaps twice unless the list went through unite first.
 */
#include "study/Coverage.h"

#include <algorithm>

namespace server::study {

std::vector<store::CoveredRange> Coverage::unite(std::vector<store::CoveredRange> ranges) {
    std::sort(ranges.begin(), ranges.end(), [](const store::CoveredRange& a, const store::CoveredRange& b) {
        return a.startMs < b.startMs;
    });
    std::vector<store::CoveredRange> united;
    for (const store::CoveredRange& range : ranges) {
        if (range.endMs <= range.startMs) {
            continue;
        }
        // With the ranges sorted by start, a new one can only meet the last one kept. The max
        // stops a nested range from shortening it: 0-10 followed by 2-4 stays 0-10.
        if (!united.empty() && range.startMs <= united.back().endMs) {
            united.back().endMs = std::max(united.back().endMs, range.endMs);
        } else {
            united.push_back(range);
        }
    }
    return united;
}

std::int64_t Coverage::length(const std::vector<store::CoveredRange>& ranges) {
    std::int64_t total = 0;
    for (const store::CoveredRange& range : ranges) {
        total += range.endMs - range.startMs;
    }
    return total;
}

}  // namespace server::study
