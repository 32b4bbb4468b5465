#pragma once
// The interface of the effects of this package. The element chain owns the
// definition (its effect level creates and destroys effects); the effects name
// it by their own package.

#include "orvex/ui/elements/element/IEffect.h"

namespace orvex::ui::effects {

using IEffect = elements::element::IEffect;

}  // namespace orvex::ui::effects
