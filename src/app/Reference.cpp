#include "app/Reference.h"

#include "app/App.h"
#include "common/springPicture/SpringPicture.h"
#include "orvex/factory/ClassRegistry.h"
#include "orvex/factory/Reference.h"

namespace app {

void Reference::registerClasses() {
    static bool done = false;
    if (done)
        return;
    done = true;
    orvex::factory::Reference::registerClasses();
    auto& r = orvex::factory::ClassRegistry::instance();

    r.add<App>(std::string(App::NAME));
    r.add<common::springPicture::SpringPicture>("common.springPicture.SpringPicture");
}

}  // namespace app
