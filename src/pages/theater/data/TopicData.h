#pragma once
// One topic of the course being studied, from an entry of TopicInfoList of
// "Course/GetCourseTopic". Its videos stay empty until the topic's video play XML
// has been read.

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orvex/data/cache/CacheRecord.h"
#include "orvex/data/cache/RecordFields.h"
#include "pages/theater/data/VideoCollection.h"

namespace pages::theater::data {

class TopicData final : public orvex::data::cache::CacheRecord<TopicData> {
public:
    static constexpr std::string_view ALIAS = "pages.theater.data::TopicData";

    int ID = 0;         // TopicID
    std::string name;   // TopicName: folder levels separated by "$" ("Unit 1$Lesson 2")
    int studyTime = 0;  // TopicStudiedTime, seconds
    int totalTime = 0;  // TopicTotalTime, seconds; 0 while the topic is still being made
    // Owned by the record, never null.
    std::shared_ptr<VideoCollection> videos = std::make_shared<VideoCollection>();

    // Fills the fields from one topic-list entry. Numbers may come as JSON numbers or
    // numeric texts; anything else, and a missing field, reads as 0 or "".
    void parse(const nlohmann::ordered_json& entry);

    bool isPlayable() const { return totalTime > 0; }

    void fields(orvex::data::cache::RecordFields& fields) override;
    // Destroys the collection with the record.
    void destroy() override;
};

}  // namespace pages::theater::data
