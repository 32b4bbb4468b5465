/*
 * Converts a study record to its JSON fields and back, creates identifiers and merges two records
 * of one video. The same JSON serves as request body and as journal content, so a field changed in
 * parameters() must change in fromParameters() too. Seconds are rounded when written, never in the
 * record itself.
 */
#include "app/record/StudyRecord.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>

namespace app::record {

namespace {

using Json = nlohmann::ordered_json;

// Reads one field strictly by the type of its target and leaves the target alone on failure. A
// floating-point field takes any JSON number, so 12 reads as 12.0, but an integer field refuses
// 12.0.
template <class T>
bool read(const Json& json, const char* key, T& value) {
    auto it = json.find(key);
    if (it == json.end())
        return false;
    if constexpr (std::is_same_v<T, std::string>) {
        if (!it->is_string())
            return false;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!it->is_number())
            return false;
    } else {
        if (!it->is_number_integer())
            return false;
    }
    value = it->get<T>();
    return true;
}

}  // namespace

std::string StudyRecord::newRecordID() {
    // One device per process: random_device reads the system's entropy source.
    static std::random_device source;
    // Four words of 8 digits make 32, plus a terminator. Each snprintf ends its word with a zero
    // that the next word overwrites, so only the last one remains, at index 32.
    std::array<char, 33> text{};
    for (int word = 0; word < 4; ++word)
        std::snprintf(text.data() + word * 8, 9, "%08x", static_cast<unsigned>(source()));
    return std::string(text.data(), 32);
}

Json StudyRecord::parameters() const {
    Json json;
    json["RecordID"] = recordID;
    json["CourseID"] = courseID;
    json["TopicID"] = topicID;
    json["VideoID"] = videoID;
    json["PlayedSeconds"] = roundToMillis(playedSeconds);
    json["CoveredRanges"] = covered.toJson();
    json["Position"] = roundToMillis(position);
    json["SpanStart"] = spanStart;
    json["SpanEnd"] = spanEnd;
    return json;
}

std::optional<StudyRecord> StudyRecord::fromParameters(const Json& json) {
    if (!json.is_object())
        return std::nullopt;
    StudyRecord record;
    auto ranges = json.find("CoveredRanges");
    if (!read(json, "RecordID", record.recordID) || !read(json, "CourseID", record.courseID) ||
        !read(json, "TopicID", record.topicID) || !read(json, "VideoID", record.videoID) ||
        !read(json, "PlayedSeconds", record.playedSeconds) || !read(json, "Position", record.position) ||
        !read(json, "SpanStart", record.spanStart) || !read(json, "SpanEnd", record.spanEnd) ||
        ranges == json.end() || !ranges->is_array())
        return std::nullopt;
    // A malformed range inside the array is dropped without losing the record; only a missing or
    // non-array field refuses it.
    record.covered = CoveredRanges::fromJson(*ranges);
    return record;
}

bool StudyRecord::sameVideo(const StudyRecord& other) const {
    return courseID == other.courseID && topicID == other.topicID && videoID == other.videoID;
}

// The argument must be the later record, as its position wins. Played seconds add up while ranges
// unite: playing [0, 30] in both records gives 60 played seconds but 30 covered ones.
void StudyRecord::merge(const StudyRecord& later) {
    playedSeconds += later.playedSeconds;
    covered.add(later.covered);
    position = later.position;
    spanStart = std::min(spanStart, later.spanStart);
    spanEnd = std::max(spanEnd, later.spanEnd);
}

}  // namespace app::record
