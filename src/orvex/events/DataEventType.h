#pragma once

#include <string_view>

namespace orvex::events {

// Bubbling, from the element that called a provider: dataA provider name, dataB method path.
class DataEventType {
public:
    static constexpr std::string_view DATA_LOCK = "dat1";    // a server call started
    static constexpr std::string_view DATA_UNLOCK = "dat2";  // its answer arrived
};

}  // namespace orvex::events
