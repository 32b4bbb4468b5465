// The loop waiting in a window's backend (SDL's offscreen video driver in tests).

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "platform/loop/Loop.h"
#include "platform/window/SdlLoopBackend.h"
#include "platform/window/Window.h"
#include "support/TempDir.h"

using platform::ClockKind;
using platform::Loop;
using platform::window::SdlLoopBackend;
using platform::window::Window;
using platform::window::WindowMode;
using platform::window::WindowOptions;

// Runs each case with a real-time loop that waits in an SDL backend, once per wait mode. SetUp
// creates the window, then the backend, then connects the backend to the loop; TearDown undoes
// this in reverse.
class WindowedLoop : public ::testing::TestWithParam<SdlLoopBackend::WaitMode> {
protected:
    void SetUp() override {
        WindowOptions options;
        options.mode = WindowMode::Windowed;
        options.width = 160;
        options.height = 90;
        auto created = Window::create(loop, options);
        // When no window can be created the case is skipped, not failed. TearDown still runs after
        // a skip, with window and backend null, and resetting an empty pointer does nothing.
        if (!created)
            GTEST_SKIP() << created.error().message;
        window = std::move(created.value());
        backend = std::make_unique<SdlLoopBackend>([](const auto&) {}, GetParam());
        loop.setBackend(backend.get());
    }
    void TearDown() override {
        // The loop was given a raw pointer, so it is detached before the backend is destroyed.
        // Draining last runs the tasks still queued by then while the loop exists.
        loop.setBackend(nullptr);
        backend.reset();
        window.reset();
        loop.drain();
    }

    // The GL driver of the offscreen video driver keeps allocations past exit; the
    // software renderer is enough to test waiting.
    test::ScopedEnv renderDriver{"SDL_RENDER_DRIVER", "software"};
    // Both environment objects are declared ahead of loop and window, so they exist before SetUp
    // creates the window and outlive it.
    test::ScopedEnv framebuffer{"SDL_FRAMEBUFFER_ACCELERATION", "0"};
    Loop loop{ClockKind::Real};
    std::unique_ptr<Window> window;
    std::unique_ptr<SdlLoopBackend> backend;
};

TEST_P(WindowedLoop, PostFromAnotherThreadWakesTheWait) {
    bool ran = false;
    std::thread worker([&] {
        // Gives the loop time to enter its wait, so that the post has to wake it.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        loop.post([&] { ran = true; });
    });
    EXPECT_TRUE(loop.runUntil([&] { return ran; }, 5000));
    worker.join();
}

TEST_P(WindowedLoop, SocketReadinessWakesTheWaitAndCallsBackOnTheLoopThread) {
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    std::thread::id callbackThread;
    int reads = 0;
    auto watch = loop.watchSocket(pair[0], platform::SocketRead, [&](unsigned) {
        callbackThread = std::this_thread::get_id();
        char c;
        // Takes one byte per call, so if two bytes are waiting, the watch has to call back again
        // for the second.
        if (::read(pair[0], &c, 1) == 1)
            ++reads;
    });
    std::thread writer([&] {
        for (int i = 0; i < 3; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ASSERT_EQ(::write(pair[1], "x", 1), 1);
        }
    });
    EXPECT_TRUE(loop.runUntil([&] { return reads == 3; }, 5000));
    writer.join();
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    loop.unwatchSocket(watch);
    ::close(pair[0]);
    ::close(pair[1]);
}

TEST_P(WindowedLoop, FramesRenderTheStage) {
    window->stage().requestRedraw();
    // Read after the request, so the wait ends only with a frame drawn from here on.
    auto drawn = window->renderer().stats().framesDrawn;
    EXPECT_TRUE(loop.runUntil([&] { return window->renderer().stats().framesDrawn > drawn; }, 5000));
    EXPECT_GT(window->drawableWidth(), 0);
    EXPECT_EQ(window->stage().stageWidth(), window->drawableWidth());
}

INSTANTIATE_TEST_SUITE_P(Modes, WindowedLoop,
                         ::testing::Values(SdlLoopBackend::WaitMode::SdlWait, SdlLoopBackend::WaitMode::Poll),
                         [](const auto& param) {
                             // The lambda receives gtest's info object, whose member param is the
                             // wait mode. The names may hold only letters, digits and underscores.
                             return param.param == SdlLoopBackend::WaitMode::SdlWait ? std::string("SdlWait")
                                                                                     : std::string("Poll");
                         });
