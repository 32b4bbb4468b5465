/*
 * Plays a revision policy day by day over synthetic pupils and adds up what it cost and how much
 * was remembered. makePupils draws the wrong questions and holidays once, and simulate replays
 * them, so different policies face the same questions. For each pupil a fresh PupilRun holds the
 * notebook: each morning its mean recall is measured, then the due entries are answered by the
 * hidden memory and rescheduled, and last the day's new questions are added. That order matters,
 * because measuring after revision would report the recall just refreshed.
 */
#include "Simulation.h"

#include <cmath>
#include <random>

#include "notebook/DailyLoad.h"
#include "notebook/MemoryCurve.h"
#include "notebook/RevisionScheduler.h"
#include "util/ManualClock.h"

namespace revision_bench {

using namespace server;

// All draws come from one generator in a fixed order, so an added or reordered draw changes every
// later question. On average a pupil gets 180 * 3/7 * 5/3, about 129 questions.
std::vector<Pupil> makePupils(int count, bool holidays, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::bernoulli_distribution challengeDay(3.0 / 7.0);
    std::binomial_distribution<int> wrongAnswers(5, 1.0 / 3.0);
    std::lognormal_distribution<double> easiness(0.0, 0.4);
    std::uniform_int_distribution<int> holidayStart(60, 150 - HOLIDAY);
    std::vector<Pupil> pupils(static_cast<std::size_t>(count));
    for (Pupil& pupil : pupils) {
        for (std::int64_t day = 0; day < DAYS; ++day) {
            if (!challengeDay(random)) {
                continue;
            }
            for (int wrong = wrongAnswers(random); wrong > 0; --wrong) {
                // Braces evaluate left to right, so easiness is always drawn before the memory's
                // seed.
                pupil.questions.push_back({day, easiness(random), random()});
            }
        }
        // Drawn for every pupil, so both kinds of pupil get the same questions.
        int start = holidayStart(random);
        pupil.holidayStart = holidays ? start : -1;
    }
    return pupils;
}

namespace {

// Both schedules start with the entry, but only the one belonging to the run's policy advances;
// the hidden memory changes under either.
struct Entry {
    HiddenMemory memory;
    notebook::MemoryCurve::Schedule curve;
    notebook::RevisionState state;
};

notebook::PracticeResult resultOf(HiddenMemory::Answer answer) {
    switch (answer) {
        case HiddenMemory::Answer::Right:
            return notebook::PracticeResult::Right;
        case HiddenMemory::Answer::Partly:
            return notebook::PracticeResult::Partly;
        case HiddenMemory::Answer::Wrong:
            break;
    }
    return notebook::PracticeResult::Wrong;
}

class PupilRun {
public:
    PupilRun(const Run& setup, const notebook::RevisionScheduler& scheduler)
        : policy_(setup.policy),
          cap_(setup.cap),
          scale_(setup.curveScale),
          law_(setup.law),
          scheduler_(scheduler) {}

    void add(const WrongQuestion& question) {
        entries_.push_back({HiddenMemory(law_, question.easiness, question.day, question.seed),
                            notebook::MemoryCurve::start(question.day), scheduler_.startOn(question.day)});
    }

    // Needs at least one entry, as it divides by their number; simulate asks empty() first.
    double meanRecall(std::int64_t day) const {
        double sum = 0;
        for (const Entry& entry : entries_) {
            sum += entry.memory.recallOn(day);
        }
        return sum / double(entries_.size());
    }

    bool empty() const { return entries_.empty(); }

    // The pupil revises the day's due list; returns how many entries it held.
    int revise(std::int64_t day, Figures& figures) {
        std::vector<std::size_t> due = dueList(day, figures);
        for (std::size_t index : due) {
            Entry& entry = entries_[index];
            HiddenMemory::Answer answer = entry.memory.answerOn(day);
            figures.reviews += 1;
            // A partly right answer counts as recalled.
            figures.recalled += answer != HiddenMemory::Answer::Wrong ? 1 : 0;
            if (policy_ == Policy::OldCurve) {
                // Opening the question is the practice: the curve climbs whatever the answer.
                entry.curve = notebook::MemoryCurve::practise(entry.curve, day);
                // Replaces the due day set by practise, so that the scale takes effect.
                entry.curve.dueDay = day + scaledGap(entry.curve.stage);
            } else {
                entry.state = scheduler_.recordOn(entry.state, resultOf(answer), day);
            }
        }
        return int(due.size());
    }

private:
    std::int64_t scaledGap(int stage) const {
        double gap = notebook::MemoryCurve::INTERVALS[std::size_t(stage)] * scale_;
        // Rounds to whole days but never below one: 4 days at 0.35 give 1.4, so 1, and 1 day at
        // 0.25 gives 0, raised to 1.
        return std::max<std::int64_t>(1, std::lround(gap));
    }

    std::vector<std::size_t> dueList(std::int64_t day, Figures& figures) {
        std::vector<std::size_t> due;
        if (policy_ == Policy::OldCurve) {
            for (std::size_t i = 0; i < entries_.size(); ++i) {
                if (entries_[i].curve.dueDay <= day) {
                    due.push_back(i);
                }
            }
            return due;
        }
        std::vector<notebook::DueEntry> ideal;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            // The index serves as the entry's id; it stays valid because entries are only
            // appended.
            ideal.push_back({std::int64_t(i), entries_[i].state.dueDay});
        }
        notebook::DailyLoad load = notebook::spreadDueEntries(ideal, day, cap_);
        for (const notebook::Postponement& move : load.postponed) {
            // The move is stored, so the next morning starts from the postponed day. An entry
            // moved on two mornings counts twice in the figures.
            entries_[std::size_t(move.entryId)].state.dueDay = move.toDay;
        }
        figures.postponed += long(load.postponed.size());
        for (std::int64_t id : load.today) {
            due.push_back(std::size_t(id));
        }
        return due;
    }

    Policy policy_;
    int cap_;
    double scale_;
    MemoryLaw law_;
    const notebook::RevisionScheduler& scheduler_;
    std::vector<Entry> entries_;
};

}  // namespace

// capForCount only judges the daily load, so runs without a cap can be measured against the same
// limit. The clock stays at 0, since the day is passed to the scheduler explicitly.
Figures simulate(const std::vector<Pupil>& pupils, const Run& setup, int capForCount) {
    util::ManualClock clock{0};
    util::Calendar calendar{0};
    notebook::RevisionScheduler scheduler{
        clock, calendar, {.desiredRetention = setup.desiredRetention, .dailyCap = setup.cap}};
    Figures figures;
    for (const Pupil& pupil : pupils) {
        PupilRun run(setup, scheduler);
        // Only moves forward, so a pupil's questions must be ordered by day, as makePupils leaves
        // them.
        std::size_t next = 0;
        for (std::int64_t day = 0; day < DAYS; ++day) {
            if (!run.empty()) {
                figures.heldSum += run.meanRecall(day);
                figures.heldMornings += 1;
            }
            // Recall is still measured during a holiday, but nothing is revised, so overdue
            // entries wait for the first day back.
            bool holiday =
                pupil.holidayStart >= 0 && day >= pupil.holidayStart && day < pupil.holidayStart + HOLIDAY;
            if (!holiday) {
                int load = run.revise(day, figures);
                figures.largestDay = std::max(figures.largestDay, load);
                figures.daysOverCap += load > capForCount ? 1 : 0;
            }
            // The day's challenges come after its revision; their questions are due from tomorrow.
            for (; next < pupil.questions.size() && pupil.questions[next].day == day; ++next) {
                run.add(pupil.questions[next]);
                figures.questions += 1;
            }
        }
    }
    return figures;
}

}  // namespace revision_bench
