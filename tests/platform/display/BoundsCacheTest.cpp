/*
 * Compares the bounds that display objects cache with bounds and hit tests worked out from
 * scratch. The fixture builds a small tree, a test fills the caches, changes something and then
 * lets boundsAreFresh walk every node, so a cache that a change failed to drop shows up as a
 * difference. A second set of helpers finds the object under a point by a full walk and serves as
 * the reference for the stage's own search, which skips subtrees by their bounds. The last test
 * brings both together over hundreds of random edits.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display/AnimatedBitmap.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Container.h"
#include "platform/text/TextField.h"
#include "support/HeadlessStage.h"

using namespace platform::display;
using platform::render::Color;
using platform::render::PixelBuffer;
using platform::render::SharedPixels;

namespace {

SharedPixels solid(int w, int h) {
    return PixelBuffer::solid(w, h, Color::rgb(0x808080));
}

// The parent owns the new box; the pointer returned is good for as long as the box stays alive in
// some container.
Bitmap* addBox(Container& parent, double x, double y, int w, int h, const std::string& name = {}) {
    auto* b = parent.addChild(std::make_unique<Bitmap>(solid(w, h)));
    b->setPosition(x, y);
    b->setName(name);
    return b;
}

// Bounds by their definition, computed from nothing cached.
Rect freshBounds(const DisplayObject& node) {
    // Starts with the node's own content and unites it with each child's bounds, computed the same
    // way and carried over by the child's transform. Visibility and masks play no part, so hidden
    // children count.
    Rect r = node.contentBounds();
    if (auto* container = dynamic_cast<const Container*>(&node))
        for (const auto& child : container->children())
            r = r.united(child->localTransform().apply(freshBounds(*child)));
    // The clip rectangle is in the node's own coordinates, so it cuts the finished union and not
    // the single children.
    if (node.clipRect())
        r = r.intersected(*node.clipRect());
    // An empty result keeps its corner but gets size zero, so that all empty bounds at one corner
    // compare equal.
    return r.empty() ? Rect{r.x, r.y, 0, 0} : r;
}

std::string describe(const Rect& r) {
    std::ostringstream out;
    // 17 digits are enough to tell any two different doubles apart; with fewer, a rounding
    // difference could print as two equal rectangles.
    out.precision(17);
    out << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
    return out.str();
}

// Every node of the tree: cached bounds against a fresh computation.
::testing::AssertionResult boundsAreFresh(const DisplayObject& root) {
    // Walks the tree with a list of pending nodes and reports the first difference. Asking for the
    // cached bounds also fills the caches, so a passing call leaves the whole tree measured, which
    // the tests use as preparation.
    std::vector<const DisplayObject*> pending{&root};
    while (!pending.empty()) {
        const DisplayObject* node = pending.back();
        pending.pop_back();
        Rect cached = node->localBounds(), fresh = freshBounds(*node);
        // The comparison is exact, without tolerance: cached and fresh bounds come from the same
        // operations in the same order and have to agree to the last bit.
        if (!(cached == fresh))
            return ::testing::AssertionFailure() << "\"" << node->name() << "\" keeps " << describe(cached)
                                                 << ", fresh " << describe(fresh);
        if (auto* container = dynamic_cast<const Container*>(node)) {
            const auto& each = container->childBounds();
            // The sizes are compared before the loop, which uses one index for both lists.
            if (each.size() != container->children().size())
                return ::testing::AssertionFailure() << "\"" << node->name() << "\" has " << each.size()
                                                     << " child bounds for " << container->children().size();
            for (std::size_t i = 0; i < each.size(); ++i) {
                const DisplayObject& child = *container->children()[i];
                Rect expected = child.localTransform().apply(freshBounds(child));
                if (!(each[i] == expected))
                    return ::testing::AssertionFailure()
                           << "\"" << node->name() << "\" keeps " << describe(each[i]) << " for child " << i
                           << ", fresh " << describe(expected);
                pending.push_back(&child);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// A kind of display object from outside this folder: it changes size and says so.
class Resizable : public DisplayObject {
public:
    // Counts how often it is asked, so a test can tell a cached answer from a new measurement. The
    // counter is mutable because measuring is a const operation.
    Rect contentBounds() const override {
        ++measured;
        return box;
    }
    // The new box has to be followed by invalidate(). Without it this object and its ancestors
    // would keep bounds taken from the old size.
    void resize(double w, double h) {
        box = {0, 0, w, h};
        invalidate();
    }
    Rect box{0, 0, 10, 10};
    mutable int measured = 0;
};

// stage > viewport (clipped) > list > rows > [background, cell > icon], plus a side
// container, a text row and an animation.
class BoundsCache : public ::testing::Test {
public:  // the change table reaches in
    // With the viewport at (10, 20), row i starts at stage y 20 + 50 * i and its icon at stage x
    // 10 + 200 = 210. Rows are 40 high and 50 apart, which leaves gaps of 10. The six rows reach
    // down to 290 in the list, past the clip height of 200, so the last ones are cut away.
    BoundsCache() {
        viewport = stage().emplaceChild<Container>();
        viewport->setName("viewport");
        viewport->setPosition(10, 20);
        viewport->setClipRect(Rect{0, 0, 300, 200});
        list = viewport->emplaceChild<Container>();
        list->setName("list");
        for (int i = 0; i < 6; ++i) {
            auto* row = list->emplaceChild<Container>();
            row->setName("row" + std::to_string(i));
            row->setY(i * 50);
            addBox(*row, 0, 0, 280, 40, "background" + std::to_string(i));
            auto* cell = row->emplaceChild<Container>();
            cell->setName("cell" + std::to_string(i));
            cell->setPosition(200, 5);
            addBox(*cell, 0, 0, 20, 20, "icon" + std::to_string(i));
            rows.push_back(row);
            cells.push_back(cell);
        }
        text = rows[2]->emplaceChild<platform::text::TextField>();
        text->setName("text");
        text->setPosition(10, 10);
        text->setText("Row 3");
        animation =
            rows[3]->emplaceChild<AnimatedBitmap>(std::vector<SharedPixels>{solid(8, 8), solid(8, 8)});
        animation->setName("animation");
        custom = rows[4]->emplaceChild<Resizable>();
        custom->setName("custom");
        side = stage().emplaceChild<Container>();
        side->setName("side");
        side->setPosition(400, 0);
        addBox(*side, 0, 0, 30, 30, "sideBox");
    }

    Stage& stage() { return h.stage(); }
    // Looks the icon up through its cell each time, so it still works after the cell has moved to
    // another parent. The cell must have its box as first child.
    Bitmap* icon(int row) { return static_cast<Bitmap*>(cells[std::size_t(row)]->getChildAt(0)); }

    // The stage's tree owns all the objects; the pointers below are plain references into it and
    // stay valid while their objects live.
    test::HeadlessStage h{600, 400};
    Container* viewport = nullptr;
    Container* list = nullptr;
    Container* side = nullptr;
    std::vector<Container*> rows;
    std::vector<Container*> cells;
    platform::text::TextField* text = nullptr;
    AnimatedBitmap* animation = nullptr;
    Resizable* custom = nullptr;
};

struct Change {
    const char* what;
    std::function<void(BoundsCache&)> apply;
};

// GoogleTest finds this function by its name and uses it to print the parameter, so a failing case
// shows its description.
void PrintTo(const Change& change, std::ostream* out) {
    *out << change.what;
}

class BoundsChanges : public BoundsCache, public ::testing::WithParamInterface<Change> {};

}  // namespace

TEST_P(BoundsChanges, EveryAncestorMatchesAFreshComputation) {
    // Fill every cache first, so the change has stale bounds to drop.
    ASSERT_TRUE(boundsAreFresh(stage()));
    // Runs one entry of the table below on a tree whose caches are all filled. A change that
    // forgets an ancestor leaves that ancestor's old bounds in place, and the second walk finds
    // them.
    GetParam().apply(*this);
    EXPECT_TRUE(boundsAreFresh(stage())) << GetParam().what;
    DisplayObject::releaseDestroyed();
}

INSTANTIATE_TEST_SUITE_P(
    Changes, BoundsChanges,
    ::testing::Values(
        Change{"a deep node moves out of its row",
               [](BoundsCache& tree) { tree.icon(1)->setPosition(-40, 90); }},
        Change{"a deep node moves along one axis",
               [](BoundsCache& tree) {
                   tree.icon(5)->setX(500);
                   tree.icon(0)->setY(-70);
               }},
        Change{"a row moves", [](BoundsCache& tree) { tree.rows[5]->setY(900); }},
        Change{"a cell is scaled", [](BoundsCache& tree) { tree.cells[2]->setScale(3); }},
        Change{"a cell is mirrored", [](BoundsCache& tree) { tree.cells[2]->setScaleX(-2); }},
        Change{"a cell is flattened", [](BoundsCache& tree) { tree.cells[5]->setScaleY(0); }},
        Change{"a bitmap gets a bigger picture",
               [](BoundsCache& tree) { tree.icon(3)->setPixels(solid(90, 70)); }},
        Change{"a bitmap's resolution changes", [](BoundsCache& tree) { tree.icon(3)->setResolution(0.25); }},
        Change{"an animation gets bigger frames",
               [](BoundsCache& tree) {
                   // Grows from 8 by 8 to 120 by 90 while the number of frames stays two, so the
                   // size alone is what has changed.
                   tree.animation->setFrames({solid(120, 90), solid(120, 90)});
               }},
        Change{"a text grows",
               [](BoundsCache& tree) { tree.text->setText("Row 3, and a much longer title"); }},
        Change{"an ancestor of a text is scaled (text is measured at its pixel scale)",
               [](BoundsCache& tree) { tree.viewport->setScale(1.37); }},
        Change{"an outside kind of object resizes itself",
               [](BoundsCache& tree) { tree.custom->resize(400, 7); }},
        Change{"hidden nodes still count",
               [](BoundsCache& tree) {
                   // Neither the cached nor the fresh bounds look at visibility, so hiding a node
                   // must leave every rectangle as it was.
                   tree.rows[5]->setVisible(false);
                   tree.icon(4)->setVisible(false);
               }},
        Change{"a deep node is re-parented",
               [](BoundsCache& tree) {
                   // takeChild hands over the ownership, so the cell lives on between the two
                   // parents. Both the old and the new ancestors have to drop their bounds.
                   auto cell = tree.rows[1]->takeChild(tree.cells[1]);
                   tree.side->addChild(std::move(cell))->setPosition(-300, 250);
               }},
        Change{"a subtree with text is re-parented across pixel scales",
               [](BoundsCache& tree) {
                   tree.rows[2]->setScale(2);
                   (void)tree.stage().localBounds();  // the text measured at 2
                   // While off the stage the row is owned by this variable alone, and the pointer
                   // in tree.rows stays valid. The text's pixel scale goes from 2 to 1 and then to
                   // 3 * 2 = 6, and its cached size has to follow each time.
                   auto moved = tree.list->takeChild(tree.rows[2]);
                   EXPECT_TRUE(boundsAreFresh(*moved));  // off the stage: at 1
                   tree.side->setScale(3);
                   tree.side->addChild(std::move(moved));  // at 6
               }},
        Change{"a deep node is removed", [](BoundsCache& tree) { tree.cells[5]->removeChildAt(0); }},
        Change{"a row is removed", [](BoundsCache& tree) { tree.list->removeChild(tree.rows[5]); }},
        Change{"children are added deep down",
               [](BoundsCache& tree) {
                   addBox(*tree.cells[0], 600, 600, 5, 5);
                   // An empty container has bounds of size zero, and uniting them must not stretch
                   // the parent's rectangle towards its position.
                   tree.cells[0]->emplaceChild<Container>();  // empty: adds nothing
               }},
        Change{"children are reordered",
               [](BoundsCache& tree) {
                   // The union of the rows is the same in any order, but the list of child bounds
                   // goes by index. Keeping the old list would pair rectangles with the wrong
                   // children.
                   tree.list->setChildIndex(tree.rows[0], 5);
                   tree.list->swapChildren(tree.rows[1], tree.rows[4]);
               }},
        Change{"a clip rectangle is set deep down",
               [](BoundsCache& tree) {
                   tree.rows[0]->setClipRect(Rect{5, 5, 100, 10});
               }},
        Change{"a clip rectangle is cleared",
               [](BoundsCache& tree) { tree.viewport->setClipRect(std::nullopt); }},
        Change{"a mask is set and moved",
               [](BoundsCache& tree) {
                   // The mask is a node from another row. Masks do not enter the bounds at all, so
                   // this checks that setting one and moving it leaves the caches right on both
                   // sides.
                   tree.rows[1]->setMask(tree.icon(2));
                   tree.icon(2)->setX(-20);
               }}),
    [](const ::testing::TestParamInfo<Change>& param) { return "case" + std::to_string(param.index); });

TEST_F(BoundsCache, SeveralChangesInARowBetweenQueries) {
    ASSERT_TRUE(boundsAreFresh(stage()));
    icon(1)->setPosition(-40, 90);
    ASSERT_TRUE(boundsAreFresh(stage()));
    // Dropping stale bounds must not stop at a node whose own cache is already gone.
    (void)cells[1]->localBounds();
    // At this point the cell's bounds are cached again, and three changes follow without a query
    // in between. The second and third meet caches that the first has already dropped.
    icon(1)->setPosition(700, 10);
    cells[1]->setScale(0.5);
    icon(1)->setPixels(solid(4, 400));
    EXPECT_TRUE(boundsAreFresh(stage()));
    // The icon now lies at 200 + 0.5 * 700 = 550 within its row, beyond the clip width of 300, and
    // the rows go deeper than 200. The viewport therefore shows exactly its clip rectangle, moved
    // to its position.
    EXPECT_EQ(viewport->getBounds(&stage()), (Rect{10, 20, 300, 200}));
}

TEST_F(BoundsCache, UnchangedSubtreesAreNotMeasuredAgain) {
    auto* many = side->emplaceChild<Container>();
    std::vector<Resizable*> items;
    // The items stand one below the other, each 10 by 10, and together cover 0, 0 to 10, 1000.
    for (int i = 0; i < 100; ++i) {
        auto* item = many->emplaceChild<Resizable>();
        item->setY(i * 10);
        items.push_back(item);
    }
    auto measured = [&] {
        int sum = 0;
        for (auto* item : items) sum += item->measured;
        return sum;
    };
    EXPECT_EQ(many->localBounds(), (Rect{0, 0, 10, 1000}));
    const int first = measured();
    // The first query measures each item once. Asking the whole stage afterwards is answered from
    // the caches and adds nothing.
    EXPECT_EQ(first, 100);
    (void)stage().localBounds();
    EXPECT_EQ(measured(), first);

    // Moving an item changes its place in the parent but not its own content, so the width becomes
    // 35 + 10 = 45 without a new measurement.
    items[50]->setX(35);  // the list's union is taken again from the rows' cached bounds
    EXPECT_EQ(many->localBounds(), (Rect{0, 0, 45, 1000}));
    EXPECT_EQ(measured(), first);

    // The last item starts at 990 and is now 40 high, which makes 1030. It alone has to be
    // measured again.
    items[99]->resize(10, 40);
    EXPECT_EQ(many->localBounds(), (Rect{0, 0, 45, 1030}));
    EXPECT_EQ(measured(), first + 1);

    // A hit test looks into the item under the point only; the others above it are
    // passed by their cached bounds.
    const int beforeHit = measured();
    // Stage point (440, 505) is (40, 505) inside the side container. Item 50 covers 35 to 45
    // across and 500 to 510 down, so it is hit.
    EXPECT_EQ(stage().pointerTargetAt(440, 505), items[50]);
    EXPECT_EQ(measured(), beforeHit + 1);
}

// Hit testing skips subtrees by their bounds; the rules stay those of a full walk.

TEST_F(BoundsCache, HitTestsFollowChangesOfTheCachedBounds) {
    // Row 1 (stage y 70..110) under the point; its icon at stage (210..230, 75..95).
    EXPECT_EQ(stage().pointerTargetAt(215, 80), icon(1));
    // The point is at y 93 in the list. Row 1 ends at 90 and row 2 begins at 100, so the press
    // falls through to the stage.
    EXPECT_EQ(stage().pointerTargetAt(15, 113)->name(), "stage");  // the gap between rows
    // From y 55 the row reaches to 95 and covers 93. A search using the row's old rectangle would
    // skip it and miss the background.
    rows[1]->setY(55);                                             // moved a little: now the gap is covered
    EXPECT_EQ(stage().pointerTargetAt(15, 113)->name(), "background1");
    EXPECT_EQ(stage().pointerTargetAt(215, 165)->name(), "stage");  // between rows 2 and 3
    // The icon now spans y 60 to 160 in the list, and the point at 145 lies in the gap between
    // rows 2 and 3. Those rows come later in the list and would win where they cover the point
    // themselves.
    icon(1)->setPixels(solid(20, 100));                             // the icon grows down under rows 2 and 3
    EXPECT_EQ(stage().pointerTargetAt(215, 165), icon(1));
    auto cell = rows[1]->takeChild(cells[1]);
    EXPECT_EQ(stage().pointerTargetAt(215, 165)->name(), "stage");
    // With the side container at (400, 0) the cell now starts at (400, 40), so the same icon is
    // found in its new place.
    side->addChild(std::move(cell))->setPosition(0, 40);
    EXPECT_EQ(stage().pointerTargetAt(405, 45), icon(1));
    // Outside the viewport's clip rectangle the rows are still there, but cut away.
    EXPECT_EQ(stage().pointerTargetAt(15, 205)->name(), "background3");
    // In the list the point is at y 205, where row 4 would be hit, but the clip rectangle ends at
    // 200.
    EXPECT_EQ(stage().pointerTargetAt(15, 225)->name(), "stage");
    DisplayObject::releaseDestroyed();
}

TEST_F(BoundsCache, FlattenedObjectsAreNeverHit) {
    // A zero scale used to map every point onto the object's origin, so a picture
    // springing open from nothing caught presses anywhere on the stage.
    auto* flat = addBox(stage(), 550, 350, 40, 40, "flat");
    // The box is added last and so lies above everything else, which means a wrong hit on it would
    // hide any other target.
    flat->setScale(0);
    EXPECT_EQ(stage().pointerTargetAt(5, 5)->name(), "stage");
    EXPECT_EQ(stage().pointerTargetAt(550, 350)->name(), "stage");
    // One axis at zero is enough to leave nothing to hit, even though the other still has its full
    // length.
    flat->setScale(0, 1);
    EXPECT_EQ(stage().pointerTargetAt(550, 360)->name(), "stage");
    flat->setScale(1);
    EXPECT_EQ(stage().pointerTargetAt(550, 360), flat);
    // The same holds for a container: its box has a normal scale of its own, but the flattened
    // parent takes it out of the search.
    side->setScale(1, 0);
    EXPECT_EQ(stage().pointerTargetAt(405, 300)->name(), "stage");
}

TEST_F(BoundsCache, EdgesSurviveRoundingAndMirroring) {
    // Mirrored, the box covers side x -30..0 including its right edge.
    auto* box = side->getChildAt(0);
    // The box now covers stage x 370 to 400. The expectations test the right edge at 400, a point
    // just inside the left one and a point just outside it.
    box->setScaleX(-1);
    EXPECT_EQ(stage().pointerTargetAt(400, 10), box);
    EXPECT_EQ(stage().pointerTargetAt(371, 10), box);
    EXPECT_EQ(stage().pointerTargetAt(369, 10)->name(), "stage");
    // Forward, the box's left edge rounds to just right of 1.4; the inverse transform
    // takes 1.4 onto the box's first column, which is a hit.
    auto* group = stage().emplaceChild<Container>();
    // 0.2 * 7 is kept as a product because it comes out slightly above 1.4 in doubles. The
    // assertion below makes sure of that, since otherwise the test would not meet the rounding
    // case at all.
    auto* thin = addBox(*group, 0.2 * 7, 300, 18, 10, "thin");
    thin->setScaleX(0.6);
    ASSERT_LT(1.4, group->localBounds().x);
    // The point lies a hair left of the cached bounds and is a hit all the same, so the search
    // must not reject points that close to an edge.
    EXPECT_EQ(stage().pointerTargetAt(1.4, 305), thin);
}

namespace {

// The pointer rules by a full walk of the tree, with no bounds to skip by.
DisplayObject* fullWalkTarget(DisplayObject& node, Point parentPoint);

// Tells whether any content in the subtree lies under the point, whatever the mouse settings say.
// fullWalkTarget needs this for a container that answers for its children.
bool fullWalkContent(const DisplayObject& node, Point parentPoint) {
    // A zero scale is turned away before the next step, because such a transform has no inverse.
    if (!node.visible() || node.isMask() || node.scaleX() == 0 || node.scaleY() == 0)
        return false;
    Point local = node.localTransform().inverted().apply(parentPoint);
    if (node.clipRect() && !node.clipRect()->contains(local))
        return false;
    // The mask's rectangle is brought into this node's coordinates, where the point already is.
    // Its bounds are computed afresh so that a stale cache cannot mislead the reference as well.
    if (const DisplayObject* mask = node.mask())
        if (!mask->transformTo(&node).apply(freshBounds(*mask)).contains(local))
            return false;
    if (node.hitTestContent(local))
        return true;
    if (auto* container = dynamic_cast<const Container*>(&node))
        for (const auto& child : container->children())
            if (fullWalkContent(*child, local))
                return true;
    return false;
}

// Finds the object that receives a press, with the point given in the parent's coordinates.
// Visibility, zero scale, clip and mask rule out a whole subtree before any child is looked at.
DisplayObject* fullWalkTarget(DisplayObject& node, Point parentPoint) {
    if (!node.visible() || node.isMask() || node.scaleX() == 0 || node.scaleY() == 0)
        return nullptr;
    Point local = node.localTransform().inverted().apply(parentPoint);
    if (node.clipRect() && !node.clipRect()->contains(local))
        return nullptr;
    if (const DisplayObject* mask = node.mask())
        if (!mask->transformTo(&node).apply(freshBounds(*mask)).contains(local))
            return nullptr;
    auto* container = dynamic_cast<Container*>(&node);
    // An object without children is the target itself, provided it takes the mouse and its content
    // is under the point.
    if (!container)
        return node.mouseEnabled() && node.hitTestContent(local) ? &node : nullptr;
    // With mouseChildren off the container stands in for everything inside it. It still has to be
    // enabled and hit by some content, so its empty areas let the press through.
    if (!container->mouseChildren()) {
        if (!container->mouseEnabled())
            return nullptr;
        for (const auto& child : container->children())
            if (fullWalkContent(*child, local))
                return container;
        return nullptr;
    }
    // Later children are drawn above earlier ones, so the walk goes from last to first and stops
    // at the first target. The decrement inside the condition lets the unsigned index reach 0
    // without wrapping below it.
    for (std::size_t i = container->children().size(); i-- > 0;)
        if (DisplayObject* target = fullWalkTarget(*container->children()[i], local))
            return target;
    return nullptr;
}

// The stage is what remains when no child is hit, so the result is never null. The stage's own
// settings are not looked at.
DisplayObject* fullWalkStageTarget(Stage& stage, Point point) {
    for (std::size_t i = stage.children().size(); i-- > 0;)
        if (DisplayObject* target = fullWalkTarget(*stage.children()[i], point))
            return target;
    return &stage;
}

// Lists a parent before its children, which puts the starting node at index 0. The random test
// relies on this to leave the stage out of its choices.
void collect(DisplayObject* node, std::vector<DisplayObject*>& out) {
    out.push_back(node);
    if (auto* container = dynamic_cast<Container*>(node))
        for (const auto& child : container->children()) collect(child.get(), out);
}

}  // namespace

TEST_F(BoundsCache, RandomEditsKeepBoundsAndHitTestsExact) {
    // The fixed seed makes one build go through the same edits on every run, so the step number in
    // a failure message can be reached again.
    std::mt19937 random(20240611);
    // Gives a number from 0 to n - 1. The remainder needs n above zero, so callers must not pass
    // the size of an empty list.
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // Zero is left out on purpose of exactness: the flattened case has its own test, while
    // mirroring, shrinking and growing are mixed here.
    const double scales[] = {0.5, 1, 2, -1, 1.5};
    int checkedHits = 0, hitsOnSomething = 0;
    for (int step = 0; step < 400; ++step) {
        // Both lists are built anew in each step, because an earlier edit may have removed nodes
        // that old pointers would still name.
        std::vector<DisplayObject*> nodes;
        collect(&stage(), nodes);
        std::vector<Container*> containers;
        for (DisplayObject* n : nodes)
            if (auto* c = dynamic_cast<Container*>(n))
                containers.push_back(c);
        // True at steps 39, 79 and so on up to 399, ten times in all.
        if (step % 40 == 39) {
            // Now and then everything is switched back on, so that the tree keeps enough to hit.
            for (DisplayObject* n : nodes) {
                n->setVisible(true);
                n->setMouseEnabled(true);
                n->setMask(nullptr);
                if (auto* c = dynamic_cast<Container*>(n))
                    c->setMouseChildren(true);
            }
        }
        DisplayObject* node = nodes[std::size_t(1 + pick(int(nodes.size()) - 1))];  // never the stage
        switch (pick(12)) {
            case 0:
                node->setPosition(pick(500) - 100, pick(400) - 80);
                break;
            case 1:
                node->setScale(scales[pick(5)], scales[pick(5)]);
                break;
            case 2:
                if (auto* b = dynamic_cast<Bitmap*>(node))
                    b->setPixels(solid(1 + pick(80), 1 + pick(80)));
                break;
            case 3:
                node->setVisible(pick(3) != 0);
                break;
            case 4:
                node->setMouseEnabled(pick(3) != 0);
                break;
            case 5:
                if (auto* c = dynamic_cast<Container*>(node))
                    c->setMouseChildren(pick(3) != 0);
                break;
            case 6:
                // One time in three a clip is set, otherwise it is cleared. Width and height can
                // come out as 0, which also tries clips that cut everything away.
                if (pick(3) == 0)
                    node->setClipRect(
                        Rect{double(pick(40)), double(pick(40)), double(pick(150)), double(pick(150))});
                else
                    node->setClipRect(std::nullopt);
                break;
            case 7: {  // re-parent somewhere that is not inside the node itself
                Container* to = containers[std::size_t(pick(int(containers.size())))];
                auto* asContainer = dynamic_cast<Container*>(node);
                // Moving a container into itself or its own subtree would cut that part off from
                // the stage and make it its own ancestor, so such a pick is passed over.
                if (to == node || (asContainer && asContainer->contains(to)))
                    break;
                auto owned = node->parent()->takeChild(node);
                // The node has already left its old parent when the children are counted. The
                // index is therefore valid, from 0 up to the end, even if both parents are the
                // same.
                to->addChildAt(std::move(owned), pick(to->numChildren() + 1));
                break;
            }
            case 8: {  // small subtrees only, so the tree does not wither
                std::vector<DisplayObject*> subtree;
                collect(node, subtree);
                // The count includes the node itself, so at most two descendants go with it.
                if (subtree.size() <= 3)
                    node->removeFromParent();
                break;
            }
            case 9: {
                Container* to = containers[std::size_t(pick(int(containers.size())))];
                // Half of the additions are boxes and half are empty containers, which later steps
                // may fill by moving nodes into them.
                if (pick(2) == 0)
                    addBox(*to, pick(300) - 50, pick(300) - 50, 1 + pick(60), 1 + pick(60));
                else
                    to->emplaceChild<Container>()->setPosition(pick(200), pick(200));
                break;
            }
            case 10:
                // With a single child there is no order to change. The index stays below the
                // number of children because the node keeps its place among them.
                if (Container* p = node->parent(); p && p->numChildren() > 1)
                    p->setChildIndex(node, pick(p->numChildren()));
                break;
            case 11:
                // A mask changes in one of four such steps, and half of those clear it. The mask
                // can be any listed node except the stage, so it may also be the node itself or
                // one of its relatives.
                if (pick(4) == 0)
                    node->setMask(pick(2) == 0 ? nullptr
                                               : nodes[std::size_t(1 + pick(int(nodes.size()) - 1))]);
                break;
        }
        ASSERT_TRUE(boundsAreFresh(stage())) << "after step " << step;
        // The edit may have removed or added nodes, so the list is taken again before points are
        // chosen from it.
        nodes.clear();
        collect(&stage(), nodes);
        // Even rounds take points from -50 up to 549.5 across and 399.5 down, in steps of a half,
        // so some fall outside the tree.
        for (int i = 0; i < 8; ++i) {
            // Anywhere, or on the edges and middle of some node's box, where rounding bites.
            Point p{pick(1200) / 2.0 - 50, pick(900) / 2.0 - 50};
            if (i % 2 == 1) {
                Rect b = nodes[std::size_t(pick(int(nodes.size())))]->getBounds(&stage());
                // pick(3) gives 0, 1 or 2, which times half the width is the left edge, the middle
                // or the right edge; the same goes for the height.
                p = {b.x + pick(3) * b.width / 2, b.y + pick(3) * b.height / 2};
            }
            // The reference answer uses no cached bounds, so a wrong skip in the stage's search
            // cannot occur in both results.
            DisplayObject* expected = fullWalkStageTarget(stage(), p);
            ASSERT_EQ(stage().pointerTargetAt(p.x, p.y), expected)
                << "step " << step << " at " << p.x << "," << p.y;
            ++checkedHits;
            // The comparison adds 1 for a hit on an object and 0 for the bare stage. With 400 * 8
            // = 3200 points, more than 320 must hit an object for the final check to pass.
            hitsOnSomething += expected != &stage();
        }
    }
    // The walk must have met real targets, not only empty stage.
    EXPECT_GT(hitsOnSomething, checkedHits / 10);
    h.loop().drain();
}
