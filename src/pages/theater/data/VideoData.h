#pragma once
// One video of a topic, read from a `movie` element of the video play XML.
// Videos are looked up by ID, never by object: the current video of "tpc" may be
// an object from an earlier reading of the same topic.

#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "orvex/data/cache/CacheRecord.h"
#include "orvex/data/cache/RecordFields.h"

namespace pages::theater::data {

class VideoData final : public orvex::data::cache::CacheRecord<VideoData> {
public:
    static constexpr std::string_view ALIAS = "pages.theater.data::VideoData";

    std::string ID;        // id
    std::string name;      // name: the section row and the path bar show it
    int duration = 0;      // duration, whole seconds (truncated toward zero)
    std::string URL1;      // url1: low quality
    std::string URL2;      // url2: medium quality
    std::string URL3;      // url3: high quality, the default; also what a download fetches
    std::string captions;  // captions: the address of its WebVTT captions ("": none)

    // Fills every field from a `movie` element (missing attributes: "" and 0).
    void parse(pugi::xml_node movie);

    void fields(orvex::data::cache::RecordFields& fields) override;
};

}  // namespace pages::theater::data
