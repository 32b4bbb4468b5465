#pragma once
// The second level of the scroll roller: what is rolled and how far it may go.
//
//   target ...... the viewport (the element carrying the effect)
//   content ..... the child moved inside it; 0,0 is the start and scrolling
//                 goes to negative positions
//   bounds ...... boundX/boundY clamp a wanted position into [limit, 0], where
//                 limit = viewport size - far edge of the content; no overshoot.
//                 The content's drawn area is read from the display tree, which
//                 keeps it until something below changes.
//   inertia ..... after a flick the velocity decays by FRICTION every frame and
//                 ends below STOP_SPEED or at the first step that reaches a bound

#include <optional>
#include <string_view>

#include "orvex/ui/effects/roller/VelocityLogger.h"
#include "orvex/ui/elements/element/Element.h"
#include "platform/WeakRef.h"
#include "platform/display/Event.h"

namespace orvex::ui::effects::roller {

class ContentDamper : public VelocityLogger {
public:
    static constexpr double FRICTION = 0.95;
    static constexpr double STOP_SPEED = 0.1;
    static constexpr int DIRECTION_HORIZONTAL = -1;
    static constexpr int DIRECTION_VERTICAL = 1;
    static constexpr int DIRECTION_BOTH = 0;

    ~ContentDamper() override;

    // "-" horizontal, "|" vertical, anything else (or nothing) both axes.
    static int directionOf(std::string_view parameter);

    elements::element::Element* target() const { return target_.get(); }
    platform::display::DisplayObject* content() const { return content_.get(); }
    int direction() const { return direction_; }
    bool rollsX() const { return direction_ != DIRECTION_VERTICAL; }
    bool rollsY() const { return direction_ != DIRECTION_HORIZONTAL; }
    // Whether the last bound computation on that axis clamped (or the content fits).
    bool boundingX() const { return boundingX_; }
    bool boundingY() const { return boundingY_; }
    platform::display::Point velocity() const { return velocity_; }
    bool damping() const { return damping_; }

    // The wanted position clamped into what the viewport allows on that axis.
    double boundX(double wanted);
    double boundY(double wanted);

protected:
    ContentDamper() = default;

    // The content is the target's child named "content", else its first child.
    void setTarget(elements::element::Element* target);
    void setDirection(int direction) { direction_ = direction; }
    void setVelocity(platform::display::Point velocity) { velocity_ = velocity; }

    // Starts the per-frame inertia (a running one keeps going with the velocity set).
    void startDamping();
    void stopDamping();
    // One inertia step (the per-frame work while damping).
    void dampStep();

    // The content's position (through the element's geometry when it is an element,
    // so that a re-layout keeps the scrolled position).
    double contentX() const;
    double contentY() const;
    void placeContentX(double x);
    void placeContentY(double y);

    // The target tells whoever listens that the content moved ("elm8", not bubbling).
    void sendRolling();

private:
    enum class Axis { X, Y };

    double bound(Axis axis, double wanted);
    void onDampFrame(platform::display::Event& event);
    // The content's drawn area in its own coordinates.
    platform::display::Rect contentBounds() const;

    platform::WeakRef<elements::element::Element> target_;
    platform::WeakRef<platform::display::DisplayObject> content_;
    int direction_ = DIRECTION_BOTH;
    bool boundingX_ = false;
    bool boundingY_ = false;
    platform::display::Point velocity_;
    bool damping_ = false;
};

}  // namespace orvex::ui::effects::roller
