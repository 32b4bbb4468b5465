// The lesson player in the theater, with its controls shown, on the 30 s 1280x720 H.264/AAC
// clip of the platform benchmark (made once with the ffmpeg command into build/bench-media/):
//
//   BM_TheaterPlay / BM_Ffplay .... whole-process CPU seconds of playing the clip to its end:
//                                   this program as the theater (player, dashboard and volume
//                                   board drawn by the software renderer into a 1280x720
//                                   surface) against `ffplay -autoexit`, both with SDL's
//                                   offscreen video and dummy audio drivers, side by side.
//                                   Goal: at most 0.6 times ffplay's CPU seconds.
//   BM_TheaterAtRate/100, /150 .... the same in the theater at the playback rates 1 and 1.5
//                                   (chosen as the speed radios ask for it, "thtr24"): CPU
//                                   seconds per second of wall time while the clip plays.
//                                   Goal: at 1.5 at most 1.6 times the load at 1.
//   BM_TheaterCaptions/1, /0 ...... the same at rate 1 with the clip's captions (a cue of two
//                                   lines every 1.5 s, served from 127.0.0.1) shown and turned
//                                   off: CPU seconds per second of wall time. Goal: on at most
//                                   1.03 times off.
//   BM_ReadHourOfCaptions ......... CaptionReader::read of a one-hour WebVTT file of 2,000 cues.
//                                   Goal: under 5 ms.
//   BM_FirstPicture ............... from "thtr1" to the first picture of the video on the
//                                   plane, the clip served from 127.0.0.1. Goal: 300 ms.
//   BM_SeekToPicture .............. from releasing the seek pointer to the first picture at
//                                   the new position on the plane. Goal: 150 ms.
//
// The application folder (uis/, assets/) is ORBILO_APP_DIR, else the repository this build
// folder lies in.

#include <benchmark/benchmark.h>

#include <httplib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../platform_media/ChildProcess.h"
#include "TheaterScene.h"
#include "pages/theater/movie/PlayingStatus.h"
#include "platform/display/VideoPlane.h"
#include "platform/media/CaptionReader.h"
#include "platform/system/Trace.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::map<std::string, std::string> HEADLESS = {{"SDL_VIDEODRIVER", "offscreen"},
                                                     {"SDL_AUDIODRIVER", "dummy"}};

std::string appFolder() {
    if (const char* dir = std::getenv("ORBILO_APP_DIR"))
        return dir;
    return fs::path(bench::programFolder()).parent_path().parent_path().string();
}

fs::path mediaFolder() {
    const fs::path folder = fs::path(bench::programFolder()).parent_path() / "bench-media";
    fs::create_directories(folder);
    return folder;
}

// The environment of a theater child: the chosen rate is kept in a storage folder of the
// benchmark's own, never in the pupil's.
std::map<std::string, std::string> theaterEnvironment() {
    auto environment = HEADLESS;
    environment["ORBILO_APP_DIR"] = appFolder();
    const fs::path storage = mediaFolder() / "storage";
    fs::create_directories(storage);
    environment["ORBILO_STORAGE_DIR"] = storage.string();
    return environment;
}

std::string clipName() {
    return fs::path(bench::benchClip720p()).filename().string();
}

// Plays the scene's video to its end (or 120 s); the exit code is what `ended` says at the end,
// 1 on the time-out.
int playToEnd(theaterbench::TheaterScene& scene, const std::function<int()>& ended) {
    int code = 1;
    for (const char* end : {"thtr5", "thtr6"})
        scene.stage().addEventListener(end, [&](platform::display::Event&) {
            code = ended();
            scene.loop().quit(0);
        });
    scene.play();
    const auto timer =
        scene.loop().startTimer(120000, platform::TimerRepeat::Once, [&] { scene.loop().quit(1); });
    scene.loop().run();
    scene.loop().stopTimer(timer);
    return code;
}

// Child mode: the theater plays the file to its end, at that rate.
int playInTheater(const std::string& address, double rate) {
    theaterbench::TheaterScene scene(appFolder(), 1280, 720);
    if (!scene.ok())
        return 1;
    scene.loadVideo(address);
    scene.chooseRate(rate);
    if (scene.player()->rate() != rate)
        return 1;
    return playToEnd(scene, [] { return 0; });
}

// `cues` cues of two lines, one starting every `every` seconds, as WebVTT.
std::string captionsFor(int cues, double every) {
    std::string text = "WEBVTT\n\n";
    char timing[64];
    for (int i = 0; i < cues; ++i) {
        const int start = static_cast<int>(i * every * 1000), end = start + static_cast<int>(every * 800);
        std::snprintf(timing, sizeof timing, "%02d:%02d:%02d.%03d --> %02d:%02d:%02d.%03d\n", start / 3600000,
                      start / 60000 % 60, start / 1000 % 60, start % 1000, end / 3600000, end / 60000 % 60,
                      end / 1000 % 60, end % 1000);
        text += timing + std::string("第") + std::to_string(i) +
                "句：同学们，请看黑板上的这道题。\n我们一起来想一想。\n\n";
    }
    return text;
}

// Child mode: the theater plays the file to its end at rate 1, its captions shown or turned off.
int playWithCaptions(const std::string& address, bool shown) {
    httplib::Server server;
    const std::string captions = captionsFor(20, 1.5);
    server.Get("/captions.vtt", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(captions, "text/vtt");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    int code = 1;
    {
        theaterbench::TheaterScene scene(appFolder(), 1280, 720);
        if (scene.ok()) {
            scene.loadVideo(address, "http://127.0.0.1:" + std::to_string(port) + "/captions.vtt");
            scene.showCaptions(shown);
            code = playToEnd(scene, [&] { return scene.player()->captionsAvailable() ? 0 : 2; });
        }
    }
    server.stop();
    thread.join();
    return code;
}

double bestTheater = 0;
double bestFfplay = 0;
std::map<int, double> bestLoad;         // by rate in hundredths: CPU seconds per wall second
std::map<int, double> bestCaptionLoad;  // 1 shown, 0 off: CPU seconds per wall second
double worstFirstPicture = 0;
double worstSeek = 0;

void BM_TheaterPlay(benchmark::State& state) {
    const std::string self = bench::programFolder() + "/bench_theater";
    const std::string clip = (mediaFolder() / clipName()).string();
    const auto environment = theaterEnvironment();
    for (auto _ : state)
        bench::reportRun(state, bench::runToEnd({self, "--theater-play", clip}, environment), bestTheater);
}

// Plays the clip in a theater child with these arguments after the clip's path, and keeps the
// lowest load (CPU seconds per wall second) in `best`.
void measureLoad(benchmark::State& state, const std::vector<std::string>& arguments, double& best) {
    std::vector<std::string> command{bench::programFolder() + "/bench_theater", arguments.front(),
                                     (mediaFolder() / clipName()).string()};
    command.insert(command.end(), arguments.begin() + 1, arguments.end());
    const auto environment = theaterEnvironment();
    for (auto _ : state) {
        const auto cost = bench::runToEnd(command, environment);
        double ignored = 0;
        bench::reportRun(state, cost, ignored);
        if (cost.exitCode != 0 || cost.wallSeconds <= 0)
            return;
        const double load = cost.cpuSeconds / cost.wallSeconds;
        state.counters["load"] = load;
        if (best == 0 || load < best)
            best = load;
    }
}

void BM_TheaterAtRate(benchmark::State& state) {
    const int hundredths = static_cast<int>(state.range(0));
    measureLoad(state, {"--theater-play", std::to_string(hundredths / 100.0)}, bestLoad[hundredths]);
}

void BM_TheaterCaptions(benchmark::State& state) {
    const int shown = static_cast<int>(state.range(0));
    measureLoad(state, {"--theater-captions", shown ? "on" : "off"}, bestCaptionLoad[shown]);
}

void BM_ReadHourOfCaptions(benchmark::State& state) {
    const std::string text = captionsFor(2000, 1.8);
    for (auto _ : state) {
        auto track = platform::media::CaptionReader::read(text);
        if (!track.ok() || track.value().cues().size() != 2000) {
            state.SkipWithError("the captions were not read whole");
            return;
        }
        benchmark::DoNotOptimize(track);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_Ffplay(benchmark::State& state) {
    const std::string clip = (mediaFolder() / clipName()).string();
    for (auto _ : state)
        bench::reportRun(state,
                         bench::runToEnd({"ffplay", "-autoexit", "-loglevel", "quiet", clip}, HEADLESS),
                         bestFfplay);
}

// One theater in this process for the latency benchmarks, its clip served from 127.0.0.1.
struct Served {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::unique_ptr<theaterbench::TheaterScene> scene;

    Served() {
        server.set_mount_point("/media", mediaFolder().string());
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        scene = std::make_unique<theaterbench::TheaterScene>(appFolder(), 1280, 720);
        if (scene->ok())
            scene->loadVideo("http://127.0.0.1:" + std::to_string(port) + "/media/" + clipName());
    }
    ~Served() {
        scene.reset();
        server.stop();
        thread.join();
    }
    // Runs the loop until done() or 10 s; false on the time-out.
    bool runUntil(const std::function<bool()>& done) { return scene->loop().runUntil(done, 10000); }
};

Served& served() {
    static Served instance;
    return instance;
}

void BM_FirstPicture(benchmark::State& state) {
    Served& s = served();
    if (!s.scene->ok()) {
        state.SkipWithError("no theater");
        return;
    }
    auto* player = s.scene->player();
    for (auto _ : state) {
        const auto start = Clock::now();
        s.scene->play();
        if (!s.runUntil([&] { return player->stream() && player->stream()->pictureTime() >= 0; })) {
            state.SkipWithError("no picture");
            return;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        worstFirstPicture = std::max(worstFirstPicture, seconds * 1000);
        // Let it settle before the next start.
        s.runUntil([&] { return player->playing() == pages::theater::movie::PlayingStatus::PLAYING; });
    }
}

void BM_SeekToPicture(benchmark::State& state) {
    Served& s = served();
    if (!s.scene->ok()) {
        state.SkipWithError("no theater");
        return;
    }
    auto* player = s.scene->player();
    s.scene->play();
    s.runUntil([&] {
        return player->playing() == pages::theater::movie::PlayingStatus::PLAYING && player->duration() > 0;
    });
    const double fractions[] = {0.8, 0.3, 0.6, 0.1, 0.9, 0.45, 0.2, 0.7};
    int i = 0;
    for (auto _ : state) {
        const double fraction = fractions[i++ % 8];
        s.scene->dragKnobTo(fraction, false);
        const double target = fraction * player->duration();
        const auto start = Clock::now();
        s.scene->releaseKnob();
        const bool shown = s.runUntil([&] {
            const double at = player->stream()->pictureTime();
            return at >= target - 0.1 && at <= target + 0.5;
        });
        if (!shown) {
            state.SkipWithError("no picture at the new position");
            return;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        worstSeek = std::max(worstSeek, seconds * 1000);
        // Settled: running again, or played out after a target near the end.
        s.runUntil([&] { return player->playing() != pages::theater::movie::PlayingStatus::BUFFERING; });
    }
}

BENCHMARK(BM_TheaterPlay)->Iterations(1)->Repetitions(2)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_TheaterAtRate)
    ->Arg(100)
    ->Arg(150)
    ->Iterations(1)
    ->Repetitions(2)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_TheaterCaptions)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->Repetitions(2)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_ReadHourOfCaptions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ffplay)->Iterations(1)->Repetitions(2)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_FirstPicture)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeekToPicture)->Iterations(16)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The scene has no server methods: the example schedule's requests trace and do nothing.
    platform::system::setTraceSink([](std::string_view) {});
    // Whatever rate a pupil of this machine chose, the benchmark keeps its own.
    ::setenv("ORBILO_STORAGE_DIR", (mediaFolder() / "storage").c_str(), 1);
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--theater-play") == 0)
        return playInTheater(argv[2], argc == 4 ? std::strtod(argv[3], nullptr) : 1.0);
    if (argc == 4 && std::strcmp(argv[1], "--theater-captions") == 0)
        return playWithCaptions(argv[2], std::strcmp(argv[3], "on") == 0);
    for (const auto& [name, value] : HEADLESS) ::setenv(name.c_str(), value.c_str(), 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    clipName();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (bestTheater > 0 && bestFfplay > 0) {
        const double ratio = bestTheater / bestFfplay;
        std::printf("CPU seconds (best): theater %.2f, ffplay %.2f, ratio %.2f (goal <= 0.60): %s\n",
                    bestTheater, bestFfplay, ratio, ratio <= 0.6 ? "met" : "NOT met");
    }
    if (bestLoad[100] > 0 && bestLoad[150] > 0) {
        const double ratio = bestLoad[150] / bestLoad[100];
        std::printf("CPU load (best): at 1 %.3f, at 1.5 %.3f CPU s per s, ratio %.2f (goal <= 1.60): %s\n",
                    bestLoad[100], bestLoad[150], ratio, ratio <= 1.6 ? "met" : "NOT met");
    }
    if (bestCaptionLoad[1] > 0 && bestCaptionLoad[0] > 0) {
        const double ratio = bestCaptionLoad[1] / bestCaptionLoad[0];
        std::printf(
            "CPU load (best): captions on %.3f, off %.3f CPU s per s, ratio %.3f (goal <= 1.03): %s\n",
            bestCaptionLoad[1], bestCaptionLoad[0], ratio, ratio <= 1.03 ? "met" : "NOT met");
    }
    if (worstFirstPicture > 0)
        std::printf("thtr1 to the first picture, slowest: %.0f ms (goal <= 300): %s\n", worstFirstPicture,
                    worstFirstPicture <= 300 ? "met" : "NOT met");
    if (worstSeek > 0)
        std::printf("seek pointer released to the picture there, slowest: %.0f ms (goal <= 150): %s\n",
                    worstSeek, worstSeek <= 150 ? "met" : "NOT met");
    return 0;
}
