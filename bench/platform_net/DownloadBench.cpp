// Download throughput of 1 GiB from a loopback server into a file: the platform's HttpClient
// (curl's multi interface on the loop, streamed to disk) against the curl command, side by
// side in one run, and the growth of this process's peak memory during HttpClient's
// downloads. Goals: at least 0.9 of the curl command's rate; peak memory growth under 64 MB.

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../platform_media/ChildProcess.h"
#include "platform/loop/Loop.h"
#include "platform/net/HttpClient.h"

namespace {

namespace fs = std::filesystem;

// Both benchmarks fetch the same body from one LoopbackServer, which runs on a thread of this
// process, and write it to the same target file. Each run deletes the file again, so the runs must
// follow one another. The best rate of each side and the two memory readings are kept in
// namespace-level variables, because the benchmark functions are called afresh for each
// repetition. main starts the server first, runs the benchmarks and compares those variables at
// the end.
constexpr std::size_t SIZE = std::size_t{1} << 30;
constexpr std::size_t PIECE = std::size_t{1} << 20;

// Serves /gigabyte from one generated mebibyte, so the server itself costs little.
class LoopbackServer {
public:
    LoopbackServer() : piece_(PIECE) {
        for (std::size_t i = 0; i < piece_.size(); ++i) {
            // The product alone repeats every 256 bytes; the shifted term changes the pattern
            // every 512. Byte 0 is 0, while byte 512 is 0 ^ 1 = 1.
            piece_[i] = static_cast<char>((i * 131) ^ (i >> 9));
        }
        server_.Get("/gigabyte", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(SIZE, "application/octet-stream",
                                     [this](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                         // The offset is folded into the one piece, and a write
                                         // stops at the piece's end, so it may deliver less than
                                         // was asked; httplib then calls again with a later
                                         // offset. Offset 1,500,000 gives at = 451,424 and at most
                                         // 597,152 bytes.
                                         const std::size_t at = offset % PIECE;
                                         sink.write(piece_.data() + at, std::min(length, PIECE - at));
                                         return true;
                                     });
        });
        // Binding comes before the thread starts, so port_ is set when url() is first used.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Returning only when the server runs keeps its start-up out of the first measured
        // download.
        while (!server_.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~LoopbackServer() {
        // stop() makes listen_after_bind return; without it the join would wait forever.
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/gigabyte"; }

private:
    std::vector<char> piece_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

LoopbackServer& server() {
    static LoopbackServer instance;
    return instance;
}

std::string targetFile() {
    // The folder becomes a sibling of the program's own: /b/bin gives /b/bench-net/download.bin.
    const fs::path folder = fs::path(bench::programFolder()).parent_path() / "bench-net";
    fs::create_directories(folder);
    return (folder / "download.bin").string();
}

long peakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // This is a high-water mark that never falls, in KiB on Linux, so growth needs a reading taken
    // before the first download.
    return usage.ru_maxrss;
}

// Zero means that no run succeeded, and main then prints no verdict.
double bestClientRate = 0;
double bestCurlRate = 0;
long peakBeforeKb = 0;
long peakAfterKb = 0;

void BM_HttpClientDownload(benchmark::State& state) {
    const std::string url = server().url();
    const std::string file = targetFile();
    // Only the first repetition sets the baseline, so the growth spans the repetitions together.
    if (peakBeforeKb == 0) {
        peakBeforeKb = peakResidentKb();
    }
    for (auto _ : state) {
        platform::Loop loop(platform::ClockKind::Real);
        platform::net::HttpClient client(loop);
        bool ended = false;
        bool ok = false;
        platform::net::HttpHandlers handlers;
        handlers.done = [&](platform::net::HttpResponse& response) {
            // A transfer that ends with another byte count is treated as failed.
            ok = response.bytesReceived == SIZE;
            ended = true;
        };
        handlers.failed = [&](const platform::net::HttpFailure&) { ended = true; };
        const auto start = std::chrono::steady_clock::now();
        platform::net::HttpTransfer transfer = client.download(
            platform::net::HttpRequest{platform::net::HttpMethod::Get, url, {}, {}}, file, handlers);
        // Either handler ends the wait. If the limit is reached first, ok is still false and the
        // run is reported as an error.
        loop.runUntil([&] { return ended; }, 300000);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Removal happens after the clock was read and before the check, so a failed run leaves no
        // partial file.
        fs::remove(file);
        if (!ok) {
            state.SkipWithError("the download failed");
            return;
        }
        state.SetIterationTime(seconds);
        // Millions of bytes per second: 1 GiB in 0.5 s gives about 2147.
        const double rate = static_cast<double>(SIZE) / seconds / 1e6;
        state.counters["MB_per_s"] = rate;
        bestClientRate = std::max(bestClientRate, rate);
    }
    peakAfterKb = peakResidentKb();
    state.counters["peak_growth_MB"] = static_cast<double>(peakAfterKb - peakBeforeKb) / 1024.0;
}

void BM_CurlCommand(benchmark::State& state) {
    const std::string url = server().url();
    const std::string file = targetFile();
    for (auto _ : state) {
        const bench::ProcessCost cost = bench::runToEnd({"curl", "--silent", "--output", file, url});
        // The size is compared because curl, called this way, also exits with 0 on an HTTP error
        // page. exists() comes first since file_size throws for a missing file.
        const bool ok = cost.exitCode == 0 && fs::exists(file) && fs::file_size(file) == SIZE;
        fs::remove(file);
        if (!ok) {
            state.SkipWithError("the curl command failed");
            return;
        }
        state.SetIterationTime(cost.wallSeconds);
        const double rate = static_cast<double>(SIZE) / cost.wallSeconds / 1e6;
        state.counters["MB_per_s"] = rate;
        bestCurlRate = std::max(bestCurlRate, rate);
    }
}

// The reported time is the one given to SetIterationTime, which leaves out the clean-up.
BENCHMARK(BM_HttpClientDownload)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurlCommand)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    server();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Both rates must be present, which also keeps the division away from zero.
    if (bestClientRate > 0 && bestCurlRate > 0) {
        const double ratio = bestClientRate / bestCurlRate;
        const double growthMb = static_cast<double>(peakAfterKb - peakBeforeKb) / 1024.0;
        std::printf(
            "1 GiB download (best): HttpClient %.0f MB/s, curl %.0f MB/s, ratio %.2f (goal >= 0.90): %s\n",
            bestClientRate, bestCurlRate, ratio, ratio >= 0.9 ? "met" : "NOT met");
        std::printf("peak memory growth during HttpClient downloads: %.1f MB (goal < 64): %s\n", growthMb,
                    growthMb < 64 ? "met" : "NOT met");
    }
    return 0;
}
