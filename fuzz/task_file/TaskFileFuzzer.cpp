// Saved download tasks: the input is the text of one file under "director/", parsed as
// the director parses each file it reads at start-up. Expectations:
//
//   - at most one task, and none from text that is not XML with a root element
//   - video statuses within 0 to 3, each address at most once, the task LOADED exactly
//     when every video is
//   - a task saved again (toXML) and read back is the same task: same numbers, texts,
//     time and videos in the same order
//
// Parsing one file is protected (the directory loader calls it when a read completes);
// this program's subclass only makes it callable.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "pages/download/director/Director.h"
#include "pages/download/loadTask/LoadingTask.h"
#include "platform/loop/Loop.h"
#include "support/FuzzEnvironment.h"

namespace {

using fuzz::support::fail;
using pages::download::loadTask::LoadingTask;

constexpr std::size_t MOST_INPUT = 256 * 1024;

class TaskReader : public pages::download::director::Director {
public:
    TaskReader() : Director(fuzz::support::scratchDirectory() / "tasks") {}
    using Director::parseTask;
};

std::string describe(const LoadingTask& task) {
    std::string out = std::to_string(task.courseID()) + " " + std::to_string(task.topicID()) + " [" +
                      task.path() + "] [" + task.picture() + "] " + std::to_string(task.time()) + " status " +
                      std::to_string(task.status());
    for (const auto& video : task.videos())
        out += "\n  [" + video->URL() + "] " + std::to_string(video->status());
    return out;
}

void checkTask(const LoadingTask& task) {
    std::set<std::string> addresses;
    int loaded = 0;
    for (const auto& video : task.videos()) {
        if (video->status() < LoadingTask::READY || video->status() > LoadingTask::LOADED)
            fail("a saved video status outside 0 to 3 was kept", describe(task));
        if (!addresses.insert(video->URL()).second)
            fail("a video address is in the task twice", describe(task));
        if (video->task() != &task)
            fail("a video does not know its task", describe(task));
        loaded += video->status() == LoadingTask::LOADED ? 1 : 0;
    }
    const bool allLoaded = loaded == static_cast<int>(task.videos().size());
    if (allLoaded != (task.status() == LoadingTask::LOADED))
        fail("the task's status does not follow its videos", describe(task));
    if (task.time() < 0)
        fail("a task has a time before 1970", describe(task));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::support::prepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > MOST_INPUT)
        return -1;
    // A task with no valid time takes "now" from the loop's wall clock.
    static platform::Loop* loop = new platform::Loop(platform::ClockKind::Virtual);
    (void)loop;
    const std::string text(fuzz::support::asText(data, size));
    const std::filesystem::path file = fuzz::support::scratchDirectory() / "tasks" / "director" / "task.xml";

    TaskReader first;
    first.parseTask(text, file);
    if (first.tasks().size() > 1)
        fail("one file made several tasks");
    if (first.tasks().empty())
        return 0;
    const LoadingTask& task = *first.tasks().front();
    checkTask(task);
    if (task.file() != file)
        fail("a task read from a file does not keep that file");

    const std::string saved = task.toXML();
    TaskReader second;
    second.parseTask(saved, file);
    if (second.tasks().size() != 1)
        fail("a saved task does not read back", saved);
    const std::string before = describe(task);
    const std::string after = describe(*second.tasks().front());
    if (before != after)
        fail("a saved task reads back different",
             before + "\n---- saved as\n" + saved + "\n---- read as\n" + after);
    return 0;
}
