#pragma once
// The provider of "Common/Register": a new pupil is signed in by the answer, so it
// stores the access token exactly as the login's provider does.

#include "pages/login/LoginDataProvider.h"

namespace pages::signup {

class SignDataProvider : public login::LoginDataProvider {};

}  // namespace pages::signup
