#pragma once
// A headless window on a virtual-clock loop: the stage, its renderer and a way
// to read back what a frame drew.
//
//   test::HeadlessStage h(200, 100);
//   h.stage().emplaceChild<Bitmap>(...);
//   auto pixels = h.frame();            // runs one frame, reads the output
//   EXPECT_EQ(pixels.at(5, 5), ...);
//   h.stage().injectClick(10, 10);      // synthetic input

#include <memory>

#include "platform/display/Stage.h"
#include "platform/loop/Loop.h"
#include "platform/render/PixelBuffer.h"
#include "platform/render/Renderer.h"
#include "platform/window/Window.h"

namespace test {

class HeadlessStage {
public:
    explicit HeadlessStage(int width = 320, int height = 240);
    ~HeadlessStage();

    platform::Loop& loop() { return loop_; }
    platform::window::Window& window() { return *window_; }
    platform::display::Stage& stage() { return window_->stage(); }
    platform::render::Renderer& renderer() { return window_->renderer(); }

    // Runs one frame on the virtual clock and returns the output's pixels.
    platform::render::PixelBuffer frame();
    // The output as it is now, without running a frame.
    platform::render::PixelBuffer pixels() const;

private:
    platform::Loop loop_{platform::ClockKind::Virtual};
    std::unique_ptr<platform::window::Window> window_;
};

}  // namespace test
