#pragma once

#include <array>

namespace server::notebook {

// How sure the pupil's recall was, in the four grades the memory model was fitted with.
enum class Grade { Again = 1, Hard = 2, Good = 3, Easy = 4 };

// The memory of one question: its stability (the days after which recall falls to 90 %) and its
// difficulty (1 easy to 10 hard).
struct MemoryState {
    double stability = 0;
    double difficulty = 0;
    bool operator==(const MemoryState&) const = default;
};

// A model of memory with a stability and a difficulty per question, in the manner of FSRS-5: recall
// falls along a power curve of the days since the latest review, a success raises the stability the
// more the lower recall had fallen (and the easier and the less stable the question), a failure drops
// it to a fraction that still remembers some of the learning. The parameters are the published
// defaults, fitted on several hundred million reviews.
class MemoryModel {
public:
    using Parameters = std::array<double, 19>;
    static constexpr Parameters DEFAULT_PARAMETERS{
        0.40255, 1.18385, 3.173, 15.69105, 7.1949, 0.5345, 1.4604, 0.0046,  1.54575, 0.1192,
        1.01925, 1.9395,  0.11,  0.29605,  2.2698, 0.2315, 2.9898, 0.51655, 0.6621};
    static constexpr double DECAY = -0.5;
    // Chosen so that recall after `stability` days is exactly 0.9.
    static constexpr double FACTOR = 19.0 / 81.0;
    static constexpr double LEAST_STABILITY = 0.01;

    explicit MemoryModel(const Parameters& w = DEFAULT_PARAMETERS) : w_(w) {}

    // The probability of recall after that many days.
    static double retrievability(double elapsedDays, double stability);
    // The days after which recall falls to `retention` (not rounded).
    static double daysUntil(double retention, double stability);

    // The memory after the first answer to a question.
    MemoryState first(Grade grade) const;
    // The memory after an answer given `elapsedDays` (at least 1) after the previous one.
    MemoryState next(MemoryState memory, Grade grade, double elapsedDays) const;

    double initialDifficulty(Grade grade) const;

private:
    double afterRecall(MemoryState memory, Grade grade, double recall) const;
    double afterLapse(MemoryState memory, double recall) const;
    double nextDifficulty(double difficulty, Grade grade) const;

    Parameters w_;
};

}  // namespace server::notebook
