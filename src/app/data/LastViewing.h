#pragma once
// The last viewing of ConfigData (course, topic, video) kept across runs in the storage
// directory, so that reopening a course resumes where the pupil left off. The rest of
// "cfg" still starts empty in every run.
//
// The file is lastViewing.json: {"lastCourseID":1,"lastTopicID":2,"lastVideoID":"v3"}.
// A missing file reads as no last viewing; a damaged one too, with one trace line. It
// is written whole (atomically) when the viewing changes.

#include <filesystem>
#include <string>

#include "app/data/ConfigData.h"
#include "platform/Result.h"

namespace app::data {

class LastViewing {
public:
    static constexpr const char* FILE_NAME = "lastViewing.json";

    static std::filesystem::path file();

    // Reads the file into the three fields of the record (left as they are without one).
    static void restore(ConfigData& config);
    // Sets the three fields and, when they changed, writes the file.
    static platform::Result<void> record(ConfigData& config, int courseID, int topicID,
                                         const std::string& videoID);
};

}  // namespace app::data
