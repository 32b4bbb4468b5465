// Key modifiers on pointer events: given with injected input, and read from SDL's
// keyboard state where the window turns SDL's mouse events into pointer input.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/PointerEvent.h"
#include "platform/loop/Loop.h"
#include "platform/window/Window.h"
#include "support/HeadlessStage.h"
#include "support/TempDir.h"

using namespace platform::display;
using platform::render::Color;
using platform::render::PixelBuffer;

namespace {

struct Seen {
    std::string type;
    unsigned modifiers;
    friend bool operator==(const Seen&, const Seen&) = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    return out << seen.type << "/" << seen.modifiers;
}

constexpr std::string_view ALL_TYPES[] = {PointerEvent::POINTER_OVER, PointerEvent::POINTER_OUT,
                                          PointerEvent::POINTER_DOWN, PointerEvent::POINTER_UP,
                                          PointerEvent::POINTER_MOVE, PointerEvent::CLICK,
                                          PointerEvent::WHEEL};

// Every bubbling pointer event that reaches the stage, with its modifiers.
void recordOn(Stage& stage, std::vector<Seen>& seen) {
    for (std::string_view type : ALL_TYPES) {
        stage.addEventListener(type, [&seen, t = std::string(type)](Event& e) {
            seen.push_back({t, static_cast<PointerEvent&>(e).modifiers});
        });
    }
}

class StageModifiers : public ::testing::Test {
protected:
    StageModifiers() {
        auto* box =
            stage.addChild(std::make_unique<Bitmap>(PixelBuffer::solid(50, 50, Color::rgb(0x808080))));
        box->setPosition(10, 10);
        recordOn(stage, seen);
    }

    test::HeadlessStage h{200, 200};
    Stage& stage = h.stage();
    std::vector<Seen> seen;
};

TEST_F(StageModifiers, InputWithoutModifiersCarriesNone) {
    stage.injectClick(20, 20);
    stage.injectWheel(20, 20, 0, 1);
    ASSERT_FALSE(seen.empty());
    for (const Seen& s : seen) EXPECT_EQ(s.modifiers, 0u) << s;
}

TEST_F(StageModifiers, EveryEventOfAnInputCarriesItsModifiers) {
    const unsigned shiftCtrl = ModShift | ModCtrl;
    stage.injectClick(20, 20, shiftCtrl);
    EXPECT_EQ(seen, (std::vector<Seen>{{"pointerOver", shiftCtrl},
                                       {"pointerMove", shiftCtrl},
                                       {"pointerDown", shiftCtrl},
                                       {"pointerUp", shiftCtrl},
                                       {"click", shiftCtrl}}));
    seen.clear();
    stage.injectWheel(20, 20, 0, -1, ModCtrl);
    stage.injectPointerDown(25, 25, PointerButton::Secondary, false, ModAlt);
    stage.injectPointerUp(100, 100, PointerButton::Secondary, false, ModMeta);
    EXPECT_EQ(seen, (std::vector<Seen>{{"wheel", ModCtrl},
                                       {"pointerMove", ModAlt},
                                       {"pointerDown", ModAlt},
                                       {"pointerOut", ModMeta},  // the release moved off the box
                                       {"pointerOver", ModMeta},
                                       {"pointerMove", ModMeta},
                                       {"pointerUp", ModMeta}}));
}

TEST_F(StageModifiers, AMergedMoveCarriesTheModifiersOfItsLastMove) {
    stage.injectPointerMove(20, 20, false, ModShift);
    stage.injectPointerMove(30, 30, false, ModCtrl);
    stage.flushPointerMove();
    EXPECT_EQ(seen, (std::vector<Seen>{{"pointerOver", ModCtrl}, {"pointerMove", ModCtrl}}));

    // A press elsewhere delivers the waiting move first, at the press's point and with its keys;
    // the keys of the move that waited do not stick to later input.
    seen.clear();
    stage.injectPointerMove(40, 40, false, ModAlt);
    stage.injectPointerDown(45, 45, PointerButton::Primary, false, ModShift);
    stage.injectPointerUp(45, 45);
    EXPECT_EQ(seen,
              (std::vector<Seen>{
                  {"pointerMove", ModShift}, {"pointerDown", ModShift}, {"pointerUp", 0}, {"click", 0}}));
}

// SDL's mouse events carry no key state; the window reads the keyboard's when it
// handles them. Run on SDL's offscreen video driver (set by the test main).
class WindowModifiers : public ::testing::Test {
protected:
    void SetUp() override {
        platform::window::WindowOptions options;
        options.mode = platform::window::WindowMode::Windowed;
        options.width = 160;
        options.height = 90;
        auto created = platform::window::Window::create(loop, options);
        if (!created)
            GTEST_SKIP() << created.error().message;
        window = std::move(created.value());
        recordOn(window->stage(), seen);
        loop.runUntil([] { return false; }, 20);  // the window's own start-up events
    }
    void TearDown() override {
        SDL_SetModState(KMOD_NONE);
        window.reset();
        loop.drain();
    }

    // Pushes `event` and runs the loop until the stage has seen `count` events in all.
    bool deliver(SDL_Event event, std::size_t count) {
        if (SDL_PushEvent(&event) < 0)
            return false;
        return loop.runUntil([&] { return seen.size() >= count; }, 5000);
    }

    // The software renderer is enough here (the offscreen GL driver keeps allocations past exit).
    test::ScopedEnv renderDriver{"SDL_RENDER_DRIVER", "software"};
    test::ScopedEnv framebuffer{"SDL_FRAMEBUFFER_ACCELERATION", "0"};
    platform::Loop loop{platform::ClockKind::Real};
    std::unique_ptr<platform::window::Window> window;
    std::vector<Seen> seen;
};

TEST_F(WindowModifiers, MouseEventsTakeTheKeyboardsModifiers) {
    SDL_SetModState(static_cast<SDL_Keymod>(KMOD_LSHIFT | KMOD_RCTRL));
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.state = SDL_PRESSED;
    down.button.x = 20;
    down.button.y = 20;
    ASSERT_TRUE(deliver(down, 1));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), (Seen{"pointerDown", ModShift | ModCtrl}));

    SDL_SetModState(KMOD_LALT);
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    up.button.state = SDL_RELEASED;
    const std::size_t before = seen.size();
    ASSERT_TRUE(deliver(up, before + 2));  // up and click
    EXPECT_EQ(seen[before], (Seen{"pointerUp", ModAlt}));

    SDL_SetModState(KMOD_NONE);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    wheel.wheel.preciseY = 1;
    ASSERT_TRUE(deliver(wheel, seen.size() + 1));
    EXPECT_EQ(seen.back(), (Seen{"wheel", 0}));

    SDL_SetModState(KMOD_RGUI);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 30;
    motion.motion.y = 30;
    ASSERT_TRUE(deliver(motion, seen.size() + 1));
    EXPECT_EQ(seen.back(), (Seen{"pointerMove", ModMeta}));
}

}  // namespace
