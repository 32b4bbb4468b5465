/*
 * Fills the process-wide class registry and the effect table with the framework's own classes, so
 * that they can later be created from a name. Tags are registered by type together with a dotted
 * class name; effects are registered as a NAME and a function that builds the effect from a
 * string. A flag local to the function turns repeated calls into no-ops, so creating several
 * factories registers nothing twice.
 */
#include "orvex/factory/Reference.h"

#include "orvex/factory/ClassRegistry.h"
#include "orvex/ui/effects/popClicker/PopClicker.h"
#include "orvex/ui/effects/roller/Roller.h"
#include "orvex/ui/elements/button/Button.h"
#include "orvex/ui/elements/document/Document.h"
#include "orvex/ui/elements/element/EffectedSprite.h"
#include "orvex/ui/elements/element/Element.h"
#include "orvex/ui/elements/label/Label.h"
#include "orvex/ui/elements/picture/Picture.h"
#include "orvex/ui/elements/pin/Pin.h"
#include "orvex/ui/elements/radio/Radio.h"
#include "orvex/ui/elements/text/Text.h"
#include "orvex/ui/elements/layout/Column.h"
#include "orvex/ui/elements/layout/Layout.h"
#include "orvex/ui/elements/layout/Row.h"

namespace orvex::factory {

void Reference::registerClasses() {
    static bool done = false;
    if (done)
        return;
    // Set before the registrations rather than after them, so a nested call made while they run
    // returns at once instead of starting the list again.
    done = true;
    auto& r = ClassRegistry::instance();

    // The built-in element tags.
    r.addTag<ui::elements::element::Element>("orvex.ui.elements.element.Element");
    r.addTag<ui::elements::layout::Layout>("orvex.ui.elements.layout.Layout");
    r.addTag<ui::elements::layout::Row>("orvex.ui.elements.layout.Row");
    r.addTag<ui::elements::layout::Column>("orvex.ui.elements.layout.Column");
    r.addTag<ui::elements::document::Document>("orvex.ui.elements.document.Document");
    r.addTag<ui::elements::picture::Picture>("orvex.ui.elements.picture.Picture");
    r.addTag<ui::elements::label::Label>("orvex.ui.elements.label.Label");
    r.addTag<ui::elements::text::Text>("orvex.ui.elements.text.Text");
    r.addTag<ui::elements::button::Button>("orvex.ui.elements.button.Button");
    r.addTag<ui::elements::radio::Radio>("orvex.ui.elements.radio.Radio");
    r.addTag<ui::elements::pin::Pin>("orvex.ui.elements.pin.Pin");

    // The effects an element's effects attribute names.
    using ui::elements::element::EffectedSprite;
    // The lambda passes its string on to the effect's constructor and returns a new object on each
    // call, so no two callers share an effect and the receiver owns it.
    EffectedSprite::signEffect(ui::effects::roller::Roller::NAME,
                               [](const std::string& p) { return std::make_unique<ui::effects::roller::Roller>(p); });
    EffectedSprite::signEffect(ui::effects::popClicker::PopClicker::NAME, [](const std::string& p) {
        return std::make_unique<ui::effects::popClicker::PopClicker>(p);
    });
}

}  // namespace orvex::factory
