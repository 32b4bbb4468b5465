#pragma once
// The provider of "Account/StudentLogin" (a Data tag's extend): a successful answer puts
// its access token in place (Server.addToken with Data.TokenType and Data.AccessToken)
// before it is handed on, so the page's callback, and every call after it, already
// carries the Authorization header.

#include "orvex/data/provider/DataProvider.h"

namespace pages::login {

class LoginDataProvider : public orvex::data::provider::DataProvider {
public:
    bool adapterInputData(const orvex::data::provider::Answer& answer,
                          const orvex::data::provider::Receiver& receiver, bool fromCache) override;
};

}  // namespace pages::login
