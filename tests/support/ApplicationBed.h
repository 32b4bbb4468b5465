#pragma once
// What every test bed of the application's pages does first, as start-up does it: the
// 1600 by 900 design stage at 72 dpi, the loop moved off the frame grid's origin (so that
// the first runFrames() runs exactly its frames), the start-up class list with the controls
// and effects, the data providers (unless a bed plays without them), and the asset library.

namespace platform {
class Loop;
namespace assets {
class AssetLibrary;
}
namespace display {
class Stage;
}
}  // namespace platform

namespace test {

enum class DataProviders { Installed, Left };

void prepareApplicationStage(platform::display::Stage& stage, platform::Loop& loop,
                             platform::assets::AssetLibrary& assets,
                             DataProviders providers = DataProviders::Installed);

}  // namespace test
