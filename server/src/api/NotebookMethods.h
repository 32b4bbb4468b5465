#pragma once

#include "api/ApiContext.h"
#include "api/MethodTable.h"

namespace server::api {

// The wrong-question notebook: "Course/UploadErrorQuestion", "Course/GetErrorCourseInfo",
// "Course/GetCourseErrorQuestionInfo", "Course/GetPracticeErrorQuestion" and
// "Course/GetErrorQuestionDetail". All need a signed-in pupil and see only that pupil's entries.
class NotebookMethods {
public:
    static void addTo(MethodTable& table, ApiContext& context);
};

}  // namespace server::api
