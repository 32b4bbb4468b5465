/*
 * Drives a headless 200 by 200 stage with injected pointer, wheel, key and text input and checks
 * which display object hears each event, and in what order. Tests build a few named boxes, attach
 * listeners that write to the fixture's log, inject input and compare the log with the expected
 * lines. A pointer move waits until a frame runs or a press arrives, so the hover tests run the
 * loop after each move. The hit-test rules are a table of cases, each of which alters the same
 * small tree through its own setup function before one point is looked up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/FocusEvent.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/PointerEvent.h"
#include "platform/display/TextInputEvent.h"
#include "support/HeadlessStage.h"

using namespace platform::display;
using platform::render::Color;
using platform::render::PixelBuffer;

namespace {

// The parent owns the box; the pointer returned is only borrowed. The bitmap is as large as the
// box, so position and size alone decide what a point hits. Fractions of w and h are cut off by
// the int casts.
Bitmap* addBox(Container& parent, const std::string& name, double x, double y, double w, double h) {
    auto* b =
        parent.addChild(std::make_unique<Bitmap>(PixelBuffer::solid(int(w), int(h), Color::rgb(0x808080))));
    b->setName(name);
    b->setPosition(x, y);
    return b;
}

class StageInput : public ::testing::Test {
protected:
    test::HeadlessStage h{200, 200};
    // Bound from h, so h has to stay declared above it: members are initialised in declaration
    // order.
    Stage& stage = h.stage();
    std::vector<std::string> log;

    // Logs "type:target@currentTarget": first the object the event is aimed at, then the one whose
    // listener is running. A key press heard on the stage while field has the focus gives
    // "keyDown:field@stage". The listener keeps its own string copy of the type, since a
    // string_view does not own its text.
    void record(DisplayObject* node, std::string_view type) {
        node->addEventListener(type, [this, t = std::string(type)](Event& e) {
            log.push_back(t + ":" + e.targetObject()->name() + "@" + e.currentTargetObject()->name());
        });
    }
    // Uses the result without a null check, relying on the stage itself being the answer where no
    // child is hit.
    std::string targetAt(double x, double y) { return stage.pointerTargetAt(x, y)->name(); }
};

}  // namespace

// Each case builds: stage > group(at 50,50) > [under (0,0 40x40), over (10,10 20x20)]
struct HitCase {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything; they work
    // only on the three objects passed in.
    void (*setup)(Container& group, DisplayObject& under, DisplayObject& over);
    // Stage coordinates. The point 65,65 is 15,15 in the group and 5,5 inside over.
    double x, y;
    const char* expected;
};

// StageInput already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class HitTesting : public StageInput, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTesting, FindsTheRightTarget) {
    auto* group = stage.emplaceChild<Container>();
    group->setName("group");
    group->setPosition(50, 50);
    auto* under = addBox(*group, "under", 0, 0, 40, 40);
    auto* over = addBox(*group, "over", 10, 10, 20, 20);
    // Runs once the tree is complete and before the lookup, so a case only states how it differs
    // from the default tree.
    GetParam().setup(*group, *under, *over);
    EXPECT_EQ(targetAt(GetParam().x, GetParam().y), GetParam().expected) << GetParam().what;
}

// Names are built from the index ("case0" and so on) because gtest test names may not contain the
// spaces found in the descriptions; reordering the table therefore renames cases. In the scaled
// case the point is 50 + 2 * 35 = 120, which maps back to 35 in the group: past the end of over at
// 30, still inside under, which ends at 40.
INSTANTIATE_TEST_SUITE_P(
    Rules, HitTesting,
    ::testing::Values(
        HitCase{"topmost child wins", [](Container&, DisplayObject&, DisplayObject&) {}, 65, 65, "over"},
        HitCase{"lower child outside the top one", [](Container&, DisplayObject&, DisplayObject&) {}, 52, 52,
                "under"},
        HitCase{"nothing there: the stage", [](Container&, DisplayObject&, DisplayObject&) {}, 5, 5, "stage"},
        HitCase{"invisible object is passed through",
                [](Container&, DisplayObject&, DisplayObject& over) { over.setVisible(false); }, 65, 65,
                "under"},
        HitCase{"mouseEnabled off is passed through",
                [](Container&, DisplayObject&, DisplayObject& over) { over.setMouseEnabled(false); }, 65, 65,
                "under"},
        HitCase{"mouseChildren off: the container is the target",
                [](Container& g, DisplayObject&, DisplayObject&) { g.setMouseChildren(false); }, 65, 65,
                "group"},
        HitCase{"mouseChildren and mouseEnabled off: transparent",
                [](Container& g, DisplayObject&, DisplayObject&) {
                    // Both flags are needed for transparency. With only this one the group becomes
                    // the target, and with only mouseEnabled off its children are still hit.
                    g.setMouseChildren(false);
                    g.setMouseEnabled(false);
                },
                65, 65, "stage"},
        HitCase{"container's own mouseEnabled does not block its children",
                [](Container& g, DisplayObject&, DisplayObject&) { g.setMouseEnabled(false); }, 65, 65,
                "over"},
        HitCase{"a container is hit only through its children: gap inside its bounds",
                [](Container&, DisplayObject& under, DisplayObject&) { under.setVisible(false); }, 55, 55,
                "stage"},
        HitCase{"clip rectangle cuts the hit area",
                [](Container& g, DisplayObject&, DisplayObject&) {
                    // The rectangle is in the group's coordinates, so it covers 50 to 62 on the
                    // stage. The point 65,65 is 15,15 in the group, outside the clip although over
                    // lies there.
                    g.setClipRect(Rect{0, 0, 12, 12});
                },
                65, 65, "stage"},
        HitCase{"inside the clip rectangle still hits",
                [](Container& g, DisplayObject&, DisplayObject&) {
                    // Same clip, but 61,61 is 11,11 in the group: inside the 12 by 12 clip and one
                    // pixel into over.
                    g.setClipRect(Rect{0, 0, 12, 12});
                },
                61, 61, "over"},
        HitCase{"scaled container maps the point",
                [](Container& g, DisplayObject&, DisplayObject&) { g.setScale(2); }, 50 + 2 * 35, 50 + 2 * 35,
                "under"}),
    [](const ::testing::TestParamInfo<HitCase>& param) { return "case" + std::to_string(param.index); });

// The box is there to be missed: 100,100 lies outside it, so the stage is both target and current
// target.
TEST_F(StageInput, PressOnNothingTargetsTheStage) {
    addBox(stage, "box", 0, 0, 10, 10);
    record(&stage, PointerEvent::POINTER_DOWN);
    record(&stage, PointerEvent::CLICK);
    stage.injectClick(100, 100);
    EXPECT_EQ(log, (std::vector<std::string>{"pointerDown:stage@stage", "click:stage@stage"}));
}

TEST_F(StageInput, ClickNeedsPressAndReleaseOnTheSameObject) {
    auto* a = addBox(stage, "a", 0, 0, 50, 50);
    auto* b = addBox(stage, "b", 100, 0, 50, 50);
    for (auto* node : {static_cast<DisplayObject*>(a), static_cast<DisplayObject*>(b)}) {
        record(node, PointerEvent::CLICK);
        record(node, PointerEvent::RELEASE_OUTSIDE);
        record(node, PointerEvent::POINTER_UP);
    }
    stage.injectPointerDown(10, 10);
    stage.injectPointerUp(110, 10);
    // The release goes to the object under the pointer, then the pressed object learns that it was
    // let go elsewhere. Neither gets a click.
    EXPECT_EQ(log, (std::vector<std::string>{"pointerUp:b@b", "releaseOutside:a@a"}));
    log.clear();
    // A full click on b afterwards shows that the broken one left no pressed state behind.
    stage.injectClick(120, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"pointerUp:b@b", "click:b@b"}));
}

TEST_F(StageInput, OverOutAndRollFollowThePointer) {
    auto* group = stage.emplaceChild<Container>();
    group->setName("group");
    auto* a = addBox(*group, "a", 0, 0, 50, 50);
    auto* b = addBox(*group, "b", 60, 0, 50, 50);
    for (DisplayObject* node : {static_cast<DisplayObject*>(group), static_cast<DisplayObject*>(a),
                                static_cast<DisplayObject*>(b)}) {
        // Over and out events bubble, so the group would also log those of its boxes. Roll events
        // do not, so they can be recorded on all three nodes.
        if (node != group)
            record(node, PointerEvent::POINTER_OVER), record(node, PointerEvent::POINTER_OUT);
        record(node, PointerEvent::ROLL_OVER);
        record(node, PointerEvent::ROLL_OUT);
    }
    stage.injectPointerMove(10, 10);
    // The move is held back until a frame runs; without this the log would still be empty.
    h.loop().runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"rollOver:group@group", "rollOver:a@a", "pointerOver:a@a"}));
    log.clear();
    stage.injectPointerMove(70, 10);
    h.loop().runFrames(1);
    // The pointer goes straight from a (0 to 50) to b (60 to 110). Leaving is reported before
    // entering, and the group gets no roll event because the pointer is inside one of its children
    // both before and after.
    EXPECT_EQ(log,
              (std::vector<std::string>{"pointerOut:a@a", "rollOut:a@a", "rollOver:b@b", "pointerOver:b@b"}));
    log.clear();
    stage.injectPointerMove(150, 150);
    h.loop().runFrames(1);
    // On the way out the inner object rolls out before the group, the reverse of the entry order.
    EXPECT_EQ(log, (std::vector<std::string>{"pointerOut:b@b", "rollOut:b@b", "rollOut:group@group"}));
}

TEST_F(StageInput, MovesAreMergedToOnePerFrame) {
    auto* a = addBox(stage, "a", 0, 0, 100, 100);
    std::vector<Point> moves;
    a->addEventListener(PointerEvent::POINTER_MOVE, [&](Event& e) {
        auto& p = static_cast<PointerEvent&>(e);
        moves.push_back({p.localX, p.localY});
    });
    // Shifts the box so that local and stage coordinates differ; otherwise a mix-up would go
    // unnoticed.
    a->setPosition(10, 0);
    // Moves through x = 20, 30, 40, 50 and 60. Only the last survives, and 60 - 10 gives the local
    // 50 expected below.
    for (int i = 1; i <= 5; ++i) stage.injectPointerMove(10 + i * 10, 20);
    EXPECT_TRUE(moves.empty());
    h.loop().runFrames(1);
    EXPECT_EQ(moves, (std::vector<Point>{{50, 20}}));  // the last position, in local coordinates
    // Frames without new input must not repeat the delivered move.
    h.loop().runFrames(3);
    EXPECT_EQ(moves.size(), 1u);
    // A press delivers the pending move first, so order is kept.
    stage.injectPointerMove(30, 30);
    stage.injectPointerDown(30, 30);
    // The second move has arrived though no frame ran since it was injected.
    EXPECT_EQ(moves.size(), 2u);
    stage.injectPointerUp(30, 30);
}

TEST_F(StageInput, WheelGoesToTheObjectUnderThePointer) {
    auto* a = addBox(stage, "a", 0, 0, 100, 100);
    double delta = 0;
    // Listens on the stage while the target is the box, so this also covers bubbling. The delta
    // starts at 0, so an event that never came fails the check too.
    stage.addEventListener(PointerEvent::WHEEL, [&](Event& e) {
        EXPECT_EQ(e.targetObject(), a);
        delta = static_cast<PointerEvent&>(e).wheelDeltaY;
    });
    stage.injectWheel(50, 50, 0, -2);
    EXPECT_EQ(delta, -2);
}

TEST_F(StageInput, PressMovesKeyboardFocusAndKeysGoToTheFocus) {
    auto* field = addBox(stage, "field", 0, 0, 50, 50);
    field->setFocusable(true);
    auto* other = addBox(stage, "other", 100, 0, 50, 50);
    record(field, FocusEvent::FOCUS_IN);
    record(field, FocusEvent::FOCUS_OUT);
    // Keys and text are recorded on the stage to show both halves: the target is the focused
    // object, or the stage when nothing has the focus.
    record(&stage, KeyboardEvent::KEY_DOWN);
    record(&stage, TextInputEvent::TEXT_INPUT);

    stage.injectClick(10, 10);
    EXPECT_EQ(stage.focus(), field);
    stage.injectKeyDown(keys::Enter);
    stage.injectTextInput("汉字");
    stage.injectClick(110, 10);  // not focusable: focus is cleared
    EXPECT_EQ(stage.focus(), nullptr);
    stage.injectKeyDown(keys::Escape);
    EXPECT_EQ(log,
              (std::vector<std::string>{"focusIn:field@field", "keyDown:field@stage", "textInput:field@stage",
                                        "focusOut:field@field", "keyDown:stage@stage"}));
    (void)other;
}

TEST_F(StageInput, TouchPressHoversAndLeavesOnRelease) {
    auto* a = addBox(stage, "a", 0, 0, 50, 50);
    record(a, PointerEvent::POINTER_OVER);
    record(a, PointerEvent::POINTER_OUT);
    record(a, PointerEvent::CLICK);
    bool touch = false;
    a->addEventListener(PointerEvent::CLICK,
                        [&](Event& e) { touch = static_cast<PointerEvent&>(e).isTouch; });
    stage.injectPointerDown(10, 10, PointerButton::Primary, true);
    stage.injectPointerUp(10, 10, PointerButton::Primary, true);
    // A touch has no hover before the press, so the press itself brings the over event, and the
    // out event follows only after the click.
    EXPECT_EQ(log, (std::vector<std::string>{"pointerOver:a@a", "click:a@a", "pointerOut:a@a"}));
    EXPECT_TRUE(touch);
}

TEST_F(StageInput, HandlerRemovingTheClickedObjectDuringPressIsSafe) {
    auto* a = addBox(stage, "a", 0, 0, 50, 50);
    // Takes the box out of the tree while its own press event is still being dispatched.
    a->addEventListener(PointerEvent::POINTER_DOWN, [a](Event&) { a->removeFromParent(); });
    bool stageHeardClick = false;
    stage.addEventListener(PointerEvent::CLICK, [&](Event&) { stageHeardClick = true; });
    stage.injectClick(10, 10);
    // Pressed on `a`, released on the stage: no click for anyone.
    EXPECT_FALSE(stageHeardClick);
    h.loop().drain();
}

TEST_F(StageInput, ResizeIsDispatchedOnTheStage) {
    int width = 0;
    stage.addEventListener("resize", [&](Event&) { width = stage.stageWidth(); });
    h.window().setSize(300, 120);
    // No loop run stands between setSize and this check, so the resize listener has to be called
    // within setSize.
    EXPECT_EQ(width, 300);
    EXPECT_EQ(h.renderer().outputWidth(), 300);
}
