/*
 * Moves the last viewing between the configuration record and its two sources: a small JSON file
 * for the guest, and an object handed in for a pupil. Either restore or adopt first settles whose
 * viewing the record holds; record and played then update it, and only a guest's changes reach the
 * file.
 */
#include "app/data/LastViewing.h"

#include <cmath>
#include <limits>

#include "platform/fs/Files.h"
#include "platform/system/Trace.h"

namespace app::data {

namespace {

using Json = nlohmann::ordered_json;

// Keys of the guest's file; renaming one makes files from earlier runs unreadable. The object
// given to adopt uses other keys.
constexpr const char* COURSE = "lastCourseID";
constexpr const char* TOPIC = "lastTopicID";
constexpr const char* VIDEO = "lastVideoID";
constexpr const char* POSITION = "lastPosition";

// Leaves value untouched on failure. The number is read wide and checked before narrowing:
// 3000000000 is refused rather than wrapped into another ID.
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

// A position of the file or the server: a finite number of seconds, not negative.
double readPosition(const Json& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end() || !it->is_number())
        return 0;
    const double seconds = it->get<double>();
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

void set(ConfigData& config, int course, int topic, std::string video, double position) {
    config.lastCourseID = course;
    config.lastTopicID = topic;
    config.lastVideoID = std::move(video);
    config.lastPosition = position;
}

// For a pupil or no viewer this reports success without touching the file.
platform::Result<void> writeGuests(const ConfigData& config) {
    if (config.lastViewer != ConfigData::GUEST)
        return {};
    Json record;
    record[COURSE] = config.lastCourseID;
    record[TOPIC] = config.lastTopicID;
    record[VIDEO] = config.lastVideoID;
    record[POSITION] = config.lastPosition;
    // Invalid UTF-8 in the video ID is replaced; the default handler would make dump throw.
    auto written = platform::fs::writeFileAtomic(LastViewing::file(),
                                                 record.dump(-1, ' ', false, Json::error_handler_t::replace));
    if (!written.ok())
        platform::system::trace("The last viewing is not kept: " + written.error().message);
    return written;
}

}  // namespace

std::filesystem::path LastViewing::file() {
    return platform::fs::storageDirectory() / FILE_NAME;
}

void LastViewing::clear(ConfigData& config) {
    set(config, 0, 0, {}, 0);
    config.lastViewer = ConfigData::NO_VIEWER;
}

// The viewer becomes the guest before the file is read, so a missing or damaged file still leaves
// a record that later writes can save.
void LastViewing::restore(ConfigData& config) {
    clear(config);
    config.lastViewer = ConfigData::GUEST;
    const auto path = file();
    if (!platform::fs::exists(path))
        return;
    auto text = platform::fs::readFile(path);
    if (!text.ok()) {
        platform::system::trace("The last viewing is not read: " + text.error().message);
        return;
    }
    // With exceptions off, bad JSON yields a discarded value, which is no object and so ends in
    // the damaged branch.
    const Json record = Json::parse(text.value(), nullptr, false);
    int course = 0, topic = 0;
    auto video = record.is_object() ? record.find(VIDEO) : record.end();
    if (!record.is_object() || !readInt(record, COURSE, course) || !readInt(record, TOPIC, topic) ||
        video == record.end() || !video->is_string()) {
        platform::system::trace("The last viewing is not read: " + path.filename().string() + " is damaged");
        return;
    }
    set(config, course, topic, video->get<std::string>(), readPosition(record, POSITION));
}

// The pupil is set as viewer even when the viewing is unusable. A numeric video ID becomes text:
// 42 is kept as "42".
void LastViewing::adopt(ConfigData& config, int pupil, const Json& viewing) {
    clear(config);
    config.lastViewer = pupil;
    int course = 0, topic = 0;
    if (!viewing.is_object() || !readInt(viewing, "CourseId", course) || !readInt(viewing, "TopicId", topic))
        return;
    auto video = viewing.find("VideoId");
    if (video == viewing.end() || !(video->is_string() || video->is_number_integer()))
        return;
    set(config, course, topic, video->is_string() ? video->get<std::string>() : video->dump(),
        readPosition(viewing, "Position"));
}

platform::Result<void> LastViewing::record(ConfigData& config, int courseID, int topicID,
                                           const std::string& videoID) {
    const bool same =
        config.lastCourseID == courseID && config.lastTopicID == topicID && config.lastVideoID == videoID;
    // An unchanged viewing needs no write, unless the guest's file is absent. Restarting the same
    // video keeps its position; another one starts at 0.
    if (same && (config.lastViewer != ConfigData::GUEST || platform::fs::exists(file())))
        return {};
    set(config, courseID, topicID, videoID, same ? config.lastPosition : 0);
    return writeGuests(config);
}

void LastViewing::played(ConfigData& config, int courseID, int topicID, const std::string& videoID,
                         double position) {
    // The record of a video left for another one arrives after or before the other one's start.
    if (config.lastCourseID != courseID || config.lastTopicID != topicID || config.lastVideoID != videoID ||
        config.lastPosition == position)
        return;
    // Only the position changes here. A failed write has already been traced, so its result is
    // dropped.
    config.lastPosition = position;
    (void)writeGuests(config);
}

// Both bounds are strict, so a video no longer than two margins starts at 0. REWIND_SECONDS must
// not exceed MARGIN_SECONDS, or the result could be negative.
double LastViewing::resumeAt(double position, double duration) {
    if (position > MARGIN_SECONDS && position < duration - MARGIN_SECONDS)
        return position - REWIND_SECONDS;
    return 0;
}

}  // namespace app::data
