/*
 * Sends a name and a message, in that order, as one command.
 */
#include "com/update/ane/TraceInterface.h"

namespace com::update::ane {

void TraceInterface::Trace(const std::string& name, const std::string& msg) const {
    call(ANE_TRACE, {name, msg});
}

}  // namespace com::update::ane
