#pragma once

#include "api/ApiContext.h"
#include "api/MethodTable.h"

namespace server::api {

// "Account/StudentLogin" and "Common/Register".
class AccountMethods {
public:
    static void addTo(MethodTable& table, ApiContext& context);
};

}  // namespace server::api
