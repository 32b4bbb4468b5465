/*
 * Carries the three last-viewing fields between a ConfigData and a small JSON file. Reading checks
 * all three values before it touches the record, so a damaged file cannot leave it half filled.
 * Recording updates memory first and the file second, so this run goes on with the new viewing
 * even when the write fails.
 */
#include "app/data/LastViewing.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/fs/Files.h"
#include "platform/system/Trace.h"

namespace app::data {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* COURSE = "lastCourseID";
constexpr const char* TOPIC = "lastTopicID";
constexpr const char* VIDEO = "lastVideoID";

// Reads through long long so that the range is tested before narrowing: 7 passes, while 7.0, "7"
// and 3000000000 are refused and leave value as it was.
bool readInt(const Json& record, const char* key, int& value) {
    auto it = record.find(key);
    if (it == record.end() || !it->is_number_integer())
        return false;
    auto number = it->get<long long>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(number);
    return true;
}

}  // namespace

std::filesystem::path LastViewing::file() {
    return platform::fs::storageDirectory() / FILE_NAME;
}

void LastViewing::restore(ConfigData& config) {
    const auto path = file();
    if (!platform::fs::exists(path))
        return;
    auto text = platform::fs::readFile(path);
    if (!text.ok()) {
        platform::system::trace("The last viewing is not read: " + text.error().message);
        return;
    }
    // With exceptions turned off, unparsable text gives a discarded value, which is not an object
    // and so ends in the damaged branch.
    const Json record = Json::parse(text.value(), nullptr, false);
    int course = 0, topic = 0;
    auto video = record.is_object() ? record.find(VIDEO) : record.end();
    if (!record.is_object() || !readInt(record, COURSE, course) || !readInt(record, TOPIC, topic) ||
        video == record.end() || !video->is_string()) {
        platform::system::trace("The last viewing is not read: " + path.filename().string() + " is damaged");
        return;
    }
    config.lastCourseID = course;
    config.lastTopicID = topic;
    config.lastVideoID = video->get<std::string>();
}

platform::Result<void> LastViewing::record(ConfigData& config, int courseID, int topicID,
                                           const std::string& videoID) {
    // The file must exist too: if it was deleted, an unchanged viewing is written again.
    if (config.lastCourseID == courseID && config.lastTopicID == topicID && config.lastVideoID == videoID &&
        platform::fs::exists(file()))
        return {};
    config.lastCourseID = courseID;
    config.lastTopicID = topicID;
    config.lastVideoID = videoID;
    Json record;
    record[COURSE] = courseID;
    record[TOPIC] = topicID;
    record[VIDEO] = videoID;
    // The replace handler puts a substitute character for invalid UTF-8 in the video ID, where
    // dump would otherwise throw.
    auto written =
        platform::fs::writeFileAtomic(file(), record.dump(-1, ' ', false, Json::error_handler_t::replace));
    if (!written.ok())
        platform::system::trace("The last viewing is not kept: " + written.error().message);
    return written;
}

}  // namespace app::data
