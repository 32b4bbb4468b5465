/*
 * Checks the display tree's rules for ownership, child order, geometry and teardown, mostly on a
 * headless stage. Removing a node destroys it in two steps: the destroy notification and the loss
 * of weak references come at once, while the memory goes later, when the loop drains or
 * releaseDestroyed() runs. Probe counts both steps in shared counters that the fixture resets, so
 * a test can inspect a destroyed node between them. takeChild() is the way out of a parent that
 * skips both steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/Container.h"
#include "platform/display/PointerEvent.h"
#include "platform/loop/Loop.h"
#include "support/HeadlessStage.h"

using namespace platform::display;
using platform::WeakRef;
using platform::render::Color;
using platform::render::PixelBuffer;

namespace {

// Raised in onDestroy(), whereas deletedCount rises in the destructor; while the two differ, a
// destroyed probe is still in memory.
int destroyedCount = 0;
int deletedCount = 0;

// Records its destroy notification and its memory release.
class Probe : public Container {
public:
    ~Probe() override { ++deletedCount; }
    // Borrowed; null means count only. The fixture's stage outlives a test's locals, so a probe
    // with a local log has to be destroyed before the test body ends.
    std::vector<std::string>* log = nullptr;
    int pings = 0;
    void onPing(Event&) { ++pings; }

protected:
    void onDestroy() override {
        ++destroyedCount;
        if (log)
            log->push_back("destroy " + name());
    }
};

std::unique_ptr<Bitmap> box(double w, double h) {
    return std::make_unique<Bitmap>(PixelBuffer::solid(int(w), int(h), Color::rgb(0xffffff)));
}

class DisplayTree : public ::testing::Test {
protected:
    // The counters are globals, and tearing down the previous fixture can still raise them after
    // its test body, so they restart here.
    void SetUp() override { destroyedCount = deletedCount = 0; }
    test::HeadlessStage h{200, 100};
};

}  // namespace

TEST_F(DisplayTree, RemovingANodeInsideItsOwnHandlerIsSafe) {
    auto* parent = h.stage().emplaceChild<Probe>();
    parent->setName("parent");
    auto* node = parent->emplaceChild<Probe>();
    node->setName("node");
    node->addChild(box(10, 10));
    std::vector<std::string> log;
    node->log = &log;
    WeakRef<DisplayObject> ref(node);
    int parentHeard = 0;
    parent->addEventListener("ping", [&](Event&) { ++parentHeard; });
    node->addEventListener("ping", [&, node](Event&) {
        // onDestroy() runs inside this call, which is why "destroy node" comes first in the log.
        node->removeFromParent();
        // Still valid memory: the handler may go on touching its object.
        log.push_back("after removal " + node->name() + (node->destroyed() ? " destroyed" : ""));
    });
    // Registered later at the same priority, so it is still waiting for its turn when the node is
    // destroyed.
    node->addEventListener("ping", [&](Event&) { log.push_back("second listener"); });

    Event e("ping", true);
    node->dispatchEvent(e);
    // The destroyed node's own remaining listeners are detached; its former parent still hears the bubble.
    EXPECT_EQ(log, (std::vector<std::string>{"destroy node", "after removal node destroyed"}));
    // By now node has no parent link, so the bubbling route cannot depend on that link still being
    // there.
    EXPECT_EQ(parentHeard, 1);
    // The weak reference empties at destroy, not at memory release: deletedCount is still 0 below.
    EXPECT_FALSE(ref);
    EXPECT_EQ(parent->numChildren(), 0);
    EXPECT_EQ(deletedCount, 0);  // memory still there until the loop's next turn
    h.loop().drain();
    EXPECT_EQ(deletedCount, 1);
    EXPECT_EQ(DisplayObject::pendingReleaseCount(), 0u);
}

TEST_F(DisplayTree, DestroyRunsParentFirstAndDetachesWhatTheObjectOwned) {
    auto* a = h.stage().emplaceChild<Probe>();
    a->setName("a");
    auto* child = a->emplaceChild<Probe>();
    child->setName("child");
    std::vector<std::string> log;
    a->log = child->log = &log;

    // Both listen on the stage, as owners: their registrations go with them.
    h.stage().addEventListener("ping", child, &Probe::onPing);
    bool ownedByAHeard = false;
    // A lambda has no owner of its own, so the key names a as one; destroying a then takes this
    // listener off the stage.
    h.stage().addEventListener(
        "pong", [&](Event&) { ownedByAHeard = true; },
        ListenerOptions{0, ListenerPhase::TargetAndBubble, {a, 2}});

    // Only a is removed by name; its child is destroyed along with it, after a.
    h.stage().removeChild(a);
    EXPECT_EQ(log, (std::vector<std::string>{"destroy a", "destroy child"}));
    Event pong("pong");
    h.stage().dispatchEvent(pong);
    EXPECT_FALSE(ownedByAHeard);
    Event ping("ping");
    h.stage().dispatchEvent(ping);
    EXPECT_EQ(child->pings, 0);  // memory still valid until the loop's turn
}

TEST_F(DisplayTree, TakeChildReparentsWithoutDestroying) {
    auto* from = h.stage().emplaceChild<Container>();
    auto* to = h.stage().emplaceChild<Container>();
    auto* node = from->emplaceChild<Probe>();
    std::vector<std::string> events;
    // These listeners go on once the node is already on the stage, so the events of its first
    // insertion are not in the list.
    node->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) { events.push_back("removedFromStage"); });
    node->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { events.push_back("addedToStage"); });
    node->addEventListener(Event::ADDED, [&](Event&) { events.push_back("added"); });

    auto owned = from->takeChild(node);
    ASSERT_TRUE(owned);
    EXPECT_EQ(node->parent(), nullptr);
    EXPECT_EQ(node->stage(), nullptr);
    // Ownership goes back into the tree here. The parent link is reported first ("added"), the
    // stage second ("addedToStage").
    to->addChild(std::move(owned));
    EXPECT_EQ(node->parent(), to);
    EXPECT_EQ(destroyedCount, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"removedFromStage", "added", "addedToStage"}));
}

TEST_F(DisplayTree, ChildOrderAndLookup) {
    Container root;
    auto* a = root.addChild(box(1, 1));
    auto* b = root.addChild(box(1, 1));
    auto* c = root.addChildAt(box(1, 1), 0);
    a->setName("a");
    b->setName("b");
    c->setName("c");
    // Inserting at 0 pushed the others back, so the order is c, a, b.
    EXPECT_EQ(root.getChildAt(0), c);
    EXPECT_EQ(root.getChildIndex(b), 2);
    EXPECT_EQ(root.getChildByName("a"), a);
    EXPECT_EQ(root.getChildByName("zz"), nullptr);
    // An index past the end gives null here, while setChildIndex() below clamps it: 99 moves c to
    // the last place, giving a, b, c.
    EXPECT_EQ(root.getChildAt(3), nullptr);
    root.setChildIndex(c, 99);
    EXPECT_EQ(root.getChildAt(2), c);
    root.swapChildren(a, c);
    EXPECT_EQ(root.getChildAt(0), c);
    EXPECT_EQ(root.getChildAt(2), a);
    // The swap left c, b, a, so this removes b.
    root.removeChildAt(1);
    EXPECT_EQ(root.numChildren(), 2);
    root.removeChildren();
    EXPECT_EQ(root.numChildren(), 0);
    // This root is not driven by the loop, so the removed children are released by hand.
    DisplayObject::releaseDestroyed();
}

// Removing all children destroys each, in child order, while it still sees its parent;
// a child a handler adds meanwhile stays, one a handler removed first is destroyed once.
TEST_F(DisplayTree, RemovingAllChildrenDestroysEachOnceInChildOrder) {
    struct Noting : Container {
        Noting(std::vector<std::string>& log, Container*& parentSeen) : log_(log), parentSeen_(parentSeen) {}
        void onDestroy() override {
            log_.push_back(name());
            parentSeen_ = parent();
        }
        // Refers to a local of the test, which is declared after root and so dies before it; the
        // Noting children must be destroyed before the test ends.
        std::vector<std::string>& log_;
        Container*& parentSeen_;
    };
    Container root;
    std::vector<std::string> log;
    Container* parentSeen = nullptr;
    std::vector<Noting*> kids;
    for (int i = 0; i < 5; ++i) {
        kids.push_back(root.addChild(std::make_unique<Noting>(log, parentSeen)));
        kids.back()->setName(std::string(1, 'k').append(std::to_string(i)));
    }
    // REMOVED reaches k1 before its own onDestroy(), so k3 is logged ahead of k1. The sweep then
    // goes on with k2, passes over the already destroyed k3 and ends with k4.
    kids[1]->addEventListener(std::string(Event::REMOVED), [&](Event&) {
        root.removeChild(kids[3]);
        root.emplaceChild<Container>()->setName("late");
    });
    root.removeChildren();
    EXPECT_EQ(log, (std::vector<std::string>{"k0", "k3", "k1", "k2", "k4"}));
    // Each onDestroy() overwrites parentSeen, so this value is the one k4 left.
    EXPECT_EQ(parentSeen, &root);
    ASSERT_EQ(root.numChildren(), 1);
    EXPECT_EQ(root.getChildAt(0)->name(), "late");
    // The parent link is gone after the notification, and the kids can still be read because their
    // memory is released only below.
    for (Noting* kid : kids) EXPECT_EQ(kid->parent(), nullptr);
    DisplayObject::releaseDestroyed();
}

TEST_F(DisplayTree, DebugBuildsStopAtASecondParentOrACycle) {
    Container root;
    auto* a = root.emplaceChild<Container>();
    auto* b = a->emplaceChild<Container>();
    // b already belongs to a, so this second owner must give it up before the scope ends, or b
    // would be deleted twice.
    std::unique_ptr<DisplayObject> secondOwner(b);
    EXPECT_DEBUG_DEATH(root.addChild(std::move(secondOwner)), "already has a parent");
    if (secondOwner) (void)secondOwner.release();  // death tests run the statement in a child process
    // root is a local object; if this pointer kept it to the end of the scope, it would call
    // delete on something not allocated with new.
    std::unique_ptr<Container> rootAsChild(&root);
    EXPECT_DEBUG_DEATH(b->addChild(std::move(rootAsChild)), "cycle");
    if (rootAsChild) (void)rootAsChild.release();
    EXPECT_EQ(b->parent(), a);
    EXPECT_EQ(root.numChildren(), 1);
}

TEST_F(DisplayTree, BoundsInEverySpaceAndPointConversion) {
    Container root;
    auto* outer = root.emplaceChild<Container>();
    outer->setPosition(100, 50);
    outer->setScale(2);
    auto* inner = outer->emplaceChild<Container>();
    inner->setPosition(10, 5);
    auto* pic = inner->addChild(box(20, 10));
    pic->setPosition(-5, 0);

    EXPECT_EQ(pic->getBounds(pic), (Rect{0, 0, 20, 10}));
    EXPECT_EQ(pic->getBounds(), (Rect{-5, 0, 20, 10}));   // parent space
    EXPECT_EQ(inner->getBounds(), (Rect{5, 5, 20, 10}));  // in outer
    // Outer's scale applies to inner's offset and size: x is 100 + 5 * 2 = 110, y is 50 + 5 * 2 =
    // 60, and 20 by 10 becomes 40 by 20.
    EXPECT_EQ(inner->getBounds(&root), (Rect{110, 60, 40, 20}));
    EXPECT_EQ(outer->width(), 40);
    // Here the conversion runs downwards, from an ancestor into a descendant's space, and undoes
    // the scale and offsets.
    EXPECT_EQ(root.getBounds(pic), (Rect{0, 0, 20, 10}));

    Point global = pic->localToGlobal({1, 1});
    EXPECT_EQ(global, (Point{100 + (10 - 5 + 1) * 2, 50 + (5 + 1) * 2}));
    EXPECT_EQ(pic->globalToLocal(global), (Point{1, 1}));

    // The clip is in inner's own space, where pic covers (-5, 0, 20, 10). The overlap is (0, 0, 8,
    // 8), which inner's position moves to (10, 5).
    inner->setClipRect(Rect{0, 0, 8, 8});
    EXPECT_EQ(inner->getBounds(), (Rect{10, 5, 8, 8}));  // clipped

    // Width is set through the scale: 40 over the bitmap's 20 pixels gives 2.
    pic->setWidth(40);
    EXPECT_DOUBLE_EQ(pic->scaleX(), 2.0);
}

TEST_F(DisplayTree, MaskIsClearedWhenTheMaskGoes) {
    auto* masked = h.stage().addChild(box(10, 10));
    auto* mask = h.stage().addChild(box(5, 5));
    masked->setMask(mask);
    EXPECT_TRUE(mask->isMask());
    // The mask is owned by the stage, not by masked, so destroying it has to clear the link held
    // by masked.
    h.stage().removeChild(mask);
    EXPECT_EQ(masked->mask(), nullptr);
}

TEST_F(DisplayTree, AddingToADestroyedContainerDestroysTheChild) {
    auto* doomed = h.stage().emplaceChild<Container>();
    h.stage().removeChild(doomed);  // memory stays until the loop's turn
    auto* late = doomed->emplaceChild<Probe>();
    EXPECT_TRUE(late->destroyed());
    // Only late counts, as doomed is a plain Container. The returned pointer stays readable until
    // the drain below.
    EXPECT_EQ(destroyedCount, 1);
    h.loop().drain();
}

TEST_F(DisplayTree, StageChildrenGetTheirDestroyWhenTheStageCloses) {
    {
        test::HeadlessStage other(10, 10);
        other.stage().emplaceChild<Probe>()->emplaceChild<Probe>();
    }
    // No drain is called for this second stage: closing it both notifies the nested probes and
    // frees them.
    EXPECT_EQ(destroyedCount, 2);
    EXPECT_EQ(deletedCount, 2);
}
