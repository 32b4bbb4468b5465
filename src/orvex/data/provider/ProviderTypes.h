#pragma once
// The vocabulary shared by providers, the JSON service and the element side.
//
//   Element ... an element as the data level sees it (every element is one)
//   Receiver .. the element that is to get an answer alone; empty for a broadcast.
//               A receiver that has been destroyed meanwhile reads as expired(), and
//               gets nothing (it never turns a call into a broadcast).
//   Answer .... the whole answer object (State, Data, Message), shared by every
//               delivery of it, cached ones included
//   Callback .. what an element binds: (answer, provider name)

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "orvex/ui/elements/element/DataBinding.h"
#include "platform/WeakRef.h"

namespace orvex::ui::elements::element {
class DataBindedSprite;
}

namespace orvex::data::provider {

using Element = ui::elements::element::DataBindedSprite;
using Receiver = platform::WeakRef<Element>;
using Answer = ui::elements::element::DataBinding::Answer;
using Callback = ui::elements::element::DataBinding::Callback;

}  // namespace orvex::data::provider
