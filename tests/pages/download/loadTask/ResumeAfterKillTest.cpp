// A download under way when the program is killed (kill -9, a child process of this test):
// started again on the same storage, the task goes on by itself and asks only for the bytes
// it does not hold, with the validator of the first answer.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "pages/download/loadTask/DownloadBed.h"
#include "support/Mp4Bytes.h"
#include "support/VideoStandIn.h"

// POSIX leaves this declaration to the program. It stands outside the unnamed namespace, where it
// would name a different variable.
extern char** environ;

namespace {

namespace stdfs = std::filesystem;
using download_test::DownloadBed;
using pages::download::loadTask::LoadingTask;
using pages::download::loadTask::Video;

// Set only in the environment of the child. Without it the child's test skips itself, so an
// ordinary run of all tests does not wait in it.
constexpr const char* CHILD = "ORBILO_RESUME_CHILD";
// 4194304 bytes, so half of the video is 2097152.
constexpr std::size_t KILLED_SIZE = 4 << 20;

// The child's orders: storage folder, video address, the file it writes once half arrived.
struct Orders {
    std::string storage, URL, halfway;
};

// Runs this same test program again with a filter that picks only the child's test. The orders
// travel in the environment. Returns -1 if the process could not be started.
pid_t spawnChild(const Orders& orders) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back(std::string(CHILD) + "=1");
    env.push_back("ORBILO_RESUME_STORAGE=" + orders.storage);
    env.push_back("ORBILO_RESUME_URL=" + orders.URL);
    env.push_back("ORBILO_RESUME_HALFWAY=" + orders.halfway);
    std::vector<char*> envp;
    // The pointers are taken only after the last push_back: a vector that grows moves its strings,
    // and earlier pointers would be left dangling.
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // On Linux this link leads to the running program, whatever the working directory or the name
    // it was started with.
    std::string self = stdfs::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=ResumeAfterKillChild.DownloadsUntilKilled";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    return pid;
}

TEST(ResumeAfterKill, TheTaskGoesOnByItselfWithTheMissingBytesOnly) {
    DownloadBed bed;
    test::VideoStandIn host;
    const std::string path = "/v/lesson.mp4";
    host.serve(path, test::mp4Bytes("killed", KILLED_SIZE));
    // The first answer stops after half of the bytes, so the child is still in the middle of its
    // download when it is killed.
    host.then(path, test::VideoStandIn::Answer::Stall);
    host.start();
    const stdfs::path halfway = bed.root.path() / "halfway";
    const pid_t child = spawnChild({bed.storage().string(), host.url(path), halfway.string()});
    // Has to come before the kill: with -1 as process id, kill() signals every process it may
    // reach.
    ASSERT_GT(child, 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!stdfs::exists(halfway) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::kill(child, SIGKILL);
    // Killed and waited for before the checks below, so a failed check does not leave a child
    // running or a zombie behind.
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(stdfs::exists(halfway)) << "the child did not get half of the video";
    // Ended by the signal, not by its own _Exit(1): no destructor or last save of the child had a
    // chance to run.
    ASSERT_TRUE(WIFSIGNALED(status));
    host.release();

    // Read before the bed's director touches the folder, so this is exactly what the killed
    // process had on disk.
    const std::string saved = bed.read(bed.storage() / "director" / "task-1-1.xml");
    EXPECT_NE(saved.find("loading=\"1\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("total=\"" + std::to_string(KILLED_SIZE) + "\" etag="), std::string::npos) << saved;

    // Started again: nobody clicks.
    ASSERT_TRUE(bed.readTasks(bed.director));
    ASSERT_EQ(bed.director.tasks().size(), 1u);
    auto task = bed.director.tasks()[0];
    ASSERT_TRUE(bed.runUntil([&] { return task->status() == LoadingTask::LOADED; }));
    const auto seen = host.seen(path);
    // One request from the child and one from this process. A third would mean that the download
    // was started twice or had to be tried again.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].range, "bytes=" + std::to_string(KILLED_SIZE / 2) + "-");
    EXPECT_EQ(seen[1].ifRange, "\"lesson.mp4-1\"");
    EXPECT_EQ(seen[1].status, 206);
    EXPECT_EQ(seen[1].bytes, KILLED_SIZE / 2) << "only the missing half";
    EXPECT_TRUE(bed.read(bed.videos() / "lesson.mp4") == host.bytes(path));
}

// Runs only as the child of the test above: downloads until half arrived, then waits to
// be killed.
TEST(ResumeAfterKillChild, DownloadsUntilKilled) {
    if (!std::getenv(CHILD))
        GTEST_SKIP() << "runs as a child process of ResumeAfterKill";
    const stdfs::path storage = std::getenv("ORBILO_RESUME_STORAGE");
    platform::Loop loop{platform::ClockKind::Virtual};
    platform::net::HttpClient client{loop};
    pages::download::loadTask::FileLoader loader(storage);
    pages::download::director::Director director(storage, &loader);
    auto task = director.createTask(1, 1, "课程$专题", "");
    task->addVideo(std::getenv("ORBILO_RESUME_URL"), Video::READY);
    task->load();
    const stdfs::path partial = storage / "downloading" / task->videos()[0]->partialName();
    auto half = [&] {
        std::error_code error;
        return stdfs::file_size(partial, error) >= KILLED_SIZE / 2;
    };
    if (loop.runUntil(half, 20000))
        std::ofstream(std::getenv("ORBILO_RESUME_HALFWAY")) << "half\n";
    // The condition never holds, so the loop keeps turning with the download open until the signal
    // comes, or for 30000 ms at most.
    loop.runUntil([] { return false; }, 30000);
    // Reached only if no signal came. It leaves without destructors, and the parent then sees an
    // ordinary exit and fails.
    std::_Exit(1);
}

}  // namespace
