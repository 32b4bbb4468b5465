#include "app/App.h"

namespace app {

App::App() = default;

App::~App() = default;

}  // namespace app
