/*
 * Enters the shell's classes in the shared class registry, each under the dotted name by which the
 * factory side can look it up.
 */
#include "app/ShellReference.h"

#include "common/exitApplication/ExitApplication.h"
#include "common/loading/Loading.h"
#include "common/popup/Popup.h"
#include "orvex/factory/ClassRegistry.h"
#include "pages/error/Page.h"
#include "pages/update/AndroidPage.h"
#include "pages/update/Page.h"

namespace app {

void ShellReference::registerClasses() {
    static bool done = false;
    if (done)
        return;
    // Set before the adds, so any later call returns at once and no name is registered twice.
    done = true;
    auto& r = orvex::factory::ClassRegistry::instance();
    r.add<common::popup::Popup>("common.popup.Popup");
    r.add<common::loading::Loading>("common.loading.Loading");
    r.add<common::exitApplication::ExitApplication>("common.exitApplication.ExitApplication");
    r.add<pages::error::Page>("pages.error.Page");
    r.add<pages::update::Page>("pages.update.Page");
    r.add<pages::update::AndroidPage>("pages.update.AndroidPage");
}

}  // namespace app
