/*
 * Stores attribute text by name and applies it through the signed handlers. loadProperties works
 * in two passes, first storing the node's values and then calling handlers in index order. The map
 * properties_ owns the entries, while supplied_ points into it and records which ones the last
 * loaded node set, so the two have to be changed together.
 */
#include "orvex/ui/elements/element/PropertedSprite.h"

#include <algorithm>

#include "orvex/events/ElementEventType.h"
#include "platform/system/Trace.h"

namespace orvex::ui::elements::element {

using events::ElementEventType;

PropertedSprite::PropertedSprite() {
    addEventListener(ElementEventType::LOAD_PROPERTY, this, &PropertedSprite::loadProperties);
    addEventListener(ElementEventType::DESTROY, this, &PropertedSprite::dropProperties,
                     PROPERTIES_DESTROY_PRIORITY);
}

void PropertedSprite::signProperty(std::string_view name, PropertyHandler handler) {
    auto it = properties_.find(name);
    if (it == properties_.end()) {
        properties_.emplace(std::string(name), property::Property(std::string(name), std::move(handler)));
        return;
    }
    // Keep the value already stored; only the way of applying it changes.
    property::Property replacement(std::string(name), std::move(handler));
    if (it->second.value())
        replacement.setValue(*it->second.value());
    // Assigns into the existing map entry rather than erasing and inserting, so pointers to it in
    // supplied_ stay valid.
    it->second = std::move(replacement);
}

bool PropertedSprite::hasPropertyHandler(std::string_view name) const {
    return properties_.contains(name);
}

std::optional<std::string> PropertedSprite::getProperty(std::string_view name) const {
    auto it = properties_.find(name);
    if (it == properties_.end())
        return std::nullopt;
    return it->second.value();
}

void PropertedSprite::setProperty(std::string_view name, const std::string& value) {
    auto it = properties_.find(name);
    // A name without a signed handler has no entry, and the value is ignored.
    if (it != properties_.end())
        it->second.setValue(value);
}

std::vector<std::string> PropertedSprite::suppliedProperties() const {
    std::vector<std::string> names;
    for (const auto* p : supplied_) names.push_back(p->name());
    return names;
}

void PropertedSprite::loadProperties(events::OVEvent& event) {
    pugi::xml_node node = event.dataA.xmlNode();
    if (!node)
        return;
    supplied_.clear();
    for (pugi::xml_attribute attribute : node.attributes()) {
        auto it = properties_.find(std::string_view(attribute.name()));
        if (it == properties_.end()) {
            platform::system::trace(std::string("There is no handler for property \"") + attribute.name() +
                                    "\"=\"" + attribute.value() + "\"");
            continue;
        }
        it->second.setValue(attribute.value());
        // An attribute that occurs twice keeps its last value but is listed once, so its handler
        // runs once.
        if (std::find(supplied_.begin(), supplied_.end(), &it->second) == supplied_.end())
            supplied_.push_back(&it->second);
    }
    // The sort is stable, so properties of equal index keep the node's order: indexes 5, 2, 2 are
    // applied as second, third, first.
    std::stable_sort(
        supplied_.begin(), supplied_.end(),
        [](const property::Property* a, const property::Property* b) { return a->index() < b->index(); });
    // Handlers may sign or replace handlers; apply what each property holds at its turn.
    std::vector<std::string> order;
    // Names are copied because a handler may change the map or supplied_ during the loop; the
    // lookup below then skips an entry that is gone.
    for (const auto* p : supplied_) order.push_back(p->name());
    for (const std::string& name : order) {
        auto it = properties_.find(name);
        if (it == properties_.end() || !it->second.value())
            continue;
        // Handler and value are copied before the call. A handler that signs its own name again
        // replaces the stored function, which must not be destroyed while it is running.
        PropertyHandler handler = it->second.handler();
        std::string value = *it->second.value();
        if (handler)
            handler(value);
    }
}

void PropertedSprite::dropProperties(platform::display::Event&) {
    // Cleared first, because its pointers refer to entries of the map emptied below.
    supplied_.clear();
    for (auto& [name, p] : properties_) p.destroy();
    properties_.clear();
}

}  // namespace orvex::ui::elements::element
