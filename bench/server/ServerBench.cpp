// Throughput of orbilo-server on loopback, measured with wrk: "Course/GetCourse" over a catalogue of
// 1000 courses against Debian's nginx serving the same answer bytes as a file, at 8 and 64
// connections; a 64 KiB byte range of a 4 MB lesson video; and in-process figures for the
// catalogue answer without HTTP.
//
//   bench_server [--benchmark_...]
//   ORBILO_BENCH_SECONDS      length of each wrk run (default 3)
//   ORBILO_BENCH_ROUNDS       interleaved rounds of the nginx comparison (default 5)
//   ORBILO_BENCH_WRK_THREADS  wrk's threads (default 4, at most the connections)
//   --benchmark_filter=CataloguePage  only the in-process figures
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Nginx.h"
#include "Wrk.h"
#include "api/CataloguePages.h"
#include "api/Envelope.h"
#include "app/SeedRun.h"
#include "app/ServerApp.h"
#include "seed/Catalogue.h"
#include "seed/MediaGenerator.h"

namespace {

using namespace server;

constexpr int COURSES = 1000;
constexpr std::size_t VIDEO_BYTES = 4 * 1024 * 1024;
constexpr const char* COURSE_PAGE = "{\"PageNumber\":1,\"PageSize\":1000}";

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

    // The bytes of the whole catalogue page as a guest gets them.
    std::string courseAnswer() const {
        httplib::Client client("127.0.0.1", port);
        auto result = client.Post("/api/Course/GetCourse", COURSE_PAGE, "application/json");
        if (!result || result->status != 200 || result->body.rfind("{\"State\":1,", 0) != 0) {
            throw std::runtime_error("the catalogue page could not be had");
        }
        return result->body;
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

int setting(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

bench::WrkRun wrk(int connections) {
    bench::WrkRun run;
    run.connections = connections;
    run.threads = std::min(connections, setting("ORBILO_BENCH_WRK_THREADS", 4));
    run.seconds = setting("ORBILO_BENCH_SECONDS", 3);
    return run;
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

bool failed(benchmark::State& state, const bench::WrkRun::Figures& figures) {
    if (figures.requestsPerSecond == 0) {
        state.SkipWithError(("wrk gave no figures: " + figures.report.substr(0, 300)).c_str());
        return true;
    }
    return false;
}

// Medians over interleaved runs of one kind of run (one load on one server).
struct Series {
    std::vector<double> requests;
    std::vector<double> medians;
    std::vector<double> p99s;

    void add(const bench::WrkRun::Figures& figures) {
        requests.push_back(figures.requestsPerSecond);
        medians.push_back(figures.medianMs);
        p99s.push_back(figures.p99Ms);
    }
};

// "Course/GetCourse" for the whole catalogue (a guest's POST) against nginx serving the same bytes
// as a file, at 8 and at 64 connections. The machine may be shared with other work: the two are
// measured in turn, round after round (ORBILO_BENCH_ROUNDS, default 5), and the table gives medians,
// the ratio being the median of each round's ratio.
void GetCourseAgainstNginx(benchmark::State& state) {
    BenchServer& server = benchServer();
    std::filesystem::path script = server.data / "get-course.lua";
    std::ofstream(script) << "wrk.method = \"POST\"\n"
                             "wrk.body = '"
                          << COURSE_PAGE
                          << "'\n"
                             "wrk.headers[\"Content-Type\"] = \"application/json\"\n"
                             "wrk.headers[\"User-Agent\"] = \"vantu (bench) Quor 1.0.0\"\n";
    std::string answer = server.courseAnswer();
    bench::Nginx nginx("course.json", answer);
    int rounds = setting("ORBILO_BENCH_ROUNDS", 5);
    const int loads[] = {8, 64};
    std::map<int, Series> ours;
    std::map<int, Series> theirs;
    std::map<int, std::vector<double>> ratios;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            for (int connections : loads) {
                bench::WrkRun run = wrk(connections);
                auto yardstick = run.run(nginx.url("/course.json"));
                run.extra = {"-s", script.string()};
                auto figures = run.run(server.url("/api/Course/GetCourse"));
                if (failed(state, yardstick) || failed(state, figures)) {
                    return;
                }
                theirs[connections].add(yardstick);
                ours[connections].add(figures);
                ratios[connections].push_back(figures.requestsPerSecond / yardstick.requestsPerSecond);
            }
        }
    }
    std::printf(
        "\n\"Course/GetCourse\", %d courses (%zu bytes), wrk -t%d, medians of %d interleaved %d s runs\n",
        COURSES, answer.size(), wrk(8).threads, rounds, wrk(8).seconds);
    std::printf(
        "| connections | orbilo-server req/s | p50 ms | p99 ms | nginx req/s | p50 ms | p99 ms | ratio |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (int connections : loads) {
        const Series& a = ours[connections];
        const Series& b = theirs[connections];
        std::printf("| %d | %.0f | %.2f | %.2f | %.0f | %.2f | %.2f | %.3f |\n", connections,
                    median(a.requests), median(a.medians), median(a.p99s), median(b.requests),
                    median(b.medians), median(b.p99s), median(ratios[connections]));
        std::string at = "_c" + std::to_string(connections);
        state.counters["requests_per_s" + at] = median(a.requests);
        state.counters["p50_ms" + at] = median(a.medians);
        state.counters["p99_ms" + at] = median(a.p99s);
        state.counters["nginx_requests_per_s" + at] = median(b.requests);
        state.counters["ratio" + at] = median(ratios[connections]);
    }
    std::fflush(stdout);
}
BENCHMARK(GetCourseAgainstNginx)->Iterations(1)->Unit(benchmark::kSecond);

void VideoRangeWithWrk(benchmark::State& state) {
    BenchServer& server = benchServer();
    for (auto _ : state) {
        bench::WrkRun run = wrk(8);
        run.extra = {"-H", "Range: bytes=1048576-1114111"};
        auto figures = run.run(server.url(server.videoPath));
        if (failed(state, figures)) {
            return;
        }
        state.counters["requests_per_s"] = figures.requestsPerSecond;
        state.counters["median_ms"] = figures.medianMs;
        state.counters["p99_ms"] = figures.p99Ms;
    }
}
BENCHMARK(VideoRangeWithWrk)->Iterations(1)->Unit(benchmark::kSecond);

// The catalogue page without HTTP: the rows read from the store; the first answer of a page (its
// rows read and written); the answer kept for guests; and a pupil's answer filled into it.
void CataloguePageRows(benchmark::State& state) {
    store::Store& store = benchServer().app->store();
    for (auto _ : state) {
        auto courses = store.courses(std::nullopt, 0, COURSES);
        benchmark::DoNotOptimize(courses.data());
    }
}
BENCHMARK(CataloguePageRows)->Unit(benchmark::kMillisecond);

std::size_t cataloguePage(api::CataloguePages& pages, std::optional<std::int64_t> user) {
    std::string text(api::Envelope::SUCCESS_HEAD);
    api::MethodAnswer answer(text);
    api::Paging paging;
    paging.size = COURSES;
    pages.answer(paging, user, answer);
    return answer.kept() ? answer.kept()->size() : text.size();
}

void CataloguePageWritten(benchmark::State& state) {
    BenchServer& server = benchServer();
    api::PublicUrls urls(server.url(""));
    for (auto _ : state) {
        api::CataloguePages pages(server.app->store(), urls);
        benchmark::DoNotOptimize(cataloguePage(pages, std::nullopt));
    }
}
BENCHMARK(CataloguePageWritten)->Unit(benchmark::kMillisecond);

void CataloguePageKept(benchmark::State& state) {
    BenchServer& server = benchServer();
    api::PublicUrls urls(server.url(""));
    api::CataloguePages pages(server.app->store(), urls);
    for (auto _ : state) {
        benchmark::DoNotOptimize(cataloguePage(pages, std::nullopt));
    }
}
BENCHMARK(CataloguePageKept)->Unit(benchmark::kMicrosecond);

// A pupil who has studied a topic of every tenth course.
void CataloguePageForAPupil(benchmark::State& state) {
    BenchServer& server = benchServer();
    store::Store& store = server.app->store();
    static const std::int64_t pupil = [&store] {
        std::int64_t id = store.addUser({0, "bench-pupil", "-", 0, 0, 0, "", false, 0}).value();
        for (int course = 1; course <= COURSES; course += 10) {
            store.putStudy(id, store.topics(course, std::nullopt).at(0).id, 600, 2);
        }
        return id;
    }();
    api::PublicUrls urls(server.url(""));
    api::CataloguePages pages(server.app->store(), urls);
    for (auto _ : state) {
        benchmark::DoNotOptimize(cataloguePage(pages, pupil));
    }
}
BENCHMARK(CataloguePageForAPupil)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
