/*
 * Decides whether a simulated pupil remembers a question on a given day and reshapes the memory by
 * the outcome, so each answer sets the odds of the next.
 */
#include "HiddenMemory.h"

#include <algorithm>
#include <cmath>

namespace revision_bench {

double HiddenMemory::recallOn(std::int64_t day) const {
    return std::exp2(-double(day - lastDay_) / halfLife_);
}

HiddenMemory::Answer HiddenMemory::answerOn(std::int64_t day) {
    double p = recallOn(day);
    std::uniform_real_distribution<double> uniform(0, 1);
    bool recalled = uniform(random_) < p;
    bool hard = uniform(random_) < PARTLY_SHARE * (1 - p);
    lastDay_ = day;
    if (!recalled) {
        halfLife_ = std::max(firstHalfLife_, law_.keptAfterLapse * halfLife_);
        return Answer::Wrong;
    }
    // With p = 0.5, gain 5 and easiness 1 the factor is about 5; at p = 1 it is exactly 1.
    halfLife_ *= 1 + law_.gain * easiness_ * std::pow(-std::log(p), 0.6);
    return hard ? Answer::Partly : Answer::Right;
}

}  // namespace revision_bench
