#pragma once

#include "api/ApiContext.h"
#include "api/MethodTable.h"

namespace server::api {

// "Common/GetAppVersion" and "Common/GetRunningMode.cfg".
class CommonMethods {
public:
    static void addTo(MethodTable& table, ApiContext& context);
};

}  // namespace server::api
