/*
 * Turns a template's path and text into a dotted name and a parsed tree, and passes instantiation
 * on to the factory given at construction. Parsing goes into a separate tree that replaces the
 * current one only on success, so a failed reload keeps the earlier tree. The factory is held by
 * plain pointer and must outlive the template.
 */
#include "orvex/factory/Template.h"

#include "orvex/factory/Factory.h"
#include "platform/system/Trace.h"

namespace orvex::factory {

// The name is computed from url_ because the parameter has been moved from by then; this relies on
// url_ being declared before name_.
Template::Template(Factory& factory, std::string url)
    : factory_(&factory), url_(std::move(url)), name_(nameOf(url_)) {}

std::string Template::nameOf(std::string_view url) {
    // For "v1.2/User" the last point is at 2 and the separator at 4, so nothing is cut and the
    // name becomes "v1.2.User".
    std::size_t point = url.rfind('.');
    std::size_t separator = url.find_last_of("/\\");
    // A point inside a folder name is no extension.
    if (point != std::string_view::npos && (separator == std::string_view::npos || point > separator))
        url = url.substr(0, point);
    std::string name(url);
    for (char& c : name)
        if (c == '/' || c == '\\')
            c = '.';
    return name;
}

void Template::load(std::string_view text) {
    auto tree = std::make_unique<pugi::xml_document>();
    pugi::xml_parse_result result = tree->load_buffer(text.data(), text.size());
    if (!result) {
        platform::system::trace("Can't parse template \"" + url_ + "\": " + result.description() +
                                " at offset " + std::to_string(result.offset));
        return;
    }
    if (!tree->document_element()) {
        platform::system::trace("Can't parse template \"" + url_ + "\": no root node");
        return;
    }
    source_ = std::move(tree);
}

void Template::load(std::unique_ptr<pugi::xml_document> tree) {
    if (tree)
        source_ = std::move(tree);
}

ui::elements::element::Element* Template::createElement(platform::display::Container* parent,
                                                        const core::Value& data,
                                                        pugi::xml_node extension) const {
    return factory_->createFromTemplate(*this, parent, data, extension);
}

}  // namespace orvex::factory
