/*
 * Pairs each of the record's members with its stored name for whatever RecordFields object is
 * passed in.
 */
#include "app/data/ConfigData.h"

namespace app::data {

void ConfigData::fields(orvex::data::cache::RecordFields& fields) {
    fields.field("currentCourseID", currentCourseID);
    fields.field("userChecked", userChecked);
    fields.field("lastCourseID", lastCourseID);
    fields.field("lastTopicID", lastTopicID);
    fields.field("lastVideoID", lastVideoID);
}

}  // namespace app::data
