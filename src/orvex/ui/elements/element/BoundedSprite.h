#pragma once
// Level 6 of the element chain: position and size from expressions relative to
// the parent ("50%-20", "100%", "652", "").
//
//   x(), y() ............. a ratio is evaluated now against the parent's width
//                          (height); a number is its value
//   setX(v), setY(v) ..... a number takes v, a ratio ignores it; then the element is
//                          placed at the value (so read-then-write re-evaluates)
//   width(), height() .... a ratio is evaluated; "" reads the content object's size,
//                          else: width the value (0 unless written), height the
//                          bounds of what the element holds; a number its value
//   setWidth, setHeight .. as setX; then the content is stretched to the value, or,
//                          without content, the children are re-laid
//   updateChildrenWidth .. every child element, last first: x re-applied, then width
//   setProperty .......... x, y, width, height are re-read and applied at once;
//                          visible "true" shows, any other text hides
//
// These members hide the display object's own x()/setX()/width()...: on an
// element, always go through these (the display object's ones bypass the
// expressions).

#include <string>
#include <string_view>

#include "orvex/ui/elements/element/DataBindedSprite.h"
#include "orvex/ui/elements/property/NumberProperty.h"

namespace orvex::ui::elements::element {

class BoundedSprite : public DataBindedSprite {
public:
    virtual double x() const;
    virtual void setX(double v);
    virtual double y() const;
    virtual void setY(double v);
    virtual double width() const;
    virtual void setWidth(double v);
    virtual double height() const;
    virtual void setHeight(double v);

    virtual void updateChildrenWidth();
    virtual void updateChildrenHeight();

    void setProperty(std::string_view name, const std::string& value) override;

    const property::NumberProperty& xProperty() const { return x_; }
    const property::NumberProperty& yProperty() const { return y_; }
    const property::NumberProperty& widthProperty() const { return width_; }
    const property::NumberProperty& heightProperty() const { return height_; }

protected:
    BoundedSprite();

    // How the content object takes the element's size. Default: scaled to it.
    virtual void stretchContentWidth(double width);
    virtual void stretchContentHeight(double height);

    // The reference lengths of the ratios: the parent element's width (height), the
    // stage's size for an element right on the stage, else the parent's bounds.
    double parentWidth() const;
    double parentHeight() const;

    // Read the expression and apply it, as loading does.
    void loadX(const std::string& text);
    void loadY(const std::string& text);
    void loadWidth(const std::string& text);
    void loadHeight(const std::string& text);

private:
    mutable property::NumberProperty x_, y_, width_, height_;
};

}  // namespace orvex::ui::elements::element
