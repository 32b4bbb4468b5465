#pragma once
// The data layer behind every element's DataBindedSprite level: Data tags become
// providers of the registry, bindings and calls go to the provider of a name.
// install() puts it in place; start-up calls it once, before the first template is
// instantiated.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "orvex/ui/elements/element/DataBinding.h"

namespace orvex::data::provider {

class ProviderBinding : public ui::elements::element::DataBinding {
public:
    static ProviderBinding& instance();
    static void install();

    void declare(ui::elements::element::DataBindedSprite& element, pugi::xml_node dataTag) override;
    // An element destroyed already binds nothing (it would never be detached again).
    bool bind(ui::elements::element::DataBindedSprite& element, const std::string& name,
              Callback callback) override;
    std::optional<bool> output(ui::elements::element::DataBindedSprite& element,
                               const nlohmann::ordered_json& parameter, const std::string& name,
                               bool broadcasting, bool caching) override;
    void detach(ui::elements::element::DataBindedSprite& element) override;
};

}  // namespace orvex::data::provider
