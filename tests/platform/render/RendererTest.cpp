/*
 * Builds small display trees on a 100 x 100 headless stage, renders them and compares single
 * pixels with expected colours. A test adds nodes to the stage, calls h.frame() and reads the
 * PixelBuffer it returns; after changing a node it needs another h.frame(), since the earlier
 * pixels do not follow the tree. Renderer counters, read around such changes, show how much work
 * was done: cache redraws, frames drawn and subtrees skipped. Ranges in the comments are half
 * open, so 25..55 includes pixel 25 but not pixel 55.
 */
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/display/Bitmap.h"
#include "platform/display/Container.h"
#include "platform/text/TextField.h"
#include "support/HeadlessStage.h"
#include "support/TempDir.h"

using namespace platform::display;
using platform::render::Color;
using platform::render::PixelBuffer;

namespace {

const Color RED = Color::rgb(0xff0000);
const Color GREEN = Color::rgb(0x00ff00);
const Color BLUE = Color::rgb(0x0000ff);
const Color WHITE = Color::rgb(0xffffff);
const Color BLACK = Color::rgb(0x000000);

// The parent owns the new box, so the returned pointer is valid just as long as the box stays in
// the tree. Smoothing is off to keep the edges hard; blended edge pixels would break the checks
// right at a border.
Bitmap* addBox(Container& parent, Color color, double x, double y, int w, int h) {
    auto* b = parent.addChild(std::make_unique<Bitmap>(PixelBuffer::solid(w, h, color)));
    b->setPosition(x, y);
    b->setSmoothing(false);
    return b;
}

::testing::AssertionResult near(Color actual, Color expected, int tolerance = 2) {
    // The tolerance is inclusive: with 2, a channel of 66 still matches 64 and 67 does not. Alpha
    // is not compared.
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b))
        return ::testing::AssertionFailure()
               << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << ") want ("
               << int(expected.r) << "," << int(expected.g) << "," << int(expected.b) << ")";
    return ::testing::AssertionSuccess();
}

// Each test gets a fresh stage and renderer, so counters and nodes do not carry over from one test
// to the next.
class Rendering : public ::testing::Test {
protected:
    test::HeadlessStage h{100, 100};
    // Refers into h, so it has to be declared after it.
    Stage& stage = h.stage();
};

}  // namespace

TEST_F(Rendering, TranslationAndScale) {
    auto* group = stage.emplaceChild<Container>();
    group->setPosition(10, 20);
    group->setScale(3, 2);
    addBox(*group, RED, 5, 0, 10, 10);  // covers x 25..55, y 20..40
    auto px = h.frame();
    // First and last covered pixel, then the nearest ones outside: x runs from 10 + 5 * 3 = 25 to
    // 25 + 10 * 3 = 55, y from 20 to 20 + 10 * 2 = 40.
    EXPECT_TRUE(near(px.at(25, 20), RED));
    EXPECT_TRUE(near(px.at(54, 39), RED));
    EXPECT_TRUE(near(px.at(24, 30), BLACK));
    EXPECT_TRUE(near(px.at(55, 30), BLACK));
    EXPECT_TRUE(near(px.at(30, 40), BLACK));
}

TEST_F(Rendering, NestedClipRectanglesIntersect) {
    auto* outer = stage.emplaceChild<Container>();
    outer->setClipRect(Rect{0, 0, 50, 50});
    auto* inner = outer->emplaceChild<Container>();
    inner->setPosition(40, 40);
    inner->setClipRect(Rect{0, 0, 30, 30});  // alone it would show 40..70
    // Offset by -40 against the inner position, the box covers the whole stage from 0 to 100, so
    // the clips alone decide what shows: 40..50 on both axes.
    addBox(*inner, RED, -40, -40, 100, 100);
    auto px = h.frame();
    EXPECT_TRUE(near(px.at(45, 45), RED));
    EXPECT_TRUE(near(px.at(49, 49), RED));
    EXPECT_TRUE(near(px.at(55, 45), BLACK));  // outside the outer clip
    EXPECT_TRUE(near(px.at(35, 35), BLACK));  // outside the inner clip
}

TEST_F(Rendering, AlphaMultipliesDownTheTree) {
    auto* group = stage.emplaceChild<Container>();
    group->setAlpha(0.5);
    auto* box = addBox(*group, WHITE, 0, 0, 20, 20);
    box->setAlpha(0.5);
    addBox(stage, WHITE, 50, 0, 20, 20)->setAlpha(0);
    auto px = h.frame();
    // 255 * 0.5 * 0.5 = 63.75, rounded to 64. Had the box ignored its group's alpha, 128 would
    // show.
    EXPECT_TRUE(near(px.at(10, 10), Color{64, 64, 64, 255}));
    EXPECT_TRUE(near(px.at(60, 10), BLACK));
}

// The mask sits in a container of its own, so its window has to be worked out in stage
// coordinates: 20..30 at first, 60..70 after the holder moves.
TEST_F(Rendering, MaskShowsOnlyInsideItsBoundsAndIsNotDrawn) {
    auto* masked = addBox(stage, RED, 0, 0, 100, 100);
    auto* holder = stage.emplaceChild<Container>();
    holder->setPosition(20, 20);
    auto* mask = addBox(*holder, GREEN, 0, 0, 10, 10);
    masked->setMask(mask);
    auto px = h.frame();
    EXPECT_TRUE(near(px.at(25, 25), RED));
    // Both black points lie within the red box, so it is the mask that removes them.
    EXPECT_TRUE(near(px.at(15, 15), BLACK));
    EXPECT_TRUE(near(px.at(35, 25), BLACK));

    // Moving the mask moves the window.
    holder->setPosition(60, 60);
    px = h.frame();
    EXPECT_TRUE(near(px.at(65, 65), RED));
    EXPECT_TRUE(near(px.at(25, 25), BLACK));

    // The holder was added after the red box and is therefore painted over it, which is why green
    // wins at 65,65.
    masked->setMask(nullptr);  // the former mask is drawn again
    px = h.frame();
    EXPECT_TRUE(near(px.at(65, 65), GREEN));
    EXPECT_TRUE(near(px.at(25, 25), RED));
}

// The counter is cumulative: it must stay put when the container itself is moved or faded, and
// grow by one for each change among its children.
TEST_F(Rendering, CachedSubtreeRedrawsOnlyWhenSomethingInsideChanges) {
    auto* cached = stage.emplaceChild<Container>();
    cached->setCacheAsBitmap(true);
    cached->setPosition(10, 10);
    auto* left = addBox(*cached, RED, 0, 0, 10, 10);
    auto* right = addBox(*cached, GREEN, 10, 0, 10, 10);
    (void)right;
    auto px = h.frame();
    EXPECT_TRUE(near(px.at(12, 12), RED));
    EXPECT_TRUE(near(px.at(22, 12), GREEN));
    EXPECT_EQ(h.renderer().stats().cacheRedraws, 1u);

    cached->setPosition(50, 50);  // placement only: the texture is reused
    cached->setAlpha(0.5);
    px = h.frame();
    EXPECT_EQ(h.renderer().stats().cacheRedraws, 1u);
    // Half of 255 over black gives 128. Alpha is applied when the cached picture is placed, not
    // baked into it.
    EXPECT_TRUE(near(px.at(52, 52), Color{128, 0, 0, 255}));
    EXPECT_TRUE(near(px.at(12, 12), BLACK));

    left->setPixels(PixelBuffer::solid(10, 10, BLUE));  // inside changed
    px = h.frame();
    EXPECT_EQ(h.renderer().stats().cacheRedraws, 2u);
    EXPECT_TRUE(near(px.at(52, 52), Color{0, 0, 128, 255}));

    // The blue box now covers y 55..65 on the stage, which leaves 52 empty and fills 56.
    left->setPosition(0, 5);  // a child's placement is a change inside the cache
    px = h.frame();
    EXPECT_EQ(h.renderer().stats().cacheRedraws, 3u);
    EXPECT_TRUE(near(px.at(52, 52), BLACK));
    EXPECT_TRUE(near(px.at(52, 56), Color{0, 0, 128, 255}));
}

// Clips and masks must work in the cache's own coordinates as well as on the stage. With the
// container at 30,30 the clip shows 30..40, the green box spans x 50..70 and y 30..50, and the
// mask leaves 55..60 by 35..40 of it.
TEST_F(Rendering, CachedSubtreeWithClipsAndMasksInside) {
    auto* cached = stage.emplaceChild<Container>();
    cached->setCacheAsBitmap(true);
    cached->setPosition(30, 30);
    auto* clipped = cached->emplaceChild<Container>();
    clipped->setClipRect(Rect{0, 0, 10, 10});
    addBox(*clipped, RED, 0, 0, 40, 40);
    auto* maskedBox = addBox(*cached, GREEN, 20, 0, 20, 20);
    auto* mask = addBox(*cached, WHITE, 25, 5, 5, 5);
    maskedBox->setMask(mask);
    auto px = h.frame();
    EXPECT_TRUE(near(px.at(35, 35), RED));
    EXPECT_TRUE(near(px.at(45, 35), BLACK));  // cut by the clip
    EXPECT_TRUE(near(px.at(57, 37), GREEN));  // inside the mask
    EXPECT_TRUE(near(px.at(52, 32), BLACK));  // masked away
}

TEST_F(Rendering, RedrawsOnlyWhenSomethingChanged) {
    auto* box = addBox(stage, RED, 0, 0, 10, 10);
    // The first frame draws the new tree; the baseline is taken after it, so that what follows
    // counts from a settled picture.
    h.frame();
    auto drawn = h.renderer().stats().framesDrawn;
    h.loop().runFrames(5);
    EXPECT_EQ(h.renderer().stats().framesDrawn, drawn);
    // An idle loop does not even run frames.
    auto frames = h.loop().frameCount();
    h.loop().advance(1000);
    EXPECT_EQ(h.loop().frameCount(), frames);

    // The box now covers x 5..15, so pixel 14 turns red only if the move was really drawn.
    box->setX(5);
    h.loop().advance(20);
    EXPECT_EQ(h.renderer().stats().framesDrawn, drawn + 1);
    EXPECT_TRUE(near(h.pixels().at(14, 5), RED));
}

TEST_F(Rendering, VideoPlaneIsDrawnBeneathTheTree) {
    VideoFrame frame;
    frame.width = 16;
    frame.height = 16;
    frame.strideY = 16;
    // The colour planes have half the width and height of the 16 x 16 picture, hence 8 * 8 = 64
    // bytes each against 256 for the brightness plane.
    frame.strideU = frame.strideV = 8;
    frame.y.assign(256, 81);  // BT.601 red
    frame.u.assign(64, 90);
    frame.v.assign(64, 240);
    stage.videoPlane().setFrame(std::move(frame));
    // The 16 x 16 frame is stretched over the whole stage; the green box then hides its left half.
    stage.videoPlane().setViewport(Rect{0, 0, 100, 100});
    addBox(stage, GREEN, 0, 0, 50, 100);
    auto px = h.frame();
    EXPECT_TRUE(near(px.at(25, 50), GREEN));
    Color video = px.at(75, 50);
    // Wide limits instead of near(), since the conversion from YUV does not give an exact 255, 0,
    // 0.
    EXPECT_GT(video.r, 200);
    EXPECT_LT(video.g, 60);
    EXPECT_LT(video.b, 60);

    stage.videoPlane().clear();
    px = h.frame();
    EXPECT_TRUE(near(px.at(75, 50), BLACK));
}

TEST_F(Rendering, ScreenshotWritesAPng) {
    addBox(stage, RED, 0, 0, 10, 10);
    h.frame();
    test::TempDir dir;
    auto path = (dir / "shot.png").string();
    ASSERT_TRUE(h.renderer().screenshot(path));
    std::ifstream in(path, std::ios::binary);
    // Zeroed, so a short or failed read cannot match by chance.
    char magic[8] = {};
    in.read(magic, 8);
    // A PNG starts with a non-text byte followed by the letters PNG, so the comparison begins at
    // index 1.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");

    // Missing parent folders are not created; the call reports failure.
    auto failed = h.renderer().screenshot((dir / "missing/folder/shot.png").string());
    EXPECT_FALSE(failed);
}

TEST_F(Rendering, PictureOfAnOddSizeAndResolution) {
    auto image = std::make_shared<PixelBuffer>(4, 2);
    image->fill(RED);
    // The last image pixel, column 3 of row 1, lands on x 15..20 and y 5..10; the point 17,7
    // checked below is inside it.
    image->set(3, 1, BLUE);
    auto* bitmap = stage.addChild(std::make_unique<Bitmap>(image, 2.0));  // @2x: natural size 2 x 1
    bitmap->setSmoothing(false);
    EXPECT_EQ(bitmap->width(), 2);
    bitmap->setScale(10);  // 20 x 10 on screen, each image pixel 5 x 5
    auto px = h.frame();
    EXPECT_TRUE(near(px.at(2, 2), RED));
    EXPECT_TRUE(near(px.at(17, 7), BLUE));
}

// A viewport (stage 10..70 x 10..60) over 40 rows of 10 pixels, scrolled so that row
// 9 shows its last 3 pixels at the top and row 14 its first 5 at the bottom.
TEST_F(Rendering, RowsOutsideTheClipAreSkippedAndTheRestDrawnAsBefore) {
    const Color colours[] = {RED, GREEN, BLUE};
    auto* viewport = stage.emplaceChild<Container>();
    viewport->setPosition(10, 10);
    viewport->setClipRect(Rect{0, 0, 60, 50});
    auto* content = viewport->emplaceChild<Container>();
    for (int i = 0; i < 40; ++i) {
        auto* row = content->emplaceChild<Container>();
        row->setY(i * 10);
        // 8 pixels high in a row of 10, which leaves a gap of 2 that shows black between rows.
        addBox(*row, colours[i % 3], 0, 0, 60, 8);
        addBox(*row, WHITE, 50, 2, 4, 4);
    }
    // The viewport now shows content y 95..145. Stage y is content y - 95 + 10, so row 10 (from
    // 100) starts at 15.
    content->setY(-95);
    auto culledBefore = h.renderer().stats().culledSubtrees;
    auto px = h.frame();
    // Every row but 9 to 14, each skipped as a whole.
    EXPECT_EQ(h.renderer().stats().culledSubtrees - culledBefore, 34u);
    EXPECT_TRUE(near(px.at(20, 10), RED));  // row 9, cut by the clip's top
    EXPECT_TRUE(near(px.at(20, 12), RED));
    EXPECT_TRUE(near(px.at(20, 13), BLACK));  // the gap below it
    EXPECT_TRUE(near(px.at(20, 15), GREEN));  // row 10
    EXPECT_TRUE(near(px.at(62, 17), WHITE));  // row 10's mark
    EXPECT_TRUE(near(px.at(20, 55), BLUE));   // row 14, cut by the clip's bottom
    EXPECT_TRUE(near(px.at(20, 59), BLUE));
    EXPECT_TRUE(near(px.at(20, 60), BLACK));
    // Row 9 reaches up to stage y 5, so without the clip this pixel would be red.
    EXPECT_TRUE(near(px.at(20, 9), BLACK));

    content->setY(-203);  // rows 20 to 25 now; the skipped ones come back when due
    px = h.frame();
    EXPECT_TRUE(near(px.at(20, 10), BLUE));   // row 20: 203..208 of 200..208
    EXPECT_TRUE(near(px.at(20, 16), BLACK));  // its gap
    EXPECT_TRUE(near(px.at(20, 17), RED));    // row 21
    EXPECT_TRUE(near(px.at(20, 59), GREEN));  // row 25 (250..258 at 57..60)
}

TEST_F(Rendering, AFocusedEmptyFieldDrawsItsCaretEvenWhenItsRowIsOutOfView) {
    // The row's picture ends just above the viewport (stage y 50); the empty field
    // sits at its bottom, and its caret reaches down into the viewport.
    auto* viewport = stage.emplaceChild<Container>();
    viewport->setPosition(0, 50);
    viewport->setClipRect(Rect{0, 0, 100, 50});
    auto* row = viewport->emplaceChild<Container>();
    row->setY(-30);
    // Covers stage y 20..49. Judged by this picture alone the row would be skipped, and the caret
    // with it.
    addBox(*row, GREEN, 0, 0, 100, 29);
    auto* field = row->emplaceChild<platform::text::TextField>();
    field->setPosition(20, 29);
    field->setEditable(true);
    field->setCaretColor(RED);
    // The caret is expected because the field has the focus; the assertion below makes sure it
    // does.
    stage.setFocus(field);
    ASSERT_TRUE(field->focused());
    Rect caret = field->caretRect();
    Point top = field->localToGlobal({caret.x, caret.y});
    // The caret must reach past y 52, or the pixel checked at y 51 would prove nothing.
    ASSERT_GT(top.y + caret.height, 52);
    auto px = h.frame();
    EXPECT_TRUE(near(px.at(int(top.x), 51), RED));
    EXPECT_TRUE(near(px.at(50, 45), BLACK));  // the picture itself stays cut away
}
