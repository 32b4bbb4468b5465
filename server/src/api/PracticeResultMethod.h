#pragma once

#include "api/ApiContext.h"
#include "api/MethodTable.h"

namespace server::api {

// "Course/UploadPracticeResult": the result of revising a notebook entry, {ErrorId, Result (0 wrong,
// 1 right, 2 partly right), UploadId (the application's own id of this result, 1 to 64 characters)}.
// An UploadId seen before is answered as it was applied, without applying it again, so the
// application may send a result again whenever it does not know whether it arrived.
class PracticeResultMethod {
public:
    static constexpr std::size_t LONGEST_UPLOAD_ID = 64;

    static void addTo(MethodTable& table, ApiContext& context);
};

}  // namespace server::api
