/*
 * Checks how a director turns the files in the "director" folder of its storage into LoadingTask
 * objects, and how tasks are created, found and saved. Most tests write XML by hand through the
 * fixture, load it and compare ids, fields and statuses; the last one saves through one director
 * and reads with a second on the same folder. Reading is asynchronous as soon as there is a file,
 * so the loop has to run until the callback was called before the list is looked at. The directors
 * here get only a storage path, and no test starts a download.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "orvex/data/cache/TempFolder.h"
#include "orvex/data/cache/TraceCapture.h"
#include "pages/download/director/Director.h"
#include "platform/loop/Loop.h"

namespace {

using pages::download::director::Director;
using pages::download::loadTask::LoadingTask;
using pages::download::loadTask::Video;

class DirectorTest : public ::testing::Test {
protected:
    // The stream is a temporary, so the file is closed at the end of the statement and is complete
    // before a director reads it. Binary mode keeps the bytes as given, which the tests with
    // broken content rely on.
    void put(const std::string& relative, const std::string& text) {
        const auto path = storage.path() / "director" / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // Loads the tasks and waits for the completion (the reads run on a worker thread).
    void loadAll(Director& director) {
        // A counter rather than a flag, so that a second call of the callback is noticed. The
        // drain after the wait gives such a call its chance to run before the count is compared.
        int calls = 0;
        director.loadTasks([&] {
            ++calls;
            EXPECT_FALSE(director.isLoading()) << "done runs once nothing is left to read";
        });
        ASSERT_TRUE(loop.runUntil([&] { return calls > 0; }, 5000)) << "loadTasks never completed";
        loop.drain();
        EXPECT_EQ(calls, 1);
    }

    // Gives nullptr when the text does not yield a task, so callers assert on the result before
    // using it. The director is kept in the fixture and therefore outlives this call, together
    // with the list the task came from.
    std::shared_ptr<LoadingTask> loadOne(const std::string& text) {
        put("task.xml", text);
        director = std::make_unique<Director>(storage.path());
        loadAll(*director);
        return director->tasks().empty() ? nullptr : director->tasks().front();
    }

    static std::vector<int> statuses(const LoadingTask& task) {
        std::vector<int> out;
        for (const auto& video : task.videos()) out.push_back(video->status());
        return out;
    }

    // Members are destroyed in reverse order: the director goes first, while its folder and the
    // loop still exist.
    platform::Loop loop{platform::ClockKind::Virtual};
    tests::TempFolder storage;
    std::unique_ptr<Director> director;
};

// With nothing to read the callback runs inside loadTasks itself: the loop is not run between the
// call and the check. The second half shows that folders without a file in them count as nothing
// to read.
TEST_F(DirectorTest, WithoutSavedTasksDoneRunsAtOnce) {
    Director empty(storage.path());
    bool done = false;
    empty.loadTasks([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_FALSE(empty.isLoading());
    EXPECT_TRUE(empty.tasks().empty());

    std::filesystem::create_directories(storage.path() / "director" / "only" / "folders");
    Director folders(storage.path());
    done = false;
    folders.loadTasks([&] { done = true; });
    EXPECT_TRUE(done);
}

// Neither the extension nor the name of the root element decides what a task is: d.task with the
// root "anything" is read as 3/30. The three files under b that do not parse cost one trace each
// and do not stop the rest.
TEST_F(DirectorTest, ReadsNestedFilesInListingOrderAndSkipsBrokenOnes) {
    put("a.xml", R"(<task courseid="1" topicid="10" path="C$T" picture="p" time="5"><ignore/></task>)");
    put("b/deeper/c.xml", R"(<task courseid="2" topicid="20" path="" picture="" time="6"/>)");
    put("b/broken.xml", "<task courseid=\"9\"");
    put("b/empty", "");
    // The length is given because the text starts with a zero byte, at which a plain C string
    // would end. The 12 bytes are the 11 written out plus the literal's own terminating zero.
    put("b/binary", std::string("\x00\xff\xfe garbage", 12));
    put("d.task", R"(<anything courseid="3" topicid="30"/>)");

    Director loaded(storage.path());
    tests::TraceCapture traces;
    int calls = 0;
    loaded.loadTasks([&] { ++calls; });
    // Once there are files, the callback may not run before loadTasks returns; callers have to
    // cope with both timings.
    EXPECT_TRUE(loaded.isLoading());
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(loop.runUntil([&] { return calls > 0; }, 5000));
    loop.drain();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(loaded.isLoading());

    std::vector<std::pair<int, int>> ids;
    for (const auto& task : loaded.tasks()) ids.emplace_back(task->courseID(), task->topicID());
    EXPECT_EQ(ids, (std::vector<std::pair<int, int>>{{1, 10}, {2, 20}, {3, 30}}));
    EXPECT_EQ(traces.lines().size(), 3u) << "one trace per file that is not a task";
    EXPECT_EQ(loaded.tasks()[1]->file(), storage.path() / "director" / "b" / "deeper" / "c.xml");

    // The tasks are read once per run.
    bool again = false;
    // A second call reads nothing: it calls back at once and the list stays at three instead of
    // doubling.
    loaded.loadTasks([&] { again = true; });
    EXPECT_TRUE(again);
    EXPECT_EQ(loaded.tasks().size(), 3u);
}

// A leftover is recognised by the end of its name, ".tmp-" followed by two numbers joined by a
// dash. "notes.tmp-a" has no numbers and "x.tmp-1-2.xml" goes on after them, so both are read. The
// leftover in the subfolder is removed too, although no finished file lies beside it.
TEST_F(DirectorTest, LeftoversOfAnInterruptedSaveAreRemovedNotRead) {
    const std::string task = R"(<task courseid="1" topicid="2" path="C$T" picture="" time="5"/>)";
    put("task-1-2.xml", task);
    // What a crash between writing and renaming leaves beside the task file.
    put("task-1-2.xml.tmp-4242-0", task);
    put("deeper/task-3-4.xml.tmp-17-12", R"(<task courseid="3" topicid="4"/>)");
    // Names that only look alike are task files like any other.
    put("notes.tmp-a", R"(<task courseid="5" topicid="6"/>)");
    put("x.tmp-1-2.xml", R"(<task courseid="7" topicid="8"/>)");

    Director loaded(storage.path());
    loadAll(loaded);
    std::vector<std::pair<int, int>> ids;
    for (const auto& read : loaded.tasks()) ids.emplace_back(read->courseID(), read->topicID());
    // Ordered by file name, not by id: notes, task, x.
    EXPECT_EQ(ids, (std::vector<std::pair<int, int>>{{5, 6}, {1, 2}, {7, 8}}));
    EXPECT_FALSE(std::filesystem::exists(storage.path() / "director" / "task-1-2.xml.tmp-4242-0"));
    EXPECT_FALSE(std::filesystem::exists(storage.path() / "director" / "deeper" / "task-3-4.xml.tmp-17-12"));
    EXPECT_TRUE(std::filesystem::exists(storage.path() / "director" / "task-1-2.xml"));
}

// Blanks around a number are ignored, so " 17 " gives 17, while "x1" falls back to 0 without
// rejecting the task. Version, grade and subject have no attribute in this file, hence their empty
// and zero defaults.
TEST_F(DirectorTest, SavedTaskFieldsAndDefaults) {
    auto task = loadOne(
        R"(<task courseid=" 17 " topicid="x1" path="数学$第一单元$1.1 &amp; &lt;加法&gt;" picture="http://h/p.png?a=1&amp;b=2" time="99999999999"><ignore/></task>)");
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->courseID(), 17);
    EXPECT_EQ(task->topicID(), 0) << "not numeric reads as 0";
    EXPECT_EQ(task->path(), "数学$第一单元$1.1 & <加法>");
    EXPECT_EQ(task->picture(), "http://h/p.png?a=1&b=2");
    EXPECT_EQ(task->time(), 99999999999) << "beyond 32 bits, unchanged";
    EXPECT_FALSE(task->version().has_value());
    EXPECT_EQ(task->gradeID(), 0);
    EXPECT_EQ(task->subjectID(), 0);
    EXPECT_FALSE(task->selected());
    EXPECT_EQ(task->status(), LoadingTask::LOADED) << "no video: loaded";
}

// One row of the table: the child elements put inside a task, and what must come out. The two
// kinds of status are separate scales, status being the task's and videoStatuses the videos' in
// list order; the length of that list also checks how many videos were kept.
struct SavedVideos {
    const char* what;
    std::string videos;
    int status;
    std::vector<int> videoStatuses;
};

class DirectorSavedVideos : public DirectorTest, public ::testing::WithParamInterface<SavedVideos> {};

TEST_P(DirectorSavedVideos, TaskStatusFollowsTheVideos) {
    auto task = loadOne(R"(<task courseid="1" topicid="2" path="p" picture="" time="1"><ignore/>)" +
                        GetParam().videos + "</task>");
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->status(), GetParam().status) << GetParam().what;
    EXPECT_EQ(statuses(*task), GetParam().videoStatuses) << GetParam().what;
}

// A task reads as LOADED only if its videos all have status 3; a single 2, 1 or 0 makes it READY,
// so a download cut off by the end of the program does not come back as running. For a repeated
// address the first entry wins, which is why 3 survives the later 0. A missing status and the
// unknown 7 both become 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, DirectorSavedVideos,
    ::testing::Values(SavedVideos{"all loaded",
                                  R"(<video url="u/1" status="3"/><video url="u/2" status="3"/>)",
                                  LoadingTask::LOADED,
                                  {3, 3}},
                      SavedVideos{"one loading",
                                  R"(<video url="u/1" status="3"/><video url="u/2" status="2"/>)",
                                  LoadingTask::READY,
                                  {3, 2}},
                      SavedVideos{"duplicate address once",
                                  R"(<video url="u/1" status="3"/><video url="u/1" status="0"/>)",
                                  LoadingTask::LOADED,
                                  {3}},
                      SavedVideos{
                          "other children skipped",
                          R"(<note url="u/9" status="0"/><video url="u/1" status="1"/>text<!-- c -->)",
                          LoadingTask::READY,
                          {1}},
                      SavedVideos{"missing and odd statuses",
                                  R"(<video url="u/1"/><video url="u/2" status="7"/>)",
                                  LoadingTask::READY,
                                  {0, 0}}));

// The name is what follows the last slash, or the whole address if it has none. When nothing
// follows the slash, a name starting with "video-" is made up, so the name is not empty.
TEST_F(DirectorTest, VideoNamesComeFromTheAddress) {
    LoadingTask task({}, 1, 1, "", "", 0);
    for (const char* url : {"http://cdn/a/b/clip-1.mp4", "clip.mp4", "http://cdn/dir/"})
        task.addVideo(url, 0);
    ASSERT_EQ(task.videos().size(), 3u);
    EXPECT_EQ(task.videos()[0]->name(), "clip-1.mp4");
    EXPECT_EQ(task.videos()[1]->name(), "clip.mp4");
    EXPECT_TRUE(task.videos()[2]->name().starts_with("video-"))
        << "an address without a last segment names its file";
    EXPECT_EQ(task.videos()[0]->task(), &task);
    // Adding a known address is refused and leaves the existing video alone: its status stays
    // READY although 3 was passed.
    EXPECT_FALSE(task.addVideo("clip.mp4", 3));
    EXPECT_EQ(task.findVideo("clip.mp4")->status(), Video::READY);
}

// A time left out and a negative time both mean the present moment. The clock is read before and
// after the two calls, so the check holds even if it moves in between.
TEST_F(DirectorTest, CreateTaskTakesTheCourseAndTheTime) {
    Director made(storage.path());
    made.setCourseSource([] { return LoadingTask::Course{std::string("RJ"), 3, 2}; });
    const auto before = loop.wallClockMs();
    auto now = made.createTask(5, 6, "课程$课", "pic");
    auto negative = made.createTask(5, 7, "", "", -1);
    const auto after = loop.wallClockMs();
    auto given = made.createTask(5, 8, "", "", 1234);

    EXPECT_EQ(now->version(), "RJ");
    EXPECT_EQ(now->gradeID(), 3);
    EXPECT_EQ(now->subjectID(), 2);
    EXPECT_EQ(now->status(), LoadingTask::READY);
    EXPECT_GE(now->time(), before);
    EXPECT_LE(now->time(), after);
    EXPECT_GE(negative->time(), before);
    EXPECT_EQ(given->time(), 1234);
    ASSERT_EQ(made.tasks().size(), 3u);
    EXPECT_EQ(made.tasks()[2], given);
}

// createTask does not look for duplicates, so 1/2 is in the list twice and findTask gives the
// earlier one. findOrCreateTask returns an existing task unchanged, with path "c" and not "x".
// That makes four tasks: three created directly and one by the 4/4 call.
TEST_F(DirectorTest, FindTaskAndFindOrCreate) {
    Director made(storage.path());
    auto first = made.createTask(1, 2, "a", "");
    auto twin = made.createTask(1, 2, "b", "");
    made.createTask(1, 3, "c", "");
    EXPECT_EQ(made.findTask(1, 2), first);
    EXPECT_EQ(made.findTask(2, 1), nullptr);
    EXPECT_EQ(made.findOrCreateTask(1, 3, "x", "")->path(), "c");
    auto created = made.findOrCreateTask(4, 4, "new", "pic");
    EXPECT_EQ(made.tasks().size(), 4u);
    EXPECT_EQ(made.tasks().back(), created);
    EXPECT_NE(twin, first);
}

TEST_F(DirectorTest, SavedTaskReadsBackAsItWasWritten) {
    Director writer(storage.path());
    // The path holds the characters that are special in an XML attribute, and the time does not
    // fit in 32 bits.
    auto task = writer.createTask(1001, 2002, "语文$第二单元$\"引号\" & 'apostrophe' <b>\n\tline",
                                  "http://h/a.png?x=1&y=2", 5'000'000'000'123);
    task->addVideo("http://cdn/v/1.mp4", Video::LOADED);
    task->addVideo("http://cdn/v/2.mp4?q=a&r=b", Video::LOADING);
    task->addVideo("http://cdn/v/3.mp4", Video::READY);
    ASSERT_TRUE(task->saveToFile());
    EXPECT_EQ(task->file().parent_path(), storage.path() / "director");

    // Line break and tab are written as character references because an XML parser turns raw ones
    // in an attribute into spaces, and the path would not come back the same. The apostrophe and
    // ">" may stand as they are between double quotes.
    EXPECT_EQ(task->toXML(),
              "<task courseid=\"1001\" topicid=\"2002\" "
              "path=\"语文$第二单元$&quot;引号&quot; &amp; 'apostrophe' &lt;b>&#10;&#09;line\" "
              "picture=\"http://h/a.png?x=1&amp;y=2\" time=\"5000000000123\"><ignore/>"
              "<video url=\"http://cdn/v/1.mp4\" status=\"3\"/>"
              "<video url=\"http://cdn/v/2.mp4?q=a&amp;r=b\" status=\"2\"/>"
              "<video url=\"http://cdn/v/3.mp4\" status=\"0\"/></task>");

    Director reader(storage.path());
    loadAll(reader);
    ASSERT_EQ(reader.tasks().size(), 1u);
    const auto& back = *reader.tasks()[0];
    EXPECT_TRUE(back.isEqual(1001, 2002));
    EXPECT_EQ(back.path(), task->path());
    EXPECT_EQ(back.picture(), task->picture());
    EXPECT_EQ(back.time(), task->time());
    // The video saved while LOADING keeps its 2, yet the task itself comes back as READY.
    EXPECT_EQ(back.status(), LoadingTask::READY);
    EXPECT_EQ(statuses(back), (std::vector<int>{3, 2, 0}));
    EXPECT_EQ(back.videos()[1]->URL(), "http://cdn/v/2.mp4?q=a&r=b");
    EXPECT_EQ(back.file(), task->file()) << "saving again replaces the same file";
}

}  // namespace
