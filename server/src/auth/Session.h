#pragma once

#include "auth/TokenIssuer.h"
#include "store/UserRecord.h"

namespace server::auth {

// The outcome of a successful login or registration.
struct Session {
    store::UserRecord user;
    IssuedToken token;
};

}  // namespace server::auth
