/*
 * Keeps the list of download tasks and ties each one to an XML file in the storage folder. New and
 * saved tasks both pass through createTask, which wires the task to the shared file record and
 * announces the changed list. parseTask rebuilds a task from its file and only marks it for
 * resuming; allTasksRead starts the marked ones after settling files claimed by several tasks, so
 * it has to come after all the parsing. deleteTask undoes all this, keeping partial files that
 * another task still needs.
 */
#include "pages/download/director/Director.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

#include <pugixml.hpp>

#include "events/LoadEventType.h"
#include "orvex/events/OVEvent.h"
#include "platform/WeakRef.h"
#include "platform/fs/Files.h"
#include "platform/loop/Loop.h"
#include "platform/system/Trace.h"

namespace pages::download::director {

namespace {

std::string_view trimmed(std::string_view text) {
    // std::isspace is undefined for negative values, which a plain char can hold in UTF-8 text,
    // hence the cast.
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// A saved number: an integer, or a decimal truncated toward zero. Missing, not numeric
// or out of range: 0.
template <class T>
T savedNumber(const pugi::xml_attribute& attribute) {
    std::string_view text = trimmed(attribute.value());
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are removed first.
    // For " +12.9 " the integer parse then stops at the point, short of the end, and the decimal
    // parse gives 12.9, truncated to 12.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const char* end = text.data() + text.size();
    T whole = 0;
    if (auto [ptr, ec] = std::from_chars(text.data(), end, whole); ec == std::errc() && ptr == end)
        return whole;
    double real = 0;
    if (auto [ptr, ec] = std::from_chars(text.data(), end, real); ec == std::errc() && ptr == end) {
        real = std::trunc(real);
        // NOTE: the upper bound is exclusive: max() rounds up to a power of two as a double.
        if (std::isfinite(real) && real >= static_cast<double>(std::numeric_limits<T>::min()) &&
            real < static_cast<double>(std::numeric_limits<T>::max())) {
            return static_cast<T>(real);
        }
    }
    return 0;
}

}  // namespace

Director& Director::instance() {
    // NOTE: never destroyed: the tasks live to the very end of the process.
    static Director* director = new Director(platform::fs::storageDirectory());
    return *director;
}

Director::Director(std::filesystem::path storageDirectory, FileLoader* loader)
    : DirectoryLoader(std::move(storageDirectory)), loader_(loader) {}

Director::~Director() = default;

std::int64_t Director::now() {
    // Without a current loop on this thread the system clock stands in.
    if (platform::Loop* loop = platform::Loop::current())
        return loop->wallClockMs();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::shared_ptr<Director::LoadingTask> Director::createTask(int courseID, int topicID,
                                                            const std::string& path,
                                                            const std::string& picture,
                                                            std::optional<std::int64_t> time) {
    LoadingTask::Course course = courseSource_ ? courseSource_() : LoadingTask::Course{};
    // An absent or negative time takes the current clock; 0 counts as a given time and is kept.
    const std::int64_t created = time && *time >= 0 ? *time : now();
    auto task =
        std::make_shared<LoadingTask>(std::move(course), courseID, topicID, path, picture, created, loader_);
    // The task is fully wired before it joins the list and is announced, so listeners that look it
    // up find its file, file record and callback in place.
    task->setFile(taskFile(courseID, topicID));
    task->setFiles(&files_);
    // A task is shared and may outlive the director, so the callback holds a weak reference and
    // does nothing once the director is gone.
    task->setFinished([director = platform::WeakRef<Director>(this)] {
        if (Director* owner = director.get())
            owner->announce();
    });
    tasks_.push_back(task);
    announce();
    return task;
}

std::shared_ptr<Director::LoadingTask> Director::findTask(int courseID, int topicID) const {
    auto it = std::find_if(tasks_.begin(), tasks_.end(), [&](const std::shared_ptr<LoadingTask>& task) {
        return task->isEqual(courseID, topicID);
    });
    return it == tasks_.end() ? nullptr : *it;
}

std::shared_ptr<Director::LoadingTask> Director::findOrCreateTask(int courseID, int topicID,
                                                                  const std::string& path,
                                                                  const std::string& picture) {
    // A task already listed for this pair is returned as it is; the path and picture passed in are
    // then ignored.
    if (auto task = findTask(courseID, topicID))
        return task;
    return createTask(courseID, topicID, path, picture);
}

void Director::deleteTask(const std::shared_ptr<LoadingTask>& task) {
    if (!task)
        return;
    // Held here: the list may hold the last reference.
    const std::shared_ptr<LoadingTask> held = task;
    // Leaving the list comes first, so that the search for other users of a video below can't find
    // this task itself.
    if (auto it = std::find(tasks_.begin(), tasks_.end(), held); it != tasks_.end())
        tasks_.erase(it);
    held->earse();
    // What arrived of its unfinished videos is of no use unless another task has them too.
    LoadingTask::VideoList unfinished;
    // Gathered before destroy(), so the clean-up afterwards does not depend on what the task still
    // lists.
    for (const auto& video : held->videos())
        if (video->status() != loadTask::Video::LOADED)
            unfinished.push_back(video);
    held->destroy();
    for (const auto& video : unfinished) {
        // Videos are matched by URL: if another listed task has the same URL, finished or not, the
        // partial file stays for it.
        const bool shared = std::any_of(tasks_.begin(), tasks_.end(), [&](const auto& other) {
            return other->findVideo(video->URL()) != nullptr;
        });
        if (!shared)
            (void)platform::fs::removeFile(held->loader().partialOf(*video));
    }
    announce();
    if (!held->file().empty())
        if (auto removed = platform::fs::removeFile(held->file()); !removed)
            platform::system::trace("download: can't delete the task file " + held->file().string() + ": " +
                                    removed.error().message);
}

void Director::announce() {
    // Carries the number of tasks at this moment, so callers change the list before announcing.
    orvex::events::OVEvent changed(std::string(events::LoadEventType::TASKS_CHANGED), false,
                                   static_cast<int>(tasks_.size()));
    dispatchEvent(changed);
}

void Director::allTasksRead() {
    // All contested claims first: unloading one would leave the other uncontested.
    std::vector<std::pair<std::shared_ptr<LoadingTask>, LoadingTask::VideoList>> contested;
    for (const auto& task : tasks_) {
        LoadingTask::VideoList videos;
        for (const auto& video : task->videos())
            if (video->status() == loadTask::Video::LOADED && files_.contested(*video))
                videos.push_back(video);
        if (!videos.empty())
            contested.emplace_back(task, std::move(videos));
    }
    for (const auto& [task, videos] : contested) task->unload(videos);
    // Those downloading when the program ended go on, in the order of their files.
    const TaskList read = tasks_;
    // Runs over a copy because load() may lead to listeners that add or delete tasks, which would
    // invalidate iterators into the live list; the copy also keeps each task alive meanwhile.
    for (const auto& task : read)
        if (task->resumes())
            task->load();
}

std::filesystem::path Director::taskFile(int courseID, int topicID) const {
    // The name depends on the pair alone: course 12 and topic 7 always give task-12-7.xml, so a
    // task created again for the same pair uses the same file.
    return folder() / ("task-" + std::to_string(courseID) + "-" + std::to_string(topicID) + ".xml");
}

void Director::parseTask(const std::string& text, const std::filesystem::path& file) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    const pugi::xml_node root = document.document_element();
    if (!parsed || !root) {
        platform::system::trace("download: " + file.string() + " is not a saved task (" +
                                (parsed ? std::string("no element") : std::string(parsed.description())) +
                                ")");
        return;
    }
    // createTask announces the task here, before its videos are added, so a listener at this point
    // sees it without them. Missing number attributes read as 0.
    auto task =
        createTask(savedNumber<int>(root.attribute("courseid")), savedNumber<int>(root.attribute("topicid")),
                   root.attribute("path").value(), root.attribute("picture").value(),
                   savedNumber<std::int64_t>(root.attribute("time")));
    for (const pugi::xml_node video : root.children("video")) {
        const std::string URL = video.attribute("url").value();
        // The remaining attributes are read only when addVideo accepts the entry; a refused one is
        // skipped whole.
        if (task->addVideo(URL, savedNumber<int>(video.attribute("status"))))
            task->findVideo(URL)->readXML(video);
    }
    task->checkLoaded();
    // Has to follow checkLoaded(), since it relies on the status. A file saying loading="1" whose
    // task turns out fully loaded is not resumed.
    task->setResumes(task->status() != LoadingTask::LOADED &&
                     savedNumber<int>(root.attribute("loading")) == 1);
    // Replaces the name createTask derived from the ids with the file really read, so deleteTask
    // later removes that one even if it is named differently.
    task->setFile(file);
}

}  // namespace pages::download::director
