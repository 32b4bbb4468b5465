/*
 * Unites played stretches into one sorted list of disjoint ranges. Ranges from another object or
 * from parsed JSON go in through add(start, end) as well, so order and separation hold without a
 * later check. The ranges keep full precision in memory and are rounded only on the way out, in
 * toJson().
 */
#include "app/record/CoveredRanges.h"

#include <algorithm>
#include <cmath>

namespace app::record {

double roundToMillis(double seconds) {
    return std::round(seconds * 1000.0) / 1000.0;
}

namespace {
// Ranges this close are one: the stream's clock may move a few microseconds between a
// pause and the resume, and the ranges are kept to the millisecond anyway.
constexpr double TOUCH = 0.001;
}  // namespace

void CoveredRanges::add(double start, double end) {
    // NaN has to be refused here: it compares false with everything, so the tests below could not
    // place it.
    if (!std::isfinite(start) || !std::isfinite(end) || end <= start)
        return;
    std::vector<Range> united;
    united.reserve(ranges_.size() + 1);
    Range added{start, end};
    bool placed = false;
    // One pass over the sorted list: ranges before the new one are copied, those it meets widen
    // it, and it goes in ahead of the first range beyond it. With [0, 10] and [20, 30], adding [8,
    // 20] grows to [0, 20], then to [0, 30].
    for (const Range& range : ranges_) {
        if (range.second + TOUCH < added.first) {
            united.push_back(range);
        } else if (range.first > added.second + TOUCH) {
            if (!placed) {
                united.push_back(added);
                placed = true;
            }
            united.push_back(range);
        } else {
            added.first = std::min(added.first, range.first);
            added.second = std::max(added.second, range.second);
        }
    }
    // No range lay beyond the new one, so it goes last.
    if (!placed)
        united.push_back(added);
    ranges_ = std::move(united);
}

void CoveredRanges::add(const CoveredRanges& other) {
    for (const Range& range : other.ranges_) add(range.first, range.second);
}

double CoveredRanges::seconds() const {
    double total = 0;
    for (const Range& range : ranges_) total += range.second - range.first;
    return total;
}

nlohmann::ordered_json CoveredRanges::toJson() const {
    auto list = nlohmann::ordered_json::array();
    for (const Range& range : ranges_)
        list.push_back({roundToMillis(range.first), roundToMillis(range.second)});
    return list;
}

CoveredRanges CoveredRanges::fromJson(const nlohmann::ordered_json& json) {
    CoveredRanges covered;
    if (!json.is_array())
        return covered;
    for (const auto& range : json) {
        if (range.is_array() && range.size() == 2 && range[0].is_number() && range[1].is_number())
            covered.add(range[0].get<double>(), range[1].get<double>());
    }
    return covered;
}

}  // namespace app::record
