/*
 * Checks a table that keeps its items as clips, which are data plus a rectangle, and builds the
 * display element for a clip once clipClips finds its rectangle near the view. The fixture
 * registers a subclass with opened methods, builds a table of 1400 by 600 from markup and adds
 * clips to it. Most tests then follow one order: add, arrange, clipClips, and look at clip states
 * or elements. Scrolling is imitated by moving the "content" child, which is the parent of the
 * built elements. The last test needs no table and checks the overlap rule by itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/clippingTable/Clip.h"
#include "common/clippingTable/ClippingTable.h"
#include "common/courseTable/CatalogueTestbed.h"
#include "orvex/factory/ClassRegistry.h"
#include "orvex/factory/Factory.h"

namespace {

using catalogue_test::CatalogueTestbed;
using common::clippingTable::Clip;
using common::clippingTable::ClippingTable;
using platform::display::Rect;

// The operations a subclass has, opened for the test.
class ProbeTable : public ClippingTable {
public:
    using ClippingTable::addObject;
    using ClippingTable::addObjectAt;
    using ClippingTable::arrangeObjects;
    using ClippingTable::deleteObject;
    using ClippingTable::deleteObjectAt;
    using ClippingTable::deleteObjects;
    using ClippingTable::getObject;
    using ClippingTable::getObjectData;
    using ClippingTable::getObjectHeight;
    using ClippingTable::getObjectX;
    using ClippingTable::getObjectY;
    using ClippingTable::indexOfObject;
    using ClippingTable::rollToStartingPoint;
    using ClippingTable::setObjectHeight;
    using ClippingTable::setObjectPosition;
    using ClippingTable::setObjectY;
};

// gtest constructs a new fixture for each test, so no clips carry over. The count behind
// Clip::createdCount() is static, however, which is why the tests compare differences and not
// totals.
class ClippingTableTest : public ::testing::Test {
protected:
    // The class is registered before the markup is built, because the markup's extend attribute
    // refers to it by the name "test.ProbeTable".
    ClippingTableTest() {
        orvex::factory::ClassRegistry::instance().add<ProbeTable>("test.ProbeTable");
        // The returned key is kept in row_, and row() looks the template up by it when clips are
        // added.
        row_ = bed.addTemplate(R"(<Element width="650" height="365">
                <Picture x="0" y="0" width="650" height="365" content="material.course.card.NoPicture"/>
            </Element>)");
        // The child has to be named "content": scrollTo moves it by that name and the tests look
        // for the built elements under it.
        table = bed.make<ProbeTable>(R"(<Element x="100" y="175" width="1400" height="600" clipping="true"
                                               effects="Rolling:|" extend="test.ProbeTable">
                <Element name="content" x="0" y="0" width="100%" height=""/>
            </Element>)");
    }

    // Looks the template up in the Factory singleton at each call, so the fixture holds the key
    // and no pointer to the template.
    const orvex::factory::Template* row() const {
        return orvex::factory::Factory::instance().findTemplate(row_);
    }
    // 100 cards in two columns of 400-pixel rows.
    void fill(int cards = 100) {
        // The number i serves as the clip's data, so data and index agree after a fill.
        for (int i = 0; i < cards; ++i) table->addObject(orvex::Value(i), {0, 0, 650, 365}, row());
        // Clip i lands at x = 30 + 685 * (i % 2) and y = 400 * (i / 2). Clip 3, for example, is at
        // 715, 400.
        table->arrangeObjects(30, 0, 685, 400, 2);
    }
    // Reads the left clip of each row, at index r * 2, and so relies on the two columns made by
    // fill. The argument may not exceed half the number of clips: 50 rows for the default 100
    // cards.
    std::vector<Clip::State> rowStates(int rows) const {
        std::vector<Clip::State> states;
        for (int r = 0; r < rows; ++r) states.push_back(table->clips()[std::size_t(r * 2)]->state());
        return states;
    }
    // Moves the content directly, without the roller, so clipClips has to be called by hand for
    // the states to follow. A y of -300 means the list is scrolled down by 300.
    void scrollTo(double y) {
        auto* content = table->findChild("content");
        content->setY(y);
        table->clipClips();
    }

    CatalogueTestbed bed;
    // A plain pointer that the fixture does not delete. It must not be used after a test removes
    // the table from the stage.
    ProbeTable* table = nullptr;

private:
    std::string row_;
};

using S = Clip::State;

TEST_F(ClippingTableTest, ArrangesClipsInAGridOfPositionsOnly) {
    ASSERT_NE(table, nullptr);
    const auto before = Clip::createdCount();
    for (int i = 0; i < 5; ++i) table->addObject(orvex::Value(i), {0, 0, 650, 365}, row());
    // With two columns the fifth clip starts a third row: index 4 gives column 0 and row 2, hence
    // 30, 800.
    table->arrangeObjects(30, 0, 685, 400, 2);
    const int expected[5][2] = {{30, 0}, {715, 0}, {30, 400}, {715, 400}, {30, 800}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(table->getObjectX(i), expected[i][0]);
        EXPECT_EQ(table->getObjectY(i), expected[i][1]);
        EXPECT_EQ(table->getObjectHeight(i), 365);
    }
    // Without a column count the clips form one column, so the x step of 999 has no effect. The y
    // step alone counts: clip 4 ends at 320 + 70 * 4 = 600. Arranging again replaces the earlier
    // positions.
    table->arrangeObjects(0, 320, 999, 70);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(table->getObjectX(i), 0);
        EXPECT_EQ(table->getObjectY(i), 320 + 70 * i);
    }
    EXPECT_EQ(table->numberObjects(), 5);
    // Nothing is created before clipClips.
    EXPECT_EQ(Clip::createdCount(), before);
    // A clip that has no element yet answers null, so callers have to check before using the
    // result.
    EXPECT_EQ(table->getObject(0), nullptr);
}

TEST_F(ClippingTableTest, CreatesOnlyTheRowsNearTheView) {
    fill();
    const auto before = Clip::createdCount();
    table->clipClips();
    // The window spans y -200 to 800: rows 0 and 400; the row at 800 only touches it.
    const Rect window = table->window();
    EXPECT_DOUBLE_EQ(window.y, -200);
    EXPECT_DOUBLE_EQ(window.height, 1000);
    EXPECT_DOUBLE_EQ(window.x, -1400.0 / 3);
    // Two rows of two cards.
    EXPECT_EQ(Clip::createdCount() - before, 4);
    EXPECT_EQ(rowStates(4), (std::vector<S>{S::Shown, S::Shown, S::NotCreated, S::NotCreated}));
    // The clip's position became the element's.
    auto* second = table->getObject(3);
    ASSERT_NE(second, nullptr);
    EXPECT_DOUBLE_EQ(second->x(), 715);
    EXPECT_DOUBLE_EQ(second->y(), 400);
    EXPECT_EQ(second->parent(), table->findChild("content"));
}

TEST_F(ClippingTableTest, ScrollingCreatesAheadAndHidesWithoutDestroying) {
    fill();
    table->clipClips();
    const auto before = Clip::createdCount();
    auto* first = table->getObject(0);

    // Row 0 ends at 365 and still reaches into the window, and row 2 at 800 now does too. Row 3 at
    // 1200 stays outside, so exactly one row of two elements is added.
    scrollTo(-300);  // window 100 to 1100
    EXPECT_EQ(rowStates(4), (std::vector<S>{S::Shown, S::Shown, S::Shown, S::NotCreated}));
    EXPECT_EQ(Clip::createdCount() - before, 2);

    // Row 3 covers 1200 to 1565 and row 5 covers 2000 to 2365, so both are cut by the window's
    // edges and still count. Row 6 at 2400 is beyond it.
    scrollTo(-1500);  // window 1300 to 2300
    EXPECT_EQ(rowStates(7),
              (std::vector<S>{S::Hidden, S::Hidden, S::Hidden, S::Shown, S::Shown, S::Shown, S::NotCreated}));
    EXPECT_EQ(table->getObject(0), first);  // hidden, the same element
    EXPECT_FALSE(first->visible());

    const auto created = Clip::createdCount();
    // Rows 2 to 5 go to Hidden and not back to NotCreated, because their elements are kept. Row 6
    // was never near the view and remains NotCreated.
    scrollTo(0);
    EXPECT_EQ(rowStates(7), (std::vector<S>{S::Shown, S::Shown, S::Hidden, S::Hidden, S::Hidden, S::Hidden,
                                            S::NotCreated}));
    EXPECT_EQ(Clip::createdCount(), created);  // shown again, not created again
    EXPECT_EQ(table->getObject(0), first);
    EXPECT_TRUE(first->visible());
}

TEST_F(ClippingTableTest, TheRollerDrivesTheClippingWhileDragging) {
    fill();
    table->clipClips();
    // Drag up in small steps: each step sends "elm8", and the range grows as rows appear.
    bed.stage.injectPointerDown(400, 700);
    for (int y = 700; y >= 300; y -= 10) {
        bed.stage.injectPointerMove(400, y);
        bed.frames(1);
    }
    bed.stage.injectPointerUp(400, 300);
    bed.frames(1);
    EXPECT_LT(table->findChild("content")->y(), -300);
    // Accepts Shown as well as Hidden: what counts is that the element was built during the drag.
    EXPECT_NE(table->clips()[4]->state(), S::NotCreated);  // the row at 800
}

TEST_F(ClippingTableTest, DeletesByDataElementAndPosition) {
    const orvex::Value shared("same");
    table->addObject(shared, {0, 0, 650, 365}, row());
    table->addObject(orvex::Value(1), {0, 0, 650, 365}, row());
    table->addObject(shared, {0, 0, 650, 365}, row());
    // Inserting at 0 shifts the others, so the data now reads 0, "same", 1, "same".
    table->addObjectAt(0, orvex::Value(0), {0, 0, 650, 365}, row());
    // A step of 100 puts the four clips at y 0 to 300, all within the window, so each has an
    // element after clipClips.
    table->arrangeObjects(0, 0, 0, 100);
    table->clipClips();
    // "same" is held by clips 1 and 3, and the search answers the later one. Data that is not
    // there gives -1.
    EXPECT_EQ(table->indexOfObject(shared), 3);
    EXPECT_EQ(table->indexOfObject(orvex::Value(0)), 0);
    EXPECT_EQ(table->indexOfObject(orvex::Value(42)), -1);
    auto* second = table->getObject(2);
    ASSERT_NE(second, nullptr);
    // A value that wraps an element is matched against the clips' elements instead of their data.
    EXPECT_EQ(table->indexOfObject(orvex::Value(second)), 2);

    // Deletion by data removes both clips that hold it, not just the one indexOfObject reports,
    // and the rest close up to indices 0 and 1.
    table->deleteObject(shared);
    ASSERT_EQ(table->numberObjects(), 2);
    EXPECT_EQ(table->getObjectData(0), orvex::Value(0));
    EXPECT_EQ(table->getObjectData(1), orvex::Value(1));

    auto* element = table->getObject(1);
    ASSERT_NE(element, nullptr);
    // The weak reference can still be tested after the element is destroyed, which the plain
    // pointer could not.
    platform::WeakRef<orvex::ui::elements::element::Element> gone(element);
    table->deleteObject(orvex::Value(element));
    EXPECT_EQ(table->numberObjects(), 1);
    EXPECT_FALSE(gone);  // its element was removed with it

    table->deleteObjectAt(5);  // out of range: nothing
    table->deleteObjectAt(0);
    EXPECT_EQ(table->numberObjects(), 0);
}

// Two server rows with the same fields are two records: each is found and deleted on its
// own, and a record of equal content that no clip was added with is none of them.
TEST_F(ClippingTableTest, RecordsOfEqualContentAreFoundAndDeletedOneAtATime) {
    // Numbers are found by value: in the test before, a fresh orvex::Value(0) finds its clip.
    // Records are told apart by identity, so a third Value made from the same fields gives -1 and
    // deletes nothing, although it compares equal.
    const nlohmann::ordered_json fields = {{"errorId", 17}, {"title", "分数"}};
    const orvex::Value first(fields);
    const orvex::Value second(fields);
    ASSERT_EQ(first, second) << "equal content";
    table->addObject(first, {0, 0, 650, 365}, row());
    table->addObject(second, {0, 0, 650, 365}, row());
    // Rows at 0 and 400 both lie in the window, so both clips have elements for the weak
    // references below.
    table->arrangeObjects(0, 0, 0, 400);
    table->clipClips();
    EXPECT_EQ(table->indexOfObject(first), 0);
    EXPECT_EQ(table->indexOfObject(second), 1);
    EXPECT_EQ(table->indexOfObject(orvex::Value(fields)), -1);
    table->deleteObject(orvex::Value(fields));
    EXPECT_EQ(table->numberObjects(), 2);

    platform::WeakRef<orvex::ui::elements::element::Element> firstRow(table->getObject(0));
    platform::WeakRef<orvex::ui::elements::element::Element> secondRow(table->getObject(1));
    ASSERT_TRUE(firstRow && secondRow);
    table->deleteObject(first);
    ASSERT_EQ(table->numberObjects(), 1);
    // Equality would hold for either record here; sameAs shows which of the two is left.
    EXPECT_TRUE(table->getObjectData(0).sameAs(second));
    EXPECT_FALSE(firstRow);
    EXPECT_TRUE(secondRow) << "the other card stays";
    EXPECT_EQ(table->indexOfObject(first), -1);
    EXPECT_EQ(table->indexOfObject(second), 0);
}

TEST_F(ClippingTableTest, MovingAClipMovesItsElement) {
    fill(4);
    table->clipClips();
    // The index is the last argument. The element follows at once, without another clipClips.
    table->setObjectPosition(100, 50, 1);
    EXPECT_DOUBLE_EQ(table->getObject(1)->x(), 100);
    EXPECT_DOUBLE_EQ(table->getObject(1)->y(), 50);
    // The clip now covers 5000 to 5010, far below the window's end at 800. Its element exists
    // already, so the next clipClips hides it.
    table->setObjectY(5000, 2);
    table->setObjectHeight(10, 2);
    table->clipClips();
    EXPECT_EQ(table->clips()[2]->state(), S::Hidden);
}

TEST_F(ClippingTableTest, ReloadingStartsFromTheTopWithNothingShown) {
    fill();
    table->clipClips();
    scrollTo(-500);
    auto* content = table->findChild("content");
    // Deleting the clips also takes their elements out of the content; the roll back to 0, 0 is a
    // separate call.
    table->deleteObjects();
    table->rollToStartingPoint();
    EXPECT_DOUBLE_EQ(content->x(), 0);
    EXPECT_DOUBLE_EQ(content->y(), 0);
    EXPECT_EQ(table->numberObjects(), 0);
    EXPECT_EQ(content->numChildren(), 0);

    // Without arrangeObjects the clip keeps the rectangle it was added with, at 0, 0 and so in
    // view. Adding alone builds nothing; the child appears with clipClips.
    table->addObject(orvex::Value(7), {0, 0, 650, 365}, row());
    EXPECT_EQ(content->numChildren(), 0);
    table->clipClips();
    EXPECT_EQ(content->numChildren(), 1);
}

TEST_F(ClippingTableTest, DestroyingTheTableDeletesEveryClip) {
    fill(6);
    table->clipClips();
    platform::WeakRef<orvex::ui::elements::element::Element> card(table->getObject(0));
    ASSERT_TRUE(card);
    // Takes the clips and their elements with it, so from here on only the weak reference may be
    // looked at.
    table->removeFromStage();
    EXPECT_FALSE(card);
}

TEST(ClipTest, OnlyAnAreaCountsAsOverlap) {
    const Rect a{0, 0, 100, 100};
    // The two share a single pixel square, from 99 to 100 on both axes, and that is enough.
    EXPECT_TRUE(Clip::overlaps(a, {99, 99, 10, 10}));
    EXPECT_FALSE(Clip::overlaps(a, {100, 0, 10, 10}));  // touching edges
    EXPECT_FALSE(Clip::overlaps(a, {0, 100, 10, 10}));
    EXPECT_FALSE(Clip::overlaps(a, {-10, -10, 10, 10}));
    EXPECT_TRUE(Clip::overlaps(a, {-10, -10, 200, 200}));
}

}  // namespace
