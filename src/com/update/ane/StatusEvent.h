#pragma once

#include <string>
#include <string_view>

#include "platform/display/Event.h"

namespace com::update::ane {

// A status notification of a native extension context: a code and a level, both
// texts whose meaning the extension defines.
class StatusEvent : public platform::display::Event {
public:
    static constexpr std::string_view STATUS = "status";

    StatusEvent(std::string code, std::string level)
        : Event(std::string(STATUS)), code(std::move(code)), level(std::move(level)) {}

    std::string code;
    std::string level;
};

}  // namespace com::update::ane
