/*
 * Opens a headless window on its own virtual-clock loop, runs frames on request and reads the
 * renderer's pixels back. Failed results become exceptions, so a test stops there.
 */
#include "support/HeadlessStage.h"

#include <stdexcept>

namespace test {

HeadlessStage::HeadlessStage(int width, int height) {
    platform::window::WindowOptions options;
    options.mode = platform::window::WindowMode::Headless;
    options.width = width;
    options.height = height;
    auto window = platform::window::Window::create(loop_, options);
    if (!window)
        throw std::runtime_error(window.error().message);
    window_ = std::move(window.value());
}

HeadlessStage::~HeadlessStage() {
    // Reset by hand rather than left to member destruction, because the release tasks it queues
    // need the loop afterwards.
    window_.reset();
    // Destroyed objects are released by a loop task; run it while the loop is alive.
    loop_.drain();
}

platform::render::PixelBuffer HeadlessStage::frame() {
    loop_.runFrames(1);
    return pixels();
}

platform::render::PixelBuffer HeadlessStage::pixels() const {
    auto result = window_->renderer().readPixels();
    if (!result)
        throw std::runtime_error(result.error().message);
    return std::move(result.value());
}

}  // namespace test
