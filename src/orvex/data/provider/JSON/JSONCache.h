#pragma once
// Middle level of a server request: the response cache "jos". A hit is delivered on a
// later frame (a one-shot frame tick), never inside the call that asked, with no lock
// or unlock and without entering the in-flight list.
//
// The answers of the methods that carry credentials (login, signup) are never stored
// nor looked up: their key would hold a password and their answer an access token.

#include <string>

#include "orvex/data/provider/JSON/JSONLoader.h"
#include "orvex/data/provider/ProviderTypes.h"
#include "orvex/data/provider/data/JSONTable.h"
#include "platform/WeakRef.h"

namespace orvex::data::provider {
class DataProvider;
}

namespace orvex::data::provider::JSON {

class JSONCache : public JSONLoader {
public:
    JSONCache();

    // A live answer for (token, the provider's method, parameter text): schedules its
    // delivery to the provider (fromCache true) and returns true.
    bool loadFromCache(const std::string& parameterText, DataProvider* provider, Receiver receiver);
    void cacheData(const std::string& method, const std::string& parameterText, Answer answer);

    // False for the credential-carrying methods.
    static bool isCacheable(const std::string& method);

    void destroy() override;

protected:
    data::JSONTable* table();

    std::string parameter_;
    DataProvider* provider_ = nullptr;  // providers live to the end of the process
    Receiver receiver_;

private:
    platform::WeakRef<cache::CacheTable> table_;
};

}  // namespace orvex::data::provider::JSON
