/*
 * Pairs an attribute name with its handler and derives from the name the rank that orders it among
 * the others.
 */
#include "orvex/ui/elements/property/Property.h"

#include "orvex/ui/elements/property/PropertyName.h"

namespace orvex::ui::elements::property {

// index_ is computed from the member name_, which is declared first and so already filled; the
// parameter has been moved from by then.
Property::Property(std::string name, Handler handler)
    : name_(std::move(name)), handler_(std::move(handler)), index_(indexOf(name_)) {}

int Property::indexOf(std::string_view name) {
    using P = PropertyName;
    if (name == P::NAME || name == P::STAGE || name == P::CLIPPING)
        return 1;
    if (name == P::X || name == P::Y || name == P::DIRECTION)
        return 2;
    if (name == P::WIDTH || name == P::HEIGHT)
        return 3;
    if (name == P::SIZE || name == P::COLOR || name == P::FONT || name == P::ALIGN || name == P::VALIGN)
        return 4;
    if (name == P::CONTENT || name == P::TEXT)
        return 5;
    if (name == P::GOTO || name == P::HTML || name == P::SELECTED)
        return 6;
    return 100;
}

void Property::apply() const {
    // An attribute that was never supplied is skipped, which differs from one supplied as an empty
    // text.
    if (handler_ && value_)
        handler_(*value_);
}

}  // namespace orvex::ui::elements::property
