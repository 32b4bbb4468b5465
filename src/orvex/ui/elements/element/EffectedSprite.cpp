/*
 * Turns the effects text into effect objects through a process-wide table of makers. Writing the
 * attribute only stores the text; createEffects parses it once the children exist, so makers must
 * be signed before then. The element owns the effects until destroyEffects ends them.
 */
#include "orvex/ui/elements/element/EffectedSprite.h"

#include <map>

#include "orvex/ui/elements/element/Element.h"
#include "orvex/ui/elements/property/PropertyName.h"

namespace orvex::ui::elements::element {

namespace {

std::map<std::string, EffectedSprite::EffectMaker, std::less<>>& makers() {
    // Built on first use, so signEffect works even from another file's static initialiser.
    static std::map<std::string, EffectedSprite::EffectMaker, std::less<>> table;
    return table;
}

}  // namespace

void EffectedSprite::signEffect(std::string_view name, EffectMaker maker) {
    // Signing a name again replaces its maker.
    makers()[std::string(name)] = std::move(maker);
}

EffectedSprite::EffectedSprite() {
    signProperty(property::PropertyName::EFFECTS, this, &EffectedSprite::applyEffects);
    onAfterCreateChildren(this, &EffectedSprite::createEffects);
    onDestroy(this, &EffectedSprite::destroyEffects);
}

void EffectedSprite::applyEffects(const std::string& value) {
    effectsText_ = value;
}

void EffectedSprite::createEffects(events::OVEvent&) {
    if (effectsText_.empty())
        return;
    auto* self = dynamic_cast<Element*>(this);
    if (!self)
        return;
    std::string_view rest = effectsText_;
    while (true) {
        std::size_t end = rest.find(';');
        std::string_view entry = rest.substr(0, end);
        std::size_t colon = entry.find(':');
        // "Rolling:|;PopClick" yields Rolling with "|", then PopClick with an empty parameter.
        // Text after a second colon is dropped: "A:b:c" passes "b".
        std::string_view name = entry.substr(0, colon);
        std::string parameter;
        if (colon != std::string_view::npos) {
            std::string_view after = entry.substr(colon + 1);
            parameter = std::string(after.substr(0, after.find(':')));
        }
        auto it = makers().find(name);
        if (it != makers().end() && it->second) {
            if (auto effect = it->second(parameter)) {
                // The pointer is taken before the move, so the effect is already in the list when
                // it receives its target.
                IEffect* raw = effect.get();
                effects_.push_back(std::move(effect));
                raw->addTarget(*self);
            }
        }
        if (end == std::string_view::npos)
            break;
        rest = rest.substr(end + 1);
    }
}

void EffectedSprite::destroyEffects(events::OVEvent&) {
    // effects_ is already empty while the effects are being destroyed, and the objects are freed
    // only after each destroy() has run.
    auto effects = std::move(effects_);
    effects_.clear();
    for (auto& effect : effects) effect->destroy();
}

}  // namespace orvex::ui::elements::element
