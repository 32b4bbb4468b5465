/*
 * Turns typed update requests into named commands with a positional list of texts; the inherited
 * call() hands them to the context, or drops them when there is none.
 */
#include "com/update/ane/APKUpdateInterface.h"

namespace com::update::ane {

void APKUpdateInterface::update(const std::string& url, const std::string& fileName,
                                const std::string& titleName, const std::string& messageTxt,
                                const std::string& nowVersion, const std::string& newVersion) const {
    call(ANE_UPDATE, {url, fileName, titleName, messageTxt, nowVersion, newVersion});
}

void APKUpdateInterface::getDeviceID() const {
    call(ANE_GETDEVICEID, {});
}

}  // namespace com::update::ane
