#pragma once
// Level 2 of the element chain: attribute handlers.
//
//   signProperty ... one handler per attribute name; signing a name again replaces
//                    the handler (a subclass takes an attribute over)
//   "elm4" ......... every attribute of the node is stored first, then the handlers
//                    run in ascending priority (Property::indexOf), so a handler can
//                    read any other attribute with getProperty; an attribute without a
//                    handler is traced and skipped
//   getProperty .... the node's text or the last setProperty text; none without either
//                    or without a handler
//   setProperty .... stores the text only; levels that support live changes override it
//   "elm9" ......... the handlers are dropped, after every derived destroy handler

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "orvex/events/OVEvent.h"
#include "orvex/ui/elements/element/StagedSprite.h"
#include "orvex/ui/elements/property/Property.h"

namespace orvex::ui::elements::element {

class PropertedSprite : public StagedSprite {
public:
    using PropertyHandler = property::Property::Handler;

    void signProperty(std::string_view name, PropertyHandler handler);
    template <class Owner>
    void signProperty(std::string_view name, Owner* owner, void (Owner::*method)(const std::string&)) {
        signProperty(name, [owner, method](const std::string& value) { (owner->*method)(value); });
    }
    bool hasPropertyHandler(std::string_view name) const;

    std::optional<std::string> getProperty(std::string_view name) const;
    virtual void setProperty(std::string_view name, const std::string& value);

    // Names of the attributes the node supplied, in the order they were applied.
    std::vector<std::string> suppliedProperties() const;

protected:
    PropertedSprite();

    // Priority of the framework's base destroy handlers: below every onDestroy handler.
    static constexpr int PROPERTIES_DESTROY_PRIORITY = -1;
    static constexpr int LISTENERS_DESTROY_PRIORITY = -2;

private:
    void loadProperties(events::OVEvent& event);
    void dropProperties(platform::display::Event& event);

    std::map<std::string, property::Property, std::less<>> properties_;
    std::vector<property::Property*> supplied_;
};

}  // namespace orvex::ui::elements::element
