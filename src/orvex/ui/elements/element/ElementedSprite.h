#pragma once
// Level 3 of the element chain: the attributes every element has (name, bitmap,
// quiet, mask, visible) and the lookup of child elements.
//
//   name ...... an element without a name attribute carries a generated name,
//               unique in the process ("instance1", ...); name="" gives ""
//   findChild ("3", "content/name") .......... by index or by name, step by step
//               along a path; among direct children of one name the last wins
//   findChildDeeply ("name") ................. the first element of that name in
//               depth-first pre-order (so among siblings the first wins)

#include <string>
#include <string_view>

#include "orvex/ui/elements/element/PropertedSprite.h"

namespace orvex::ui::elements::element {

class Element;

class ElementedSprite : public PropertedSprite {
public:
    Element* findChild(std::string_view path) const;
    Element* findChildDeeply(std::string_view name) const;

protected:
    ElementedSprite();

private:
    void applyName(const std::string& value);
    void applyBitmap(const std::string& value);
    void applyQuiet(const std::string& value);
    void applyMask(const std::string& value);
    void applyVisible(const std::string& value);
};

}  // namespace orvex::ui::elements::element
