#include "orvex/data/provider/DataProviderAdapter.h"

#include <algorithm>
#include <utility>

#include "orvex/data/provider/DataProvider.h"
#include "orvex/data/provider/JSON/JSONService.h"
#include "orvex/factory/Factory.h"

namespace orvex::data::provider {

DataProviderAdapter& DataProviderAdapter::instance() {
    // Kept to the very end of the process: elements released during static destruction
    // still detach from it.
    static auto* adapter = new DataProviderAdapter();
    return *adapter;
}

DataProviderAdapter::DataProviderAdapter() = default;

DataProviderAdapter::~DataProviderAdapter() = default;

DataProvider* DataProviderAdapter::createProvider(const pugi::xml_node& tag) {
    const std::string name = tag.attribute("name").value();
    if (auto* existing = findProvider(name)) {
        return existing;
    }
    std::shared_ptr<DataProvider> provider;
    const std::string extend = tag.attribute("extend").value();
    if (extend.empty()) {
        provider = std::make_shared<DataProvider>();
    } else {
        // The factory traces a name that is unknown or not a provider class.
        provider = factory::Factory::createObjectAs<DataProvider>(extend);
        if (!provider) {
            return nullptr;
        }
    }
    provider->loadProperties(tag);
    DataProvider* raw = provider.get();
    providers_.emplace(name, std::move(provider));
    return raw;
}

DataProvider* DataProviderAdapter::findProvider(const std::string& name) const {
    auto it = providers_.find(name);
    return it == providers_.end() ? nullptr : it->second.get();
}

void DataProviderAdapter::detachDataProvider(const Element* target) {
    // An element may have bound one name more than once: none of its bindings may
    // outlive it, or a later answer would call into a destroyed element.
    for (auto& [name, provider] : providers_) {
        while (provider->isBound(target)) {
            provider->unbindTarget(target);
        }
    }
}

std::shared_ptr<JSON::JSONService> DataProviderAdapter::createJSON() {
    return std::make_shared<JSON::JSONService>();
}

void DataProviderAdapter::addJSON(std::shared_ptr<JSON::JSONLoader> service) {
    if (service) {
        inFlight_.push_back(std::move(service));
    }
}

void DataProviderAdapter::destroyJOSN(const JSON::JSONLoader* service) {
    auto it =
        std::find_if(inFlight_.begin(), inFlight_.end(),
                     [service](const std::shared_ptr<JSON::JSONLoader>& s) { return s.get() == service; });
    if (it == inFlight_.end()) {
        return;
    }
    // Released after the list is consistent again: its destruction must not see it half-changed.
    std::shared_ptr<JSON::JSONLoader> leaving = std::move(*it);
    inFlight_.erase(it);
}

}  // namespace orvex::data::provider
