/*
 * Forwards commands to a borrowed extension context and silently drops them while the pointer is
 * null, whether from construction or after release().
 */
#include "com/update/ane/BaseInterface.h"

#include "com/update/ane/ExtensionContext.h"

namespace com::update::ane {

BaseInterface::BaseInterface(ExtensionContext* context) : context_(context) {}

BaseInterface::~BaseInterface() = default;

void BaseInterface::call(std::string_view command, const std::vector<std::string>& arguments) const {
    if (context_)
        context_->call(command, arguments);
}

}  // namespace com::update::ane
