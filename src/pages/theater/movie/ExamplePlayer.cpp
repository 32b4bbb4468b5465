#include "pages/theater/movie/ExamplePlayer.h"

namespace pages::theater::movie {

ExamplePlayer::ExamplePlayer() = default;

}  // namespace pages::theater::movie
