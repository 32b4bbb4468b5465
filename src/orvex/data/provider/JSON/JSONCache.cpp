/*
 * Answers a provider's call from the response cache, or stores a server answer for later calls.
 * Lookup and storing share one key: the current server token, the method path and the exact
 * parameter text. A hit fills the same fields a server call would, then a frame tick hands the
 * answer to the provider and tears the object down.
 */
#include "orvex/data/provider/JSON/JSONCache.h"

#include <memory>
#include <utility>

#include "orvex/data/cache/DataCache.h"
#include "orvex/data/provider/DataProvider.h"
#include "orvex/factory/Factory.h"
#include "orvex/net/Server.h"

namespace orvex::data::provider::JSON {

namespace {

// Their parameters hold the password, their answers the access token.
constexpr const char* CREDENTIAL_METHODS[] = {"Account/StudentLogin", "Common/Register"};

}  // namespace

JSONCache::JSONCache() {
    table();
}

data::JSONTable* JSONCache::table() {
    if (auto* open = dynamic_cast<data::JSONTable*>(table_.get())) {
        return open;
    }
    // Opened again if someone destroyed it meanwhile.
    auto* opened = cache::DataCache::instance().getTable<data::JSONTable>(std::string(data::JSONTable::NAME));
    table_ = opened;
    return opened;
}

bool JSONCache::isCacheable(const std::string& method) {
    for (const char* credential : CREDENTIAL_METHODS) {
        if (method == credential) {
            return false;
        }
    }
    return true;
}

// The fields stay untouched on a miss, so the same object can still go on to make the server call.
bool JSONCache::loadFromCache(const std::string& parameterText, DataProvider* provider, Receiver receiver) {
    if (provider == nullptr || !isCacheable(provider->method())) {
        return false;
    }
    auto* jos = table();
    if (jos == nullptr) {
        return false;
    }
    auto record = jos->search(net::Server::token(), provider->method(), parameterText);
    if (!record) {
        return false;
    }
    method_ = provider->method();
    parameter_ = parameterText;
    provider_ = provider;
    receiver_ = std::move(receiver);
    // The record may be swept before the tick runs; its answer object lives on with us.
    auto self = std::static_pointer_cast<JSONCache>(shared_from_this());
    // The shared pointer held by the tick keeps this object alive until delivery, since a hit
    // joins no list that would own it.
    factory::Factory::instance().addFrameTick([self, answer = record->data] {
        // destroy() clears this pointer, so a hit torn down before its frame delivers nothing.
        if (DataProvider* target = self->provider_) {
            target->adapterInputData(answer, self->receiver_, true);
        }
        self->destroy();
    });
    return true;
}

void JSONCache::cacheData(const std::string& method, const std::string& parameterText, Answer answer) {
    if (!isCacheable(method)) {
        return;
    }
    if (auto* jos = table()) {
        jos->cache(net::Server::token(), method, parameterText, std::move(answer));
    }
}

void JSONCache::destroy() {
    provider_ = nullptr;
    receiver_.reset();
    JSONLoader::destroy();
}

}  // namespace orvex::data::provider::JSON
