// Whole-process CPU time of playing a 30 s 720p H.264/AAC clip to its end without a display:
// orbilo-play (the platform's stream, video plane and software renderer) against
// `ffplay -autoexit`, both with SDL's offscreen video driver and dummy audio driver, side by
// side in one run. Goal: orbilo-play needs at most 1.2 times ffplay's CPU seconds.
//
// The clip is made once with the ffmpeg command into build/bench-media/.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "ChildProcess.h"

namespace {

namespace fs = std::filesystem;

const std::map<std::string, std::string> HEADLESS = {{"SDL_VIDEODRIVER", "offscreen"},
                                                     {"SDL_AUDIODRIVER", "dummy"}};

std::string clipPath() {
    return bench::benchClip720p();
}

double bestOrbilo = 0;
double bestFfplay = 0;


void BM_OrbiloPlay(benchmark::State& state) {
    const std::string player = bench::programFolder() + "/orbilo-play";
    for (auto _ : state) {
        bench::reportRun(state, bench::runToEnd({player, "--quiet", clipPath()}, HEADLESS), bestOrbilo);
    }
}

void BM_Ffplay(benchmark::State& state) {
    for (auto _ : state) {
        bench::reportRun(state, bench::runToEnd({"ffplay", "-autoexit", "-loglevel", "quiet", clipPath()}, HEADLESS),
               bestFfplay);
    }
}

BENCHMARK(BM_OrbiloPlay)->Iterations(1)->Repetitions(2)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_Ffplay)->Iterations(1)->Repetitions(2)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    clipPath();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (bestOrbilo > 0 && bestFfplay > 0) {
        const double ratio = bestOrbilo / bestFfplay;
        std::printf("CPU seconds (best): orbilo-play %.2f, ffplay %.2f, ratio %.2f (goal <= 1.20): %s\n",
                    bestOrbilo, bestFfplay, ratio, ratio <= 1.2 ? "met" : "NOT met");
    }
    return 0;
}
