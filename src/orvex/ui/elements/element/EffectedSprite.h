#pragma once
// Level 9 of the element chain: the effects attribute ("Rolling:|",
// "PopClick", entries separated by ";", each a name and an optional parameter
// after ":"). The effects are created after the children exist ("elm6"), in the
// order written, each given this element as its target, and destroyed with it.
// A name nobody signed creates nothing.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "orvex/ui/elements/element/IEffect.h"
#include "orvex/ui/elements/element/TouchedSprite.h"

namespace orvex::ui::elements::element {

class EffectedSprite : public TouchedSprite {
public:
    static constexpr std::string_view ROLLING = "Rolling";
    static constexpr std::string_view POP_CLICK = "PopClick";

    // Creates an effect from the entry's parameter (empty when the entry has none).
    using EffectMaker = std::function<std::unique_ptr<IEffect>(const std::string& parameter)>;
    // Makes `name` known to every element (start-up registration).
    static void signEffect(std::string_view name, EffectMaker maker);

    const std::string& effectsText() const { return effectsText_; }
    const std::vector<std::unique_ptr<IEffect>>& effects() const { return effects_; }

protected:
    EffectedSprite();

private:
    void applyEffects(const std::string& value);
    void createEffects(events::OVEvent& event);
    void destroyEffects(events::OVEvent& event);

    std::string effectsText_;
    std::vector<std::unique_ptr<IEffect>> effects_;
};

}  // namespace orvex::ui::elements::element
