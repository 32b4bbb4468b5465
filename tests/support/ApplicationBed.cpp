/*
 * Brings the stage, the loop and the process-wide registries into the state the application's
 * pages expect. Classes are registered before the optional data providers, and the asset library
 * is handed to the factory last.
 */
#include "support/ApplicationBed.h"

#include "app/Reference.h"
#include "orvex/data/provider/ProviderBinding.h"
#include "orvex/factory/ClassRegistry.h"
#include "orvex/factory/Factory.h"
#include "orvex/ui/controls/ControlsTestbed.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/display/Stage.h"
#include "platform/loop/Loop.h"

namespace test {

void prepareApplicationStage(platform::display::Stage& stage, platform::Loop& loop,
                             platform::assets::AssetLibrary& assets, DataProviders providers) {
    stage.setSize(1600, 900);
    stage.setDpi(72);
    loop.advance(platform::Loop::FRAME_PERIOD_MS + 1);
    app::Reference::registerClasses();
    // The registry is shared by the whole process, so a later bed finds "Picture" there and skips
    // registering the controls again.
    if (!orvex::factory::ClassRegistry::instance().isTag("Picture"))
        controls_test::registerControls();
    if (providers == DataProviders::Installed)
        orvex::data::provider::ProviderBinding::install();
    orvex::factory::Factory::setAssetLibrary(&assets);
}

}  // namespace test
