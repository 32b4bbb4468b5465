#pragma once
// One download task: the videos of one topic of one course, identified by
// (courseID, topicID).
//
// Saved form (toXML, one file per task under "director/"):
//
//   <task courseid="…" topicid="…" path="…" picture="…" time="…"><ignore/>
//     <video url="…" status="0..3"/>…</task>
//
// Version, grade and subject are not saved.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "pages/download/loadTask/VideoCreator.h"
#include "platform/Result.h"

namespace pages::download::loadTask {

class LoadingTask : public VideoCreator {
public:
    static constexpr int READY = 0;
    static constexpr int WAIT = 1;
    static constexpr int LOADING = 2;
    static constexpr int LOADED = 3;
    static constexpr int ERROR = 4;

    struct Course {
        std::optional<std::string> version;  // textbook version code, none when unknown
        int gradeID = 0;
        int subjectID = 0;
    };

    LoadingTask(Course course, int courseID, int topicID, std::string path, std::string picture,
                std::int64_t time);
    ~LoadingTask() override;

    const std::optional<std::string>& version() const { return course_.version; }
    int gradeID() const { return course_.gradeID; }
    int subjectID() const { return course_.subjectID; }
    int courseID() const { return courseID_; }
    int topicID() const { return topicID_; }
    // Course name + "$" + topic name.
    const std::string& path() const { return path_; }
    // Web address of the course's picture.
    const std::string& picture() const { return picture_; }
    int status() const { return status_; }
    bool selected() const { return selected_; }

    void select() { selected_ = true; }
    void unSelect() { selected_ = false; }
    bool isEqual(int courseID, int topicID) const { return courseID_ == courseID && topicID_ == topicID; }

    // LOADED when every video is (also with no video at all); no notification.
    void checkLoaded();

    // The task in its saved form.
    std::string toXML() const;

    // Where saveToFile writes: the file the task was read from, or the one chosen for it
    // when it was created. Empty until set.
    const std::filesystem::path& file() const { return file_; }
    void setFile(std::filesystem::path file) { file_ = std::move(file); }
    // Replaces the task's file with toXML() in one atomic step.
    platform::Result<void> saveToFile() const;

protected:
    void setStatus(int status) { status_ = status; }

private:
    Course course_;
    int courseID_;
    int topicID_;
    std::string path_;
    std::string picture_;
    int status_ = READY;
    bool selected_ = false;
    std::filesystem::path file_;
};

}  // namespace pages::download::loadTask
