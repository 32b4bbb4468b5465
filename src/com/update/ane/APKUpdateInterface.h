#pragma once

#include <string>

#include "com/update/ane/BaseInterface.h"

namespace com::update::ane {

// The update commands of the extension.
class APKUpdateInterface : public BaseInterface {
public:
    using BaseInterface::BaseInterface;

    // "ane_update" with the six texts in this order: the download address of the new
    // package, its file name, a title, a message, the running and the new version.
    void update(const std::string& url, const std::string& fileName, const std::string& titleName,
                const std::string& messageTxt, const std::string& nowVersion,
                const std::string& newVersion) const;
    // "ane_getDeviceId" without arguments; the id comes as a status notification.
    void getDeviceID() const;
};

}  // namespace com::update::ane
