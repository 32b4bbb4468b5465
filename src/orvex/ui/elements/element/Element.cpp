/*
 * Gives each element its number and its link to the template. Destroying clears the link, while
 * the kept trees last until the object itself is deleted.
 */
#include "orvex/ui/elements/element/Element.h"

#include "orvex/ui/elements/property/PropertyName.h"

namespace orvex::ui::elements::element {

namespace {
int lastID = 0;
}

Element::Element() : id_(++lastID) {
    signProperty(property::PropertyName::EXTEND, this, &Element::applyExtend);
    onDestroy(this, &Element::dropTemplate);
}

Element::~Element() = default;

void Element::keepTemplateTree(std::shared_ptr<pugi::xml_document> tree) {
    // A null tree is ignored.
    if (tree)
        trees_.push_back(std::move(tree));
}

void Element::applyExtend(const std::string&) {}

void Element::dropTemplate(events::OVEvent&) {
    template_ = nullptr;
}

}  // namespace orvex::ui::elements::element
