#pragma once

#include <cstdint>
#include <vector>

#include "HiddenMemory.h"

namespace revision_bench {

// A question the pupil answers wrongly in a challenge on `day`, which puts it into the notebook.
struct WrongQuestion {
    std::int64_t day = 0;
    double easiness = 1;  // scales the hidden memory's half-lives
    std::uint64_t seed = 0;
};

struct Pupil {
    std::vector<WrongQuestion> questions;  // in the order of their days
    std::int64_t holidayStart = -1;        // the first of 7 days without revising; -1: none
};

constexpr int DAYS = 180;
constexpr int HOLIDAY = 7;

// Pupils who take about three challenges a week and get a third of each one's five questions wrong;
// with `holidays`, each skips one week of revising somewhere between day 60 and day 150.
std::vector<Pupil> makePupils(int count, bool holidays, std::uint64_t seed);

enum class Policy { OldCurve, Scheduler };

struct Figures {
    long questions = 0;
    long reviews = 0;
    long recalled = 0;   // reviews answered right or partly right
    double heldSum = 0;  // the mean true recall of a pupil's notebook each morning, summed
    long heldMornings = 0;
    int largestDay = 0;  // the most reviews one pupil had on one day
    long daysOverCap = 0;
    long postponed = 0;  // entries the cap moved later
};

// Replays every pupil's days: new wrong questions enter the notebook, and on each day that is not a
// holiday the pupil revises the whole due list. The run's cap bounds the scheduler's daily list (0:
// none); the old curve has no cap. `capForCount` is the load counted as "over the cap" for both.
struct Run {
    Policy policy = Policy::Scheduler;
    int cap = 15;
    double desiredRetention = 0.9;
    // The fixed curve's gaps times this (at least 1 day): a denser curve, to see what recall the fixed
    // curve buys with more reviews.
    double curveScale = 1;
    MemoryLaw law;
};

Figures simulate(const std::vector<Pupil>& pupils, const Run& run, int capForCount);

}  // namespace revision_bench
