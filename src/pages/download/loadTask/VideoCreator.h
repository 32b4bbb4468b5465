#pragma once
// Base of a download task: its creation time and its videos, at most one per address,
// and the notifications its videos send it (changedVideoTo...), which the task fills in.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pages/download/loadTask/Video.h"

namespace pages::download::loadTask {

class VideoCreator {
public:
    using VideoList = std::vector<std::shared_ptr<Video>>;

    explicit VideoCreator(std::int64_t time);
    virtual ~VideoCreator();
    VideoCreator(const VideoCreator&) = delete;
    VideoCreator& operator=(const VideoCreator&) = delete;

    // Milliseconds since 1970-01-01 UTC when the task was created.
    std::int64_t time() const { return time_; }
    const VideoList& videos() const { return videos_; }

    // Appends a video of that address and status unless the task has one of that address.
    // Returns whether one was appended.
    bool addVideo(const std::string& URL, int status);
    // The video of that address, or nullptr.
    std::shared_ptr<Video> findVideo(const std::string& URL) const;
    int countLoaded() const;

    // The file name in "videos/" that a finished download of the video takes (the file
    // loader asks): its own name here; the task chooses among all tasks' files.
    virtual std::string fileNameFor(const Video& video) const { return video.name(); }

    // Called by a video after it changed its status.
    virtual void changedVideoToWait() {}
    virtual void changedVideoToLoading(double /*ratio*/) {}
    virtual void changedVideoToLoaded() {}
    virtual void changedVideoToReady() {}
    virtual void changedVideoToError() {}
    // What a video keeps of its download under way changed (Video::partial).
    virtual void changedVideoRecord() {}

protected:
    // Each video forgets the task; the list empties.
    void dropVideos();

private:
    std::int64_t time_;
    VideoList videos_;
};

}  // namespace pages::download::loadTask
