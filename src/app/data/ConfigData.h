#pragma once
// The one record of the configuration table "cfg": the course being studied, the
// signed-in home page's course toggle, and the last viewing (course, topic, video).
// It starts empty (0, false, empty) in every run but for the last viewing, which
// LastViewing keeps in a file of its own: the table itself is never saved.

#include <string>
#include <string_view>

#include "orvex/data/cache/CacheRecord.h"
#include "orvex/data/cache/RecordFields.h"

namespace app::data {

class ConfigData : public orvex::data::cache::CacheRecord<ConfigData> {
public:
    static constexpr std::string_view ALIAS = "app.data::ConfigData";

    // The course opened for study (its CourseID); set by the course card.
    int currentCourseID = 0;
    // State of the signed-in home page's course toggle.
    bool userChecked = false;
    // The last viewing: set when a lesson video starts, read by the theater's source
    // loader to resume.
    int lastCourseID = 0;
    int lastTopicID = 0;
    std::string lastVideoID;

    void fields(orvex::data::cache::RecordFields& fields) override;
};

}  // namespace app::data
