#pragma once
// The process-wide list of download tasks: those saved at the end of earlier runs
// (read at start-up, in the order of their files), then those created during the run.
//
//   loadTasks(done), isLoading()    start-up (DirectoryLoader)
//   tasks()                         every task, in order
//   createTask(...)                 a new task, appended
//   findTask(courseID, topicID)     the first task of that course and topic
//   findOrCreateTask(...)
//   deleteTask(task)                out of the list, its view reset, its downloads
//                                   stopped, its file deleted (so it does not come back
//                                   at the next start), what arrived of its unfinished
//                                   videos deleted; its videos stay in "videos/"
//
// Tasks saved while downloading (loading="1") are started again once all are read.
//
// After a task was created (also when read at start-up), deleted, or finished
// downloading, the director sends "dlod5" (TASKS_CHANGED, the number of tasks) on itself,
// not bubbling: views of the list (the side bar's download button) listen on it.
//
// The files of "videos/" belong to the addresses that wrote them (loadTask::VideoFiles,
// over this director's tasks, which each task asks). Once the saved tasks are read, the
// videos of different addresses saved as complete in one file (task files older than
// the record of each video's file) count as not loaded: which of them wrote it last is
// not known.
//
// A new task takes its version, grade and subject from the course last opened: the
// course source (set by the application to read its global state "gb2" to "gb4";
// until then, or before any course was opened, none, 0 and 0).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pages/download/director/DirectoryLoader.h"
#include "pages/download/loadTask/FileLoader.h"
#include "pages/download/loadTask/LoadingTask.h"
#include "pages/download/loadTask/VideoFiles.h"

namespace pages::download::director {

class Director : public DirectoryLoader {
public:
    using LoadingTask = pages::download::loadTask::LoadingTask;
    using FileLoader = pages::download::loadTask::FileLoader;
    using TaskList = std::vector<std::shared_ptr<LoadingTask>>;
    using CourseSource = std::function<LoadingTask::Course()>;

    // The director of the application's storage directory, created on first use.
    static Director& instance();

    // loader null: the application's file loader (its tasks download through it).
    explicit Director(std::filesystem::path storageDirectory, FileLoader* loader = nullptr);
    ~Director() override;

    void setCourseSource(CourseSource source) { courseSource_ = std::move(source); }

    const TaskList& tasks() const { return tasks_; }

    // `time` in milliseconds since 1970; none or negative: now.
    std::shared_ptr<LoadingTask> createTask(int courseID, int topicID, const std::string& path,
                                            const std::string& picture,
                                            std::optional<std::int64_t> time = std::nullopt);
    std::shared_ptr<LoadingTask> findTask(int courseID, int topicID) const;
    std::shared_ptr<LoadingTask> findOrCreateTask(int courseID, int topicID, const std::string& path,
                                                  const std::string& picture);
    // Removes the task wherever it stands (if it is listed), then earse and destroy on it,
    // and deletes its file.
    void deleteTask(const std::shared_ptr<LoadingTask>& task);

    // The file a task of this course and topic is saved to when it was not read from one.
    std::filesystem::path taskFile(int courseID, int topicID) const;

protected:
    // Parses a saved task; text that is not XML with a root element makes no task.
    void parseTask(const std::string& text, const std::filesystem::path& file) override;
    void allTasksRead() override;

private:
    static std::int64_t now();
    void announce();

    FileLoader* loader_;
    CourseSource courseSource_;
    TaskList tasks_;
    loadTask::VideoFiles files_{&tasks_};
};

}  // namespace pages::download::director
