/*
 * Turns the reports of a task's videos into one status, one percentage text and one saved XML
 * record. Clicks reach the file loader through load and stopLoading; the results come back through
 * the changedVideoTo... overrides, which update the task and then save it or tell the target. The
 * saved form holds resumes_ but not status_, so resumes_ has to be changed before save, while
 * status_ has to be right before tell. Before a load and when a view attaches, the LOADED videos
 * are checked against their files, so the counts rest on what can really be used.
 */
#include "pages/download/loadTask/LoadingTask.h"

#include <cmath>
#include <sstream>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "events/LoadEventType.h"
#include "pages/download/loadTask/FileLoader.h"
#include "platform/fs/Files.h"
#include "platform/system/Trace.h"

namespace pages::download::loadTask {

LoadingTask::LoadingTask(Course course, int courseID, int topicID, std::string path, std::string picture,
                         std::int64_t time, FileLoader* loader)
    : VideoCreator(time),
      course_(std::move(course)),
      courseID_(courseID),
      topicID_(topicID),
      path_(std::move(path)),
      picture_(std::move(picture)),
      loader_(loader) {}

LoadingTask::~LoadingTask() {
    // Videos forget the task first, so their last change reaches no one.
    const VideoList videos = this->videos();
    dropVideos();
    // The copy taken above still lists the videos after dropVideos, and the loader needs them to
    // find what to take out.
    for (const auto& video : videos) loader().removeVideo(video);
}

FileLoader& LoadingTask::loader() const {
    return loader_ ? *loader_ : FileLoader::instance();
}

void LoadingTask::checkLoaded() {
    if (countLoaded() == static_cast<int>(videos().size()))
        status_ = LOADED;
}

void LoadingTask::attachTarget(Element* element) {
    target_ = element;
    // Reviewed before telling, and without telling by itself, so the new view gets one event whose
    // count already leaves out unusable files.
    reviewFiles();
    tell(ratioText(0));
}

void LoadingTask::detachTarget(Element* element) {
    // Only the element attached now is let go: a late detach from an earlier view leaves its
    // successor in place.
    if (element && target_.get() == element)
        target_.reset();
}

void LoadingTask::toggle() {
    switch (status_) {
        case READY:
        case ERROR:
            load();
            break;
        case WAIT:
        case LOADING:
            stopLoading();
            break;
        default:
            break;
    }
}

void LoadingTask::load() {
    // Comes before the status check because it can turn LOADED into READY: a finished task whose
    // file has gone is then downloaded again instead of being skipped.
    reviewFiles();
    if (status_ == LOADING || status_ == LOADED)
        return;
    // A copy: a notification may change the list (the task deleted meanwhile).
    const VideoList list = videos();
    // Saved before the loader gets the videos, so the mark is already in the file if the program
    // ends during the download. With nothing left to load it is not set.
    if (countLoaded() < int(list.size()) && !resumes_) {
        resumes_ = true;
        save();
    }
    for (const auto& video : list) loader().addVideo(video);
}

void LoadingTask::stopLoading() {
    // Cleared before any video is removed: changedVideoToReady then finds it false and does not
    // write the file again for each video.
    if (resumes_) {
        resumes_ = false;
        save();
    }
    const VideoList list = videos();
    FileLoader& files = loader();
    // The waiting ones first: taking the downloading one out first would start the next
    // of this very task only to stop it again.
    const auto current = files.current();
    // current is a copy of the pointer, because the loader's own one changes as videos leave. With
    // A downloading and B and C queued, this pass takes out B and C and the next one A.
    for (const auto& video : list)
        if (video != current)
            files.removeVideo(video);
    for (const auto& video : list)
        if (video == current)
            files.removeVideo(video);
}

const VideoFiles& LoadingTask::files() const {
    // Stands in for every task whose files_ yields null, so callers get a reference and need no
    // null check.
    static const VideoFiles alone;
    const VideoFiles* files = files_.get();
    return files ? *files : alone;
}

std::string LoadingTask::fileNameFor(const Video& video) const {
    return files().nameFor(video);
}

bool LoadingTask::reviewFiles() {
    // Its videos in the loader report for themselves.
    if (status_ == WAIT || status_ == LOADING)
        return false;
    const std::filesystem::path folder = loader().folder();
    VideoList unusable;
    // All videos are judged before one is changed: a verdict can depend on which other addresses
    // claim the same file, and forgetting one claim early could change the next verdict.
    for (const auto& video : videos())
        if (video->status() == Video::LOADED && !files().usable(*video, folder))
            unusable.push_back(video);
    if (unusable.empty())
        return false;
    forget(unusable);
    return true;
}

void LoadingTask::forget(const VideoList& unloaded) {
    for (const auto& video : unloaded) {
        video->forgetFile();
        // setStatus and not changeToReady, which would report to the task for each video and clear
        // resumes_. The callers tell the target once, afterwards.
        video->setStatus(Video::READY);
    }
    // Only LOADED falls back to READY; an ERROR stays visible.
    if (status_ == LOADED && countLoaded() < int(videos().size()))
        status_ = READY;
    save();
}

void LoadingTask::checkFiles() {
    if (reviewFiles())
        tell(ratioText(0));
}

void LoadingTask::unload(const VideoList& unloaded) {
    forget(unloaded);
    tell(ratioText(0));
}

void LoadingTask::save() {
    // A task made without a file (by a test or a tool) is not saved.
    if (file_.empty())
        return;
    auto saved = saveToFile();
    if (saved) {
        // Any save that succeeds has written the whole record, so a pending retry has nothing left
        // to do.
        saveRetry_.stop();
        return;
    }
    if (saveRetry_.active())
        return;  // told once; tried again meanwhile
    platform::system::trace("download: can't save the task " + file_.string() + ": " + saved.error().message);
    // Each try builds the XML anew, so what is finally written is the state at that moment and not
    // the one of the first failure.
    saveRetry_.start(SAVE_RETRY_MS, platform::TimerRepeat::Repeat, [this] {
        if (saveToFile())
            saveRetry_.stop();
    });
}

std::optional<std::filesystem::path> LoadingTask::playableFile(const Video& video) {
    if (video.status() != Video::LOADED)
        return std::nullopt;
    const std::filesystem::path folder = loader().folder();
    if (files().usable(video, folder))
        return folder / video.file();
    // Brings the task in line with the missing file. While the task is WAIT or LOADING this
    // changes nothing, and the caller still gets no file.
    checkFiles();
    return std::nullopt;
}

void LoadingTask::earse() {
    if (Element* element = target_.get())
        element->sendEvent(events::LoadEventType::UPDATE_STATUS, false, READY, "00.0");
}

void LoadingTask::destroy() {
    // Deleted: its file goes, so it is neither saved now (its videos stop without it: it
    // no longer resumes) nor tried again later.
    resumes_ = false;
    stopLoading();
    saveRetry_.stop();
    dropVideos();
    target_.reset();
}

std::string LoadingTask::ratioText(double ratio) const {
    return ratioText(ratio, countLoaded(), int(videos().size()));
}

std::string LoadingTask::ratioText(double ratio, int loaded, int count) {
    if (count <= 0)
        return "00.0";
    // NaN and infinity count as 0 too: converting them to an integer below would be undefined.
    if (!std::isfinite(ratio) || ratio < 0)
        ratio = 0;
    // From a ratio of 1 on, only loaded counts. With 1 of 4 videos loaded, 0.5 gives 1.5 / 4, so
    // 375 tenths and "37.5"; a ratio of 1 gives 1 / 4 and "25.0".
    const double part = ratio < 1 ? ratio + loaded : loaded;
    // Tenths of a percent: the one decimal, truncated.
    long long tenths = (long long)std::floor(1000.0 * part / count);
    if (tenths < 0)
        tenths = 0;
    // Truncation keeps "100" for a whole task: 999.9 tenths still show "99.9".
    if (tenths >= 1000)
        return "100";
    // 53 tenths give whole "5" and decimal "3", padded below to "05.3".
    const std::string whole = std::to_string(tenths / 10);
    const std::string decimal = std::to_string(tenths % 10);
    if (tenths == 0)
        return "00.0";
    if (tenths < 10)
        return "0." + decimal + "0";  // two significant digits: 0.5 gives 0.50
    if (tenths < 100)
        return "0" + whole + "." + decimal;
    return whole + "." + decimal;
}

void LoadingTask::tell(const std::string& ratio) {
    if (Element* element = target_.get())
        element->sendEvent(events::LoadEventType::UPDATE_STATUS, false, status_, ratio);
}

// Queueing several videos in a row tells the target once. A video queued while another of the task
// downloads shows WAIT until the next progress report sets LOADING again.
void LoadingTask::changedVideoToWait() {
    if (status_ == WAIT)
        return;
    status_ = WAIT;
    tell(ratioText(0));
}

void LoadingTask::changedVideoToLoading(double ratio) {
    status_ = LOADING;
    tell(ratioText(ratio));
}

void LoadingTask::changedVideoToLoaded() {
    // Video::changeToLoaded sets the video's status before this call, so the count includes it.
    // While others are missing, status_ stays as it is and the target hears nothing here.
    const bool complete = countLoaded() >= int(videos().size());
    if (complete)
        resumes_ = false;
    save();
    if (complete) {
        status_ = LOADED;
        tell("100");
        if (finished_) {
            // A copy: the call may delete the task.
            const auto finished = finished_;
            finished();
        }
    }
}

void LoadingTask::changedVideoToReady() {
    status_ = READY;
    // Stopped (by the pupil, or by a full or read-only disk): it waits for a click.
    if (resumes_) {
        resumes_ = false;
        save();
    }
    tell(ratioText(0));
}

void LoadingTask::changedVideoToError() {
    // The error lives in status_ alone, which toXML does not write, so it does not outlast the
    // program.
    status_ = ERROR;
    resumes_ = false;
    save();
    tell(ratioText(0));
}

void LoadingTask::changedVideoRecord() {
    // Written at once, so the length and validator of a download under way are on disk if the
    // program ends before it is complete.
    save();
}

std::string LoadingTask::toXML() const {
    pugi::xml_document document;
    pugi::xml_node task = document.append_child("task");
    task.append_attribute("courseid").set_value(courseID_);
    task.append_attribute("topicid").set_value(topicID_);
    task.append_attribute("path").set_value(path_.c_str());
    task.append_attribute("picture").set_value(picture_.c_str());
    task.append_attribute("time").set_value(static_cast<long long>(time()));
    if (resumes_)
        task.append_attribute("loading").set_value(1);
    task.append_child("ignore");
    for (const auto& video : videos()) video->toXML(task);
    std::ostringstream text;
    document.save(text, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return text.str();
}

platform::Result<void> LoadingTask::saveToFile() const {
    // save returns before this for a task without a file; only direct callers see this error.
    if (file_.empty())
        return platform::Error{0, "the task has no file"};
    return platform::fs::writeFileAtomic(file_, toXML());
}

}  // namespace pages::download::loadTask
