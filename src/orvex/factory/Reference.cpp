#include "orvex/factory/Reference.h"

#include "orvex/factory/ClassRegistry.h"
#include "orvex/ui/elements/document/Document.h"
#include "orvex/ui/elements/element/Element.h"
#include "orvex/ui/elements/layout/Column.h"
#include "orvex/ui/elements/layout/Layout.h"
#include "orvex/ui/elements/layout/Row.h"

namespace orvex::factory {

void Reference::registerClasses() {
    static bool done = false;
    if (done)
        return;
    done = true;
    auto& r = ClassRegistry::instance();

    // The built-in element tags.
    r.addTag<ui::elements::element::Element>("orvex.ui.elements.element.Element");
    r.addTag<ui::elements::layout::Layout>("orvex.ui.elements.layout.Layout");
    r.addTag<ui::elements::layout::Row>("orvex.ui.elements.layout.Row");
    r.addTag<ui::elements::layout::Column>("orvex.ui.elements.layout.Column");
    r.addTag<ui::elements::document::Document>("orvex.ui.elements.document.Document");
}

}  // namespace orvex::factory
