#pragma once
// Level 10 of the element chain: the class of the "Element" tag and the base of
// every control, widget and page.
//
//   ID ............ unique in the process, from 1, in order of construction
//   template ...... the Template this element is the root of (getTemplate); none for
//                   elements made from inner nodes, and until its tree is complete
//   extend ........ handled with no action (the factory has used it)
//
// Writing a new element: derive from Element (or a control), give it a
// constructor that registers everything, base levels having done theirs:
//
//   Card::Card() {
//       signProperty("id", this, &Card::applyId);                   // attributes
//       attachEvent(ButtonEventType::CLICK, this, &Card::onOpen, "open");  // by child name
//       onAfterCreateChildren(this, &Card::childrenReady);          // lifecycle
//       onDestroy(this, &Card::dropReferences);
//   }
//
// and register it under its dotted name in the list of its layer: an application
// class (page, widget, card) in app/Reference.cpp, a class of the framework itself
// in orvex/factory/Reference.cpp. The framework never names an application class.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "orvex/ui/elements/element/EffectedSprite.h"

namespace orvex::factory {
class Template;
}

namespace orvex::ui::elements::element {

class Element : public EffectedSprite {
public:
    static constexpr std::string_view TYPE = "Element";

    Element();
    ~Element() override;

    int ID() const { return id_; }

    const factory::Template* getTemplate() const { return template_; }
    void setTemplate(const factory::Template* source) { template_ = source; }

    // The copy of the template tree this element was made from, kept for as long as
    // the element lives so that nodes handed to its handlers stay valid.
    void keepTemplateTree(std::shared_ptr<pugi::xml_document> tree);

private:
    void applyExtend(const std::string& value);
    void dropTemplate(events::OVEvent& event);

    int id_;
    const factory::Template* template_ = nullptr;
    std::vector<std::shared_ptr<pugi::xml_document>> trees_;
};

}  // namespace orvex::ui::elements::element
