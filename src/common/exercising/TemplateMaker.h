#pragma once
// Instantiates a template by name with a few attributes merged onto its root, as the
// answer widgets and the question sheets add their parts at run time.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "orvex/core/Value.h"
#include "orvex/ui/elements/element/Element.h"

namespace common::exercising {

using TemplateAttributes = std::initializer_list<std::pair<std::string_view, std::string>>;

// Null (with the factory's trace) when the template is missing or its root can't be made.
orvex::ui::elements::element::Element* makeFromTemplate(std::string_view name, platform::display::Container* parent,
                                                         TemplateAttributes attributes = {},
                                                         const orvex::Value& data = {});

}  // namespace common::exercising
