/*
 * Computes how a question's stability and difficulty move with a graded answer. first() derives
 * both from the grade alone; next() works out the recall left after the elapsed days, picks the
 * success or the failure formula for stability, and shifts difficulty separately. Only the
 * parameters are kept between calls, so the caller holds the state and passes it back.
 */
#include "notebook/MemoryModel.h"

#include <algorithm>
#include <cmath>

namespace server::notebook {

namespace {

double clampDifficulty(double difficulty) {
    return std::clamp(difficulty, 1.0, 10.0);
}

int gradeValue(Grade grade) {
    return static_cast<int>(grade);
}

}  // namespace

// After 10 days at stability 10 the base is 1 + 19/81 = 100/81, and its power -0.5 is 0.9. The
// division needs a stability above zero, which LEAST_STABILITY ensures for states made here.
double MemoryModel::retrievability(double elapsedDays, double stability) {
    return std::pow(1 + FACTOR * elapsedDays / stability, DECAY);
}

// The inverse of retrievability(): for 0.9 the bracket is 100/81 - 1 = FACTOR, which gives back
// the stability itself.
double MemoryModel::daysUntil(double retention, double stability) {
    return stability / FACTOR * (std::pow(retention, 1 / DECAY) - 1);
}

// For Again the exponent is 0, so the result is w_[4] itself. It is not clamped here; first() does
// that.
double MemoryModel::initialDifficulty(Grade grade) const {
    return w_[4] - std::exp(w_[5] * (gradeValue(grade) - 1)) + 1;
}

MemoryState MemoryModel::first(Grade grade) const {
    double stability = std::max(w_[static_cast<std::size_t>(gradeValue(grade) - 1)], LEAST_STABILITY);
    return {stability, clampDifficulty(initialDifficulty(grade))};
}

MemoryState MemoryModel::next(MemoryState memory, Grade grade, double elapsedDays) const {
    double recall = retrievability(elapsedDays, memory.stability);
    double stability =
        grade == Grade::Again ? afterLapse(memory, recall) : afterRecall(memory, grade, recall);
    return {std::max(stability, LEAST_STABILITY), nextDifficulty(memory.difficulty, grade)};
}

double MemoryModel::afterRecall(MemoryState memory, Grade grade, double recall) const {
    double bonus = grade == Grade::Hard ? w_[15] : grade == Grade::Easy ? w_[16] : 1.0;
    // The less recall was left, the larger the growth; at recall 1 the bracket is 0 and stability
    // stays as it was.
    double growth = std::exp(w_[8]) * (11 - memory.difficulty) * std::pow(memory.stability, -w_[9]) *
                    (std::exp(w_[10] * (1 - recall)) - 1) * bonus;
    return memory.stability * (1 + growth);
}

double MemoryModel::afterLapse(MemoryState memory, double recall) const {
    double stability = w_[11] * std::pow(memory.difficulty, -w_[12]) *
                       (std::pow(memory.stability + 1, w_[13]) - 1) * std::exp(w_[14] * (1 - recall));
    // Forgetting never makes a memory more stable than it was.
    return std::min(stability, memory.stability);
}

double MemoryModel::nextDifficulty(double difficulty, Grade grade) const {
    // The step shrinks near the top so difficulty approaches 10 without sticking there, and a little
    // of every step reverts towards the difficulty of a question first answered easily.
    double step = -w_[6] * (gradeValue(grade) - 3) * (10 - difficulty) / 9;
    double reverted = w_[7] * initialDifficulty(Grade::Easy) + (1 - w_[7]) * (difficulty + step);
    return clampDifficulty(reverted);
}

}  // namespace server::notebook
