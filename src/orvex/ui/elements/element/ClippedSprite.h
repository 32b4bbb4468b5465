#pragma once
// Level 7 of the element chain: the clipping attribute, whatever its text,
// limits drawing (and hits) to the element's bounds from the origin. Each write
// of the width or height refreshes the rectangle with the whole part of the
// size read back.

#include <optional>

#include "orvex/ui/elements/element/BoundedSprite.h"
#include "platform/display/Geometry.h"

namespace orvex::ui::elements::element {

class ClippedSprite : public BoundedSprite {
public:
    void setWidth(double v) override;
    void setHeight(double v) override;

    const std::optional<platform::display::Rect>& clippingRectangle() const { return clipping_; }

protected:
    ClippedSprite();

private:
    void applyClipping(const std::string& value);

    std::optional<platform::display::Rect> clipping_;
};

}  // namespace orvex::ui::elements::element
