#pragma once
// Runs a program to its end and reports what it cost the machine (its own CPU time,
// including all its threads, read from wait4), and what the benchmarks that run players share.
// Header-only.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

struct ProcessCost {
    int exitCode = -1;
    double cpuSeconds = 0;  // user + system
    double wallSeconds = 0;
    long peakResidentKb = 0;
};

// argv[0] is looked up in PATH unless it holds a slash; environment entries are added to ours.
inline ProcessCost runToEnd(const std::vector<std::string>& argv,
                            const std::map<std::string, std::string>& environment = {}) {
    std::vector<std::string> envStrings;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (environment.count(name) == 0) {
            envStrings.push_back(entry);
        }
    }
    for (const auto& [name, value] : environment) {
        envStrings.push_back(name + "=" + value);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    std::vector<char*> envs;
    for (std::string& e : envStrings) {
        envs.push_back(e.data());
    }
    envs.push_back(nullptr);

    ProcessCost cost;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envs.data()) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return cost;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    cost.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cost.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    cost.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    cost.peakResidentKb = usage.ru_maxrss;
    return cost;
}

// The folder of this program (build/bin).
inline std::string programFolder() {
    return std::filesystem::canonical("/proc/self/exe").parent_path().string();
}

// One run of a player as a benchmark iteration: its wall time is the iteration's time, its
// CPU time and peak memory are counters, and `best` keeps the lowest CPU time so far.
inline void reportRun(benchmark::State& state, const ProcessCost& cost, double& best) {
    if (cost.exitCode != 0) {
        state.SkipWithError("the player failed");
        return;
    }
    state.SetIterationTime(cost.wallSeconds);
    state.counters["cpu_s"] = cost.cpuSeconds;
    state.counters["peak_MB"] = static_cast<double>(cost.peakResidentKb) / 1024.0;
    if (best == 0 || cost.cpuSeconds < best)
        best = cost.cpuSeconds;
}

// The benchmarks' clip, made with ffmpeg the first time: 30 s of 720p H.264 at 30 fps with
// AAC sound, in build/bench-media. Its full path; the program ends if it cannot be made.
inline std::string benchClip720p() {
    namespace fs = std::filesystem;
    static const std::string path = [] {
        const fs::path folder = fs::path(programFolder()).parent_path() / "bench-media";
        fs::create_directories(folder);
        const fs::path clip = folder / "h264-aac-720p-30s.mp4";
        if (!fs::exists(clip)) {
            const fs::path temp = clip.string() + ".tmp.mp4";
            const std::string command =
                "ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i testsrc2=size=1280x720:rate=30"
                " -f lavfi -i sine=frequency=330:sample_rate=48000 -t 30 -c:v libx264 -preset veryfast -crf 23"
                " -pix_fmt yuv420p -c:a aac -b:a 128k -movflags +faststart '" +
                temp.string() + "'";
            if (std::system(command.c_str()) != 0) {
                std::fprintf(stderr, "could not make the clip: %s\n", command.c_str());
                std::exit(1);
            }
            fs::rename(temp, clip);
        }
        return clip.string();
    }();
    return path;
}

}  // namespace bench
