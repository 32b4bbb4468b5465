#pragma once
// The videos of one topic, in the order of the `movie` elements of its video play XML.
// Empty until that XML has been read (the topic is then not "expanded").
//
//   parseVideos .......... replaces the list by the movies given
//   findVideo ............ the first video of that ID
//   indexOfVideo ......... the position of the LAST video of that ID (searched from the
//                          end), -1 when there is none
//   isLastVideo .......... indexOfVideo >= count - 1: true for the last video and for an
//                          empty list, false for an unknown ID in a non-empty list
//   findNextVideo ........ the one after, wrapping to the first; an unknown ID gives the first
//   findPrevVideo ........ the one before, wrapping to the last; an unknown ID gives the last

#include <memory>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "orvex/data/cache/CacheRecord.h"
#include "orvex/data/cache/RecordFields.h"
#include "pages/theater/data/VideoData.h"

namespace pages::theater::data {

class VideoCollection : public orvex::data::cache::CacheRecord<VideoCollection> {
public:
    static constexpr std::string_view ALIAS = "pages.theater.data::VideoCollection";

    using Video = std::shared_ptr<VideoData>;

    std::vector<Video> videos;

    void parseVideos(const std::vector<pugi::xml_node>& movies);

    Video findVideo(std::string_view ID) const;
    Video getFirstVideo() const;
    int indexOfVideo(std::string_view ID) const;
    int countVideos() const { return static_cast<int>(videos.size()); }
    bool isLastVideo(std::string_view ID) const;
    Video findNextVideo(std::string_view ID) const;
    Video findPrevVideo(std::string_view ID) const;
    bool isExpended() const { return !videos.empty(); }

    void fields(orvex::data::cache::RecordFields& fields) override;
    // Drops the list; videos still held elsewhere (the current video) stay readable.
    void destroy() override;
};

}  // namespace pages::theater::data
