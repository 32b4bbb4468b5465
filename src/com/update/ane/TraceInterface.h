#pragma once

#include <string>
#include <string_view>

#include "com/update/ane/BaseInterface.h"

namespace com::update::ane {

// The extension's own trace; the application does not use it.
class TraceInterface : public BaseInterface {
public:
    static constexpr std::string_view ANE_TRACE = "ane_trace";

    using BaseInterface::BaseInterface;

    void Trace(const std::string& name, const std::string& msg) const;
};

}  // namespace com::update::ane
