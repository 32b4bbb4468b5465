#pragma once
// The parts of a video played at least once, as disjoint ranges [start, end] of media
// seconds in ascending order. Adding a range unites it with those it overlaps or touches
// (within a millisecond), so a pause and a resume at the same moment leave one range.

#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace app::record {

class CoveredRanges {
public:
    using Range = std::pair<double, double>;

    // An empty or reversed range adds nothing.
    void add(double start, double end);
    void add(const CoveredRanges& other);

    // The seconds covered: the sum of the ranges' lengths.
    double seconds() const;
    bool empty() const { return ranges_.empty(); }
    const std::vector<Range>& ranges() const { return ranges_; }

    // [[start, end], ...], each bound in whole milliseconds.
    nlohmann::ordered_json toJson() const;
    // Ranges that are not two ascending numbers are left out.
    static CoveredRanges fromJson(const nlohmann::ordered_json& json);

private:
    std::vector<Range> ranges_;
};

// Seconds kept to the millisecond, so that texts stay short and equal values equal.
double roundToMillis(double seconds);

}  // namespace app::record
