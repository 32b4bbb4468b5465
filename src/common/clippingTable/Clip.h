#pragma once
// One row or card of a clipping table: its data, its rectangle in the container's
// coordinates, the template to build it from and, once built, its element.
//
//   States: not created -> shown (first overlap with the window) -> hidden (out of
//   it) -> shown again ...; the element is destroyed only by destroy().
//   x, y ......... writing moves the rectangle and a created element
//   width, height  the rectangle only (they decide visibility)
//   check ........ the visibility decision against a window rectangle (container
//                  coordinates): overlap of positive area shows (creating the element
//                  from the template, with the data and the clip's x and y merged onto
//                  its root); no overlap hides

#include "orvex/core/Value.h"
#include "orvex/ui/elements/element/Element.h"
#include "platform/WeakRef.h"
#include "platform/display/Container.h"
#include "platform/display/Geometry.h"

namespace orvex::factory {
class Template;
}

namespace common::clippingTable {

class Clip {
public:
    enum class State { NotCreated, Shown, Hidden };

    Clip(orvex::Value data, platform::display::Rect rectangle, const orvex::factory::Template* source,
         platform::display::Container* container);
    ~Clip();
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    const orvex::Value& data() const { return data_; }
    const orvex::factory::Template* source() const { return source_; }
    // The created element, or null.
    orvex::ui::elements::element::Element* object() const { return object_.get(); }
    State state() const;

    double x() const { return rectangle_.x; }
    double y() const { return rectangle_.y; }
    double width() const { return rectangle_.width; }
    double height() const { return rectangle_.height; }
    void setX(double x);
    void setY(double y);
    void setWidth(double width) { rectangle_.width = width; }
    void setHeight(double height) { rectangle_.height = height; }
    const platform::display::Rect& rectangle() const { return rectangle_; }

    void check(const platform::display::Rect& window);
    // Removes the created element, if any, and drops the references.
    void destroy();

    // Whether the two rectangles share an area (touching edges do not).
    static bool overlaps(const platform::display::Rect& a, const platform::display::Rect& b);
    // How many clip elements were created in this process (tests and benchmarks).
    static long long createdCount();

private:
    void create();

    orvex::Value data_;
    platform::display::Rect rectangle_;
    const orvex::factory::Template* source_;
    platform::WeakRef<platform::display::Container> container_;
    platform::WeakRef<orvex::ui::elements::element::Element> object_;
};

}  // namespace common::clippingTable
