// Deleting tasks and reading them back at the next start, with downloads from a server
// on 127.0.0.1.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "pages/download/loadTask/DownloadBed.h"

namespace {

using download_test::DownloadBed;
using download_test::videoBytes;
using download_test::View;
using pages::download::director::Director;
using pages::download::loadTask::LoadingTask;
using pages::download::loadTask::Video;

// The first video hangs at the gate, which this test does not open. The second can therefore
// finish only if deleting the first task really frees the loader.
TEST(DirectorDelete, DeletedTaskLeavesTheListItsViewAndTheNextStart) {
    DownloadBed bed;
    bed.gate("/v/a1.mp4", 20000);
    bed.serve("/v/b1.mp4", 100);
    bed.start();
    auto first = bed.director.createTask(1, 1, "C$1", "");
    auto second = bed.director.createTask(1, 2, "C$2", "");
    first->addVideo(bed.url("/v/a1.mp4"), Video::READY);
    second->addVideo(bed.url("/v/b1.mp4"), Video::READY);
    ASSERT_TRUE(first->saveToFile());
    ASSERT_TRUE(second->saveToFile());
    View view;
    first->attachTarget(&view);
    first->load();
    second->load();
    // Half of the 20000 bytes is sent before the gate, hence 50.0 for a task with one video.
    ASSERT_TRUE(bed.runUntil([&] { return view.last() == "2 50.0"; }));

    bed.director.deleteTask(first);
    EXPECT_EQ(bed.director.tasks().size(), 1u);
    EXPECT_EQ(bed.director.findTask(1, 1), nullptr);
    // The view is told of the reset before it is detached, so it does not go on showing a running
    // download.
    EXPECT_EQ(view.last(), "0 00.0");
    EXPECT_EQ(first->target(), nullptr);
    EXPECT_TRUE(first->videos().empty());
    EXPECT_FALSE(std::filesystem::exists(bed.storage() / "director/task-1-1.xml"));
    EXPECT_EQ(bed.loader.current(), second->videos()[0]) << "the next queued video starts";
    ASSERT_TRUE(bed.runUntil([&] { return second->status() == LoadingTask::LOADED; }));

    // A new director on the same storage stands for the next start; it knows only what the files
    // say.
    Director restarted(bed.storage(), &bed.loader);
    ASSERT_TRUE(bed.readTasks(restarted));
    ASSERT_EQ(restarted.tasks().size(), 1u);
    EXPECT_TRUE(restarted.tasks()[0]->isEqual(1, 2));
    EXPECT_EQ(restarted.tasks()[0]->status(), LoadingTask::LOADED);
}

// Video 1 is marked 3 and its file is on disk, video 2 was cut off at status 2. Only the second
// may be requested, although the server offers both.
TEST(DirectorRestart, UnfinishedSavedTaskFetchesOnlyWhatIsMissing) {
    DownloadBed bed;
    bed.serve("/v/1.mp4", 300);
    bed.serve("/v/2.mp4", 400);
    bed.start();
    std::filesystem::create_directories(bed.storage() / "director" / "old");
    // Name and subfolder differ from what a director would choose, task-3-4.xml. Saving must go
    // back to the file the task was read from; a second file would give two tasks at the next
    // start.
    std::ofstream(bed.storage() / "director" / "old" / "saved.task")
        << "<task courseid=\"3\" topicid=\"4\" path=\"C$T\" picture=\"\" time=\"4294967297000\"><ignore/>"
        << "<video url=\"" << bed.url("/v/1.mp4") << "\" status=\"3\"/>"
        << "<video url=\"" << bed.url("/v/2.mp4") << "\" status=\"2\"/></task>";
    std::filesystem::create_directories(bed.videos());
    std::ofstream(bed.videos() / "1.mp4") << videoBytes("downloaded before", 300);
    Director director(bed.storage(), &bed.loader);
    ASSERT_TRUE(bed.readTasks(director));
    ASSERT_EQ(director.tasks().size(), 1u);
    auto task = director.tasks()[0];
    EXPECT_EQ(task->status(), LoadingTask::READY);
    View view;
    task->attachTarget(&view);
    // One of two videos is complete, which makes 50.0. The loop has not run since attachTarget, so
    // attaching alone brings the view up to date.
    EXPECT_EQ(view.last(), "0 50.0");

    task->toggle();
    ASSERT_TRUE(bed.runUntil([&] { return task->status() == LoadingTask::LOADED; }));
    // Exactly one request: video 1 was neither fetched again nor checked against the server.
    EXPECT_EQ(bed.requests(), std::vector<std::string>{"/v/2.mp4"});
    EXPECT_EQ(bed.read(bed.videos() / "2.mp4"), videoBytes("/v/2.mp4", 400));

    // The same file is written again, whole; the next start reads it as complete.
    const std::string saved = bed.read(bed.storage() / "director" / "old" / "saved.task");
    EXPECT_NE(saved.find("time=\"4294967297000\""), std::string::npos) << saved;
    EXPECT_FALSE(std::filesystem::exists(bed.storage() / "director" / "task-3-4.xml"));
    Director again(bed.storage(), &bed.loader);
    ASSERT_TRUE(bed.readTasks(again));
    ASSERT_EQ(again.tasks().size(), 1u);
    EXPECT_EQ(again.tasks()[0]->status(), LoadingTask::LOADED);
    EXPECT_EQ(again.tasks()[0]->time(), 4294967297000);
}

}  // namespace
