/*
 * Decides whether the application acts as a desktop program: Windows does whatever the desktop
 * flag says, Android's code only with it set, other codes never.
 */
#include "app/Desktop.h"

#include "orvex/factory/Factory.h"
#include "platform/system/System.h"

namespace app {

using orvex::factory::Factory;

bool onDesktop(int operatingSystem, bool desktop) {
    return operatingSystem == Factory::OS_WINDOWS || (operatingSystem == Factory::OS_ANDROID && desktop);
}

bool onDesktop() {
    return onDesktop(Factory::OS(), platform::system::desktop());
}

}  // namespace app
