#pragma once
// One download task: the videos of one topic of one course, identified by
// (courseID, topicID), and the one view element that shows it.
//
//   status ....... READY 0, WAIT 1, LOADING 2, LOADED 3, ERROR 4; it follows the latest
//                  report of any of its videos (changedVideoTo...)
//   toggle ....... READY or ERROR: load; WAIT or LOADING: stopLoading; LOADED: nothing
//   load ......... (after checkFiles) unless LOADING or LOADED, every video, in order,
//                  to the file loader
//   stopLoading .. every video out of the file loader (READY)
//   target ....... told every change: it sends "dlod1" to itself (not bubbling) with the
//                  status and the ratio text; attachTarget tells it at once (after
//                  checkFiles)
//   earse ........ the target shows READY "00.0"; the task itself is unchanged
//   destroy ...... stopLoading, then the videos and the target are dropped
//   resumes ...... set by load, cleared when the task stops, fails or is complete: saved as
//                  loading="1", so a task that was downloading when the program ended goes
//                  on by itself at the next start
//   save ......... saveToFile; when that fails (a full or read-only disk), again every
//                  SAVE_RETRY_MS until it succeeds, so the record is not kept in memory only
//   checkFiles ... (also when a target attaches, on load, and when the player asks) a
//                  LOADED video whose file is not usable (VideoFiles: gone, cut short,
//                  of another size, or claimed by another address too) becomes READY
//                  and forgets it; the task follows (LOADED becomes READY), its target
//                  is told and its file saved. Not while its videos are in the loader.
//
// Saved form (toXML, one file per task under "director/"):
//
//   <task courseid="…" topicid="…" path="…" picture="…" time="…" loading="1"><ignore/>
//     <video url="…" status="0..3" file="…" size="…" total="…" etag="…"/>…</task>
//
// Version, grade and subject are not saved. A video is saved at its status when the
// file is written; a failed video is saved as READY. file and size: what the video's
// download wrote in "videos/", present once it wrote one; total and etag (or modified):
// the download under way, continued from "downloading/" with a range (Video).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "orvex/ui/elements/element/Element.h"
#include "pages/download/loadTask/VideoCreator.h"
#include "pages/download/loadTask/VideoFiles.h"
#include "platform/Result.h"
#include "platform/WeakRef.h"
#include "platform/loop/Timer.h"

namespace pages::download::loadTask {

class FileLoader;

class LoadingTask : public VideoCreator {
public:
    using Element = orvex::ui::elements::element::Element;

    static constexpr int READY = 0;
    static constexpr int WAIT = 1;
    static constexpr int LOADING = 2;
    static constexpr int LOADED = 3;
    static constexpr int ERROR = 4;
    static constexpr platform::Millis SAVE_RETRY_MS = 10000;

    struct Course {
        std::optional<std::string> version;  // textbook version code, none when unknown
        int gradeID = 0;
        int subjectID = 0;
    };

    // loader null: the application's file loader.
    LoadingTask(Course course, int courseID, int topicID, std::string path, std::string picture,
                std::int64_t time, FileLoader* loader = nullptr);
    // Takes its videos out of the file loader without telling anyone.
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
    Element* target() const { return target_.get(); }
    FileLoader& loader() const;

    void select() { selected_ = true; }
    void unSelect() { selected_ = false; }
    bool isEqual(int courseID, int topicID) const { return courseID_ == courseID && topicID_ == topicID; }

    // LOADED when every video is (also with no video at all); no notification.
    void checkLoaded();

    void attachTarget(Element* element);
    void detachTarget(Element* element);

    void toggle();
    void load();
    void stopLoading();
    void earse();
    void destroy();

    // The task's percentage with one decimal as a text of four characters ("00.0",
    // "0.30", "05.3", "37.5") or "100", for a share `ratio` of the video downloading now.
    std::string ratioText(double ratio) const;
    // The same for `loaded` of `count` videos complete.
    static std::string ratioText(double ratio, int loaded, int count);

    // The task in its saved form.
    std::string toXML() const;

    // Where saveToFile writes: the file the task was read from, or the one chosen for it
    // when it was created. Empty until set.
    const std::filesystem::path& file() const { return file_; }
    void setFile(std::filesystem::path file) { file_ = std::move(file); }
    // Replaces the task's file with toXML() in one atomic step.
    platform::Result<void> saveToFile() const;
    // saveToFile, with a trace when it fails and further tries every SAVE_RETRY_MS until one
    // succeeds; nothing for a task without a file.
    void save();
    bool savePending() const { return saveRetry_.active(); }

    // Whether the task goes on by itself when it is read at the next start.
    bool resumes() const { return resumes_; }
    void setResumes(bool resumes) { resumes_ = resumes; }

    // Called each time the task becomes LOADED by a download (the director announces it).
    void setFinished(std::function<void()> finished) { finished_ = std::move(finished); }

    // The files of the director's tasks, which decide the names of downloads and whether
    // a video's file is its own; none: this task alone.
    void setFiles(const VideoFiles* files) { files_ = files; }
    const VideoFiles& files() const;
    std::string fileNameFor(const Video& video) const override;
    void checkFiles();
    // The video's file, when it may be played from it (VideoFiles::usable); otherwise
    // none, and the task checks its files.
    std::optional<std::filesystem::path> playableFile(const Video& video);
    // These videos of the task count as not loaded from now on: READY, without a file;
    // the task follows, its target is told and its file saved.
    void unload(const VideoList& videos);

    void changedVideoToWait() override;
    void changedVideoToLoading(double ratio) override;
    void changedVideoToLoaded() override;
    void changedVideoToReady() override;
    void changedVideoToError() override;
    void changedVideoRecord() override;

protected:
    void setStatus(int status) { status_ = status; }

private:
    void tell(const std::string& ratio);
    // checkFiles without telling: whether anything changed.
    bool reviewFiles();
    // unload without telling.
    void forget(const VideoList& videos);

    Course course_;
    int courseID_;
    int topicID_;
    std::string path_;
    std::string picture_;
    int status_ = READY;
    bool selected_ = false;
    bool resumes_ = false;
    std::filesystem::path file_;
    platform::Timer saveRetry_;
    FileLoader* loader_;
    platform::WeakRef<Element> target_;
    std::function<void()> finished_;
    platform::WeakRef<const VideoFiles> files_;
};

}  // namespace pages::download::loadTask
