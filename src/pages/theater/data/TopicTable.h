#pragma once
// The topic table "tpc": the topics of the course being studied, in server order,
// and two references that are not records:
//   current topic ... the topic whose videos the player goes through; set by the
//                     theater's source loading and by a section row
//   current video ... the video being played; set by the player when it starts one
// Reading the topic list or a video list anew leaves both as they are: they keep the
// objects they designate alive (shared ownership), so the previous video's ID and
// name stay readable until the next video starts. Compare videos by ID.
//
// Filled anew from server answers on every visit; never saved.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orvex/data/cache/CacheTable.h"
#include "pages/theater/data/TopicData.h"
#include "pages/theater/data/VideoData.h"

namespace pages::theater::data {

class TopicTable : public orvex::data::cache::CacheTable {
public:
    static constexpr const char* NAME = "tpc";

    using Topic = std::shared_ptr<TopicData>;
    using Video = std::shared_ptr<VideoData>;

    explicit TopicTable(const std::string& name);
    // A table in a folder of its own (tests, tools).
    TopicTable(const std::string& name, const std::filesystem::path& folder);

    // The table of the process, created on first use.
    static TopicTable* instance();

    // Replaces the records (each destroyed) by one topic per entry of TopicInfoList, in
    // list order. Anything but a list reads as an empty one.
    void parseTopics(const nlohmann::ordered_json& topics);

    // The first topic of that ID, or none.
    Topic findTopic(int ID) const;
    // The first topic whose video list holds a video of that ID, or none.
    Topic findTopicByVideo(std::string_view videoID) const;
    Topic getFirstTopic() const;
    bool hasTopic(int ID) const { return findTopic(ID) != nullptr; }
    // The topic exists and its video list has been read with at least one video.
    bool isTopicExpanded(int ID) const;

    void setCurrentTopic(Topic topic) { currentTopic_ = std::move(topic); }
    Topic getCurrentTopic() const { return currentTopic_; }
    void setCurrentVideo(Video video) { currentVideo_ = std::move(video); }
    Video getCurrentVideo() const { return currentVideo_; }

    // Drops both references, then destroys the table.
    void destroy() override;

private:
    Topic currentTopic_;
    Video currentVideo_;
};

}  // namespace pages::theater::data
