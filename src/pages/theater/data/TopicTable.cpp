/*
 * Holds the topics of a course as cache records and finds them by linear scan, by their own ID or
 * by that of a video they contain. parseTopics makes records with empty video lists, so a lookup
 * by video finds nothing, and no topic counts as expanded, until those lists are filled.
 */
#include "pages/theater/data/TopicTable.h"

#include "orvex/data/cache/DataCache.h"

namespace pages::theater::data {

using orvex::data::cache::RecordClass;

TopicTable::TopicTable(const std::string& name) : CacheTable(name, RecordClass::of<TopicData>()) {}

TopicTable::TopicTable(const std::string& name, const std::filesystem::path& folder)
    : CacheTable(name, RecordClass::of<TopicData>(), folder) {}

TopicTable* TopicTable::instance() {
    return orvex::data::cache::DataCache::instance().getTable<TopicTable>(NAME);
}

void TopicTable::parseTopics(const nlohmann::ordered_json& topics) {
    // Erasing comes before the type check, so an answer that is not a list leaves an empty table
    // and not the topics of the previous one.
    erase();
    if (!topics.is_array())
        return;
    for (const auto& entry : topics) {
        auto topic = std::make_shared<TopicData>();
        topic->parse(entry);
        push(std::move(topic));
    }
}

TopicTable::Topic TopicTable::findTopic(int ID) const {
    for (std::size_t i = 0; i < length(); ++i) {
        auto topic = at<TopicData>(i);
        if (topic && topic->ID == ID)
            return topic;
    }
    return nullptr;
}

TopicTable::Topic TopicTable::findTopicByVideo(std::string_view videoID) const {
    for (std::size_t i = 0; i < length(); ++i) {
        auto topic = at<TopicData>(i);
        if (topic && topic->videos->findVideo(videoID))
            return topic;
    }
    return nullptr;
}

TopicTable::Topic TopicTable::getFirstTopic() const {
    return at<TopicData>(0);
}

bool TopicTable::isTopicExpanded(int ID) const {
    auto topic = findTopic(ID);
    // An unknown ID reads as not expanded.
    return topic && topic->videos->isExpended();
}

void TopicTable::destroy() {
    currentTopic_.reset();
    currentVideo_.reset();
    CacheTable::destroy();
}

}  // namespace pages::theater::data
