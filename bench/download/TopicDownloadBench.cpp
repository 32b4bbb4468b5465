// A topic download through the download task's file loader: two videos of 250 MB served
// by orbilo-server on 127.0.0.1 (its static media folder), against the curl command on
// the same two files in the same run, and the memory this process grows by meanwhile.
// Goals: at least 0.9 of curl's rate; resident memory growth under 16 MB.
// A resumed download: the first video stopped at half way and started again, against
// "curl -C -" continuing the same half file; the bytes fetched again (those the server
// sent beyond the missing ones, from its request log). Goal: none beyond the last 64 KiB.
//
//   bench/download/run [BUILD_DIR] [benchmark options...]
// The server is the orbilo-server beside this program (or ORBILO_SERVER).

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <httplib.h>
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
#include <iterator>
#include <sstream>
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

// Counted in decimal megabytes, like the rates below, which divide by 1e6. It must stay below 4
// GiB, because boxesHead() writes the length of the last box in 32 bits.
constexpr std::size_t VIDEO_SIZE = std::size_t{250} * 1000 * 1000;
// The first name also serves as the probe for a started server and as the file of both resume
// benchmarks.
const std::vector<std::string> NAMES = {"bench-video-1.mp4", "bench-video-2.mp4"};

// A sibling of the program's folder: for build/bin it is build/bench-download. The served videos
// stay here between runs, while the storage and curl folders are emptied by the benchmarks.
fs::path workFolder() {
    return fs::path(bench::programFolder()).parent_path() / "bench-download";
}

// The resident set now (not the peak: the peak of this process includes what the
// benchmark library and the files' creation took before).
long residentKb() {
    // The first two fields of statm are the total and the resident size, both in pages. With pages
    // of 4096 bytes, 2560 resident pages give 2560 * 4 = 10240 KB. A failed read gives 0.
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The boxes of an MP4 file (ftyp, moov, then one mdat of the rest), as the download checks.
std::string boxesHead() {
    // Appends a box header of 8 bytes: the length, highest byte first, then the four letters of
    // the type. The length counts the header itself, so 16 leaves 8 bytes of content.
    auto box = [](std::string& out, std::uint32_t length, const char* type) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char((length >> shift) & 0xFF));
        out.append(type, 4);
    };
    std::string head;
    box(head, 16, "ftyp");
    // The explicit length is needed because the text holds zero bytes, at which a plain append
    // would stop.
    head.append("isom\0\0\2\0", 8);
    box(head, 16, "moov");
    // An empty box that fills the 8 content bytes announced by moov.
    box(head, 8, "free");
    // The head is 32 bytes long when this length is computed, before the mdat header is added:
    // 250,000,000 - 32 = 249,999,968. The boxes therefore end exactly at the end of the file, and
    // the head returned has 40 bytes.
    box(head, std::uint32_t(VIDEO_SIZE - head.size()), "mdat");
    return head;
}

// Leaves a file from an earlier run in place when its size and its first 40 bytes match. The rest
// isn't compared, so a change to the filler pattern alone does not rewrite existing files.
void writeVideo(const fs::path& file, unsigned seed) {
    const std::string head = boxesHead();
    if (fs::exists(file) && fs::file_size(file) == VIDEO_SIZE) {
        std::string start(head.size(), '\0');
        std::ifstream(file, std::ios::binary).read(start.data(), std::streamsize(start.size()));
        if (start == head)
            return;
    }
    std::vector<char> piece(std::size_t{1} << 20);
    // The seed gives the two videos different contents, and the shifted index varies the pattern
    // from one 512-byte block to the next.
    for (std::size_t i = 0; i < piece.size(); ++i) piece[i] = char((i * 131 + seed) ^ (i >> 9));
    std::ofstream out(file, std::ios::binary);
    out.write(head.data(), std::streamsize(head.size()));
    // The last piece is cut so that the file ends at VIDEO_SIZE: after the head and 238 full
    // pieces of 1 MiB, 438,872 bytes remain.
    for (std::size_t written = head.size(); written < VIDEO_SIZE; written += piece.size())
        out.write(piece.data(), std::streamsize(std::min(piece.size(), VIDEO_SIZE - written)));
}

// A port that was free a moment ago (bound and closed at once; nothing listens on it).
int freePort() {
    // The port in the address stays 0, which lets the system choose one; getsockname then tells
    // which. The result is 0 when either call fails.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

// Owns the server's process: the constructor prepares the videos, starts the program and waits
// until it answers; the destructor stops it. A failed start doesn't throw but leaves ready()
// false, so each benchmark checks that first.
class ServerProcess {
public:
    ServerProcess() {
        const fs::path data = workFolder() / "server";
        fs::create_directories(data / "media" / "videos");
        for (std::size_t i = 0; i < NAMES.size(); ++i)
            writeVideo(data / "media" / "videos" / NAMES[i], unsigned(i));
        const char* chosen = std::getenv("ORBILO_SERVER");
        const std::string program = chosen ? chosen : bench::programFolder() + "/orbilo-server";
        port_ = freePort();
        // Made before the fork, so that parent and child use the same path.
        const std::string log = logFile().string();
        // From here two processes run this code. The child must leave through execl or _exit and
        // never return into the benchmark.
        pid_ = fork();
        if (pid_ == 0) {
            // Its request log, which tells the bytes each answer sent.
            if (FILE* out = std::fopen(log.c_str(), "w"))
                dup2(fileno(out), STDERR_FILENO);
            const std::string port = std::to_string(port_);
            const std::string folder = data.string();
            // The arguments need the closing null pointer. On success execl does not return, so
            // the next line is reached only when the program could not be started.
            execl(program.c_str(), program.c_str(), "--port", port.c_str(), "--data", folder.c_str(),
                  static_cast<char*>(nullptr));
            // Unlike exit, this runs no static destructors and flushes no output buffers copied
            // from the parent.
            _exit(127);
        }
        httplib::Client client("127.0.0.1", port_);
        // Up to 200 tries with pauses of 50 ms, so about 10 seconds of waiting before ready_ stays
        // false. These HEAD requests may leave lines for the first video in the log, one reason
        // why bytesServed() takes a start offset.
        for (int i = 0; i < 200 && !ready_; ++i) {
            auto answer = client.Head("/media/videos/" + NAMES[0]);
            ready_ = answer && answer->status == 200;
            if (!ready_)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~ServerProcess() {
        // A failed fork leaves -1 here, and kill with -1 would signal every process this user may
        // signal. The wait afterwards collects the ended child.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool ready() const { return ready_; }
    static fs::path logFile() { return workFolder() / "server.log"; }
    fs::path media(const std::string& name) const {
        return workFolder() / "server" / "media" / "videos" / name;
    }
    std::string url(const std::string& name) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/media/videos/" + name;
    }

private:
    pid_t pid_ = -1;
    int port_ = 0;
    bool ready_ = false;
};

// Created by the first call, which main() makes, and shared by all benchmarks; destroyed when the
// program exits normally.
ServerProcess& server() {
    static ServerProcess instance;
    return instance;
}

// Collected over all repetitions for the summary in main(). A rate of 0 means that the benchmark
// did not run or did not succeed.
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
        // Without this, files of an earlier repetition, or of one that ended early with an error,
        // would still be in the storage.
        fs::remove_all(storage);
        platform::Loop loop(platform::ClockKind::Real);
        platform::net::HttpClient client(loop);
        pages::download::loadTask::FileLoader loader(storage);
        pages::download::director::Director director(storage, &loader);
        auto task = director.createTask(1, 1, "课程$专题", "");
        for (const auto& name : NAMES) task->addVideo(server().url(name), 0);

        // Taken after the loop, loader and task exist, so their own setup isn't counted as growth.
        const long before = residentKb();
        long highest = before;
        // Sampled on the loop while the bytes flow: the growth that matters is the one
        // during the transfer, not after it.
        platform::Timer sampler;
        sampler.start(
            20, platform::TimerRepeat::Repeat, [&] { highest = std::max(highest, residentKb()); }, &loop);
        const auto start = std::chrono::steady_clock::now();
        task->load();
        using pages::download::loadTask::LoadingTask;
        // If the time limit ends the wait, the status is neither of the two and the check below
        // reports the failure.
        loop.runUntil(
            [&] { return task->status() == LoadingTask::LOADED || task->status() == LoadingTask::ERROR; },
            600000);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        sampler.stop();
        highest = std::max(highest, residentKb());
        // The status alone isn't enough: both files must also lie in videos/ with their full size.
        // The existence test comes first because file_size throws for a missing file.
        bool complete = task->status() == LoadingTask::LOADED;
        for (const auto& name : NAMES)
            complete = complete && fs::exists(storage / "videos" / name) &&
                       fs::file_size(storage / "videos" / name) == VIDEO_SIZE;
        if (!complete) {
            state.SkipWithError("the topic download failed");
            return;
        }
        state.SetIterationTime(seconds);
        // Both videos count: 500,000,000 bytes in 0.5 seconds give 1000 MB/s.
        const double rate = double(VIDEO_SIZE * NAMES.size()) / seconds / 1e6;
        // The samples are in KB, so this divides by 1024: 20480 KB more than before give 20.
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
        // One curl process fetches both files, each --output paired with the URL after it. With
        // --fail an HTTP error gives a non-zero exit code instead of a saved error page.
        std::vector<std::string> argv = {"curl", "--silent", "--fail"};
        for (const auto& name : NAMES) {
            argv.push_back("--output");
            argv.push_back((folder / name).string());
            argv.push_back(server().url(name));
        }
        const bench::ProcessCost cost = bench::runToEnd(argv);
        bool ok = cost.exitCode == 0;
        // Sizes are read only while ok holds, since a failed curl may have left no file and
        // file_size would throw.
        for (const auto& name : NAMES) ok = ok && fs::file_size(folder / name) == VIDEO_SIZE;
        fs::remove_all(folder);
        fs::create_directories(folder);
        if (!ok) {
            state.SkipWithError("the curl command failed");
            return;
        }
        // The measured time covers the whole curl process, including its start, but not the
        // removal of the files.
        state.SetIterationTime(cost.wallSeconds);
        const double rate = double(VIDEO_SIZE * NAMES.size()) / cost.wallSeconds / 1e6;
        state.counters["MB_per_s"] = rate;
        bestCurlRate = std::max(bestCurlRate, rate);
    }
    fs::remove_all(folder);
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Body bytes the server's log records for the answers to `name` after `from` bytes of the log.
std::uint64_t bytesServed(const std::string& name, std::size_t from) {
    const std::string log = readAll(ServerProcess::logFile());
    std::uint64_t bytes = 0;
    // The test avoids the exception substr throws when the offset lies beyond the end of the log.
    std::istringstream lines(log.size() > from ? log.substr(from) : std::string());
    for (std::string line; std::getline(lines, line);) {
        // The space after the name keeps longer names that begin the same way from matching.
        const auto at = line.find("/media/videos/" + name + " ");
        if (at == std::string::npos)
            continue;
        std::istringstream fields(line.substr(at));
        std::string path;
        int status = 0;
        std::uint64_t sent = 0;
        // Reads the path, the status and the byte count: "/media/videos/bench-video-1.mp4 206
        // 125000000" adds 125,000,000. The sum covers every matching answer, whatever its status,
        // so repeated requests show up as well.
        fields >> path >> status >> sent;
        bytes += sent;
    }
    return bytes;
}

// Written by BM_ResumedTaskDownload and read by BM_CurlResume, so that curl continues from the
// same offset as the last successful repetition.
std::uint64_t resumedFrom = 0;
double bestResumeRate = 0;
double bestCurlResumeRate = 0;
std::int64_t worstRefetched = 0;

void BM_ResumedTaskDownload(benchmark::State& state) {
    if (!server().ready()) {
        state.SkipWithError("orbilo-server did not answer");
        return;
    }
    const fs::path storage = workFolder() / "storage";
    for (auto _ : state) {
        fs::remove_all(storage);
        platform::Loop loop(platform::ClockKind::Real);
        platform::net::HttpClient client(loop);
        pages::download::loadTask::FileLoader loader(storage);
        pages::download::director::Director director(storage, &loader);
        auto task = director.createTask(1, 1, "课程$专题", "");
        task->addVideo(server().url(NAMES[0]), 0);
        using pages::download::loadTask::LoadingTask;
        // Stopped by the pupil at half way: what arrived stays in downloading/.
        const fs::path partial = loader.partialOf(*task->videos()[0]);
        task->load();
        loop.runUntil(
            [&] {
                std::error_code error;
                // Until the partial file exists, file_size sets the error and returns the largest
                // possible value, which would pass the size test; hence the check of the error
                // too.
                return fs::file_size(partial, error) >= VIDEO_SIZE / 2 && !error;
            },
            600000);
        task->stopLoading();
        // Measured after the stop, because more than half may have arrived by then. The rate and
        // the refetched bytes both depend on this exact size.
        const std::uint64_t held = fs::file_size(partial);
        // Only what the log gains after this length is counted for the resumed part.
        const std::size_t logFrom = fs::file_size(ServerProcess::logFile());

        const auto start = std::chrono::steady_clock::now();
        task->load();
        loop.runUntil(
            [&] { return task->status() == LoadingTask::LOADED || task->status() == LoadingTask::ERROR; },
            600000);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (task->status() != LoadingTask::LOADED ||
            fs::file_size(storage / "videos" / NAMES[0]) != VIDEO_SIZE) {
            state.SkipWithError("the resumed download failed");
            return;
        }
        // The log line is written once the answer went out; the loop may have been faster.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // What the server sent minus what was missing. With 125,000,000 bytes held and 125,065,536
        // sent, 65,536 were fetched again. The operands are signed so that a smaller sum gives a
        // negative number instead of wrapping around.
        const std::int64_t refetched =
            std::int64_t(bytesServed(NAMES[0], logFrom)) - std::int64_t(VIDEO_SIZE - held);
        state.SetIterationTime(seconds);
        // Only the missing bytes count, as in BM_CurlResume, so bytes fetched twice lower the
        // rate.
        const double rate = double(VIDEO_SIZE - held) / seconds / 1e6;
        state.counters["MB_per_s"] = rate;
        state.counters["held_MB"] = double(held) / 1e6;
        state.counters["refetched_bytes"] = double(refetched);
        resumedFrom = held;
        bestResumeRate = std::max(bestResumeRate, rate);
        worstRefetched = std::max(worstRefetched, refetched);
    }
    fs::remove_all(storage);
}

// curl continuing a file that holds the same first bytes: curl -C - --output FILE URL.
void BM_CurlResume(benchmark::State& state) {
    // The offset is 0 when a filter left out the task's resume benchmark or when it failed.
    if (!server().ready() || resumedFrom == 0) {
        state.SkipWithError("no resumed download to compare with");
        return;
    }
    const fs::path folder = workFolder() / "curl";
    const fs::path file = folder / NAMES[0];
    for (auto _ : state) {
        fs::create_directories(folder);
        fs::copy_file(server().media(NAMES[0]), file, fs::copy_options::overwrite_existing);
        // Cuts the full copy to the length the task held. With "-C -" curl takes its offset from
        // the size of this file. The copying lies outside the measured time.
        fs::resize_file(file, resumedFrom);
        const bench::ProcessCost cost = bench::runToEnd(
            {"curl", "--silent", "--fail", "-C", "-", "--output", file.string(), server().url(NAMES[0])});
        const bool ok = cost.exitCode == 0 && fs::file_size(file) == VIDEO_SIZE;
        fs::remove_all(folder);
        if (!ok) {
            state.SkipWithError("the curl command failed");
            return;
        }
        state.SetIterationTime(cost.wallSeconds);
        const double rate = double(VIDEO_SIZE - resumedFrom) / cost.wallSeconds / 1e6;
        state.counters["MB_per_s"] = rate;
        bestCurlResumeRate = std::max(bestCurlResumeRate, rate);
    }
}

// Each repetition is one full download. Manual time makes the library use the value from
// SetIterationTime, leaving out setup and cleanup.
BENCHMARK(BM_TopicTaskDownload)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurlCommand)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);
// Must stay registered before BM_CurlResume, which needs the offset stored here.
BENCHMARK(BM_ResumedTaskDownload)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurlResume)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Starts the server before the first benchmark, so that creating the videos and waiting for an
    // answer happen outside the benchmarks.
    server();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Printed only when both sides have a result; a filter that selects one of them leaves out
    // this part, including the memory line.
    if (bestTaskRate > 0 && bestCurlRate > 0) {
        const double ratio = bestTaskRate / bestCurlRate;
        std::printf(
            "topic of 2 x 250 MB (best): task %.0f MB/s, curl %.0f MB/s, ratio %.2f (goal >= 0.90): %s\n",
            bestTaskRate, bestCurlRate, ratio, ratio >= 0.9 ? "met" : "NOT met");
        std::printf("resident memory growth during the task's downloads (worst): %.1f MB (goal < 16): %s\n",
                    worstGrowthMb, worstGrowthMb < 16 ? "met" : "NOT met");
    }
    if (bestResumeRate > 0 && bestCurlResumeRate > 0) {
        const double ratio = bestResumeRate / bestCurlResumeRate;
        std::printf(
            "resumed from %.0f MB of 250 (best): task %.0f MB/s, curl -C %.0f MB/s, ratio %.2f (goal >= "
            "0.90): %s\n",
            double(resumedFrom) / 1e6, bestResumeRate, bestCurlResumeRate, ratio,
            ratio >= 0.9 ? "met" : "NOT met");
        // 65536 bytes are the 64 KiB allowed, so exactly that many still meet the goal.
        std::printf("bytes fetched again (worst): %lld (goal: none beyond the last 64 KiB): %s\n",
                    static_cast<long long>(worstRefetched), worstRefetched <= 65536 ? "met" : "NOT met");
    }
    // A missed goal is only printed and does not change the exit code.
    return 0;
}
