#pragma once
// One template file under uis/.
//
//   URL ........ the path relative to uis/ ("login/history/User.xml")
//   name ....... the URL with its extension dropped and every "/" or "\" made a
//                point ("login.history.User")
//   source ..... the parsed tree, absent until loaded; never modified: every
//                instantiation works on a deep copy, kept alive by the new root
//                element (so nodes handed to its handlers stay valid)

#include <memory>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "orvex/core/Value.h"
#include "platform/display/Container.h"

namespace orvex::ui::elements::element {
class Element;
}

namespace orvex::factory {

class Factory;

class Template {
public:
    Template(Factory& factory, std::string url);

    static std::string nameOf(std::string_view url);

    const std::string& URL() const { return url_; }
    const std::string& name() const { return name_; }
    // Null until loaded.
    const pugi::xml_document* source() const { return source_.get(); }
    Factory& factory() const { return *factory_; }

    // Parses the text (a parse failure is traced and leaves the template unloaded).
    void load(std::string_view text);
    // Takes an already parsed tree.
    void load(std::unique_ptr<pugi::xml_document> tree);

    // Instantiates the template under `parent` (an element or the display root):
    // `data` goes to every element of the new tree, `extension`'s attributes are
    // merged onto the root. Returns the root, whose template is then this one;
    // null when the root could not be made (traced). A tag inside that names a
    // template already being made along the way (this one included) is skipped.
    ui::elements::element::Element* createElement(platform::display::Container* parent,
                                                  const core::Value& data = {},
                                                  pugi::xml_node extension = {}) const;

private:
    Factory* factory_;
    std::string url_;
    std::string name_;
    std::unique_ptr<pugi::xml_document> source_;
};

}  // namespace orvex::factory
