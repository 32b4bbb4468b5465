#pragma once
// The head of the signed-in side bar (template library.Head): a portrait and, under it,
// the label "name" with the current user's name (empty when nobody is signed in).

#include "orvex/ui/elements/element/Element.h"

namespace pages::library {

class Head : public orvex::ui::elements::element::Element {
public:
    Head();

private:
    void childrenCreated(orvex::events::OVEvent& event);
};

}  // namespace pages::library
