// Throughput of orbilo-server on loopback, measured with wrk (8 connections): "Course/GetCourse" over a
// catalogue of 1000 courses, and a 64 KiB byte range of a 4 MB lesson video. An in-process figure for
// building the catalogue answer without HTTP is given beside them.
//
//   bench_server [--benchmark_...]     ORBILO_BENCH_SECONDS sets the length of each wrk run (default 5)
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

#include "app/SeedRun.h"
#include "app/ServerApp.h"
#include "seed/Catalogue.h"
#include "seed/MediaGenerator.h"
#include "seed/ProcessRunner.h"

namespace {

using namespace server;

// The benchmarks share one BenchServer, built on first use: it seeds a temporary folder, puts one
// video file in it and serves it from a thread of this process. The two HTTP benchmarks pass a
// request to runWrk, which runs wrk as a child process and reads the figures from its printed
// text, and report turns them into counters or an error. The third benchmark skips the network and
// queries the running server's store directly. Seeding has to finish before the server is created
// on the folder, and the server has to stop before the folder is removed.
constexpr int COURSES = 1000;
constexpr std::size_t VIDEO_BYTES = 4 * 1024 * 1024;

// Seeding still returns the jobs with their output paths, but no files are made; BenchServer
// writes the one video it needs itself.
class NoMedia final : public seed::MediaGenerator {
public:
    void generate(const seed::MediaJobs&, const std::filesystem::path&) override {}
};

seed::Catalogue thousandCourses() {
    const char* levels[] = {"小学", "初中", "高中"};
    const char* subjects[] = {"语文", "数学", "英语", "物理", "化学", "生物"};
    const char* years[] = {"一", "二", "三"};
    seed::Catalogue catalogue;
    for (int i = 0; i < COURSES; ++i) {
        seed::Catalogue::Course course;
        // The level changes with each course and the year with every third, so the nine grades
        // come round every nine courses. For i = 4 this is level 1 and year 1, "初中二年级".
        std::string grade = std::string(levels[i % 3]) + years[(i / 3) % 3] + "年级";
        course.name = grade + subjects[i % 6] + " 第" + std::to_string(i + 1) + "册";
        course.version = i % 2 == 0 ? "人教版" : "北师大版";
        // Grades run from 1 to 9 in step with the name above: i = 4 gives 1 + 3 + 1 = 5.
        course.grade = 1 + (i % 3) * 3 + (i / 3) % 3;
        course.gradeName = grade;
        course.subject = 1 + i % 6;
        course.subjectName = subjects[i % 6];
        course.teacher = "老师" + std::to_string(i);
        course.colour = "0x2f6db5";
        for (int t = 0; t < 3; ++t) {
            seed::Catalogue::Topic topic;
            topic.name = "第" + std::to_string(t + 1) + "单元$第" + std::to_string(t + 1) + "课";
            // The third topic of each course has no video, so the catalogue also holds topics
            // without one.
            if (t < 2) {
                topic.videos.push_back({"第" + std::to_string(t + 1) + "讲", 20});
            }
            course.topics.push_back(topic);
        }
        catalogue.courses.push_back(course);
    }
    return catalogue;
}

// One server over a seeded temporary folder for all benchmarks of the run.
struct BenchServer {
    BenchServer() {
        // mkdtemp replaces the six X's in place, so it needs a writable string, which afterwards
        // holds the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "orbilo-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        data = pattern;
        util::Log quiet(nullptr);
        NoMedia media;
        app::SeedRun::Config seed;
        seed.dataFolder = data;
        // Cheap hashing shortens the seeding; none of the benchmarks logs in.
        seed.passwordStrength = auth::PasswordHasher::Strength::minimal();
        auto seeded = app::SeedRun::run(seed, thousandCourses(), media, quiet);
        // The first video's high quality, with bytes of a real-sized lesson.
        std::filesystem::path video = data / "media" / seeded.jobs.videos.at(0).outputs[2];
        std::filesystem::create_directories(video.parent_path());
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the server starts.
        std::ofstream(video, std::ios::binary) << std::string(VIDEO_BYTES, 'v');
        videoPath = "/media/" + seeded.jobs.videos.at(0).outputs[2].generic_string();

        devNull.open("/dev/null");
        app::ServerConfig config;
        config.dataFolder = data;
        // With port 0 the system picks a free port; bind() returns it before the serving thread
        // starts, so url() is valid once the constructor is done.
        config.port = 0;
        config.log = &devNull;  // the request log is formatted and written as in service
        app = std::make_unique<app::ServerApp>(config);
        port = app->bind();
        serving = std::thread([this] { app->serve(); });
    }
    ~BenchServer() {
        // The order matters: stopping lets serve() return, joining waits for that, and only then
        // is the folder deleted.
        app->stop();
        serving.join();
        std::filesystem::remove_all(data);
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    std::filesystem::path data;
    std::string videoPath;
    std::ofstream devNull;
    std::unique_ptr<app::ServerApp> app;
    std::thread serving;
    int port = 0;
};

BenchServer& benchServer() {
    // The benchmarks call this before their timed loops, so the seeding done by the first call is
    // not measured. The server lives until the program exits.
    static BenchServer server;
    return server;
}

double milliseconds(const std::string& value, const std::string& unit) {
    double number = std::stod(value);
    // "850us" becomes 0.85 and "1.2s" becomes 1200; the patterns in runWrk let through only us, ms
    // and s, so the rest is already in milliseconds.
    if (unit == "us")
        return number / 1000;
    if (unit == "s")
        return number * 1000;
    return number;
}

struct WrkFigures {
    // Zero stands for a run without usable figures, and report relies on that.
    double requestsPerSecond = 0;
    double medianMs = 0;
    double p99Ms = 0;
    std::string report;
};

WrkFigures runWrk(const std::vector<std::string>& extra, const std::string& url) {
    const char* seconds = std::getenv("ORBILO_BENCH_SECONDS");
    std::vector<std::string> arguments{"wrk", "-t2", "-c8", "-d" + std::string(seconds ? seconds : "5") + "s",
                                       "--latency"};
    // Extra options go before the URL, which stays the last argument.
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    arguments.push_back(url);
    seed::ProcessRunner::Result result = seed::ProcessRunner::run(arguments);
    WrkFigures figures;
    figures.report = result.output + result.errors;
    std::smatch match;
    if (std::regex_search(result.output, match, std::regex("Requests/sec:\\s+([0-9.]+)"))) {
        figures.requestsPerSecond = std::stod(match[1]);
    }
    // The line break and indent tie the match to a row of the latency table, such as "     50%
    // 1.10ms". Without a match the figure stays 0.
    if (std::regex_search(result.output, match, std::regex("\\n\\s+50%\\s+([0-9.]+)(us|ms|s)"))) {
        figures.medianMs = milliseconds(match[1], match[2]);
    }
    if (std::regex_search(result.output, match, std::regex("\\n\\s+99%\\s+([0-9.]+)(us|ms|s)"))) {
        figures.p99Ms = milliseconds(match[1], match[2]);
    }
    if (std::regex_search(result.output, match, std::regex("Non-2xx or 3xx responses: (\\d+)"))) {
        figures.requestsPerSecond = 0;  // a run with failed answers measures nothing
    }
    return figures;
}

void report(benchmark::State& state, const WrkFigures& figures) {
    if (figures.requestsPerSecond == 0) {
        // The start of wrk's own output is added, so a missing program or a refused request can be
        // told apart.
        state.SkipWithError(("wrk gave no figures: " + figures.report.substr(0, 300)).c_str());
        return;
    }
    state.counters["requests_per_s"] = figures.requestsPerSecond;
    state.counters["median_ms"] = figures.medianMs;
    state.counters["p99_ms"] = figures.p99Ms;
}

void GetCourseWithWrk(benchmark::State& state) {
    BenchServer& server = benchServer();
    // wrk takes a POST method and body from a Lua script. It is kept in the server's folder and so
    // is removed with it.
    std::filesystem::path script = server.data / "get-course.lua";
    std::ofstream(script) << "wrk.method = \"POST\"\n"
                             "wrk.body = '{\"PageNumber\":1,\"PageSize\":1000}'\n"
                             "wrk.headers[\"Content-Type\"] = \"application/json\"\n"
                             "wrk.headers[\"User-Agent\"] = \"vantu (bench) Quor 1.0.0\"\n";
    for (auto _ : state) {
        report(state, runWrk({"-s", script.string()}, server.url("/api/Course/GetCourse")));
    }
}
// One iteration is one whole wrk run, which makes many requests itself. The benchmark's own time
// is therefore just the length of that run, and the results are in the counters.
BENCHMARK(GetCourseWithWrk)->Iterations(1)->Unit(benchmark::kSecond);

void VideoRangeWithWrk(benchmark::State& state) {
    BenchServer& server = benchServer();
    for (auto _ : state) {
        // Both ends of a range are inclusive: 1114111 - 1048576 + 1 = 65536 bytes, starting 1 MiB
        // into the 4 MiB file.
        report(state, runWrk({"-H", "Range: bytes=1048576-1114111"}, server.url(server.videoPath)));
    }
}
BENCHMARK(VideoRangeWithWrk)->Iterations(1)->Unit(benchmark::kSecond);

// The same answer without HTTP: store queries and JSON for 1000 courses.
void GetCourseInProcess(benchmark::State& state) {
    BenchServer& server = benchServer();
    auto& store = server.app->store();
    for (auto _ : state) {
        auto courses = store.courses(std::nullopt, 0, 1000);
        benchmark::DoNotOptimize(courses.data());
        // A short list would be quicker to build and make the figure look better than it is.
        if (courses.size() != COURSES) {
            state.SkipWithError("the catalogue is not complete");
        }
    }
}
BENCHMARK(GetCourseInProcess)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
