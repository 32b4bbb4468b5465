#pragma once
// The one record of the configuration table "cfg": the course being studied, the
// signed-in home page's course toggle, and the last viewing (course, topic, video).
// It starts empty (0, false, empty) in every run but for the guest's last viewing, which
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
    // lastViewer: nobody's viewing yet.
    static constexpr int NO_VIEWER = -1;
    // lastViewer: the guest's (nobody signed in).
    static constexpr int GUEST = 0;

    // The last viewing: set when a lesson video starts (the position by the recorder), read
    // by the theater's source loader to resume. Whose it is: a pupil's ID, GUEST or NO_VIEWER
    // (LastViewing).
    int lastCourseID = 0;
    int lastTopicID = 0;
    std::string lastVideoID;
    double lastPosition = 0;
    int lastViewer = NO_VIEWER;

    void fields(orvex::data::cache::RecordFields& fields) override;
};

}  // namespace app::data
