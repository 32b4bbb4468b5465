/*
 * Builds a topic's video list and steps through it by ID, wrapping at both ends. The stepping
 * methods rest on indexOfVideo, whose -1 for an unknown ID passes through their arithmetic without
 * a case of its own.
 */
#include "pages/theater/data/VideoCollection.h"

namespace pages::theater::data {

void VideoCollection::parseVideos(const std::vector<pugi::xml_node>& movies) {
    std::vector<Video> parsed;
    parsed.reserve(movies.size());
    for (pugi::xml_node movie : movies) {
        auto video = std::make_shared<VideoData>();
        video->parse(movie);
        parsed.push_back(std::move(video));
    }
    // Replaced only once the new list is complete.
    videos = std::move(parsed);
}

VideoCollection::Video VideoCollection::findVideo(std::string_view ID) const {
    for (const auto& video : videos)
        if (video->ID == ID)
            return video;
    return nullptr;
}

VideoCollection::Video VideoCollection::getFirstVideo() const {
    return videos.empty() ? nullptr : videos.front();
}

int VideoCollection::indexOfVideo(std::string_view ID) const {
    // With the IDs a, b, a, findVideo("a") gives the video at 0 but this gives 2, so "a" counts as
    // the last video.
    for (int i = countVideos() - 1; i >= 0; --i)
        if (videos[static_cast<std::size_t>(i)]->ID == ID)
            return i;
    return -1;
}

bool VideoCollection::isLastVideo(std::string_view ID) const {
    return indexOfVideo(ID) >= countVideos() - 1;
}

VideoCollection::Video VideoCollection::findNextVideo(std::string_view ID) const {
    if (videos.empty())
        return nullptr;
    // An unknown ID gives -1 + 1 = 0, the first video; in a list of three, index 2 gives 3 and
    // wraps to the first.
    int next = indexOfVideo(ID) + 1;
    return next < countVideos() ? videos[static_cast<std::size_t>(next)] : videos.front();
}

VideoCollection::Video VideoCollection::findPrevVideo(std::string_view ID) const {
    if (videos.empty())
        return nullptr;
    int index = indexOfVideo(ID);
    return index > 0 ? videos[static_cast<std::size_t>(index - 1)] : videos.back();
}

void VideoCollection::fields(orvex::data::cache::RecordFields& fields) {
    fields.field("videos", videos);
    // The lookups dereference every entry unchecked, so null entries are removed after loading.
    if (fields.loading())
        std::erase(videos, nullptr);
}

void VideoCollection::destroy() {
    videos.clear();
}

}  // namespace pages::theater::data
