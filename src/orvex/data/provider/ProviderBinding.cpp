/*
 * Passes what elements ask of the data level on to the registry and to the provider found by name.
 * Elements declare Data tags, bind callbacks and call providers through it, and detaching removes
 * their bindings from every provider. The object itself holds no state.
 */
#include "orvex/data/provider/ProviderBinding.h"

#include <utility>

#include "orvex/data/provider/DataProvider.h"
#include "orvex/data/provider/DataProviderAdapter.h"
#include "orvex/ui/elements/element/DataBindedSprite.h"

namespace orvex::data::provider {

ProviderBinding& ProviderBinding::instance() {
    static auto* binding = new ProviderBinding();
    return *binding;
}

void ProviderBinding::install() {
    ui::elements::element::DataBindedSprite::setDataBinding(&instance());
}

void ProviderBinding::declare(ui::elements::element::DataBindedSprite& element, pugi::xml_node dataTag) {
    // A name already registered gives back its existing provider, so the auto call is checked
    // again for each element declaring the tag.
    if (DataProvider* provider = DataProviderAdapter::instance().createProvider(dataTag)) {
        provider->checkAutoLoad(&element);
    }
}

bool ProviderBinding::bind(ui::elements::element::DataBindedSprite& element, const std::string& name,
                           Callback callback) {
    DataProvider* provider = DataProviderAdapter::instance().findProvider(name);
    if (provider == nullptr) {
        return false;
    }
    if (element.weaklyAlive()) {
        provider->bindTarget(&element, std::move(callback));
    }
    // True says only that the name is known, even when a destroyed element was not bound.
    return true;
}

std::optional<bool> ProviderBinding::output(ui::elements::element::DataBindedSprite& element,
                                            const nlohmann::ordered_json& parameter, const std::string& name,
                                            bool broadcasting, bool caching) {
    DataProvider* provider = DataProviderAdapter::instance().findProvider(name);
    if (provider == nullptr) {
        // No value means there is no such provider; false means it was found but the call did not
        // get on its way.
        return std::nullopt;
    }
    Receiver receiver;
    if (!broadcasting) {
        receiver = &element;
    }
    return provider->objectInputData(&element, parameter, std::move(receiver), caching);
}

void ProviderBinding::detach(ui::elements::element::DataBindedSprite& element) {
    DataProviderAdapter::instance().detachDataProvider(&element);
}

}  // namespace orvex::data::provider
