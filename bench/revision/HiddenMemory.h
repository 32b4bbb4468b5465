#pragma once

#include <cstdint>
#include <random>

namespace revision_bench {

// The pupil's true memory of one question, hidden from every scheduler. It is deliberately not the
// scheduler's own model: recall decays exponentially with a half-life (not along a power curve), and
// a recall multiplies the half-life by 1 + gain * easiness * (-ln p)^0.6, p being the recall
// probability at that moment, so a recall that came hard strengthens more (the spacing effect) and
// one that was certain hardly at all. A lapse keeps part of the half-life (relearning is faster than
// learning) but never falls below the first one, since the pupil sees the key and the explanation.
struct MemoryLaw {
    double firstHalfLife = 2.0;  // days, for a question of median easiness
    double gain = 5.0;
    double keptAfterLapse = 0.35;
};

class HiddenMemory {
public:
    static constexpr double PARTLY_SHARE = 0.6;  // a recall is partly right with (1 - p) times this

    enum class Answer { Wrong, Partly, Right };

    HiddenMemory(const MemoryLaw& law, double easiness, std::int64_t learnedDay, std::uint64_t seed)
        : law_(law),
          easiness_(easiness),
          halfLife_(law.firstHalfLife * easiness),
          firstHalfLife_(halfLife_),
          lastDay_(learnedDay),
          random_(seed) {}

    double recallOn(std::int64_t day) const;
    // The pupil answers the question on that day; the memory changes accordingly.
    Answer answerOn(std::int64_t day);

private:
    MemoryLaw law_;
    double easiness_;
    double halfLife_;
    double firstHalfLife_;
    std::int64_t lastDay_;
    std::mt19937_64 random_;
};

}  // namespace revision_bench
