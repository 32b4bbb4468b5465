// A topic download through the download task's file loader: two videos of 250 MB served
// by orbilo-server on 127.0.0.1 (its static media folder), against the curl command on
// the same two files in the same run, and the memory this process grows by meanwhile.
// Goals: at least 0.9 of curl's rate; resident memory growth under 16 MB.
//
//   bench/download/run [BUILD_DIR] [benchmark options...]
// The server is the orbilo-server beside this program (or ORBILO_SERVER).

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../platform_media/ChildProcess.h"
#include "pages/download/director/Director.h"
#include "pages/download/loadTask/FileLoader.h"
#include "platform/loop/Loop.h"
#include "platform/loop/Timer.h"
#include "platform/net/HttpClient.h"

namespace {

namespace fs = std::filesystem;

// Two benchmarks fetch the same generated files from one child server, first through a task driven
// by the event loop, then through a spawned curl process. The server is a function-local static
// that main touches before the benchmarks run, so making the files and starting up stay out of the
// measurements. Each repetition folds its result into namespace-level totals, because the
// benchmark function is called afresh every time. After the run, main compares those totals with
// the goals and prints the verdict; a missed goal does not change the exit code.
constexpr std::size_t VIDEO_SIZE = std::size_t{250} * 1000 * 1000;
const std::vector<std::string> NAMES = {"bench-video-1.mp4", "bench-video-2.mp4"};

// A sibling of the program's own folder: a program in build/bin works in build/bench-download.
fs::path workFolder() {
    return fs::path(bench::programFolder()).parent_path() / "bench-download";
}

// The resident set now (not the peak: the peak of this process includes what the
// benchmark library and the files' creation took before).
long residentKb() {
    // statm counts in pages and its second field is the resident set, so the first is read only to
    // get past it. With 4096-byte pages the factor is 4: 1000 pages are 4000 KB.
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void writeVideo(const fs::path& file, unsigned seed) {
    // Only the size is compared, so a half-written file is made again, but after a change to the
    // byte pattern the old files must be deleted by hand.
    if (fs::exists(file) && fs::file_size(file) == VIDEO_SIZE)
        return;
    std::vector<char> piece(std::size_t{1} << 20);
    // Without the shifted term the bytes would repeat every 256 positions.
    for (std::size_t i = 0; i < piece.size(); ++i) piece[i] = char((i * 131 + seed) ^ (i >> 9));
    std::ofstream out(file, std::ios::binary);
    // The last piece is cut to fit: 238 full pieces make 249,561,088 bytes, and the 239th write
    // adds the remaining 438,912.
    for (std::size_t written = 0; written < VIDEO_SIZE; written += piece.size())
        out.write(piece.data(), std::streamsize(std::min(piece.size(), VIDEO_SIZE - written)));
}

// A port that was free a moment ago (bound and closed at once; nothing listens on it).
int freePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    // The port in the address is still 0, which lets the kernel choose one; getsockname then reads
    // the choice back. If either call fails, the result is 0.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

class ServerProcess {
public:
    // A server that never answers is not an exception here: ready_ stays false, and each benchmark
    // checks it and skips.
    ServerProcess() {
        const fs::path data = workFolder() / "server";
        fs::create_directories(data / "media" / "videos");
        // The index is the seed, so the two files differ in content.
        for (std::size_t i = 0; i < NAMES.size(); ++i) writeVideo(data / "media" / "videos" / NAMES[i], unsigned(i));
        const char* chosen = std::getenv("ORBILO_SERVER");
        const std::string program = chosen ? chosen : bench::programFolder() + "/orbilo-server";
        port_ = freePort();
        pid_ = fork();
        if (pid_ == 0) {
            const std::string port = std::to_string(port_);
            const std::string folder = data.string();
            execl(program.c_str(), program.c_str(), "--port", port.c_str(), "--data", folder.c_str(),
                  static_cast<char*>(nullptr));
            // Reached only if execl fails. _exit leaves without running the exit handlers and
            // stdio flushing copied from the parent.
            _exit(127);
        }
        httplib::Client client("127.0.0.1", port_);
        // Up to 200 tries with 50 ms pauses, so about 10 seconds when connections are refused at
        // once. HEAD asks for the status without moving the 250 MB body.
        for (int i = 0; i < 200 && !ready_; ++i) {
            auto answer = client.Head("/media/videos/" + NAMES[0]);
            ready_ = answer && answer->status == 200;
            if (!ready_)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~ServerProcess() {
        // After a failed fork pid_ is -1, and kill(-1) would signal every process this user may
        // signal.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool ready() const { return ready_; }
    std::string url(const std::string& name) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/media/videos/" + name;
    }

private:
    pid_t pid_ = -1;
    int port_ = 0;
    bool ready_ = false;
};

ServerProcess& server() {
    static ServerProcess instance;
    return instance;
}

// Zero means that no repetition has finished; main relies on this.
double bestTaskRate = 0;
double bestCurlRate = 0;
double worstGrowthMb = 0;

void BM_TopicTaskDownload(benchmark::State& state) {
    if (!server().ready()) {
        state.SkipWithError("orbilo-server did not answer");
        return;
    }
    const fs::path storage = workFolder() / "storage";
    for (auto _ : state) {
        // Emptied before the clock starts, so the size checks below cannot pass on files from an
        // earlier repetition.
        fs::remove_all(storage);
        // Declared first so that it is destroyed last, after the client, task and timer that use
        // it.
        platform::Loop loop(platform::ClockKind::Real);
        platform::net::HttpClient client(loop);
        pages::download::loadTask::FileLoader loader(storage);
        pages::download::director::Director director(storage, &loader);
        auto task = director.createTask(1, 1, "课程$专题", "");
        for (const auto& name : NAMES) task->addVideo(server().url(name), 0);

        // Read after the loader and task exist, so their setup is not counted as growth.
        const long before = residentKb();
        long highest = before;
        // Sampled on the loop while the bytes flow: the growth that matters is the one
        // during the transfer, not after it.
        platform::Timer sampler;
        sampler.start(20, platform::TimerRepeat::Repeat, [&] { highest = std::max(highest, residentKb()); }, &loop);
        const auto start = std::chrono::steady_clock::now();
        task->load();
        using pages::download::loadTask::LoadingTask;
        // ERROR ends the wait too, so a failed download does not sit out the limit. If the limit
        // runs out, the status is not LOADED and the run counts as failed.
        loop.runUntil([&] { return task->status() == LoadingTask::LOADED || task->status() == LoadingTask::ERROR; },
                      600000);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        sampler.stop();
        highest = std::max(highest, residentKb());
        // The status alone is not enough: both files must have their full size. exists comes first
        // because file_size throws for a missing file.
        bool complete = task->status() == LoadingTask::LOADED;
        for (const auto& name : NAMES)
            complete = complete && fs::exists(storage / "videos" / name) &&
                       fs::file_size(storage / "videos" / name) == VIDEO_SIZE;
        if (!complete) {
            state.SkipWithError("the topic download failed");
            return;
        }
        state.SetIterationTime(seconds);
        // Decimal megabytes: 500 MB in 2 s gives 250 MB/s. The growth below is divided by 1024
        // instead.
        const double rate = double(VIDEO_SIZE * NAMES.size()) / seconds / 1e6;
        const double growth = double(highest - before) / 1024.0;
        state.counters["MB_per_s"] = rate;
        state.counters["rss_growth_MB"] = growth;
        bestTaskRate = std::max(bestTaskRate, rate);
        worstGrowthMb = std::max(worstGrowthMb, growth);
    }
    fs::remove_all(storage);
}

void BM_CurlCommand(benchmark::State& state) {
    if (!server().ready()) {
        state.SkipWithError("orbilo-server did not answer");
        return;
    }
    const fs::path folder = workFolder() / "curl";
    fs::create_directories(folder);
    for (auto _ : state) {
        // One curl process fetches both files in turn. With --fail an HTTP error gives a nonzero
        // exit code instead of a saved error page.
        std::vector<std::string> argv = {"curl", "--silent", "--fail"};
        for (const auto& name : NAMES) {
            argv.push_back("--output");
            argv.push_back((folder / name).string());
            argv.push_back(server().url(name));
        }
        const bench::ProcessCost cost = bench::runToEnd(argv);
        bool ok = cost.exitCode == 0;
        // After a failed run, ok is already false and file_size is not called on a file that may
        // be missing.
        for (const auto& name : NAMES) ok = ok && fs::file_size(folder / name) == VIDEO_SIZE;
        fs::remove_all(folder);
        // curl does not create the output folder by itself, so it must exist again before the next
        // run.
        fs::create_directories(folder);
        if (!ok) {
            state.SkipWithError("the curl command failed");
            return;
        }
        // This time runs from the spawn to the exit, so curl's startup is part of its rate.
        state.SetIterationTime(cost.wallSeconds);
        const double rate = double(VIDEO_SIZE * NAMES.size()) / cost.wallSeconds / 1e6;
        state.counters["MB_per_s"] = rate;
        bestCurlRate = std::max(bestCurlRate, rate);
    }
    fs::remove_all(folder);
}

BENCHMARK(BM_TopicTaskDownload)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurlCommand)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    server();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A filter that runs only one benchmark leaves the other rate at 0, and then neither line is
    // printed.
    if (bestTaskRate > 0 && bestCurlRate > 0) {
        const double ratio = bestTaskRate / bestCurlRate;
        // The verdict uses the unrounded ratio: 0.896 prints as 0.90 and still reads "NOT met".
        std::printf("topic of 2 x 250 MB (best): task %.0f MB/s, curl %.0f MB/s, ratio %.2f (goal >= 0.90): %s\n",
                    bestTaskRate, bestCurlRate, ratio, ratio >= 0.9 ? "met" : "NOT met");
        std::printf("resident memory growth during the task's downloads (worst): %.1f MB (goal < 16): %s\n",
                    worstGrowthMb, worstGrowthMb < 16 ? "met" : "NOT met");
    }
    return 0;
}
