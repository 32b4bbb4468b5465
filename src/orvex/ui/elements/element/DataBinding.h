#pragma once
// What the data layer supplies to the data level of every element: providers
// declared by Data tags, bindings and calls by provider name. Installed once at
// start-up (DataBindedSprite::setDataBinding); without it no provider exists.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

namespace orvex::ui::elements::element {

class DataBindedSprite;

class DataBinding {
public:
    // The whole answer object (State, Data, Message), shared by every receiver.
    using Answer = std::shared_ptr<const nlohmann::ordered_json>;
    using Callback = std::function<void(const Answer& answer, const std::string& providerName)>;

    DataBinding() = default;
    DataBinding(const DataBinding&) = delete;
    DataBinding& operator=(const DataBinding&) = delete;
    virtual ~DataBinding() = default;

    // One Data tag of a template node being formatted (in document order; the tags
    // are removed from the node afterwards): create or find its provider and let it
    // make its automatic call for `element`.
    virtual void declare(DataBindedSprite& element, pugi::xml_node dataTag) = 0;
    // Binds the callback; false when no provider has that name.
    virtual bool bind(DataBindedSprite& element, const std::string& name, Callback callback) = 0;
    // One call of the named provider; nullopt when no provider has that name.
    virtual std::optional<bool> output(DataBindedSprite& element, const nlohmann::ordered_json& parameter,
                                       const std::string& name, bool broadcasting, bool caching) = 0;
    // The element is being destroyed: drop its bindings everywhere.
    virtual void detach(DataBindedSprite& element) = 0;
};

}  // namespace orvex::ui::elements::element
