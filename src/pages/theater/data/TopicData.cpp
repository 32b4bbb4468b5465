/*
 * Fills a topic from a JSON entry whose members may be missing or of another type, and lists its
 * fields for the cache. The helpers find a member and convert it or fall back to 0 or empty text,
 * so parse needs no type checks of its own.
 */
#include "pages/theater/data/TopicData.h"

#include "orvex/core/Value.h"
#include "pages/theater/data/VideoPlayXml.h"

namespace pages::theater::data {

namespace {

// The pointer leads into the entry and is valid only while that entry lives unchanged.
const nlohmann::ordered_json* member(const nlohmann::ordered_json& entry, std::string_view key) {
    if (!entry.is_object())
        return nullptr;
    auto it = entry.find(key);
    return it == entry.end() ? nullptr : &*it;
}

int integerMember(const nlohmann::ordered_json& entry, std::string_view key) {
    const auto* value = member(entry, key);
    if (!value)
        return 0;
    if (value->is_number())
        return VideoPlayXml::integer(value->get<double>());
    if (value->is_string())
        return VideoPlayXml::integer(orvex::Value::parseNumber(value->get_ref<const std::string&>()));
    return 0;
}

std::string textMember(const nlohmann::ordered_json& entry, std::string_view key) {
    const auto* value = member(entry, key);
    if (!value)
        return {};
    if (value->is_string())
        return value->get<std::string>();
    // Integers are written digit for digit; through a double, those beyond 2^53 could lose their
    // last digits.
    if (value->is_number())
        return value->is_number_integer() ? value->dump() : orvex::Value::formatNumber(value->get<double>());
    return {};
}

}  // namespace

void TopicData::parse(const nlohmann::ordered_json& entry) {
    ID = integerMember(entry, "TopicID");
    name = textMember(entry, "TopicName");
    studyTime = integerMember(entry, "TopicStudiedTime");
    totalTime = integerMember(entry, "TopicTotalTime");
}

void TopicData::fields(orvex::data::cache::RecordFields& fields) {
    fields.field("ID", ID);
    fields.field("name", name);
    fields.field("studyTime", studyTime);
    fields.field("totalTime", totalTime);
    fields.field("videos", videos);
    // Loading may leave the pointer null, while destroy and the lookups of TopicTable use it
    // unchecked.
    if (fields.loading() && !videos)
        videos = std::make_shared<VideoCollection>();
}

void TopicData::destroy() {
    videos->destroy();
}

}  // namespace pages::theater::data
