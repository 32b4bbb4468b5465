/*
 * Keeps a task's videos in the order they were added and cuts their link back to the task when
 * they are dropped. The videos are shared and may outlive the list, while their pointer to the
 * task is a plain one.
 */
#include "pages/download/loadTask/VideoCreator.h"

#include <algorithm>

namespace pages::download::loadTask {

VideoCreator::VideoCreator(std::int64_t time) : time_(time) {}

VideoCreator::~VideoCreator() {
    dropVideos();
}

bool VideoCreator::addVideo(const std::string& URL, int status) {
    // Compares the exact text of the address, by a linear search.
    if (findVideo(URL))
        return false;
    videos_.push_back(std::make_shared<Video>(URL, status, this));
    return true;
}

std::shared_ptr<Video> VideoCreator::findVideo(const std::string& URL) const {
    auto it = std::find_if(videos_.begin(), videos_.end(),
                           [&URL](const std::shared_ptr<Video>& video) { return video->URL() == URL; });
    return it == videos_.end() ? nullptr : *it;
}

int VideoCreator::countLoaded() const {
    return static_cast<int>(
        std::count_if(videos_.begin(), videos_.end(),
                      [](const std::shared_ptr<Video>& video) { return video->status() == Video::LOADED; }));
}

void VideoCreator::dropVideos() {
    // Must come before clear: someone else holding a video, such as the file loader, would
    // otherwise leave it calling a destroyed task.
    for (const auto& video : videos_) video->destroy();
    videos_.clear();
}

}  // namespace pages::download::loadTask
