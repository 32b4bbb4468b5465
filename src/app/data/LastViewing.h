#pragma once
// The last viewing of ConfigData (course, topic, video, position): where reopening a course
// resumes. It belongs to one viewer (ConfigData::lastViewer): a signed-in pupil's comes
// from the server ("Course/GetLastViewing", asked by the theater) and lives in memory; the
// guest's is kept on the device, so nobody's viewing passes to the pupil who signs in next.
//
// The guest's file is lastViewing.json in the storage directory:
// {"lastCourseID":1,"lastTopicID":2,"lastVideoID":"v3","lastPosition":214.5}. A missing file
// reads as no last viewing; a damaged one too, with one trace line; a file without
// lastPosition (an earlier version's) as position 0. It is written whole (atomically) when
// the guest's viewing changes.
//
// Resuming: the last viewed video starts at resumeAt(position, duration).

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "app/data/ConfigData.h"
#include "platform/Result.h"

namespace app::data {

class LastViewing {
public:
    static constexpr const char* FILE_NAME = "lastViewing.json";
    // Seconds a resumed video goes back before the saved position, so the pupil finds the
    // thread again.
    static constexpr double REWIND_SECONDS = 3;
    // Closer than this to either end, the video starts from its beginning.
    static constexpr double MARGIN_SECONDS = 10;

    static std::filesystem::path file();

    // The guest's viewing from the file; the viewer becomes the guest even without a file.
    static void restore(ConfigData& config);
    // Empties the viewing and gives it to nobody (ConfigData::NO_VIEWER).
    static void clear(ConfigData& config);
    // A signed-in pupil's viewing from the LastViewing object of "Course/GetLastViewing"
    // (null or unreadable: none).
    static void adopt(ConfigData& config, int pupil, const nlohmann::ordered_json& viewing);

    // A video started: it becomes the viewing (its position 0 unless it is the same video,
    // as at a quality switch). The guest's is written when it changed.
    static platform::Result<void> record(ConfigData& config, int courseID, int topicID,
                                         const std::string& videoID);
    // The recorder's position of a video; taken only while that video is the viewing.
    static void played(ConfigData& config, int courseID, int topicID, const std::string& videoID,
                       double position);

    // Where a video of `duration` seconds last left at `position` starts again: REWIND_SECONDS
    // before it, when it is more than MARGIN_SECONDS from both ends; else 0, its beginning.
    static double resumeAt(double position, double duration);
};

}  // namespace app::data
