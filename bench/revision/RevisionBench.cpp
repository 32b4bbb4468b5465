// The revision schedule measured on synthetic pupils: 180 days of new wrong questions, revised every
// day (or with one week skipped), under the fixed curve of 1, 2, 4, 7, 15 and 30 days (every opening
// climbs it, whatever the answer) and under the memory-model scheduler with its daily cap. Recall is
// drawn from a hidden memory per question (HiddenMemory.h) that follows other laws than the
// scheduler's model, with fixed seeds, so every run prints the same table.
//
//   bench_revision [--benchmark_...]     the table first, then the cost of spreading a due list
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

#include "Simulation.h"
#include "notebook/DailyLoad.h"

namespace {

using namespace revision_bench;

constexpr int PUPILS = 500;
constexpr int CAP = 15;
constexpr std::uint64_t SEED = 20240304;

double reviewsPerQuestion(const Figures& f) {
    return double(f.reviews) / double(f.questions);
}

void printRow(const char* first, const char* schedule, const Figures& f, double baseline) {
    std::printf("| %s | %s | %.2f | %+.0f %% | %.1f %% | %.1f %% | %d | %ld | %ld |\n", first, schedule,
                reviewsPerQuestion(f), 100 * (reviewsPerQuestion(f) / baseline - 1),
                100.0 * double(f.recalled) / double(f.reviews), 100 * f.heldSum / double(f.heldMornings),
                f.largestDay, f.daysOverCap, f.postponed);
}

void printHeader(const char* first) {
    std::printf(
        "| %s | schedule | reviews per question | vs fixed curve | recall at review | "
        "notebook recall held | largest day | days over 15 | moved by the cap |\n",
        first);
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
}

const Run FIXED{Policy::OldCurve, 0};
const Run CAPPED{Policy::Scheduler, CAP};
const Run UNCAPPED{Policy::Scheduler, 0};

void printMainTable() {
    std::vector<Pupil> daily = makePupils(PUPILS, false, SEED);
    std::vector<Pupil> holiday = makePupils(PUPILS, true, SEED);
    Run lower = CAPPED;
    lower.desiredRetention = 0.8;
    std::printf("%d pupils, %d days, %zu questions each\n\n", PUPILS, DAYS,
                std::size_t(simulate(daily, FIXED, CAP).questions / PUPILS));
    printHeader("pupils");
    for (const auto& [name, pupils] :
         {std::pair{"revise daily", &daily}, std::pair{"skip a week", &holiday}}) {
        Figures fixed = simulate(*pupils, FIXED, CAP);
        double baseline = reviewsPerQuestion(fixed);
        printRow(name, "fixed curve", fixed, baseline);
        printRow(name, "memory model 0.9, cap 15", simulate(*pupils, CAPPED, CAP), baseline);
        printRow(name, "memory model 0.9, no cap", simulate(*pupils, UNCAPPED, CAP), baseline);
        printRow(name, "memory model 0.8, cap 15", simulate(*pupils, lower, CAP), baseline);
        for (auto [scale, label] :
             {std::pair{0.35, "fixed curve, gaps x 0.35"}, std::pair{0.25, "fixed curve, gaps x 0.25"}}) {
            Run denser = FIXED;
            denser.curveScale = scale;
            printRow(name, label, simulate(*pupils, denser, CAP), baseline);
        }
    }
    std::printf("\n");
}

// The same daily pupils under other hidden laws of memory, to show how much the comparison owes to
// the law chosen.
void printSensitivityTable() {
    std::vector<Pupil> daily = makePupils(PUPILS, false, SEED);
    struct Variant {
        const char* name;
        MemoryLaw law;
    };
    const Variant variants[] = {
        {"first half-life 1 day", {.firstHalfLife = 1}},
        {"first half-life 4 days", {.firstHalfLife = 4}},
        {"first half-life 8 days", {.firstHalfLife = 8}},
        {"gain 3", {.gain = 3}},
        {"gain 8", {.gain = 8}},
        {"lapse keeps 60 %", {.keptAfterLapse = 0.6}},
    };
    printHeader("hidden law (revise daily)");
    for (const Variant& variant : variants) {
        Run fixed = FIXED, model = CAPPED, lower = CAPPED;
        fixed.law = model.law = lower.law = variant.law;
        lower.desiredRetention = 0.8;
        Figures base = simulate(daily, fixed, CAP);
        printRow(variant.name, "fixed curve", base, reviewsPerQuestion(base));
        printRow(variant.name, "memory model 0.9, cap 15", simulate(daily, model, CAP),
                 reviewsPerQuestion(base));
        printRow(variant.name, "memory model 0.8, cap 15", simulate(daily, lower, CAP),
                 reviewsPerQuestion(base));
    }
    std::printf("\n");
    std::fflush(stdout);
}

// The due list is spread on every request for it: the cost for a pupil's whole notebook.
void SpreadDueEntries(benchmark::State& state) {
    std::mt19937 random(1);
    std::vector<server::notebook::DueEntry> entries;
    for (int i = 0; i < state.range(0); ++i) {
        entries.push_back({i + 1, 90 + int(random() % 60)});
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(server::notebook::spreadDueEntries(entries, 100, CAP));
    }
}

BENCHMARK(SpreadDueEntries)->Arg(100)->Arg(1000);

}  // namespace

int main(int argc, char** argv) {
    printMainTable();
    printSensitivityTable();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
