#pragma once
// A behaviour attached to an element by its effects attribute (the scroll
// roller, the pop-click effect). The element creates its effects after its
// children exist, hands itself to each, and destroys them with itself.

namespace orvex::ui::elements::element {

class Element;

class IEffect {
public:
    IEffect() = default;
    IEffect(const IEffect&) = delete;
    IEffect& operator=(const IEffect&) = delete;
    virtual ~IEffect() = default;

    virtual void addTarget(Element& element) = 0;
    // Detaches everything the effect attached; the effect is not used afterwards.
    virtual void destroy() = 0;
};

}  // namespace orvex::ui::elements::element
