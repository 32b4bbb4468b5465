#include "pages/login/LoginDataProvider.h"

#include "orvex/net/Server.h"
#include "pages/login/AnswerReader.h"

namespace pages::login {

bool LoginDataProvider::adapterInputData(const orvex::data::provider::Answer& answer,
                                         const orvex::data::provider::Receiver& receiver, bool fromCache) {
    if (answer && AnswerReader::succeeded(*answer)) {
        const auto& data = AnswerReader::data(*answer);
        const std::string token = AnswerReader::textOf(data, "AccessToken");
        // An answer without a token leaves the header as it was rather than sending a blank one.
        if (!token.empty())
            orvex::net::Server::addToken(AnswerReader::textOf(data, "TokenType"), token);
    }
    return DataProvider::adapterInputData(answer, receiver, fromCache);
}

}  // namespace pages::login
