#pragma once
// One binding of a provider: the bound element and its callback. An element removes its
// bindings when it is destroyed; `alive` covers one that goes away without that (never
// on the stage), so no callback ever runs for an element that is gone.

#include <cstdint>

#include "orvex/data/provider/ProviderTypes.h"

namespace orvex::data::provider {

struct Output {
    Element* target = nullptr;
    Receiver alive;
    Callback callback;
    std::uint64_t serial = 0;  // tells a binding that left during a broadcast from a newer one
};

}  // namespace orvex::data::provider
