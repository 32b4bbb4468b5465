/*
 * Checks how a folder of pictures becomes a library of named display objects. Each test fills a
 * temporary assets folder first and builds the library afterwards, because the folder is scanned
 * on construction. Paths turn into dotted names, a single picture becomes a bitmap and a folder of
 * numbered pictures an animation. Problems with the files are reported as traces, which a test has
 * to be capturing before the step that causes them.
 */
#include "platform/assets/AssetLibrary.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/display/AnimatedBitmap.h"
#include "platform/display/Bitmap.h"
#include "platform/image/ImageFixtures.h"
#include "platform/text/TraceCapture.h"

namespace platform::assets {
namespace {

namespace stdfs = std::filesystem;
using testsupport::makePicture;
using testsupport::readBytes;
using testsupport::TraceCapture;
using testsupport::writeBytes;

// A throw-away application directory with an assets/ folder.
class AssetLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs side by side out of each other's folders.
        // The folder is still cleared first, since an ended process's id can come round again.
        root_ =
            stdfs::temp_directory_path() / ("orbilo-assets-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        stdfs::remove_all(root_);
        stdfs::create_directories(assets());
    }
    void TearDown() override { stdfs::remove_all(root_); }

    stdfs::path assets() const { return root_ / "assets"; }
    // Copies a generated picture to a path below assets/. The file name given here decides the
    // asset's name and resolution, whatever the source was called.
    void put(const std::string& relative, const stdfs::path& source) {
        writeBytes(assets() / relative, readBytes(source));
    }
    void putText(const std::string& relative, const std::string& text) {
        writeBytes(assets() / relative, text);
    }

    stdfs::path root_;
};

TEST_F(AssetLibraryTest, DottedNamesMapToFilesAndDoubleResolutionHalvesTheSize) {
    put("material/login/Button2@2x.png", makePicture("asset-80x40.png", 80, 40, "0xf57e20"));
    put("material/login/Plain.png", makePicture("asset-30x10.png", 30, 10, "white"));
    AssetLibrary library(assets());

    // Slashes become dots, while the extension and the @2x mark are left out of the name.
    EXPECT_EQ(library.names(), (std::vector<std::string>{"material.login.Button2", "material.login.Plain"}));
    // 80 by 40 pixels at resolution 2 are shown as 40 by 20. The pixel buffer below keeps its full
    // width of 80.
    const auto doubled = library.naturalSize("material.login.Button2");
    ASSERT_TRUE(doubled);
    EXPECT_EQ(doubled->x, 40);
    EXPECT_EQ(doubled->y, 20);
    EXPECT_EQ(library.naturalSize("material.login.Plain")->x, 30);

    auto bitmap = library.createBitmap("material.login.Button2");
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->resolution(), 2);
    EXPECT_EQ(bitmap->width(), 40);
    EXPECT_EQ(bitmap->height(), 20);
    EXPECT_EQ(bitmap->pixels()->width, 80);
}

TEST_F(AssetLibraryTest, EachRequestIsANewObjectAndUnknownNamesGiveNone) {
    put("material/a/B@2x.png", makePicture("asset-80x40.png", 80, 40, "0xf57e20"));
    AssetLibrary library(assets());
    auto first = library.create("material.a.B");
    auto second = library.create("material.a.B");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(dynamic_cast<display::Bitmap*>(first.get()), nullptr);
    // The decoded picture itself is shared.
    EXPECT_EQ(static_cast<display::Bitmap*>(first.get())->pixels(),
              static_cast<display::Bitmap*>(second.get())->pixels());

    EXPECT_EQ(library.create("material.a.Missing"), nullptr);
    // A folder that merely holds assets is not an asset itself, so the front part of a valid name
    // finds nothing.
    EXPECT_EQ(library.create("material.a"), nullptr);
    EXPECT_EQ(library.create(""), nullptr);
    // The name exists but stands for a still picture, and asking for it as an animation gives null
    // rather than a one-frame animation.
    EXPECT_EQ(library.createAnimation("material.a.B"), nullptr);
}

TEST_F(AssetLibraryTest, AFolderOfNumberedFramesIsOneAnimation) {
    const auto frame = makePicture("asset-frame-20x20.png", 20, 20, "0x24385f");
    for (const char* name : {"001@2x.png", "002@2x.png", "003@2x.png", "004@2x.png"}) {
        put(std::string("material/update/Circle/") + name, frame);
    }
    // The frame rate comes from this file. The second folder gets none, and its entry is expected
    // to have an empty frame rate while still being an animation.
    putText("material/update/Circle/frames.json", "{\"frameRate\": 12}");
    for (const char* name : {"001@2x.png", "002@2x.png"})
        put(std::string("material/common/Still/") + name, frame);
    AssetLibrary library(assets());

    EXPECT_EQ(library.names(), (std::vector<std::string>{"material.common.Still", "material.update.Circle"}));
    auto circle = library.createAnimation("material.update.Circle");
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->totalFrames(), 4);
    EXPECT_EQ(circle->frameRate(), 12);
    EXPECT_EQ(circle->resolution(), 2);
    // The frames are 20 pixels wide at resolution 2, hence 10. A new animation stands on frame 1,
    // counted from one, and does not play by itself.
    EXPECT_EQ(circle->width(), 10);
    EXPECT_EQ(circle->currentFrame(), 1);
    EXPECT_FALSE(circle->playing());

    const AssetEntry* still = library.find("material.common.Still");
    ASSERT_TRUE(still);
    EXPECT_EQ(still->kind, AssetKind::Animation);
    EXPECT_FALSE(still->frameRate);
    EXPECT_NE(dynamic_cast<display::AnimatedBitmap*>(library.create("material.common.Still").get()), nullptr);
}

TEST_F(AssetLibraryTest, GapsInFrameNumbersAreTracedAndTheFramesKeptInOrder) {
    put("material/x/Spin/001@2x.png", makePicture("asset-frame-20x20.png", 20, 20, "0x24385f"));
    put("material/x/Spin/002@2x.png", makePicture("asset-frame-red.png", 20, 20, "red"));
    put("material/x/Spin/005@2x.png", makePicture("asset-frame-white.png", 20, 20, "white"));
    // A frame rate that is no number is reported and replaced by the default; the animation itself
    // survives.
    putText("material/x/Spin/frames.json", "{\"frameRate\": \"fast\"}");
    // The capture has to exist before the library, because the gap is reported while the folder is
    // scanned.
    TraceCapture traces;
    AssetLibrary library(assets());
    EXPECT_TRUE(traces.contains("material.x.Spin lacks frame 3 to 4"));
    EXPECT_TRUE(traces.contains("frames.json"));
    auto frames = library.pixels("material.x.Spin");
    ASSERT_TRUE(frames);
    // The gap is closed up and not filled: files 001, 002 and 005 become indices 0, 1 and 2, which
    // the colours below confirm.
    ASSERT_EQ(frames.value().size(), 3u);
    EXPECT_GT(int(frames.value()[1]->at(5, 5).r), 240);  // 002: red
    EXPECT_LT(int(frames.value()[1]->at(5, 5).g), 15);
    EXPECT_GT(int(frames.value()[2]->at(5, 5).g), 240);  // 005: white
    EXPECT_EQ(library.createAnimation("material.x.Spin")->frameRate(), AssetLibrary::DEFAULT_FRAME_RATE);
}

TEST_F(AssetLibraryTest, SvgAssetsAndBrokenFiles) {
    putText("material/shape/Round.svg",
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"16\"><rect width=\"30\" "
            "height=\"16\" "
            "rx=\"8\" fill=\"#f57e20\"/></svg>");
    const std::string png = readBytes(makePicture("asset-80x40.png", 80, 40, "0xf57e20"));
    // Half a PNG file still gets its name in the list, since the damage comes to light when the
    // picture is decoded.
    putText("material/shape/Broken@2x.png", png.substr(0, png.size() / 2));
    putText("material/shape/notes.txt", "not an asset");
    AssetLibrary library(assets());
    EXPECT_EQ(library.names(), (std::vector<std::string>{"material.shape.Broken", "material.shape.Round"}));

    auto round = library.createBitmap("material.shape.Round");
    ASSERT_TRUE(round);
    EXPECT_EQ(round->width(), 30);  // drawn at twice its size, shown at its own
    EXPECT_EQ(round->pixels()->width, 60);

    // Starts after the scan, so the trace it must contain comes from the attempt to create the
    // broken picture.
    TraceCapture traces;
    EXPECT_EQ(library.create("material.shape.Broken"), nullptr);
    EXPECT_TRUE(traces.contains("Broken@2x.png"));
}

TEST_F(AssetLibraryTest, AMissingFolderIsAnEmptyLibrary) {
    AssetLibrary library(root_ / "nowhere");
    EXPECT_EQ(library.size(), 0u);
    EXPECT_EQ(library.create("material.a.B"), nullptr);
}

TEST_F(AssetLibraryTest, TheSharperFileOfTwoWins) {
    put("material/a/Icon.png", makePicture("asset-30x10.png", 30, 10, "white"));
    put("material/a/Icon@2x.png", makePicture("asset-80x40.png", 80, 40, "0xf57e20"));
    TraceCapture traces;
    AssetLibrary library(assets());
    // Both files map to the same name. The one with the higher resolution is kept, and the clash
    // is traced.
    EXPECT_EQ(library.find("material.a.Icon")->resolution, 2);
    EXPECT_TRUE(traces.contains("more than one file"));
}

}  // namespace
}  // namespace platform::assets
