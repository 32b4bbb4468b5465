#pragma once

#include "api/ApiContext.h"
#include "api/MethodTable.h"

namespace server::api {

// The learning record: "Course/UploadStudyRecord" (a signed-in pupil's played time of one video
// in one span) and "Course/GetLastViewing" (where the pupil last watched; null for a guest).
class StudyMethods {
public:
    static void addTo(MethodTable& table, ApiContext& context);
};

}  // namespace server::api
