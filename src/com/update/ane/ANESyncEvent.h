#pragma once

#include <string>
#include <string_view>

#include "platform/display/Event.h"

namespace com::update::ane {

// A status notification of the update extension, as PeloraANEHelper passes it on
// to its listeners.
class ANESyncEvent : public platform::display::Event {
public:
    static constexpr std::string_view ANE_SYSC_EVENT = "ane_sysc_event";

    // The codes of the update extension: the user agreed to update, the user
    // cancelled (the application ends), the answer of a device id request.
    static constexpr std::string_view UPDATE_ANE_SURE = "UPDATE_ANE_SURE";
    static constexpr std::string_view UPDATE_ANE_CANCEL = "UPDATE_ANE_CANCEL";
    static constexpr std::string_view ANE_GET_DEVICEID = "ANE_GET_DEVICEID";

    ANESyncEvent(std::string code, std::string level)
        : Event(std::string(ANE_SYSC_EVENT)), code(std::move(code)), level(std::move(level)) {}

    std::string code;
    std::string level;
};

}  // namespace com::update::ane
