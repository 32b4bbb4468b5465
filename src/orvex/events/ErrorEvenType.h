#pragma once

#include <string_view>

namespace orvex::events {

// Sent on the document, bubbling: dataA the error text, dataB the method path of the call.
class ErrorEvenType {
public:
    static constexpr std::string_view NETWORK_ERROR = "nterr1";
};

}  // namespace orvex::events
