#pragma once
// The root element of the application: shows the design stage (stage="1600,900")
// scaled to fit the window and gives its children a logical area covering the
// whole window.
//
//   s = max(design width / window width, design height / window height)
//   drawn at 1/s (the display scale); logical size = window size * s, which equals
//   the design size in the limiting dimension and exceeds it in the other
//   (1280x800 window -> 1600x1000).
//
//   width(s), height(s) written ... s is a scale factor: display scale 1/s, logical
//                                   size = window pixels * s, children re-laid
//   width(), height() read ........ the logical size
//   x, y .......................... always 0; writes do nothing; the node's geometry
//                                   attributes are required but change nothing
// s is computed at "elm5" (children are made against the final size) and on every
// window resize of the stage.

#include <string>
#include <string_view>

#include "orvex/ui/elements/element/Element.h"
#include "platform/display/ResizeEvent.h"

namespace orvex::ui::elements::document {

class Document : public element::Element {
public:
    static constexpr std::string_view TYPE = "Document";

    Document();

    double x() const override { return 0; }
    void setX(double) override {}
    double y() const override { return 0; }
    void setY(double) override {}
    double width() const override { return logicalWidth_; }
    void setWidth(double s) override;
    double height() const override { return logicalHeight_; }
    void setHeight(double s) override;

    void setProperty(std::string_view name, const std::string& value) override;

    double designWidth() const { return designWidth_; }
    double designHeight() const { return designHeight_; }
    // The factor at which the design stage is shown in the window (1/s).
    double displayScale() const { return scaleX(); }
    // s for the window as it is now (1 while the window has no size).
    double computeScale() const;

private:
    void applyStage(const std::string& value);
    void addedToStage(events::OVEvent& event);
    void beforeChildren(events::OVEvent& event);
    void windowResized(platform::display::ResizeEvent& event);
    void rescale();
    double windowWidth() const;
    double windowHeight() const;

    double designWidth_ = 0;
    double designHeight_ = 0;
    double logicalWidth_ = 0;
    double logicalHeight_ = 0;
};

}  // namespace orvex::ui::elements::document
